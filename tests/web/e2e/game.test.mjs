// A whole game in the built site (Debian's chromium, headless), played as a
// quizmaster plays it with a question file from this computer: the file is
// picked through the page's file input (the route of browsers without the
// File System Access API), Start, the draw on the page's own timers, Get
// Answer, Right, a stone, Get Answer, Right, Another Game on the same file,
// Quit. The file the page then offers for download must be byte for byte the
// file the desktop game writes for the same moves, which the native
// desktop_play tool plays on the desktop's logic.
//
// Then files no question file can be: each is refused with the game's own
// message, and the tab stays responsive and small.
//
// Run by ctest in the web build; the environment names the site
// (WADEWAY_SITE_DIR), the native tool (WADEWAY_DESKTOP_PLAY) and, optionally,
// the browser (CHROMIUM).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync, openSync, ftruncateSync, closeSync, utimesSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { heapBytes, startSite } from './site_server.mjs';
import { chooseListed, messageBox, openDialog, pickFromComputer as pickDialogFile } from './page_dialogs.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '..', '..', '..');
const siteDir = process.env.WADEWAY_SITE_DIR;
const desktopPlay = process.env.WADEWAY_DESKTOP_PLAY;
const browserPath = process.env.CHROMIUM || '/usr/bin/chromium';
const kHeapLimit = 200 * 1024 * 1024;

let site;
let browser;
let scratch;

before(async () => {
  assert.ok(siteDir && existsSync(path.join(siteDir, 'index.html')), `no built site in ${siteDir}`);
  scratch = mkdtempSync(path.join(os.tmpdir(), 'wadeway-web-game-'));
  site = await startSite(siteDir);
  browser = await chromium.launch({ executablePath: browserPath, headless: true, args: ['--no-sandbox'] });
});

after(async () => {
  await browser?.close();
  await site?.close();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

// A fresh tab on the site, as a browser without the File System Access API
// shows it: the page then reads a chosen file through its file input.
async function openPage() {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, acceptDownloads: true });
  await context.addInitScript(() => {
    Object.defineProperty(window, 'showOpenFilePicker', { value: undefined, configurable: true });
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(new URL('game.html', site.url).href);
  return { context, page, errors };
}

const control = (page, name) => page.locator(`.win[data-name="Wadewayfm"] [data-name="${name}"]`);

// Picks a question file of this computer in the page's Open dialog.
const pickFromComputer = (page, file) =>
  pickDialogFile(page, file, { accept: '.txt', timeout: 60000 });

async function caption(page, name) {
  return (await control(page, name).first().textContent()).trim();
}
// The colour a stone or a shape is filled with, as drawn.
async function fillOf(page, name) {
  return control(page, name).first().evaluate((el) => {
    const painted = [...el.querySelectorAll('svg [fill]')]
      .map((s) => s.getAttribute('fill'))
      .filter((f) => f !== 'none' && !f.startsWith('url('));
    return painted.length ? painted[painted.length - 1] : null;
  });
}
async function stoneCaptions(page) {
  return page.$$eval('.win[data-name="Wadewayfm"] .ctl-site', (els) =>
    Object.fromEntries(els
      .filter((el) => /^RoundButton1\(\d+\)$/.test(el.dataset.name))
      .map((el) => [el.dataset.name, (el.querySelector('.caption')?.textContent ?? '').trim()])));
}
const keyOf = (stoneCaption) => stoneCaption.replace(/ \(.*$/, '');
const buttonShown = (page, name) => control(page, name).first().evaluate(
  (el) => el.style.display !== 'none' && el.getBoundingClientRect().width > 0);

async function menu(page, top, item) {
  await page.locator(`.win[data-name="Wadewayfm"] .menutitle[data-name="${top}"]`).click();
  await page.locator(`.menuitem[data-name="${item}"]`).click();
}

// Get Answer, then Right: the answer is shown, the stone taken.
async function answerRight(page) {
  await control(page, 'btnAnswer').click();
  await page.waitForFunction(() => {
    const b = document.querySelector('.win[data-name="Wadewayfm"] [data-name="btnRight"]');
    return b && b.style.display !== 'none';
  });
  const answer = await caption(page, 'AnswerBox');
  await control(page, 'btnRight').click();
  return answer;
}

test('a quizmaster plays a game with a file from this computer and downloads the file the desktop writes', async () => {
  const quiz = path.join(scratch, 'Class Quiz.txt');
  const original = readFileSync(path.join(repo, 'data', 'Short Quiz.txt'));
  writeFileSync(quiz, original);
  const { context, page, errors } = await openPage();
  try {
    await pickFromComputer(page, quiz);
    await control(page, 'btnStart').waitFor({ state: 'visible', timeout: 30000 });
    const board = await stoneCaptions(page);
    assert.equal(Object.keys(board).length, 23);
    const teamA = await fillOf(page, 'Shape1');
    const teamB = await fillOf(page, 'Shape3');
    assert.notEqual(teamA, teamB, 'the two sides are told apart by colour');

    // Start: the draw flips the centre stone on the page's timers, then asks its question.
    await control(page, 'btnStart').click();
    await page.waitForFunction(() => {
      const q = document.querySelector('.win[data-name="Wadewayfm"] [data-name="QuestionBox"]');
      return q && q.textContent.trim() !== '';
    }, null, { timeout: 30000 });
    assert.equal(await buttonShown(page, 'btnStart'), false);
    const firstSide = await fillOf(page, 'Lamp1');
    assert.ok([teamA, teamB].includes(firstSide), `the lamp shows a side: ${firstSide}`);
    assert.equal(await fillOf(page, 'RoundButton1(11)'), firstSide, 'the centre stone in the colour of the side to play');
    const centreKey = keyOf(board['RoundButton1(11)']);
    const firstQuestion = await caption(page, 'QuestionBox');
    const lines = original.toString('latin1').split('\r\n');
    const group = lines.indexOf(`Key=${centreKey}`);
    assert.ok(group >= 0, `the centre stone's key ${centreKey} is in the file`);
    assert.equal(firstQuestion, lines[group + 2], "the centre key's first question");
    assert.equal(await answerRight(page), lines[group + 3]);
    assert.equal(await fillOf(page, 'RoundButton1(11)'), firstSide, 'the stone won stays in the colour of its side');

    // A stone of another key, answered right by the side that plays on.
    const [name, stoneCaption] = Object.entries(board).find(([n, c]) => n !== 'RoundButton1(11)' && keyOf(c) !== centreKey);
    const clickedKey = keyOf(stoneCaption);
    // The board opens again once the right answer's sound is over.
    await page.waitForFunction(() => {
      const b = document.querySelector('.win[data-name="Wadewayfm"] [data-name="btnAWins"]');
      return b && !b.disabled;
    }, null, { timeout: 15000 });
    await control(page, name).click();
    await page.waitForFunction((k) => {
      const q = document.querySelector('.win[data-name="Wadewayfm"] [data-name="QuestionBox"]');
      return q && q.textContent.trim() !== '' && q.textContent.trim() !== k;
    }, firstQuestion, { timeout: 10000 });
    const clickedGroup = lines.indexOf(`Key=${clickedKey}`);
    assert.equal(await caption(page, 'QuestionBox'), lines[clickedGroup + 2]);
    await answerRight(page);
    // Won by the side that played first, which plays on (turns do not alternate by default).
    await page.waitForFunction(([n, colour]) => {
      const painted = [...document.querySelectorAll(`.win[data-name="Wadewayfm"] [data-name="${n}"] svg [fill]`)]
        .map((s) => s.getAttribute('fill')).filter((f) => f !== 'none' && !f.startsWith('url('));
      return painted[painted.length - 1] === colour;
    }, [name, firstSide], { timeout: 10000 });
    assert.equal(await fillOf(page, 'Lamp1'), firstSide);

    // Another Game on the same file, kept in this browser; then Quit.
    await menu(page, 'mnuAdjust', 'mnuAnotherGame');
    await chooseListed(page, 'My files / Class Quiz.txt');
    await control(page, 'btnStart').waitFor({ state: 'visible', timeout: 30000 });
    const download = page.waitForEvent('download', { timeout: 30000 });
    await control(page, 'Quitbtn').click();
    const offered = await download;
    assert.equal(offered.suggestedFilename(), 'Class Quiz.txt');
    const got = readFileSync(await offered.path());
    await page.locator('.downloads').waitFor({ state: 'visible', timeout: 10000 });
    assert.match(await page.locator('.downloads').textContent(), /Class Quiz\.txt was offered as a download/);

    // The desktop game's file for the same moves.
    assert.ok(desktopPlay && existsSync(desktopPlay), `no native desktop_play tool at ${desktopPlay}`);
    const expected = path.join(scratch, 'desktop.txt');
    execFileSync(desktopPlay, [path.join(repo, 'data', 'wadeway.ini'), quiz, centreKey, clickedKey, expected]);
    const want = readFileSync(expected);
    assert.notDeepEqual(want, original, 'the desktop game wrote its progress');
    assert.ok(got.equals(want), `the downloaded file differs from the desktop's:\n${got.toString('latin1')}\n---\n${want.toString('latin1')}`);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('files that cannot be question files are refused with the game\'s message and the tab stays small', async () => {
  // A binary file (NUL bytes) cannot be a question file and is refused as an
  // unreadable one, as on the desktop. An empty file is a question file
  // without keys: the desktop game takes it too, and the board comes up with
  // numbered stones and no questions.
  const cases = [
    { name: 'a 100 MB file', file: 'Huge Quiz.txt', refused: true, make: (p) => { const fd = openSync(p, 'w'); ftruncateSync(fd, 100 * 1024 * 1024); closeSync(fd); } },
    { name: 'a binary file', file: 'Picture.txt', refused: true, make: (p) => writeFileSync(p, Buffer.from(Array.from({ length: 4096 }, (_, i) => (i * 97 + 13) % 256))) },
    { name: 'an empty file', file: 'Empty Quiz.txt', refused: false, make: (p) => writeFileSync(p, '') },
  ];
  for (const c of cases) {
    const file = path.join(scratch, c.file);
    c.make(file);
    const { context, page, errors } = await openPage();
    try {
      await pickFromComputer(page, file);
      let said = 'taken as a board without keys';
      if (c.refused) {
        const box = messageBox(page);
        await box.waitFor({ timeout: 30000 });
        const title = (await box.locator('.titlebar .title').textContent()).trim();
        said = (await box.locator('.body .text').first().textContent()).trim();
        assert.equal(title, 'Wadeway error handler', `${c.name}: ${title}: ${said}`);
        assert.ok(said.length > 0, `${c.name}: the message says what is wrong`);
        // The tab answers: the message goes at a click and the game offers the Open dialog again.
        await box.locator('.buttons button').first().click();
        await openDialog(page).waitFor({ timeout: 30000 });
      } else {
        await control(page, 'btnStart').waitFor({ state: 'visible', timeout: 30000 });
        const captions = Object.values(await stoneCaptions(page));
        assert.ok(captions.every((t) => /^\(\d+ \)$/.test(t)), `${c.name}: ${captions.join(', ')}`);
      }
      const heap = await heapBytes(page);
      assert.ok(heap < kHeapLimit, `${c.name}: the page's heap is ${(heap / 1048576).toFixed(1)} MB`);
      console.log(`# ${c.name}: "${said.replace(/\s+/g, ' ')}", heap ${(heap / 1048576).toFixed(1)} MB`);
      assert.deepEqual(errors, [], c.name);
    } finally {
      await context.close();
      rmSync(file, { force: true });
    }
  }
});

// The copy of a chosen file kept in this browser holds the game's progress;
// choosing the same file from this computer again at Another Game keeps the
// newer of the two: the kept copy over an older file, a file changed on the
// computer since over the kept copy.
test('choosing the same file from this computer again keeps the newer of it and the browser\'s copy', async () => {
  const original = readFileSync(path.join(repo, 'data', 'Short Quiz.txt'));
  const changed = Buffer.concat([Buffer.from('Key=Comets\r\nUse=1\r\nWhat is a comet\'s tail made of?\r\nGas and dust\r\n', 'latin1'), original]);
  const cases = [
    { name: 'the file on the computer is older', bytes: original, age: 3600, keptWins: true },
    { name: 'the file on the computer changed since', bytes: changed, age: -3600, keptWins: false },
  ];
  for (const c of cases) {
    const quiz = path.join(scratch, 'Again Quiz.txt');
    writeFileSync(quiz, original);
    const then = new Date(Date.now() - 2 * 3600 * 1000);
    utimesSync(quiz, then, then);
    const { context, page, errors } = await openPage();
    try {
      await pickFromComputer(page, quiz);
      await control(page, 'btnStart').waitFor({ state: 'visible', timeout: 30000 });
      await control(page, 'btnStart').click();
      await page.waitForFunction(() => {
        const q = document.querySelector('.win[data-name="Wadewayfm"] [data-name="QuestionBox"]');
        return q && q.textContent.trim() !== '';
      }, null, { timeout: 30000 });
      const centreKey = keyOf((await stoneCaptions(page))['RoundButton1(11)']);
      // Another Game writes the question asked into the copy kept in this browser.
      await menu(page, 'mnuAdjust', 'mnuAnotherGame');
      writeFileSync(quiz, c.bytes);
      const at = new Date(Date.now() - c.age * 1000);
      utimesSync(quiz, at, at);
      await pickFromComputer(page, quiz);
      await control(page, 'btnStart').waitFor({ state: 'visible', timeout: 30000 });
      const keys = Object.values(await stoneCaptions(page)).map(keyOf);
      assert.equal(keys.includes('Comets'), !c.keptWins, `${c.name}: ${keys.join(', ')}`);

      if (c.keptWins) {
        // Quit offers the kept copy, with the question asked in the first game.
        const download = page.waitForEvent('download', { timeout: 30000 });
        await control(page, 'Quitbtn').click();
        const got = readFileSync(await (await download).path()).toString('latin1').split('\r\n');
        assert.equal(got[got.indexOf(`Key=${centreKey}`) + 1], 'Use=2', `${c.name}: the progress is kept`);
      }
      assert.deepEqual(errors, [], c.name);
    } finally {
      await context.close();
      rmSync(quiz, { force: true });
    }
  }
});

// The first screen needs no sound: the sounds (most of the defaults' bytes)
// are asked for only once the Open dialog is up, and then land in the
// program folder whole and are kept in the browser's storage with the rest.
test('the sounds come after the first screen, into the program folder and the storage', async () => {
  const { context, page, errors } = await openPage();
  try {
    await page.locator('.dialog:has(select.filelist)').waitFor({ timeout: 60000 });
    const soundsDir = path.join(siteDir, 'data', 'sound files');
    const expected = Object.fromEntries(JSON.parse(readFileSync(path.join(siteDir, 'data', 'files.json'), 'utf8'))
      .filter((rel) => rel.endsWith('.wav'))
      .map((rel) => [path.basename(rel), readFileSync(path.join(soundsDir, path.basename(rel))).length]));
    assert.ok(Object.keys(expected).length > 0, 'the site lists its sounds');
    await page.waitForFunction((names) => {
      let there = [];
      try { there = FS.readdir('/wadeway/sound files'); } catch (e) { return false; }
      return names.every((n) => there.includes(n)) && window.Wadeway.kept();
    }, Object.keys(expected), { timeout: 60000, polling: 200 });
    const { asked, dialogAt, sizes } = await page.evaluate((names) => ({
      asked: performance.getEntriesByType('resource')
        .filter((e) => /\/data\/sound%20files\//.test(e.name)).map((e) => e.startTime),
      dialogAt: window.Wadeway.stats().firstDialogMs,
      sizes: Object.fromEntries(names.map((n) => [n, FS.stat(`/wadeway/sound files/${n}`).size])),
    }), Object.keys(expected));
    assert.equal(asked.length, Object.keys(expected).length);
    assert.ok(dialogAt > 0 && asked.every((at) => at > dialogAt), `sounds asked for at ${asked} before the dialog at ${dialogAt}`);
    assert.deepEqual(sizes, expected);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
