// The page's own dialogs, reports and pickers in the built site (Debian's
// chromium, headless), each as a teacher meets it beside the desktop
// programs: the text a box offers, which files a list offers and under what
// name, what a save dialog offers and says, how reports name files, what the
// browser's pickers offer and ask, where the focus is when the board comes
// up, the check report, ESC in the writer's instructions, and the page's own
// messages in the browser's language.
//
// The browser's file pickers are stood in for by the test (headless chromium
// has no picker to click through): each call's options are recorded, and the
// handle it gives records the permission asked and the bytes written.
//
// Run by ctest in the web build; the environment names the site
// (WADEWAY_SITE_DIR) and, optionally, the browser (CHROMIUM).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { startSite } from './site_server.mjs';
import { chooseListed, messageBox, openDialog, pickFromComputer } from './page_dialogs.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '..', '..', '..');
const fixtures = path.join(repo, 'tests', 'fixtures');
const siteDir = process.env.WADEWAY_SITE_DIR;
const browserPath = process.env.CHROMIUM || '/usr/bin/chromium';

let site;
let browser;

before(async () => {
  assert.ok(siteDir && existsSync(path.join(siteDir, 'writer.html')), `no built site in ${siteDir}`);
  site = await startSite(siteDir);
  browser = await chromium.launch({ executablePath: browserPath, headless: true, args: ['--no-sandbox'] });
});

after(async () => {
  await browser?.close();
  await site?.close();
});

// A browser profile of its own. With `picker`, the browser's open picker is
// the test's: it hands over the file the test put in window.__nextPick
// ({name, text}), records its options in window.__picks and the permission
// asked in window.__asked; `grant` answers that, and `failWrite` makes
// writing to the file fail. Without it the page reads a file through its
// file input, as in a browser without the pickers.
async function newContext({ picker = false, grant = 'granted', failWrite = false, locale = 'en-GB' } = {}) {
  const context = await browser.newContext({ locale, viewport: { width: 1024, height: 768 }, acceptDownloads: true });
  context.errors = [];
  context.on('page', (page) => page.on('pageerror', (e) => context.errors.push(String(e))));
  await context.addInitScript(({ withPicker, answer, failing }) => {
    Object.defineProperty(window, 'showSaveFilePicker', { value: undefined, configurable: true });
    if (!withPicker) {
      Object.defineProperty(window, 'showOpenFilePicker', { value: undefined, configurable: true });
      return;
    }
    window.__picks = [];
    window.__asked = [];
    window.showOpenFilePicker = async (options) => {
      window.__picks.push(JSON.parse(JSON.stringify(options)));
      const { name, text } = window.__nextPick;
      return [{
        name,
        kind: 'file',
        async requestPermission({ mode }) { window.__asked.push(mode); return answer; },
        async getFile() { return new File([text], name, { lastModified: Date.now() }); },
        async createWritable() {
          if (failing) throw new Error('the disk is full');
          return { async write() {}, async close() {} };
        },
      }];
    };
  }, { withPicker: picker, answer: grant, failing: failWrite });
  return context;
}

async function openProgram(context, program) {
  const page = await context.newPage();
  await page.goto(new URL(`${program}.html`, site.url).href);
  if (program === 'writer') await writerField(page, 'Text1').waitFor({ state: 'visible', timeout: 60000 });
  else await openDialog(page).waitFor({ timeout: 60000 });
  return page;
}

// Runs `use` on a fresh tab of `program` in a browser profile of its own
// (`options` as newContext takes them); no page of it may raise an error.
async function inProgram(program, options, use, label) {
  const context = await newContext(options);
  try {
    await use(await openProgram(context, program), context);
    assert.deepEqual(context.errors, [], label);
  } finally {
    await context.close();
  }
}

const writerField = (page, name) => page.locator(`.win[data-name="Form1"] [data-name="${name}"] .field`);
const board = (page, name) => page.locator(`.win[data-name="Wadewayfm"] [data-name="${name}"]`);
const report = (page) => page.locator('.win[data-name="frmReport"]');
const reportBox = (page) => report(page).locator('[data-name="txtReport"] .field');

async function chooseMenu(page, form, top, item) {
  await page.locator(`.win[data-name="${form}"] .menutitle[data-name="${top}"]`).click();
  await page.locator(`.menuitem[data-name="${item}"]`).click();
}
const writerMenu = (page, item) => chooseMenu(page, 'Form1', 'mnuFile', item);

// The board up with a sample file of the program folder.
async function openSample(page, name = 'Short Quiz.txt') {
  await chooseListed(page, name);
  await board(page, 'btnStart').waitFor({ state: 'visible', timeout: 30000 });
}

// Save, No: the dialog for a brand new file.
async function startSave(page) {
  await page.locator('.win[data-name="Form1"] [data-name="btnFiles"]').click();
  const asked = messageBox(page);
  await asked.waitFor({ timeout: 30000 });
  await asked.getByRole('button', { name: 'No', exact: true }).click();
  await openDialog(page).waitFor({ timeout: 30000 });
}

// Export: the question file `source` from the list, then the dialog for the spreadsheet.
async function startExport(page, source = 'Short Quiz.txt') {
  await writerMenu(page, 'mnuExport');
  await chooseListed(page, source);
  await openDialog(page).locator('.newname').waitFor({ timeout: 30000 });
}

async function readReport(page) {
  await report(page).waitFor({ state: 'visible', timeout: 30000 });
  return reportBox(page).inputValue();
}
async function closeReport(page) {
  await report(page).locator('[data-name="btnClose"]').click();
  await report(page).waitFor({ state: 'hidden', timeout: 10000 });
}

async function readMessage(page) {
  const box = messageBox(page);
  await box.waitFor({ timeout: 30000 });
  const text = (await box.locator('.body .text').first().textContent()).trim();
  await box.locator('.buttons button').first().click();
  await box.waitFor({ state: 'detached', timeout: 10000 });
  return text;
}

// The names an Open dialog lists, once it has come up with its list: the
// program opens it some ticks after the menu's click.
const listed = async (page) => {
  const options = openDialog(page).locator('select.filelist option');
  await options.first().waitFor({ state: 'attached', timeout: 30000 });
  return options.allTextContents();
};
const cancelDialog = (page) => openDialog(page).getByRole('button', { name: 'Cancel', exact: true }).click();
// A path of the page's own, which a teacher never sees.
const pagePath = /\/(wadeway|chosen|picked|My files)\//;

test('every input box of the page offers its text selected, so that typing replaces it', async () => {
  const cases = [
    {
      name: 'Change timer', program: 'game', offered: '15', typed: '6',
      open: async (page) => {
        await openSample(page);
        await chooseMenu(page, 'Wadewayfm', 'mnuAdjust', 'mnuChangeTime');
        return page.locator('.dialog input[type=text]');
      },
    },
    {
      name: "Export's name for the spreadsheet", program: 'writer', offered: 'Short Quiz.csv', typed: 'Mine',
      open: async (page) => { await startExport(page); return openDialog(page).locator('.newname'); },
    },
  ];
  for (const c of cases) {
    await inProgram(c.program, {}, async (page) => {
      const box = await c.open(page);
      await box.waitFor({ timeout: 30000 });
      const shown = await box.evaluate((el) => ({
        value: el.value, focused: el === document.activeElement, from: el.selectionStart, to: el.selectionEnd,
      }));
      assert.deepEqual(shown, { value: c.offered, focused: true, from: 0, to: c.offered.length }, c.name);
      await page.keyboard.type(c.typed);
      assert.equal(await box.inputValue(), c.typed, c.name);
    }, c.name);
  }
});

test("the writer's kept entries are offered nowhere as a question file", async () => {
  await inProgram('writer', {}, async (writer, context) => {
    await writerField(writer, 'Text4').fill('Sun');
    await writerField(writer, 'Text1').fill('Which star is nearest?');
    // What is typed is kept in the browser's storage.
    await writer.waitForFunction(() => window.Wadeway.kept()
      && ['/wadeway/unsaved entries.txt', '/wadeway/Quizscribe/unsaved entries.txt'].some((p) => FS.analyzePath(p).exists),
    null, { timeout: 10000 });
    const lists = {};
    for (const item of ['mnuCheck', 'mnuExport']) {
      await writerMenu(writer, item);
      lists[item] = await listed(writer);
      await cancelDialog(writer);
    }
    lists.game = await listed(await openProgram(context, 'game'));
    for (const [where, names] of Object.entries(lists)) {
      assert.ok(names.includes('Short Quiz.txt'), `${where}: ${names.join(', ')}`);
      assert.deepEqual(names.filter((n) => /unsaved/i.test(n)), [], where);
    }
  });
});

test('a save dialog offers the desktop\'s name, titles its list by what it holds and says what its button does', async () => {
  const cases = [
    {
      name: "Export's spreadsheet", program: 'writer', open: (page) => startExport(page),
      heading: 'Spreadsheet files kept in this browser:', list: 'Spreadsheet files', offered: 'Short Quiz.csv', button: 'Save',
    },
    {
      name: "the writer's Save", program: 'writer', open: (page) => startSave(page),
      heading: 'Q and A files kept in this browser:', list: 'Q and A files', offered: '', button: 'Save',
    },
    {
      name: "the game's Open", program: 'game', open: async () => {},
      heading: 'Q and A files kept in this browser:', list: 'Q and A files', offered: null, button: 'Open',
    },
  ];
  for (const c of cases) {
    await inProgram(c.program, {}, async (page) => {
      await c.open(page);
      const dialog = openDialog(page);
      assert.equal((await dialog.locator('.body > .text').first().textContent()).trim(), c.heading, c.name);
      assert.equal(await dialog.locator('select.filelist').getAttribute('aria-label'), c.list, c.name);
      const nameBox = dialog.locator('.newname');
      assert.equal(await nameBox.count() ? await nameBox.inputValue() : null, c.offered, c.name);
      assert.equal((await dialog.locator('.buttons button.default').textContent()).trim(), c.button, c.name);
      await cancelDialog(page);
    }, c.name);
  }

  // The offered name is taken by the Save button: the spreadsheet is named
  // after its question file, as the desktop names it.
  await inProgram('writer', {}, async (page) => {
    await startExport(page);
    const download = page.waitForEvent('download', { timeout: 30000 });
    await openDialog(page).getByRole('button', { name: 'Save', exact: true }).click();
    await readMessage(page);
    assert.equal((await download).suggestedFilename(), 'Short Quiz.csv');
  });
});

test('reports name files as the teacher knows them, and an exported spreadsheet is kept with the other kept files', async () => {
  const broken = path.join(fixtures, 'broken_quiz.txt');
  const spreadsheet = path.join(fixtures, 'spreadsheet_round_trip.csv');
  const cases = [
    { name: 'a check of a file read in', picker: false, menu: 'mnuCheck', file: broken, says: /^Question file: broken_quiz\.txt \(kept in this browser\)$/m },
    { name: 'a check of a file picked', picker: true, menu: 'mnuCheck', file: broken, says: /^Question file: broken_quiz\.txt$/m },
    { name: 'an import of a file picked', picker: true, menu: 'mnuImport', file: spreadsheet, says: /^Imported from: spreadsheet_round_trip\.csv$/m },
  ];
  for (const c of cases) {
    await inProgram('writer', { picker: c.picker }, async (page) => {
      await writerMenu(page, c.menu);
      if (c.picker) {
        await page.evaluate((f) => { window.__nextPick = f; }, { name: path.basename(c.file), text: readFileSync(c.file, 'latin1') });
        await openDialog(page).getByRole('button', { name: 'A file from this computer\u2026' }).click();
      } else {
        await pickFromComputer(page, c.file);
      }
      const said = await readReport(page);
      assert.match(said, c.says, c.name);
      assert.doesNotMatch(said, pagePath, c.name);
    }, c.name);
  }

  await inProgram('writer', {}, async (page) => {
    await startExport(page);
    await openDialog(page).locator('.newname').press('Enter');
    assert.match(await readMessage(page),
      /^\d+ entries of\nShort Quiz\.txt \(kept in this browser\)\nwritten to\nShort Quiz\.csv \(kept in this browser\)$/);
    await page.waitForFunction(() => window.Wadeway.kept(), null, { timeout: 10000 });
    assert.equal(await page.evaluate(() => FS.analyzePath('/wadeway/My files/Short Quiz.csv').exists), true);
    await writerMenu(page, 'mnuImport');
    assert.deepEqual(await listed(page), ['My files / Short Quiz.csv']);
    await cancelDialog(page);
  });
});

test("the browser's pickers offer the dialog's own types and ask to write only where the program writes", async () => {
  const quiz = { name: 'Class Quiz.txt', text: readFileSync(path.join(repo, 'data', 'Short Quiz.txt'), 'latin1') };
  const cases = [
    { name: "the game's question file", program: 'game', open: async () => {}, types: [['.txt']], accept: '.txt', asked: ['readwrite'] },
    { name: 'Check', program: 'writer', open: (page) => writerMenu(page, 'mnuCheck'), types: [['.txt'], ['.ini']], accept: '.txt,.ini', asked: [] },
    { name: 'Import', program: 'writer', open: (page) => writerMenu(page, 'mnuImport'), types: [['.csv']], accept: '.csv', asked: [] },
    { name: "Export's question file", program: 'writer', open: (page) => writerMenu(page, 'mnuExport'), types: [['.txt']], accept: '.txt', asked: [] },
    { name: "the writer's Save", program: 'writer', open: (page) => startSave(page), types: [['.txt']], accept: '.txt', asked: ['readwrite'] },
  ];
  for (const c of cases) {
    await inProgram(c.program, { picker: true }, async (page) => {
      await c.open(page);
      const dialog = openDialog(page);
      // The dialog's own file input (the game's has one for its settings file after it).
      assert.equal(await dialog.locator('input[type=file]').first().getAttribute('accept'), c.accept, c.name);
      await page.evaluate((f) => { window.__nextPick = f; }, quiz);
      await dialog.evaluate((el) => { el.dataset.picking = 'yes'; });
      await dialog.getByRole('button', { name: 'A file from this computer\u2026' }).click();
      // The file is taken, and the dialog is gone.
      await page.waitForFunction(() => window.__picks.length === 1 && !document.querySelector('[data-picking]'),
        null, { timeout: 30000 });
      const [options] = await page.evaluate(() => window.__picks);
      assert.deepEqual(options.types.map((t) => Object.values(t.accept).flat()), c.types, c.name);
      assert.deepEqual(await page.evaluate(() => window.__asked), c.asked, c.name);
    }, c.name);
  }
});

test('the board comes up with the focus on Start, so that ENTER starts the game', async () => {
  await inProgram('game', {}, async (page) => {
    await openSample(page);
    assert.equal(await page.evaluate(() => document.activeElement?.dataset.name), 'btnStart');
    await page.keyboard.press('Enter');
    await board(page, 'btnStart').waitFor({ state: 'hidden', timeout: 10000 });
  });
});

test('the check report opens at its top, takes no typing and closes with ESC', async () => {
  await inProgram('writer', {}, async (page) => {
    await writerMenu(page, 'mnuCheck');
    await chooseListed(page, 'General Knowledge.txt');
    const text = await readReport(page);
    const box = reportBox(page);
    const shown = await box.evaluate((el) => ({
      focused: el === document.activeElement, scrolled: el.scrollTop, caret: el.selectionStart,
      longer: el.scrollHeight > el.clientHeight, readOnly: el.readOnly,
    }));
    assert.deepEqual(shown, { focused: true, scrolled: 0, caret: 0, longer: true, readOnly: true });
    assert.match(text, /^Question file: General Knowledge\.txt/);
    await page.keyboard.type('typed over');
    await page.keyboard.press('Backspace');
    assert.equal(await box.inputValue(), text);
    await page.keyboard.press('Escape');
    await report(page).waitFor({ state: 'hidden', timeout: 10000 });
    assert.equal(await writerField(page, 'Text1').isVisible(), true);
  });
});

test("ESC in the writer's instructions closes them and brings the writer back", async () => {
  await inProgram('writer', {}, async (page) => {
    await writerField(page, 'Text4').fill('Maths');
    await page.locator('.win[data-name="Form1"] [data-name="btnHelp"]').click();
    const text = page.locator('.textwindow');
    await text.waitFor({ timeout: 10000 });
    await page.locator('.win[data-name="Form2"]').waitFor({ state: 'visible', timeout: 10000 });
    assert.equal(await page.evaluate(() => document.activeElement.className), 'textfile');
    await page.keyboard.press('Escape');
    await writerField(page, 'Text4').waitFor({ state: 'visible', timeout: 10000 });
    assert.equal(await text.count(), 0);
    assert.equal(await page.locator('.win[data-name="Form2"]').count(), 0);
    assert.equal(await writerField(page, 'Text4').inputValue(), 'Maths');
  });
});

test("the page's own messages come in the browser's language", async () => {
  const quiz = { name: 'Klassenquiz.txt', text: readFileSync(path.join(repo, 'data', 'Short Quiz.txt'), 'latin1') };
  const cases = [
    { name: 'a file the browser may only read', grant: 'denied', failWrite: false, says: /^Die Fragendatei Klassenquiz\.txt wurde nur zum Lesen geöffnet/ },
    { name: 'a write-back that fails', grant: 'granted', failWrite: true, says: /^Die Fragendatei Klassenquiz\.txt konnte nicht auf diesen Computer zurückgeschrieben werden \(the disk is full\)/ },
  ];
  for (const c of cases) {
    await inProgram('game', { picker: true, grant: c.grant, failWrite: c.failWrite, locale: 'de-DE' }, async (page) => {
      await page.evaluate((f) => { window.__nextPick = f; }, quiz);
      await openDialog(page).getByRole('button', { name: 'Eine Datei von diesem Computer …' }).click();
      await board(page, 'btnStart').waitFor({ state: 'visible', timeout: 30000 });
      // Start asks the centre stone's question: its counter goes up, and Quit writes the file back.
      await board(page, 'btnStart').click();
      await page.waitForFunction(() => {
        const q = document.querySelector('.win[data-name="Wadewayfm"] [data-name="QuestionBox"]');
        return q && q.textContent.trim() !== '';
      }, null, { timeout: 30000 });
      await board(page, 'Quitbtn').click();
      assert.match(await readMessage(page), c.says, c.name);
    }, c.name);
  }
});
