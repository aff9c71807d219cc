// The files kept in the browser's storage (Debian's chromium, headless):
//
// - the landing page downloads the kept question files (their counters
//   too) and the settings file in one zip, byte for byte, under the names
//   the teacher knows, and leaves the writer's own file out; any zip tool
//   reads it; brought back into a fresh profile, the programs find every
//   file as it was;
// - a zip brought back is untrusted: only plain names of the kinds of file
//   the site keeps, within their sizes, with intact contents, are kept;
// - a kept file that the zip holds otherwise is replaced only when the
//   teacher says so;
// - the programs ask the browser to spare the storage once they keep a
//   file, and the landing page says whether the browser does.
//
// Run by ctest in the web build; the environment names the site
// (WADEWAY_SITE_DIR) and, optionally, the browser (CHROMIUM).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { siteAndBrowser } from './site_server.mjs';
import { chooseListed, openDialog, pickFromComputer } from './page_dialogs.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '..', '..', '..');
const env = siteAndBrowser('kept');

// A fresh browser profile, as a browser without the File System Access API
// shows the site; each page counts its requests to spare the site's storage.
async function newContext() {
  const context = await env.browser.newContext({ viewport: { width: 1024, height: 768 }, acceptDownloads: true });
  await context.addInitScript(() => {
    Object.defineProperty(window, 'showOpenFilePicker', { value: undefined, configurable: true });
    window.__askedToPersist = 0;
    if (!navigator.storage) return;
    const persist = navigator.storage.persist.bind(navigator.storage);
    navigator.storage.persist = () => { window.__askedToPersist += 1; return persist(); };
  });
  context.errors = [];
  context.on('page', (page) => page.on('pageerror', (e) => context.errors.push(String(e))));
  return context;
}

// What the browser answers a page of the site that asks to keep its storage
// (for as long as the session that says so is open).
async function answerPersistence(context, setting) {
  const page = await context.newPage();
  const { targetInfo } = await (await context.newCDPSession(page)).send('Target.getTargetInfo');
  await page.close();
  const cdp = await env.browser.newBrowserCDPSession();
  await cdp.send('Browser.setPermission', {
    permission: { name: 'persistent-storage' }, setting, origin: new URL(env.site.url).origin,
    browserContextId: targetInfo.browserContextId,
  });
}

async function openPage(context, rel) {
  const page = await context.newPage();
  await page.goto(new URL(rel, env.site.url).href);
  return page;
}

// Every file the browser's storage keeps for the program folder, straight
// from the storage: path -> bytes (folders have none).
const storage = (page) => page.evaluate(() => new Promise((resolve, reject) => {
  const r = indexedDB.open('/wadeway');
  r.onupgradeneeded = () => r.transaction.abort();
  r.onerror = (e) => { e.preventDefault(); resolve({}); };
  r.onsuccess = () => {
    const store = r.result.transaction('FILE_DATA').objectStore('FILE_DATA');
    const keys = store.getAllKeys();
    const values = store.getAll();
    values.onerror = () => reject(values.error);
    values.onsuccess = () => {
      const out = {};
      keys.result.forEach((k, i) => {
        const c = values.result[i].contents;
        out[k] = c ? Array.from(new Uint8Array(c.buffer, c.byteOffset, c.byteLength)) : null;
      });
      r.result.close();
      resolve(out);
    };
  };
}));

const landingSection = (page) => page.locator('#kept-files');
const keptState = (page) => landingSection(page).locator('.keptstate');
const keptResult = (page) => landingSection(page).locator('.keptresult');

async function downloadAll(page, name) {
  const offered = page.waitForEvent('download');
  await landingSection(page).locator('button.download').click();
  const download = await offered;
  assert.match(download.suggestedFilename(), /^Wadeway files \d{4}-\d\d-\d\d\.zip$/);
  const file = path.join(env.scratch, name);
  await download.saveAs(file);
  return file;
}

// A zip's files as `unzip` reads them: name -> bytes.
function unzipped(zip) {
  execFileSync('unzip', ['-tq', zip]);
  const names = execFileSync('unzip', ['-Z1', zip], { encoding: 'utf8' }).split('\n').filter(Boolean);
  // unzip takes its names as patterns: the brackets would be classes.
  return Object.fromEntries(names.map((n) => [n, execFileSync('unzip', ['-p', zip, n.replace(/[[\]*?]/g, '[$&]')])]));
}

// Brings a zip back on the landing page; resolves once the page has said
// what became of the files, or has asked about the ones that differ.
async function bringBack(page, zip) {
  await keptResult(page).evaluate((el) => { el.textContent = ''; });
  await landingSection(page).locator('input[type=file]').setInputFiles(zip);
  await page.waitForFunction(() => {
    const section = document.getElementById('kept-files');
    return section.querySelector('.keptresult').textContent !== '' || !section.querySelector('.keptquestion').hidden;
  }, null, { timeout: 10000 });
}

const control = (page, name) => page.locator(`.win[data-name="Wadewayfm"] [data-name="${name}"]`);
const field = (page, name) => page.locator(`.win[data-name="Form1"] [data-name="${name}"] .field`);
const waitUntilKept = (page) => page.waitForFunction(() => globalThis.Wadeway && globalThis.Wadeway.kept(), null, { timeout: 30000 });

test('the kept files go into one zip byte for byte and come back whole into a fresh profile', async () => {
  const settings = path.join(env.scratch, 'wadeway.ini');
  writeFileSync(settings, readFileSync(path.join(repo, 'data', 'wadeway.ini'), 'latin1').replace('Timer=15', 'Timer=20'), 'latin1');
  const own = path.join(env.scratch, 'Class Quiz.txt');
  writeFileSync(own, readFileSync(path.join(repo, 'data', 'Short Quiz.txt')));
  const first = await newContext();
  let zip;
  try {
    // The writer keeps its entries as they are typed, in a file of its own.
    const writer = await openPage(first, 'writer.html');
    await field(writer, 'Text1').waitFor({ state: 'visible', timeout: 60000 });
    await field(writer, 'Text4').fill('Maths');
    await field(writer, 'Text1').fill('2 + 2?');
    await field(writer, 'Text2').fill('4');
    await writer.locator('.win[data-name="Form1"] [data-name="btnStore"]').click();
    await writer.waitForFunction(() => globalThis.Wadeway.kept() && FS.analyzePath('/wadeway/Quizscribe/unsaved entries.txt').exists,
      null, { timeout: 30000 });

    // The game: a settings file of the teacher's, a file of the teacher's,
    // and a sample played a little, so that its counters change.
    const game = await openPage(first, 'game.html');
    await openDialog(game).waitFor({ timeout: 60000 });
    await openDialog(game).locator('input[type=file][accept=".ini"]').setInputFiles(settings);
    await openDialog(game).locator('.status', { hasText: 'wadeway.ini' }).waitFor();
    await pickFromComputer(game, own, { accept: '.txt' });
    await control(game, 'btnStart').waitFor({ state: 'visible', timeout: 30000 });
    await game.locator('.win[data-name="Wadewayfm"] .menutitle[data-name="mnuAdjust"]').click();
    await game.locator('.menuitem[data-name="mnuAnotherGame"]').click();
    await chooseListed(game, 'Short Quiz.txt');
    await control(game, 'btnStart').waitFor({ state: 'visible', timeout: 30000 });
    await control(game, 'btnStart').click();
    await game.waitForFunction(() => {
      const q = document.querySelector('.win[data-name="Wadewayfm"] [data-name="QuestionBox"]');
      return q && q.textContent.trim() !== '';
    }, null, { timeout: 30000 });
    await game.locator('.win[data-name="Wadewayfm"] .menutitle[data-name="mnuAdjust"]').click();
    await game.locator('.menuitem[data-name="mnuAnotherGame"]').click();
    await openDialog(game).waitFor({ timeout: 30000 });
    await waitUntilKept(game);

    const landing = await openPage(first, 'index.html');
    const kept = await storage(landing);
    const want = {
      'General Knowledge.txt': kept['/wadeway/General Knowledge.txt'],
      'My files/Class Quiz.txt': kept['/wadeway/My files/Class Quiz.txt'],
      'Short Quiz.txt': kept['/wadeway/Short Quiz.txt'],
      'wadeway.ini': kept['/wadeway/wadeway.ini'],
    };
    assert.ok(kept['/wadeway/Quizscribe/unsaved entries.txt'], 'the writer keeps its entries');
    assert.notDeepEqual(Buffer.from(want['Short Quiz.txt']), readFileSync(path.join(repo, 'data', 'Short Quiz.txt')),
      'the sample holds the counters of the game');
    assert.deepEqual(Buffer.from(want['wadeway.ini']), readFileSync(settings));

    await keptState(landing).filter({ hasText: /\S/ }).waitFor();
    assert.deepEqual(await landingSection(landing).locator('.keptlist li').allTextContents(), Object.keys(want));
    zip = await downloadAll(landing, 'first.zip');
    const got = unzipped(zip);
    assert.deepEqual(Object.keys(got), Object.keys(want));
    for (const [name, bytes] of Object.entries(want)) assert.ok(got[name].equals(Buffer.from(bytes)), `${name} byte for byte`);
    assert.deepEqual(first.errors, []);
  } finally {
    await first.close();
  }

  const fresh = await newContext();
  try {
    const landing = await openPage(fresh, 'index.html');
    await keptState(landing).filter({ hasText: 'No question files' }).waitFor();
    assert.equal(await landingSection(landing).locator('button.download').isDisabled(), true);
    await bringBack(landing, zip);
    assert.match(await keptResult(landing).textContent(),
      /^Brought back: General Knowledge\.txt, My files\/Class Quiz\.txt, Short Quiz\.txt, wadeway\.ini\.$/);

    // The game finds every file as it was, and lists the teacher's own.
    const game = await openPage(fresh, 'game.html');
    await openDialog(game).waitFor({ timeout: 60000 });
    const original = unzipped(zip);
    const inGame = await game.evaluate((names) => Object.fromEntries(names.map((n) => [n, Array.from(FS.readFile('/wadeway/' + n))])),
      Object.keys(original));
    for (const [name, bytes] of Object.entries(original)) assert.ok(bytes.equals(Buffer.from(inGame[name])), `${name} is back`);
    assert.ok((await openDialog(game).locator('select.filelist option').allTextContents()).includes('My files / Class Quiz.txt'));
    await chooseListed(game, 'Short Quiz.txt');
    await control(game, 'btnStart').waitFor({ state: 'visible', timeout: 30000 });

    // And the zip of this profile is the same.
    await landing.reload();
    await keptState(landing).filter({ hasText: /may delete|safe/ }).waitFor();
    const again = unzipped(await downloadAll(landing, 'again.zip'));
    assert.deepEqual(Object.keys(again), Object.keys(original));
    for (const [name, bytes] of Object.entries(original)) assert.ok(again[name].equals(bytes), `${name} again`);
    assert.deepEqual(fresh.errors, []);
  } finally {
    await fresh.close();
  }
});

// Writes a zip with the page's own writer, which takes any name; `damage`
// names files whose contents are then spoilt in the zip.
async function zipInPage(page, file, entries, { damage = [] } = {}) {
  const bytes = await page.evaluate(({ list, spoilt }) => {
    const zip = globalThis.WadewayKeptFiles.writeZip(list.map((e) => ({
      name: e.name, bytes: e.size ? new Uint8Array(e.size).fill(65) : new TextEncoder().encode(e.text), modified: new Date(),
    })));
    for (const name of spoilt) {
      const text = new TextEncoder().encode(list.find((e) => e.name === name).text);
      const at = zip.findIndex((b, i) => text.every((t, k) => zip[i + k] === t));
      zip[at] ^= 1;
    }
    return Array.from(zip);
  }, { list: entries, spoilt: damage });
  writeFileSync(file, Buffer.from(bytes));
  return file;
}

test('a zip brought back is untrusted: only plain names of the kinds kept, within their sizes, intact', async () => {
  const context = await newContext();
  try {
    const landing = await openPage(context, 'index.html');
    await keptState(landing).filter({ hasText: /\S/ }).waitFor();
    const cases = [
      { name: 'Short Quiz.txt', text: 'Key=A\r\n', to: '/wadeway/Short Quiz.txt' },
      { name: 'My files/Own.txt', text: 'Key=B\r\n', to: '/wadeway/My files/Own.txt' },
      { name: 'wadeway.ini', text: 'settings\r\n', to: '/wadeway/wadeway.ini' },
      { name: '../Escape.txt', text: 'x', reason: 'its name is not that of a file in the program folder' },
      { name: '/Absolute.txt', text: 'x', reason: 'its name is not that of a file in the program folder' },
      { name: 'Other/Deep.txt', text: 'x', reason: 'its name is not that of a file in the program folder' },
      { name: 'My files/../Up.txt', text: 'x', reason: 'its name is not that of a file in the program folder' },
      { name: 'My files\\Back.txt', text: 'x', reason: 'its name is not that of a file in the program folder' },
      { name: 'C:Drive.txt', text: 'x', reason: 'its name is not that of a file in the program folder' },
      { name: 'Wadeway.js', text: 'x', reason: 'it is neither a question file (.txt) nor the settings file (wadeway.ini)' },
      { name: 'unsaved entries.txt', text: 'x', reason: 'it is neither a question file (.txt) nor the settings file (wadeway.ini)' },
      { name: 'My files/wadeway.ini', text: 'x', reason: 'it is neither a question file (.txt) nor the settings file (wadeway.ini)' },
      { name: 'WADEWAY.INI', text: 'y', reason: 'the zip holds a file of that name more than once' },
      { name: 'Huge.txt', size: 16 * 1024 * 1024 + 1, reason: 'it is larger than such a file can be' },
      { name: 'Big.ini', size: 10, reason: 'it is neither a question file (.txt) nor the settings file (wadeway.ini)' },
      { name: 'Damaged.txt', text: 'Key=Spoilt\r\n', reason: 'its contents are damaged' },
    ];
    const zip = await zipInPage(landing, path.join(env.scratch, 'untrusted.zip'), cases, { damage: ['Damaged.txt'] });
    await bringBack(landing, zip);
    const said = (await keptResult(landing).textContent()).split('\n');
    assert.equal(said[0], 'Brought back: Short Quiz.txt, My files/Own.txt, wadeway.ini.');
    for (const c of cases.filter((x) => x.reason)) assert.ok(said.includes(`${c.name} was left out: ${c.reason}.`), `${c.name}: ${said}`);

    // A zip of another tool: stored files are read, compressed ones left out.
    const foreign = path.join(env.scratch, 'foreign');
    mkdirSync(foreign, { recursive: true });
    writeFileSync(path.join(foreign, 'Stored.txt'), 'Key=C\r\n');
    writeFileSync(path.join(foreign, 'Packed.txt'), 'Key=D\r\n'.repeat(200));
    execFileSync('zip', ['-q', '-0', path.join(env.scratch, 'foreign.zip'), 'Stored.txt'], { cwd: foreign });
    execFileSync('zip', ['-q', '-9', path.join(env.scratch, 'foreign.zip'), 'Packed.txt'], { cwd: foreign });
    await bringBack(landing, path.join(env.scratch, 'foreign.zip'));
    assert.deepEqual((await keptResult(landing).textContent()).split('\n'), [
      'Brought back: Stored.txt.',
      'Packed.txt was left out: it is compressed or locked; this page reads the files of zips such as the ones it makes.',
    ]);
    // What is not a zip at all.
    await bringBack(landing, path.join(repo, 'data', 'Short Quiz.txt'));
    assert.equal(await keptResult(landing).textContent(), 'Short Quiz.txt is not a zip file this page can read.');

    const kept = await storage(landing);
    assert.deepEqual(Object.keys(kept).sort(), ['/wadeway/My files', '/wadeway/My files/Own.txt', '/wadeway/Short Quiz.txt',
      '/wadeway/Stored.txt', '/wadeway/wadeway.ini']);
    for (const c of cases.filter((x) => x.to)) assert.equal(Buffer.from(kept[c.to]).toString('latin1'), c.text);
    assert.deepEqual(context.errors, []);
  } finally {
    await context.close();
  }
});

test('a kept file that the zip holds otherwise is replaced only when the teacher says so', async () => {
  const answers = [
    { button: "Replace them with the zip's copies", kept: 'Key=New\r\n', says: 'Brought back: New.txt, Short Quiz.txt.' },
    { button: 'Keep the ones in this browser', kept: 'Key=Old\r\n', says: 'Brought back: New.txt.' },
  ];
  for (const answer of answers) {
    const context = await newContext();
    try {
      const landing = await openPage(context, 'index.html');
      await keptState(landing).filter({ hasText: /\S/ }).waitFor();
      await bringBack(landing, await zipInPage(landing, path.join(env.scratch, 'old.zip'), [
        { name: 'Short Quiz.txt', text: 'Key=Old\r\n' }, { name: 'Same.txt', text: 'Key=Same\r\n' }]));
      // The same file by another letter case is the kept one.
      await bringBack(landing, await zipInPage(landing, path.join(env.scratch, 'new.zip'), [
        { name: 'short quiz.txt', text: 'Key=New\r\n' }, { name: 'Same.txt', text: 'Key=Same\r\n' }, { name: 'New.txt', text: 'Key=N\r\n' }]));
      const question = landingSection(landing).locator('.keptquestion');
      assert.match(await question.locator('li').textContent(), /^Short Quiz\.txt: in this browser changed .* \(9 bytes\), in the zip changed .* \(9 bytes\)$/);
      assert.equal((await storage(landing))['/wadeway/New.txt'], undefined, 'nothing is kept before the answer');
      await question.getByRole('button', { name: answer.button }).click();
      await keptResult(landing).filter({ hasText: /\S/ }).waitFor();
      const said = (await keptResult(landing).textContent()).split('\n');
      assert.equal(said[0], answer.says);
      assert.ok(said.includes('Already kept as they are: Same.txt.'), said.join('\n'));
      const kept = await storage(landing);
      assert.equal(Buffer.from(kept['/wadeway/Short Quiz.txt']).toString('latin1'), answer.kept, answer.button);
      assert.equal(kept['/wadeway/short quiz.txt'], undefined);
      assert.ok(await question.isHidden());
      assert.deepEqual(context.errors, []);
    } finally {
      await context.close();
    }
  }
});

test('the programs ask the browser to spare the kept files, and the landing page says whether it does', async () => {
  const cases = [
    { persist: 'granted', says: /^These files are safe from clean-up/ },
    { persist: 'denied', says: /^This browser may delete these files/ },
  ];
  for (const c of cases) {
    const context = await newContext();
    try {
      await answerPersistence(context, c.persist);
      const landing = await openPage(context, 'index.html');
      await keptState(landing).filter({ hasText: 'No question files' }).waitFor();
      const game = await openPage(context, 'game.html');
      await openDialog(game).waitFor({ timeout: 60000 });
      await waitUntilKept(game);
      await game.waitForFunction(() => window.__askedToPersist === 1);
      await landing.reload();
      await keptState(landing).filter({ hasText: c.says }).waitFor({ timeout: 10000 });
      assert.equal(await landing.evaluate(() => window.__askedToPersist), 0, 'the landing page asks only when it keeps files');
      assert.deepEqual(context.errors, []);
    } finally {
      await context.close();
    }
  }
});
