// Speed of the built site in headless chromium, printed, never asserted:
//  - page load to the board drawn (the sample file chosen as soon as the
//    Open dialog shows), split at the Open dialog;
//  - the countdown's tick error: one question's 15 seconds, each change of
//    the answer box's count stamped in the page, against a 1000 ms pace;
//  - a stone click to its sound starting (the Web Audio source's start()).
//
// Usage (after the web build and `npm ci` in tests/web):
//   NODE_PATH=tests/web/node_modules node bench/web_speed.mjs [build-web/site] [runs]
import { createRequire } from 'node:module';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const require = createRequire(pathToFileURL(path.resolve('tests/web/package.json')));
const { chromium } = require('playwright-core');
const { startSite } = await import(pathToFileURL(path.resolve('tests/web/e2e/site_server.mjs')));

const siteDir = path.resolve(process.argv[2] || 'build-web/site');
const runs = Number(process.argv[3] || 3);
const browserPath = process.env.CHROMIUM || '/usr/bin/chromium';

// Stamps, in the page's own clock, the first pointer-down of each click and
// each sound source started.
function instrument() {
  window.__bench = { downs: [], starts: [], ticks: [] };
  document.addEventListener('pointerdown', () => window.__bench.downs.push(performance.now()), true);
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    window.__bench.starts.push(performance.now());
    return start.apply(this, args);
  };
}

const sel = (name) => `.win[data-name="Wadewayfm"] [data-name="${name}"]`;
const stats = (xs) => ({
  mean: xs.reduce((a, b) => a + b, 0) / xs.length,
  worst: Math.max(...xs),
  n: xs.length,
});
const f1 = (x) => x.toFixed(1);

const site = await startSite(siteDir);
const browser = await chromium.launch({ executablePath: browserPath, headless: true, args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required'] });
try {
  for (let run = 1; run <= runs; ++run) {
    const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
    await context.addInitScript(instrument);
    const page = await context.newPage();
    await page.goto(new URL('game.html', site.url).href, { waitUntil: 'commit' });
    const dialog = page.locator('.dialog:has(select.filelist)');
    await dialog.waitFor({ timeout: 60000 });
    const dialogAt = await page.evaluate(() => performance.now());
    await dialog.locator('select.filelist').selectOption({ label: 'Short Quiz.txt' });
    await dialog.locator('.buttons button', { hasText: 'Open' }).click();
    await page.waitForFunction(() => [...document.querySelectorAll('.win[data-name="Wadewayfm"] .ctl-site .caption')]
      .filter((c) => c.textContent.trim() !== '').length >= 23, null, { timeout: 30000, polling: 'raf' });
    const boardAt = await page.evaluate(() => performance.now());

    // The countdown of the centre stone's question, stamped at each change.
    await page.evaluate((s) => {
      const box = document.querySelector(s);
      new MutationObserver(() => window.__bench.ticks.push([performance.now(), box.textContent.trim()]))
        .observe(box, { childList: true, characterData: true, subtree: true });
    }, sel('AnswerBox'));
    await page.locator(sel('btnStart')).click();
    await page.waitForFunction((s) => document.querySelector(s).textContent.trim() === '0', sel('AnswerBox'), { timeout: 90000 });
    const ticks = (await page.evaluate(() => window.__bench.ticks)).filter(([, t]) => /^\d+$/.test(t));
    const errors = [];
    for (let i = 1; i < ticks.length; ++i) errors.push(Math.abs(ticks[i][0] - ticks[i - 1][0] - 1000));

    // The other side answers; then a stone of the open board is clicked.
    await page.locator(sel('btnAnswer')).click();
    await page.locator(sel('btnRight')).click();
    await page.waitForTimeout(3000); // the right-answer sound has ended and the board is open again
    const before = await page.evaluate(() => ({ downs: window.__bench.downs.length, starts: window.__bench.starts.length }));
    await page.locator(sel('RoundButton1(0)')).click();
    await page.waitForFunction((n) => window.__bench.starts.length > n, before.starts, { timeout: 10000 }).catch(() => {});
    const sound = await page.evaluate(({ downs, starts }) => {
      const down = window.__bench.downs[downs];
      const start = window.__bench.starts[starts];
      return start === undefined || down === undefined ? null : start - down;
    }, before);

    const tick = stats(errors);
    console.log(`run ${run}: page load to Open dialog ${f1(dialogAt)} ms, to board drawn ${f1(boardAt)} ms ` +
      `(Open to board ${f1(boardAt - dialogAt)} ms, includes the script's own pick); ` +
      `countdown tick error mean ${f1(tick.mean)} ms, worst ${f1(tick.worst)} ms over ${tick.n} ticks; ` +
      `stone click to sound start ${sound === null ? 'no sound started' : f1(sound) + ' ms'}`);
    await context.close();
  }
} finally {
  await browser.close();
  await site.close();
}
