// Quizscribe in the built site (Debian's chromium, headless), used as a
// teacher uses it: entries typed with real key presses through the form's
// tab order and its ENTER button, Save, the File menu's commands, a tab closed
// with unsaved entries and opened again, and input the writer must refuse.
// Every file the page writes is held byte for byte to the one the desktop
// writer writes for the same entries, which the native desktop_write tool
// writes with the writer's own code (CR LF, the code page, the end lines).
//
// Run by ctest in the web build; the environment names the site
// (WADEWAY_SITE_DIR), the native tool (WADEWAY_DESKTOP_WRITE) and, optionally,
// the browser (CHROMIUM) and a folder for screenshots to look at
// (WADEWAY_SCREENSHOTS: the writer with entries, a refusal, entries offered back).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { closeSync, existsSync, ftruncateSync, mkdtempSync, openSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { heapBytes, startSite } from './site_server.mjs';
import { chooseListed, messageBox, openDialog, pickFromComputer } from './page_dialogs.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '..', '..', '..');
const fixtures = path.join(repo, 'tests', 'fixtures');
const siteDir = process.env.WADEWAY_SITE_DIR;
const desktopWrite = process.env.WADEWAY_DESKTOP_WRITE;
const browserPath = process.env.CHROMIUM || '/usr/bin/chromium';
const kHeapLimit = 200 * 1024 * 1024;
const shotsDir = process.env.WADEWAY_SCREENSHOTS;
const screenshot = async (page, name) => { if (shotsDir) await page.screenshot({ path: path.join(shotsDir, name) }); };

let site;
let browser;
let scratch;

before(async () => {
  assert.ok(siteDir && existsSync(path.join(siteDir, 'writer.html')), `no built site in ${siteDir}`);
  assert.ok(desktopWrite && existsSync(desktopWrite), `no native desktop_write tool at ${desktopWrite}`);
  scratch = mkdtempSync(path.join(os.tmpdir(), 'wadeway-web-writer-'));
  site = await startSite(siteDir);
  browser = await chromium.launch({ executablePath: browserPath, headless: true, args: ['--no-sandbox'] });
});

after(async () => {
  await browser?.close();
  await site?.close();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

// A browser profile of its own: a context keeps the browser's storage
// between the tabs opened in it. `picker` stands in for the browser's save
// picker: what the page writes through it is kept in window.__pickerWrites.
async function newContext({ picker = false } = {}) {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, acceptDownloads: true });
  await context.addInitScript((withPicker) => {
    Object.defineProperty(window, 'showOpenFilePicker', { value: undefined, configurable: true });
    if (!withPicker) {
      Object.defineProperty(window, 'showSaveFilePicker', { value: undefined, configurable: true });
      return;
    }
    window.__pickerWrites = [];
    window.showSaveFilePicker = async ({ suggestedName }) => ({
      name: suggestedName,
      async createWritable() {
        const parts = [];
        return {
          async write(bytes) { parts.push(...bytes); },
          async close() { window.__pickerWrites.push({ name: suggestedName, bytes: parts }); },
        };
      },
    });
  }, picker);
  return context;
}

async function openWriter(context) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  const asked = [];
  page.on('dialog', (d) => { asked.push(d.type()); d.accept(); });
  await page.goto(new URL('writer.html', site.url).href);
  return { page, errors, asked };
}

const field = (page, name) => page.locator(`.win[data-name="Form1"] [data-name="${name}"] .field`);
const button = (page, name) => page.locator(`.win[data-name="Form1"] [data-name="${name}"]`);
const report = (page) => page.locator('.win[data-name="frmReport"]');

async function waitForForm(page) {
  await field(page, 'Text1').waitFor({ state: 'visible', timeout: 60000 });
}

async function boxes(page) {
  return {
    key: await field(page, 'Text4').inputValue(),
    question: await field(page, 'Text1').inputValue(),
    answer: await field(page, 'Text2').inputValue(),
  };
}

// The boxes once the program has put `expected` in them: an answer to a
// message box reaches the program after the box has left the page, and what
// the program then does reaches the boxes a moment later.
async function boxesBecome(page, expected, timeout = 10000) {
  await page.waitForFunction((want) => {
    const value = (name) => document.querySelector(`.win[data-name="Form1"] [data-name="${name}"] .field`)?.value;
    return value('Text4') === want.key && value('Text1') === want.question && value('Text2') === want.answer;
  }, expected, { timeout }).catch(() => { /* the assertion that follows shows what is there */ });
  return boxes(page);
}

// The message box now up: its title and text; `reply` clicks that button.
async function readMessage(page, reply) {
  const box = messageBox(page);
  await box.waitFor({ timeout: 30000 });
  const title = (await box.locator('.titlebar .title').textContent()).trim();
  const text = (await box.locator('.body .text').first().textContent()).trim();
  if (reply) {
    await box.getByRole('button', { name: reply, exact: true }).click();
    await box.waitFor({ state: 'detached', timeout: 10000 });
  }
  return { title, text };
}

// Types the entries as a teacher does: the key once where it changes, then
// question, Tab, answer, Tab to ENTER and the Enter key; from ENTER, Shift+Tab
// goes back to the answer and the question, Tab on to the key.
async function typeEntries(page, entries) {
  let key = null;
  await field(page, 'Text1').click();
  for (const e of entries) {
    if (e.key !== key) {
      // The key box comes after ENTER in the tab order: three Tabs on.
      await page.keyboard.press('Tab');
      await page.keyboard.press('Tab');
      await page.keyboard.press('Tab');
      assert.equal(await page.evaluate(() => document.activeElement.closest('[data-name]')?.dataset.name), 'Text4');
      await page.keyboard.press('Control+A');
      await page.keyboard.type(e.key);
      for (let i = 0; i < 3; ++i) await page.keyboard.press('Shift+Tab');
      key = e.key;
    }
    assert.equal(await page.evaluate(() => document.activeElement.closest('[data-name]')?.dataset.name), 'Text1');
    await page.keyboard.type(e.question);
    await page.keyboard.press('Tab');
    await page.keyboard.type(e.answer);
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.closest('[data-name]')?.dataset.name), 'btnStore');
    const stored = await storedSaid(page);
    await page.keyboard.press('Enter');
    // ENTER empties the question and the answer; the key stays for the next entry.
    await page.waitForFunction(() => {
      const q = document.querySelector('.win[data-name="Form1"] [data-name="Text1"] .field');
      const a = document.querySelector('.win[data-name="Form1"] [data-name="Text2"] .field');
      return q.value === '' && a.value === '';
    }, null, { timeout: 10000 });
    // What the emptied boxes cannot tell is said: the entry is in the list.
    await page.waitForFunction((before) => {
      const said = /Entry stored, (\d+) in the list/.exec(
        document.querySelector('.win[data-name="Form1"] .announcer').textContent);
      return said && Number(said[1]) > before;
    }, stored, { timeout: 10000 });
    assert.equal(await field(page, 'Text4').inputValue(), e.key);
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Shift+Tab');
  }
}

// How many entries the window's live region last said the list holds (0 before any).
async function storedSaid(page) {
  const said = /Entry stored, (\d+) in the list/.exec(
    await page.locator('.win[data-name="Form1"] .announcer').textContent());
  return said ? Number(said[1]) : 0;
}

async function chooseMenu(page, item) {
  await page.locator('.win[data-name="Form1"] .menutitle[data-name="mnuFile"]').click();
  await page.locator(`.menuitem[data-name="${item}"]`).click();
}

// Names a new file in the Open dialog now up and waits for what the page
// hands back for it: the download, or the bytes written through the picker.
// `meanwhile` answers what the program asks before it is done.
async function saveAsNew(page, name, route = 'download', meanwhile = async () => {}) {
  const dialog = openDialog(page);
  await dialog.waitFor({ timeout: 30000 });
  if (route === 'picker') {
    await dialog.locator('.newname').fill(name);
    await dialog.getByRole('button', { name: 'Save as a file on this computer\u2026' }).click();
    await page.waitForFunction((n) => window.__pickerWrites.some((w) => w.name === n), name, { timeout: 30000 });
    return Buffer.from(await page.evaluate((n) => window.__pickerWrites.find((w) => w.name === n).bytes, name));
  }
  const download = page.waitForEvent('download', { timeout: 30000 });
  // The name the dialog offers, if any, is typed over.
  await dialog.locator('.newname').click();
  await page.keyboard.press('Control+A');
  await page.keyboard.type(name);
  await page.keyboard.press('Enter');
  await meanwhile();
  const offered = await download;
  assert.equal(offered.suggestedFilename(), name);
  return readFileSync(await offered.path());
}

// Save, No (a brand new file), and the new file's bytes.
async function saveNew(page, name, route) {
  await button(page, 'btnFiles').click();
  const asked = await readMessage(page, 'No');
  assert.equal(asked.title, 'Saving Data');
  return saveAsNew(page, name, route);
}

async function reportText(page) {
  await report(page).waitFor({ state: 'visible', timeout: 30000 });
  return report(page).locator('[data-name="txtReport"] .field').inputValue();
}
async function closeReport(page) {
  await report(page).locator('[data-name="btnClose"]').click();
  await report(page).waitFor({ state: 'hidden', timeout: 10000 });
}

// The CSV that the desktop tool types from: the writer's own spreadsheet
// format, UTF-8 with a byte-order mark.
function csvOf(entries) {
  const field = (t) => (/[",\r\n]|^ | $/.test(t) ? `"${t.replace(/"/g, '""')}"` : t);
  return '\ufeffKey,Question,Answer\r\n' + entries.map((e) => [e.key, e.question, e.answer].map(field).join(',') + '\r\n').join('');
}

// The desktop writer's file for the same entries, typed in the same order.
function desktopBytes(entries, name) {
  const csv = path.join(scratch, `${name}.csv`);
  const out = path.join(scratch, `${name}.txt`);
  writeFileSync(csv, csvOf(entries));
  execFileSync(desktopWrite, [csv, out]);
  return readFileSync(out);
}

function assertSameBytes(got, want, what) {
  assert.ok(got.equals(want), `${what} differs from the desktop writer's file:\n${got.toString('latin1')}\n---\n${want.toString('latin1')}`);
}

// Two keys, typed out of order, one with a letter of the code page and one
// text with a letter beyond it, which the file keeps as UTF-8.
const kEntries = [
  { key: 'Sun', question: 'Which star is nearest to us?', answer: 'The Sun' },
  { key: 'Café', question: 'What does « au lait » mean?', answer: 'With milk' },
  { key: 'Sun', question: 'How long does its light take, in minutes (π × 2.6)?', answer: 'About 8' },
];

test('entries typed through the tab order and ENTER are saved as the desktop writer saves them', async () => {
  const want = desktopBytes(kEntries, 'typed');
  assert.ok(want.includes(Buffer.from('Key=Caf\xe9\r\nUse=1\r\n', 'latin1')), 'the desktop file holds the code page byte');
  assert.ok(want.toString('latin1').endsWith('[EndOfFile]\r\n(Please do not delete the line above [EndOfFile])\r\n'));
  // A browser without the save picker gets a download; one with it writes
  // to the file the picker named.
  for (const route of ['download', 'picker']) {
    const context = await newContext({ picker: route === 'picker' });
    try {
      const { page, errors } = await openWriter(context);
      await waitForForm(page);
      await typeEntries(page, kEntries);
      const got = await saveNew(page, `Typed ${route}.txt`, route);
      assertSameBytes(got, want, route);
      // A completed save empties the list: Quit then ends without a question.
      await button(page, 'btnQuit').click();
      await page.locator('#ended').waitFor({ state: 'visible', timeout: 10000 });
      assert.deepEqual(errors, [], route);
    } finally {
      await context.close();
    }
  }
});

test('a spreadsheet imported and exported again comes back byte for byte', async () => {
  const fixture = path.join(fixtures, 'spreadsheet_round_trip.csv');
  const original = readFileSync(fixture);
  const context = await newContext();
  try {
    const { page, errors } = await openWriter(context);
    await waitForForm(page);
    await chooseMenu(page, 'mnuImport');
    await pickFromComputer(page, fixture);
    const said = await reportText(page);
    assert.match(said, /5 entries were added to the list/);
    assert.match(said, /Every row of the file was taken/);
    await closeReport(page);

    // The entries go into a question file as any typed ones do...
    const saved = await saveNew(page, 'Round trip.txt');
    const rows = original.toString('utf8').replace(/^\ufeff/, '').split('\r\n').slice(1, -1);
    assert.equal(rows.length, 5);
    // ...and the file's entries come back out as a spreadsheet.
    await chooseMenu(page, 'mnuExport');
    await chooseListed(page, 'My files / Round trip.txt');
    // The file goes to the computer once the program has said what it wrote.
    let done;
    const exported = await saveAsNew(page, 'Round trip.csv', 'download', async () => { done = await readMessage(page, 'OK'); });
    assert.equal(done.title, 'Export to a spreadsheet');
    assert.match(done.text, /^5 entries of/);
    assert.ok(exported.equals(original), `the exported spreadsheet differs:\n${exported.toString('utf8')}\n---\n${original.toString('utf8')}`);
    assert.ok(saved.includes(Buffer.from('\r\n[EndOfFile]\r\n', 'latin1')));
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('entries typed and not saved are offered back when the page is opened again, and taken', async () => {
  const context = await newContext();
  try {
    const first = await openWriter(context);
    await waitForForm(first.page);
    await typeEntries(first.page, kEntries);
    // Half an entry still in the boxes.
    await field(first.page, 'Text1').click();
    await first.page.keyboard.type('Half a question');
    await screenshot(first.page, 'writer-entries.png');
    await first.page.waitForFunction(() => window.Wadeway.kept(), null, { timeout: 10000 });
    // What is kept asks nothing on leaving.
    await first.page.close({ runBeforeUnload: true });
    assert.deepEqual(first.asked, [], 'leaving the writer with its entries kept asks nothing');

    const { page, errors } = await openWriter(context);
    const offer = messageBox(page);
    await offer.waitFor({ timeout: 60000 });
    await screenshot(page, 'writer-offered-back.png');
    const offered = await readMessage(page, 'Yes');
    assert.match(offered.text, /^3 entries you typed in this browser were not saved the last time\.\s+Answer YES to take them back/);
    const expected = { key: 'Sun', question: 'Half a question', answer: '' };
    assert.deepEqual(await boxesBecome(page, expected), expected);
    await screenshot(page, 'writer-taken-back.png');

    // Taken: the list saves as if it had been typed in this tab.
    assertSameBytes(await saveNew(page, 'Offered back.txt'), desktopBytes(kEntries, 'offered'), 'the entries taken back');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// Two tabs of the site share the browser's storage: what one writes there
// never takes away what the other wrote meanwhile.
test('two writer tabs keep their work in the browser without undoing each other\'s', async () => {
  const context = await newContext();
  try {
    const a = await openWriter(context);
    await waitForForm(a.page);
    const b = await openWriter(context);
    await waitForForm(b.page);
    await typeEntries(b.page, [kEntries[0]]);
    await saveNew(b.page, 'From B.txt');
    await b.page.waitForFunction(() => window.Wadeway.kept(), null, { timeout: 10000 });
    // The first tab, opened before B saved, keeps its own typing.
    await typeEntries(a.page, [kEntries[1]]);
    await a.page.waitForFunction(() => window.Wadeway.kept(), null, { timeout: 10000 });

    const { page, errors } = await openWriter(context);
    const offered = await readMessage(page, 'Yes');
    assert.match(offered.text, /^One entry you typed in this browser was not saved/);
    await chooseMenu(page, 'mnuCheck');
    const listed = await openDialog(page).locator('select.filelist option').allTextContents();
    assert.ok(listed.includes('My files / From B.txt'), `B's file is still kept: ${listed.join(', ')}`);
    await chooseListed(page, 'My files / From B.txt');
    assert.match(await reportText(page), /No problems found/);
    await closeReport(page);
    assert.deepEqual([...a.errors, ...b.errors, ...errors], []);
  } finally {
    await context.close();
  }
});

test('Check a question file reports a good file and names the problems of a bad one', async () => {
  const context = await newContext();
  try {
    const { page, errors } = await openWriter(context);
    await waitForForm(page);
    await chooseMenu(page, 'mnuCheck');
    await chooseListed(page, 'Short Quiz.txt');
    assert.match(await reportText(page), /No problems found/);
    assert.match(await report(page).locator('.titlebar .title').first().textContent(), /Check - Short Quiz\.txt/);
    // The report is named by what it reports, and only read.
    const box = report(page).getByRole('textbox', { name: 'Check - Short Quiz.txt', exact: true });
    assert.equal(await box.count(), 1);
    assert.equal(await box.evaluate((el) => el.readOnly), true);
    await closeReport(page);

    await chooseMenu(page, 'mnuCheck');
    await pickFromComputer(page, path.join(fixtures, 'broken_quiz.txt'));
    const said = await reportText(page);
    assert.match(said, /problems found:/);
    assert.match(said, /line \d+/i, 'the problems are named by line');
    await closeReport(page);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('Help and Instructions shows the instructions beside the writer, and Close Help brings the writer back', async () => {
  const context = await newContext();
  try {
    const { page, errors } = await openWriter(context);
    await waitForForm(page);
    await field(page, 'Text4').fill('Maths');
    await button(page, 'btnHelp').click();
    const text = page.locator('.textwindow');
    await text.waitFor({ timeout: 10000 });
    assert.match(await text.locator('.textfile').textContent(), /\S/);
    await screenshot(page, 'writer-instructions.png');
    assert.equal(await page.locator('.win[data-name="Form1"]').isVisible(), false);
    // The instructions do not hold the page: Close Help answers a click.
    await page.locator('.win[data-name="Form2"] [data-name="btnClose"]').click();
    await field(page, 'Text4').waitFor({ state: 'visible', timeout: 10000 });
    assert.equal(await field(page, 'Text4').inputValue(), 'Maths');
    assert.equal(await text.isVisible(), true, 'the instructions stay open, as an editor would');
    await text.locator('.closebox').click();
    assert.equal(await text.count(), 0);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('input the writer cannot take is refused with its own words and nothing typed is lost', async () => {
  const huge = path.join(scratch, 'Huge.csv');
  const fd = openSync(huge, 'w');
  ftruncateSync(fd, 100 * 1024 * 1024);
  closeSync(fd);
  const big = path.join(scratch, 'Big Quiz.txt');
  const bigFd = openSync(big, 'w');
  ftruncateSync(bigFd, 20 * 1024 * 1024);
  closeSync(bigFd);
  const binary = path.join(scratch, 'Picture.csv');
  writeFileSync(binary, Buffer.from(Array.from({ length: 4096 }, (_, i) => (i * 97 + 13) % 256)));

  const context = await newContext();
  try {
    const { page, errors } = await openWriter(context);
    await waitForForm(page);
    const kept = { key: 'Moon', question: 'What lights the Moon?', answer: 'The Sun' };
    await typeEntries(page, [kept]);

    // Typed texts the file would misread, or whose line the game refuses.
    const typed = [
      { name: 'a key line', question: 'Key=Stars', answer: 'x', says: /The question cannot begin with "Key="/ },
      { name: 'the end line', question: 'Last one', answer: '[EndOfFile]', says: /The answer cannot be "\[EndOfFile\]"/ },
      { name: 'an over-long question', question: 'q'.repeat(70000), answer: 'a', says: /The question is too long: it would take 70,000 bytes/ },
      // The text crosses to the program whole, a NUL and what follows it included.
      { name: 'a pasted NUL', question: 'Pasted', answer: 'x\u0000y', says: /The answer holds a NUL character/ },
    ];
    for (const c of typed) {
      await field(page, 'Text1').fill(c.question);
      await field(page, 'Text2').fill(c.answer);
      await button(page, 'btnStore').click();
      if (c.name === 'an over-long question') {
        await messageBox(page).waitFor({ timeout: 10000 });
        await screenshot(page, 'writer-refusal.png');
      }
      const said = await readMessage(page, 'OK');
      assert.equal(said.title, 'Data entry', c.name);
      assert.match(said.text, c.says, c.name);
      assert.deepEqual(await boxes(page), { key: 'Moon', question: c.question, answer: c.answer }, `${c.name}: the boxes keep the text`);
    }
    await field(page, 'Text1').fill('');
    await field(page, 'Text2').fill('');

    // Files that cannot be what the command reads; one larger than it reads
    // is refused by its size, never read into the page nor kept in the browser.
    const files = [
      { name: 'a CSV of 100 MB', menu: 'mnuImport', file: huge, says: /larger than 64 MB, too large for a list of questions\s+Nothing was imported/ },
      { name: 'a CSV of binary bytes', menu: 'mnuImport', file: binary, says: /The file is not text: it holds NUL bytes[^]*Nothing was imported/ },
      { name: 'a question file of 20 MB to check', menu: 'mnuCheck', file: big, says: /Big Quiz\.txt" is larger than 16776704 bytes/ },
    ];
    for (const c of files) {
      await chooseMenu(page, c.menu);
      await pickFromComputer(page, c.file);
      const said = await reportText(page);
      assert.match(said, c.says, `${c.name}: ${said}`);
      await closeReport(page);
      const heap = await heapBytes(page);
      assert.ok(heap < kHeapLimit, `${c.name}: the page's heap is ${(heap / 1048576).toFixed(1)} MB`);
      console.log(`# ${c.name}: "${said.replace(/\s+/g, ' ').slice(0, 160)}", heap ${(heap / 1048576).toFixed(1)} MB`);
    }

    await chooseMenu(page, 'mnuCheck');
    const listed = await openDialog(page).locator('select.filelist option').allTextContents();
    assert.deepEqual(listed.filter((o) => /Huge|Big Quiz/.test(o)), [], 'the files too large are not kept in the browser');
    await openDialog(page).getByRole('button', { name: 'Cancel', exact: true }).click();

    // The one good entry is all the list holds.
    assertSameBytes(await saveNew(page, 'After refusals.txt'), desktopBytes([kept], 'kept'), 'the list after the refusals');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
