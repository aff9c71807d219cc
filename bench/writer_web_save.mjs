// The writer's save of a full list (32,767 entries) in headless chromium,
// beside the desktop writer's save of the same entries in the same run.
// Printed, never asserted.
//
// The entries go into the page through File > Import (not measured), then
// Save, No, a new file name: timed in the page from the name's Enter to the
// file's bytes handed to the download (sort, write, and the bytes read back
// for the download), and, as a second figure, from the click on Save with the
// two dialogs answered by the script. The desktop figure is desktop_write's:
// the Save click to the file written, its dialogs answered at once, on the
// same writer code natively. The two files are compared too.
//
// The desktop's save (the anchor) and the browser's take turns, run by run.
//
// Usage (after the web build, the native build of desktop_write, and
// `npm ci` in tests/web):
//   node bench/writer_web_save.mjs [build-web/site] [build-ci/bin/desktop_write] [runs]
// With WADEWAY_BENCH_SMOKE set: one run of 100 entries.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const require = createRequire(pathToFileURL(path.resolve('tests/web/package.json')));
const { chromium } = require('playwright-core');
const { startSite } = await import(pathToFileURL(path.resolve('tests/web/e2e/site_server.mjs')));

const siteDir = path.resolve(process.argv[2] || 'build-web/site');
const desktopWrite = path.resolve(process.argv[3] || 'build-ci/bin/desktop_write');
const smoke = !!process.env.WADEWAY_BENCH_SMOKE && process.env.WADEWAY_BENCH_SMOKE !== '0';
const runs = smoke ? 1 : Number(process.argv[4] || 3);
const browserPath = process.env.CHROMIUM || '/usr/bin/chromium';
const kEntries = smoke ? 100 : 32767;

// Keys a class might use, in both letter cases and with a letter of the code
// page, so that the sort has real work, as the desktop writer's benchmark.
const kKeys = ['A', 'b', 'C7', 'Maths', 'sun', 'Sun', 'x', 'Y', 'Geo', 'Café'];
let seed = 12345;
const random = () => { seed = (seed * 1103515245 + 12345) % 2147483648; return seed; };
let csv = '\ufeffKey,Question,Answer\r\n';
for (let i = 1; i <= kEntries; ++i) {
  csv += `${kKeys[random() % kKeys.length]},Question number ${i} of the full list?,Answer ${i}\r\n`;
}

const scratch = mkdtempSync(path.join(os.tmpdir(), 'writer-web-save-'));
const csvFile = path.join(scratch, 'Full list.csv');
writeFileSync(csvFile, csv);

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const f1 = (x) => x.toFixed(1);

const desktop = [];
let desktopFile = null;
// The desktop writer's save of the same entries, once before each browser run.
const desktopRun = (r) => {
  const out = path.join(scratch, `desktop ${r}.txt`);
  const said = execFileSync(desktopWrite, [csvFile, out, '--time'], { encoding: 'utf8' });
  desktop.push(Number(/save_ms (\S+)/.exec(said)[1]));
  desktopFile = readFileSync(out);
};

const site = await startSite(siteDir);
const browser = await chromium.launch({ executablePath: browserPath, headless: true, args: ['--no-sandbox'] });
const core = [];
const whole = [];
let same = true;
try {
  for (let r = 0; r < runs; ++r) {
    desktopRun(r);
    const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, acceptDownloads: true });
    await context.addInitScript(() => {
      Object.defineProperty(window, 'showOpenFilePicker', { value: undefined, configurable: true });
      Object.defineProperty(window, 'showSaveFilePicker', { value: undefined, configurable: true });
      window.__bench = {};
      document.addEventListener('keydown', (e) => {
        if (e.key === 'Enter' && e.target.classList && e.target.classList.contains('newname')) window.__bench.named = performance.now();
      }, true);
      document.addEventListener('click', (e) => {
        if (e.target.closest && e.target.closest('[data-name="btnFiles"]')) window.__bench.save = performance.now();
      }, true);
      const make = URL.createObjectURL;
      URL.createObjectURL = function (blob) {
        if (window.__bench.named && !window.__bench.ready) window.__bench.ready = performance.now();
        return make.call(this, blob);
      };
    });
    const page = await context.newPage();
    await page.goto(new URL('writer.html', site.url).href);
    const form = '.win[data-name="Form1"]';
    await page.locator(`${form} [data-name="Text1"] .field`).waitFor({ timeout: 60000 });
    await page.locator(`${form} .menutitle[data-name="mnuFile"]`).click();
    await page.locator('.menuitem[data-name="mnuImport"]').click();
    await page.locator('.dialog:has(select.filelist) input[type=file]').setInputFiles(csvFile);
    const report = page.locator('.win[data-name="frmReport"]');
    await report.waitFor({ state: 'visible', timeout: 120000 });
    const said = await report.locator('[data-name="txtReport"] .field').inputValue();
    if (!said.includes(`${kEntries} entries were added`)) throw new Error(`the import took less: ${said}`);
    await report.locator('[data-name="btnClose"]').click();
    // Let the list reach the browser's storage before the save is timed.
    await page.waitForFunction(() => window.Wadeway.kept(), null, { timeout: 120000, polling: 200 });

    await page.locator(`${form} [data-name="btnFiles"]`).click();
    await page.locator('.dialog').getByRole('button', { name: 'No', exact: true }).click();
    const dialog = page.locator('.dialog:has(select.filelist)');
    await dialog.waitFor();
    await dialog.locator('.newname').fill('Full list.txt');
    const download = page.waitForEvent('download', { timeout: 120000 });
    await dialog.locator('.newname').press('Enter');
    const offered = await download;
    const bytes = readFileSync(await offered.path());
    same = same && bytes.equals(desktopFile);
    const t = await page.evaluate(() => window.__bench);
    core.push(t.ready - t.named);
    whole.push(t.ready - t.save);
    await context.close();
  }
} finally {
  await browser.close();
  await site.close();
  rmSync(scratch, { recursive: true, force: true });
}

console.log(`save of ${kEntries} entries, median of ${runs} runs (file of ${desktopFile.length} bytes)`);
console.log(`  desktop writer (native, Save click to file written):      ${f1(median(desktop))} ms  [${desktop.map(f1).join(', ')}]`);
console.log(`  browser writer (file named to bytes ready for download):  ${f1(median(core))} ms  [${core.map(f1).join(', ')}]`);
console.log(`  browser writer (Save click to bytes ready, dialogs incl.): ${f1(median(whole))} ms  [${whole.map(f1).join(', ')}]`);
console.log(`  figure browser save ${f1(median(core))} ms, anchor desktop save ${f1(median(desktop))} ms, ` +
  `ratio ${(median(core) / median(desktop)).toFixed(2)}x`);
console.log(`  the browser's file is the desktop's byte for byte: ${same ? 'yes' : 'NO'}`);
// A save that writes other bytes than the desktop's is no figure to compare.
if (!same) process.exitCode = 1;
