// Speed of the built site in headless chromium, printed, never asserted. Each
// figure is read beside an anchor measured in the same run, interleaved with
// it, since the machine may be shared:
//  - navigation to the first screen (the splash and the Open dialog), beside
//    a page of ours that fetches and compiles the game's own wasm, loads every
//    face of the site and decodes the splash's pictures, and draws once;
//  - the bytes served before the first screen (the service worker's too),
//    beside the bytes that page needs;
//  - the Open click to the board drawn, beside that page fetching the same
//    question file and writing 23 captions into the page;
//  - the countdown's tick error: one question's seconds, each change of the
//    answer panel's count stamped in the page, against a 1000 ms pace, beside
//    a bare page timer of 1000 ms running in the same page at the same time;
//  - a stone click to its sound starting (the Web Audio source's start()),
//    beside a click on the board's sound button "Clap" to its sound starting.
//
// Usage (after the web build and `npm ci` in tests/web):
//   node bench/web_speed.mjs [build-web/site] [runs]
// With WADEWAY_BENCH_SMOKE set: one run, with a countdown of 3 seconds.
import { mkdirSync, mkdtempSync, readdirSync, rmSync, statSync, symlinkSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const require = createRequire(pathToFileURL(path.resolve('tests/web/package.json')));
const { chromium } = require('playwright-core');
const { startSite } = await import(pathToFileURL(path.resolve('tests/web/e2e/site_server.mjs')));

const smoke = !!process.env.WADEWAY_BENCH_SMOKE && process.env.WADEWAY_BENCH_SMOKE !== '0';
const siteDir = path.resolve(process.argv[2] || 'build-web/site');
const runs = smoke ? 1 : Number(process.argv[3] || 3);
const countdownSeconds = smoke ? 3 : null;
const browserPath = process.env.CHROMIUM || '/usr/bin/chromium';
const quizFile = 'Short Quiz.txt';

// The site's files by what they are, as the anchor page loads them.
const siteFiles = readdirSync(siteDir, { recursive: true, withFileTypes: true })
  .filter((e) => e.isFile())
  .map((e) => path.relative(siteDir, path.join(e.parentPath ?? e.path, e.name)).split(path.sep).join('/'));
const ofKind = (re) => siteFiles.filter((f) => re.test(f)).sort();
const wasm = ofKind(/^Wadeway\.wasm$/);
const fonts = ofKind(/^fonts\/.*\.(woff2|ttf|otf)$/i);
const pictures = ofKind(/^pictures\/.*\.(png|jpe?g|gif|bmp)$/i);
const quiz = siteFiles.find((f) => path.posix.basename(f) === quizFile);
if (wasm.length !== 1 || fonts.length === 0 || pictures.length === 0 || !quiz) {
  console.error(`web_speed: no built site in ${siteDir} (the game's wasm, fonts, pictures and "${quizFile}")`);
  process.exit(2);
}

// The anchor page beside links to the site's own files, served as the site is.
const anchorDir = mkdtempSync(path.join(os.tmpdir(), 'web-speed-anchor-'));
for (const rel of [...wasm, ...fonts, ...pictures, quiz]) {
  mkdirSync(path.dirname(path.join(anchorDir, rel)), { recursive: true });
  symlinkSync(path.join(siteDir, rel), path.join(anchorDir, rel));
}
const faces = fonts.map((f, i) => `@font-face { font-family: 'f${i}'; src: url('${f}'); }`).join('\n');
writeFileSync(path.join(anchorDir, 'anchor.html'), `<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>anchor</title><style>
${faces}
.cap { display: inline-block; width: 60px; height: 60px; border-radius: 30px; background: cyan; margin: 2px; }
</style></head><body>
${fonts.map((f, i) => `<span style="font-family: 'f${i}'">Wadeway Ää</span>`).join('\n')}
${pictures.map((p) => `<img src="${encodeURI(p)}" alt="">`).join('\n')}
<div id="board">${'<div class="cap"></div>'.repeat(23)}</div>
<button id="open">Open</button>
<script src="anchor.js"></script>
</body></html>
`);
writeFileSync(path.join(anchorDir, 'anchor.js'), `
(async () => {
  const compiled = WebAssembly.compileStreaming(fetch(${JSON.stringify(wasm[0])}));
  const faces = [...document.fonts].map((f) => f.load());
  const pictures = [...document.images].map((i) => i.decode());
  await Promise.all([compiled, ...faces, ...pictures]);
  requestAnimationFrame(() => { window.__anchor = { shown: performance.now() }; });
})();
document.getElementById('open').addEventListener('click', async () => {
  const t0 = performance.now();
  const text = await (await fetch(${JSON.stringify(encodeURI(quiz))})).text();
  const keys = text.split(/\\r\\n|\\r|\\n/).filter((l) => l.startsWith('Key=')).map((l) => l.slice(4));
  document.querySelectorAll('#board .cap').forEach((c, i) => { c.textContent = keys[i % keys.length] || ''; });
  requestAnimationFrame(() => { window.__anchor.board = performance.now() - t0; });
});
`);

// Stamps, in the page's own clock, the first pointer-down of each click, each
// sound source started, and when the Open dialog first shows.
function instrument() {
  window.__bench = { downs: [], starts: [], ticks: [], bare: [] };
  // What a label shows: its text without the part kept for screen readers only.
  window.__bench.shown = (el) => [...el.childNodes]
    .filter((n) => !(n.classList && n.classList.contains('spoken')))
    .map((n) => n.textContent).join('').trim();
  document.addEventListener('pointerdown', () => window.__bench.downs.push(performance.now()), true);
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    window.__bench.starts.push(performance.now());
    return start.apply(this, args);
  };
  new MutationObserver((_, observer) => {
    if (document.querySelector('.dialog select.filelist')) {
      window.__bench.dialogAt = performance.now();
      observer.disconnect();
    }
  }).observe(document, { childList: true, subtree: true });
}

const sel = (name) => `.win[data-name="Wadewayfm"] [data-name="${name}"]`;
const intervalErrors = (stamps) => {
  const errors = [];
  for (let i = 1; i < stamps.length; ++i) errors.push(Math.abs(stamps[i] - stamps[i - 1] - 1000));
  return errors;
};
const mean = (xs) => xs.reduce((a, b) => a + b, 0) / xs.length;
const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const f1 = (x) => (x === null || Number.isNaN(x) ? 'n/a' : x.toFixed(1));
const mb = (n) => (n / 1e6).toFixed(2);

// Bytes served, counted at the server from each path it was asked for.
function counter(root) {
  const count = { bytes: 0 };
  count.seen = (pathname) => {
    try {
      const file = path.join(root, pathname.endsWith('/') ? pathname + 'index.html' : pathname);
      count.bytes += statSync(file).size;
    } catch {
      // a 404 sends nothing worth counting
    }
  };
  return count;
}

// The anchor page: navigation to everything loaded and drawn, its bytes, and
// the Open click to the captions drawn.
async function anchorRun(browser, site, count) {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
  try {
    const page = await context.newPage();
    count.bytes = 0;
    await page.goto(new URL('anchor.html', site.url).href, { waitUntil: 'commit' });
    const shown = await (await page.waitForFunction(() => window.__anchor && window.__anchor.shown, null, { timeout: 60000 })).jsonValue();
    const bytes = count.bytes;
    await page.locator('#open').click();
    const board = await (await page.waitForFunction(() => window.__anchor.board, null, { timeout: 30000 })).jsonValue();
    return { shown, bytes, board };
  } finally {
    await context.close();
  }
}

async function gameRun(browser, site, count) {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
  try {
    await context.addInitScript(instrument);
    const page = await context.newPage();
    count.bytes = 0;
    await page.goto(new URL('game.html', site.url).href, { waitUntil: 'commit' });
    const dialog = page.locator('.dialog:has(select.filelist)');
    await dialog.waitFor({ timeout: 60000 });
    const bytes = count.bytes;
    const dialogAt = await page.evaluate(() => window.__bench.dialogAt);
    await dialog.locator('select.filelist').selectOption({ label: quizFile });
    // The board is drawn once its window is up with the file's keys on its
    // 23 stones: the stones stand behind the splash from the start, with a
    // caption of their own, so filled captions alone say nothing.
    const openAt = await dialog.locator('.buttons button', { hasText: 'Open' }).evaluate((b) => {
      window.__bench.boardBefore = [...document.querySelectorAll('.win[data-name="Wadewayfm"] .ctl-site .caption')]
        .map((c) => c.textContent).join('\n');
      const at = performance.now();
      b.click();
      return at;
    });
    const boardAt = await (await page.waitForFunction(() => {
      const board = document.querySelector('.win[data-name="Wadewayfm"]');
      const captions = [...document.querySelectorAll('.win[data-name="Wadewayfm"] .ctl-site .caption')].map((c) => c.textContent);
      return board && board.style.display !== 'none' && captions.length >= 23 && captions.every((c) => c.trim() !== '') &&
        captions.join('\n') !== window.__bench.boardBefore && performance.now();
    }, null, { timeout: 30000, polling: 'raf' })).jsonValue();

    if (countdownSeconds !== null) {
      await page.locator(`.win[data-name="Wadewayfm"] .menutitle[data-name="mnuAdjust"]`).click();
      await page.locator('.menuitem[data-name="mnuChangeTime"]').click();
      const box = page.locator('.dialog input[type=text]');
      await box.fill(String(countdownSeconds));
      await box.press('Enter');
      await box.waitFor({ state: 'detached', timeout: 10000 });
    }

    // The countdown of the centre stone's question, stamped at each change;
    // a bare page timer starts with its first count and runs beside it.
    await page.evaluate((s) => {
      const text = window.__bench.shown;
      const box = document.querySelector(s);
      new MutationObserver(() => {
        const now = performance.now();
        const t = text(box);
        if (!/^\d+$/.test(t)) return;
        const ticks = window.__bench.ticks;
        if (ticks.length && ticks[ticks.length - 1][1] === t) return;
        ticks.push([now, t]);
        if (!window.__bench.bareTimer) {
          window.__bench.bare.push(now);
          window.__bench.bareTimer = setInterval(() => window.__bench.bare.push(performance.now()), 1000);
        }
      }).observe(box, { childList: true, characterData: true, subtree: true });
    }, sel('AnswerBox'));
    await page.locator(sel('btnStart')).click();
    // Time is up when the count shows 0.
    await page.waitForFunction((s) => window.__bench.shown(document.querySelector(s)) === '0',
      sel('AnswerBox'), { timeout: 120000 });
    const { ticks, bare } = await page.evaluate(() => {
      clearInterval(window.__bench.bareTimer);
      return { ticks: window.__bench.ticks.map(([at]) => at), bare: window.__bench.bare };
    });
    const tickErrors = intervalErrors(ticks);
    const bareErrors = intervalErrors(bare.slice(0, ticks.length));

    // The other side answers; then, on the open board, the sound button and
    // a stone, each timed from its pointer-down to its sound's start.
    await page.locator(sel('btnAnswer')).click();
    await page.locator(sel('btnRight')).click();
    await page.waitForTimeout(3000); // the right-answer sound has ended and the board is open again
    const clickToSound = async (target) => {
      const before = await page.evaluate(() => ({ downs: window.__bench.downs.length, starts: window.__bench.starts.length }));
      await page.locator(target).click();
      await page.waitForFunction((n) => window.__bench.starts.length > n, before.starts, { timeout: 10000 }).catch(() => {});
      return page.evaluate(({ downs, starts }) => {
        const down = window.__bench.downs[downs];
        const start = window.__bench.starts[starts];
        return start === undefined || down === undefined ? null : start - down;
      }, before);
    };
    const soundButton = await clickToSound(sel('btnSoundA'));
    await page.waitForTimeout(2500); // the clapping has ended
    const stone = await clickToSound(sel('RoundButton1(0)'));
    return { shown: dialogAt, bytes, board: boardAt - openAt, tickErrors, bareErrors, stone, soundButton };
  } finally {
    await context.close();
  }
}

const siteCount = counter(siteDir);
const anchorCount = counter(anchorDir);
const site = await startSite(siteDir, { seen: siteCount.seen });
const anchorSite = await startSite(anchorDir, { seen: anchorCount.seen });
const browser = await chromium.launch({ executablePath: browserPath, headless: true, args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required'] });
const figures = [];
const anchors = [];
try {
  for (let run = 1; run <= runs; ++run) {
    const a = await anchorRun(browser, anchorSite, anchorCount);
    const g = await gameRun(browser, site, siteCount);
    anchors.push(a);
    figures.push(g);
    console.log(`run ${run}: first screen ${f1(g.shown)} ms (anchor ${f1(a.shown)}), ` +
      `bytes before it ${mb(g.bytes)} MB (anchor ${mb(a.bytes)}), Open to board ${f1(g.board)} ms (anchor ${f1(a.board)}), ` +
      `tick error mean ${f1(mean(g.tickErrors))} / worst ${f1(Math.max(...g.tickErrors))} ms over ${g.tickErrors.length} ticks ` +
      `(anchor ${f1(mean(g.bareErrors))} / ${f1(Math.max(...g.bareErrors))}), ` +
      `stone click to sound ${f1(g.stone)} ms (anchor, sound button, ${f1(g.soundButton)})`);
  }
} finally {
  await browser.close();
  await site.close();
  await anchorSite.close();
  rmSync(anchorDir, { recursive: true, force: true });
}

const line = (what, figure, anchor, unit) => console.log(`  figure ${what} ${figure} ${unit}, anchor ${anchor} ${unit}, ` +
  `ratio ${Number(anchor) > 0 && Number.isFinite(Number(figure)) ? (Number(figure) / Number(anchor)).toFixed(2) + 'x' : 'n/a'}`);
const med = (xs, key) => median(xs.map((x) => x[key]).filter((v) => v !== null));
console.log(`medians of ${runs} run${runs === 1 ? '' : 's'}, each figure beside its anchor:`);
line('navigation to the first screen', f1(med(figures, 'shown')), f1(med(anchors, 'shown')), 'ms');
line('bytes before the first screen', mb(med(figures, 'bytes')), mb(med(anchors, 'bytes')), 'MB');
line('Open to the board drawn', f1(med(figures, 'board')), f1(med(anchors, 'board')), 'ms');
line('worst Open to the board drawn', f1(Math.max(...figures.map((g) => g.board))), f1(Math.max(...anchors.map((a) => a.board))), 'ms');
const allTicks = figures.flatMap((g) => g.tickErrors);
const allBare = figures.flatMap((g) => g.bareErrors);
line('countdown tick error mean', f1(mean(allTicks)), f1(mean(allBare)), 'ms');
line('countdown tick error worst', f1(Math.max(...allTicks)), f1(Math.max(...allBare)), 'ms');
line('stone click to its sound starting', f1(med(figures, 'stone')), f1(med(figures, 'soundButton')), 'ms');
