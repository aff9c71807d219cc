// The built site in a real browser (Debian's chromium, headless), as a
// quizmaster meets it: the page opens, a sample question file is chosen in
// the page's Open dialog, and the board stands with its 23 stones, each where
// the desktop game draws it at 1024 x 768.
//
// Run by ctest in the web build; the environment names the site
// (WADEWAY_SITE_DIR), the native tool that prints the desktop's stone centres
// (WADEWAY_STONE_CENTRES) and, optionally, the browser (CHROMIUM).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { startSite } from './site_server.mjs';

const siteDir = process.env.WADEWAY_SITE_DIR;
const centresTool = process.env.WADEWAY_STONE_CENTRES;
const browserPath = process.env.CHROMIUM || '/usr/bin/chromium';

let site;
let browser;
let page;
const pageErrors = [];

before(async () => {
  assert.ok(siteDir && existsSync(path.join(siteDir, 'index.html')), `no built site in ${siteDir}`);
  site = await startSite(siteDir);
  // Root may run the tests (CI does): chromium's sandbox refuses root.
  browser = await chromium.launch({ executablePath: browserPath, headless: true, args: ['--no-sandbox'] });
  page = await browser.newPage({ viewport: { width: 1024, height: 768 } });
  page.on('pageerror', (e) => pageErrors.push(String(e)));
  await page.goto(new URL('game.html', site.url).href);
});

after(async () => {
  await browser?.close();
  await site?.close();
});

// The stones of the game's main window, in their order, with their captions
// and their centres relative to the element they are placed in.
async function stones() {
  return page.$$eval('.win[data-name="Wadewayfm"] .ctl-site', (els) =>
    els
      .filter((el) => /^RoundButton1\(\d+\)$/.test(el.dataset.name))
      .map((el) => {
        const r = el.getBoundingClientRect();
        const p = el.parentElement.getBoundingClientRect();
        return {
          name: el.dataset.name,
          caption: (el.querySelector('.caption')?.textContent ?? '').trim(),
          shown: el.style.display !== 'none' && r.width > 0,
          x: r.left + r.width / 2 - p.left - el.parentElement.clientLeft,
          y: r.top + r.height / 2 - p.top - el.parentElement.clientTop,
        };
      }),
  );
}

test('the page opens, a sample question file is chosen and the board is drawn with 23 stones', async () => {
  const openDialog = page.locator('.dialog:has(select.filelist)');
  await openDialog.waitFor({ timeout: 60000 });
  const options = await openDialog.locator('select.filelist option').allTextContents();
  assert.ok(options.includes('Short Quiz.txt'), `the sample files offered: ${options.join(', ')}`);
  await openDialog.locator('select.filelist').selectOption({ label: 'Short Quiz.txt' });
  await openDialog.locator('.buttons button', { hasText: 'Open' }).click();

  await page.waitForFunction(
    () => [...document.querySelectorAll('.win[data-name="Wadewayfm"] .ctl-site .caption')]
      .filter((c) => c.textContent.trim() !== '').length >= 23,
    null,
    { timeout: 30000 },
  );
  const board = await stones();
  assert.equal(board.length, 23);
  for (const stone of board) {
    assert.ok(stone.shown, `${stone.name} is not shown`);
    assert.notEqual(stone.caption, '', `${stone.name} has no caption`);
  }
  assert.deepEqual(pageErrors, []);
});

test("each stone's centre is within 1 px of the desktop's at 1024 x 768", async () => {
  assert.ok(centresTool && existsSync(centresTool), `no native stone_centres tool at ${centresTool}`);
  const desktop = JSON.parse(execFileSync(centresTool, { encoding: 'utf8' }));
  assert.equal(await page.evaluate(() => Math.min(innerWidth / 1024, innerHeight / 768)), 1);
  const inPage = new Map((await stones()).map((s) => [s.name, s]));
  assert.equal(desktop.length, 23);
  for (const want of desktop) {
    const got = inPage.get(want.name);
    assert.ok(got, `${want.name} is not in the page`);
    assert.ok(Math.abs(got.x - want.x) <= 1 && Math.abs(got.y - want.y) <= 1,
      `${want.name}: page (${got.x}, ${got.y}), desktop (${want.x}, ${want.y})`);
  }
});
