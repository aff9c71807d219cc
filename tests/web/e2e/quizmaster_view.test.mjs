// The quizmaster's view in the built site (Debian's chromium, headless): a
// second window of the site, opened from the game's tab, that shows the
// answer before the board does and plays the turn on the board with its own
// buttons; closing the game's tab tells it that the game has ended.
//
// Run by ctest in the web build; the environment names the site
// (WADEWAY_SITE_DIR) and, optionally, the browser (CHROMIUM) and a folder for
// screenshots of both windows (WADEWAY_SCREENSHOTS).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { startSite } from './site_server.mjs';
import { chooseListed } from './page_dialogs.mjs';

const siteDir = process.env.WADEWAY_SITE_DIR;
const browserPath = process.env.CHROMIUM || '/usr/bin/chromium';
const screenshots = process.env.WADEWAY_SCREENSHOTS;

let site;
let browser;

before(async () => {
  assert.ok(siteDir && existsSync(path.join(siteDir, 'index.html')), `no built site in ${siteDir}`);
  site = await startSite(siteDir);
  browser = await chromium.launch({ executablePath: browserPath, headless: true, args: ['--no-sandbox'] });
});

after(async () => {
  await browser?.close();
  await site?.close();
});

const onBoard = (page, name) => page.locator(`.win[data-name="Wadewayfm"] [data-name="${name}"]`).first();
const inView = (view, name) => view.locator(`#view .win[data-name="QuizmasterView"] [data-name="${name}"]`).first();
const text = async (locator) => (await locator.textContent()).trim();
const shown = (locator) => locator.evaluate((el) => el.style.display !== 'none' && el.getBoundingClientRect().width > 0);

test("the view shows the answer before the board, plays a turn on it, and hears when the game's tab closes",
  async () => {
    const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    try {
      await page.goto(new URL('game.html', site.url).href);
      await chooseListed(page, 'Short Quiz.txt');
      await onBoard(page, 'btnStart').waitFor({ state: 'visible', timeout: 30000 });

      // Game Play > Quizmaster's view opens a second window of the site.
      await page.locator('.win[data-name="Wadewayfm"] .menutitle[data-name="mnuAdjust"]').click();
      const opening = page.waitForEvent('popup');
      await page.locator('.menuitem[data-name="mnuQuizmaster"]').click();
      const view = await opening;
      view.on('pageerror', (e) => errors.push(`view: ${e}`));
      await inView(view, 'btnStart').waitFor({ state: 'visible', timeout: 30000 });
      assert.equal(new URL(view.url()).origin, new URL(page.url()).origin);
      assert.equal(await view.title(), 'Wadeway - Quizmaster');
      assert.equal(await page.title(), 'Quillmere Wadeway', "the game's tab keeps its own title");

      // Start from the view: the centre stone's question, and its answer at once.
      await inView(view, 'btnStart').click();
      await view.waitForFunction(() => {
        const a = document.querySelector('#view [data-name="lblAnswer"]');
        return a && a.textContent.trim() !== '';
      }, null, { timeout: 30000 });
      const answer = await text(inView(view, 'lblAnswer'));
      assert.equal(await text(inView(view, 'lblQuestion')), await text(onBoard(page, 'QuestionBox')));
      assert.ok(!(await page.locator('.win[data-name="Wadewayfm"]').textContent()).includes(answer),
        'the class does not see the answer yet');
      if (screenshots) {
        await page.screenshot({ path: path.join(screenshots, 'web-board.png') });
        await view.screenshot({ path: path.join(screenshots, 'web-quizmaster-view.png') });
      }

      // Get Answer and Right from the view play the turn on the board.
      await inView(view, 'btnAnswer').click();
      await page.waitForFunction((a) => {
        const box = document.querySelector('.win[data-name="Wadewayfm"] [data-name="AnswerBox"]');
        return box && box.textContent.trim() === a;
      }, answer, { timeout: 10000 });
      await inView(view, 'btnRight').waitFor({ state: 'visible' });
      await inView(view, 'btnRight').click();
      await view.waitForFunction(() => {
        const s = document.querySelector('#view [data-name="Stone(11)"]');
        return s && / [AB]$/.test(s.textContent.trim());
      }, null, { timeout: 10000 });
      assert.equal(await shown(onBoard(page, 'btnAnswer')), false, 'Right put Get Answer away on the board');
      assert.equal(await shown(onBoard(page, 'btnRight')), true);
      assert.equal(await shown(inView(view, 'btnWrong')), false);

      // The game's tab closes: the view says the game has ended.
      await page.close();
      await view.locator('#game-ended').waitFor({ state: 'visible', timeout: 10000 });
      assert.match(await text(view.locator('#game-ended')), /The game has ended/);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
