// The site kept by its service worker (sw.js) in Debian's chromium, headless:
//
// - after one visit, with the server gone and the browser offline, the
//   landing page, the writer and the game open, and a turn of a game is
//   played; the worker kept every file of the built site;
// - chromium finds the site installable as an app (its manifest, icons and
//   worker);
// - a new version of the site replaces the old one whole: a server caught
//   half-way through an upload changes nothing, a page that is open (a game
//   running) keeps every file of its own version, the next page gets every
//   file of the new one, and the old version is deleted once no page uses it;
//   a page opened while the new version is being fetched neither gets a part
//   of it nor spoils it.
//
// Run by ctest in the web build; the environment names the site
// (WADEWAY_SITE_DIR), the cmake that runs the build's script writing sw.js
// (WADEWAY_CMAKE) and, optionally, the browser (CHROMIUM) and a folder for
// screenshots of the pages (WADEWAY_SCREENSHOTS).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import {
  appendFileSync, cpSync, existsSync, mkdtempSync, readdirSync, readFileSync, renameSync, rmSync,
} from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { startSite } from './site_server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '..', '..', '..');
const siteDir = process.env.WADEWAY_SITE_DIR;
const cmake = process.env.WADEWAY_CMAKE || 'cmake';
const browserPath = process.env.CHROMIUM || '/usr/bin/chromium';
const shots = process.env.WADEWAY_SCREENSHOTS;

let browser;
let scratch;

before(async () => {
  assert.ok(siteDir && existsSync(path.join(siteDir, 'sw.js')), `no built site with its worker in ${siteDir}`);
  scratch = mkdtempSync(path.join(os.tmpdir(), 'wadeway-web-offline-'));
  browser = await chromium.launch({ executablePath: browserPath, headless: true, args: ['--no-sandbox'] });
});

after(async () => {
  await browser?.close();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

// Every file of a site folder but the worker, with its SHA-256.
function filesOf(dir) {
  const found = new Map();
  for (const entry of readdirSync(dir, { recursive: true, withFileTypes: true })) {
    if (!entry.isFile()) continue;
    const rel = path.relative(dir, path.join(entry.parentPath ?? entry.path, entry.name)).split(path.sep).join('/');
    if (rel === 'sw.js') continue;
    found.set(rel, createHash('sha256').update(readFileSync(path.join(dir, rel))).digest('hex'));
  }
  return found;
}
const versionOf = (dir) => readFileSync(path.join(dir, 'sw.js'), 'latin1').match(/const SITE_VERSION = '([^']+)'/)[1];

// A context as a browser without the File System Access API shows the site.
async function newContext() {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
  await context.addInitScript(() => {
    Object.defineProperty(window, 'showOpenFilePicker', { value: undefined, configurable: true });
  });
  return context;
}

// The page's errors, and its requests that found neither the worker's copy
// nor a server, are kept with it.
async function openPage(context, url) {
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(String(e)));
  page.on('requestfailed', (r) => page.errors.push(`${r.url()}: ${r.failure()?.errorText}`));
  await page.goto(url);
  return page;
}

// The versions the worker reports to `page`: { newest, page } (page is null
// for a page loaded before the worker kept the site).
const versions = (page) => page.evaluate(() => globalThis.WadewaySite.versions());

// Asks the browser to look for a new sw.js now, and waits for the outcome:
// 'activated' (a new version is kept), 'redundant' (its install failed) or
// 'unchanged'.
const lookForUpdate = (page) => page.evaluate(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  await registration.update();
  const worker = registration.installing || registration.waiting;
  if (!worker) return 'unchanged';
  return new Promise((resolve) => {
    const check = () => {
      if (worker.state === 'activated' || worker.state === 'redundant') resolve(worker.state);
    };
    worker.addEventListener('statechange', check);
    check();
  });
});

// Fetches every named file from the page, as its program would, and returns
// each one's SHA-256.
const hashesInPage = (page, rels) => page.evaluate(async (names) => {
  const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
  const out = {};
  for (const rel of names) {
    try {
      const r = await fetch(rel.split('/').map(encodeURIComponent).join('/'));
      out[rel] = r.ok ? hex(await crypto.subtle.digest('SHA-256', await r.arrayBuffer())) : `HTTP ${r.status}`;
    } catch (e) {
      out[rel] = String(e);
    }
  }
  return out;
}, rels);

function assertAllOf(got, files, which) {
  const wrong = [...files].filter(([rel, hash]) => got[rel] !== hash).map(([rel]) => rel);
  assert.deepEqual(wrong, [], `files not of ${which}`);
}

const openDialog = (page) => page.locator('.dialog:has(select.filelist)');
const control = (page, name) => page.locator(`.win[data-name="Wadewayfm"] [data-name="${name}"]`);

async function openListed(page, label) {
  const dialog = openDialog(page);
  await dialog.waitFor({ timeout: 60000 });
  await dialog.locator('select.filelist').selectOption({ label });
  await dialog.locator('.buttons button', { hasText: 'Open' }).click();
  await control(page, 'btnStart').waitFor({ state: 'visible', timeout: 30000 });
}

async function screenshot(page, name) {
  if (shots) await page.screenshot({ path: path.join(shots, name) });
}

test('after one visit the landing page, the writer and the game open with no network, and a turn is played', async () => {
  const site = await startSite(siteDir);
  const context = await newContext();
  try {
    const landing = await openPage(context, site.url);
    const kept = await versions(landing);
    assert.equal(kept.newest, versionOf(siteDir));

    // Every file of the built site is in the version's cache, under its own URL.
    const inCache = await landing.evaluate(async (name) => {
      const cache = await caches.open(name);
      return (await cache.keys()).map((r) => decodeURIComponent(new URL(r.url).pathname.slice(1)));
    }, `wadeway-site-${kept.newest}`);
    const files = filesOf(siteDir);
    assert.deepEqual(inCache.filter((rel) => !['.started', '.complete'].includes(rel)).sort(), [...files.keys()].sort());

    // No server and no network from here on.
    await site.close();
    await context.setOffline(true);

    await landing.reload();
    await landing.locator('.program', { hasText: 'Play a game' }).waitFor();
    assert.equal(await landing.locator('.program', { hasText: 'Write questions' }).count(), 1);
    await landing.waitForFunction(() => document.querySelector('img[src="icons/wadeway.svg"]').naturalWidth > 0);
    await screenshot(landing, 'offline-landing.png');

    const writer = await openPage(context, new URL('writer.html', site.url).href);
    await writer.locator('.win [data-name="btnStore"]').waitFor({ state: 'visible', timeout: 60000 });
    await screenshot(writer, 'offline-writer.png');

    const game = await openPage(context, new URL('game.html', site.url).href);
    await openListed(game, 'Short Quiz.txt');
    await control(game, 'btnStart').click();
    await game.waitForFunction(() => {
      const q = document.querySelector('.win[data-name="Wadewayfm"] [data-name="QuestionBox"]');
      return q && q.textContent.trim() !== '';
    }, null, { timeout: 30000 });
    await control(game, 'btnAnswer').click();
    await game.waitForFunction(() => {
      const b = document.querySelector('.win[data-name="Wadewayfm"] [data-name="btnRight"]');
      return b && b.style.display !== 'none';
    });
    assert.notEqual((await control(game, 'AnswerBox').first().textContent()).trim(), '');
    await control(game, 'btnRight').click();
    // The board opens again for the next stone once the answer's sound is over.
    await game.waitForFunction(() => {
      const b = document.querySelector('.win[data-name="Wadewayfm"] [data-name="btnAWins"]');
      return b && !b.disabled;
    }, null, { timeout: 15000 });
    await screenshot(game, 'offline-game.png');

    // The help's pages too.
    const help = await hashesInPage(game, ['help/contents.json', 'help/index.htm']);
    assertAllOf(help, [...files].filter(([rel]) => rel in help), 'the site');

    for (const page of [landing, writer, game]) assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
    await site.close();
  }
});

// The worker keeps the site without fetching again what the page loaded a
// moment before: the game's first visit asks the server for each file once.
test('the first visit fetches each file of the site once, the worker taking what the page loaded from the browser\'s cache', async () => {
  const asked = new Map();
  const site = await startSite(siteDir, { seen: (p) => asked.set(p, (asked.get(p) || 0) + 1) });
  const context = await newContext();
  try {
    const game = await openPage(context, new URL('game.html', site.url).href);
    await openDialog(game).waitFor({ timeout: 60000 });
    const kept = await versions(game);
    assert.equal(kept.newest, versionOf(siteDir));
    // sw.js is looked for past every cache by design; every other file once.
    const twice = [...asked].filter(([p, n]) => n > 1 && p !== '/sw.js').map(([p, n]) => `${p} ${n}x`);
    assert.deepEqual(twice, [], 'files fetched more than once');
    assert.deepEqual(game.errors, []);
  } finally {
    await context.close();
    await site.close();
  }
});

test('chromium finds the site installable as an app', async () => {
  const site = await startSite(siteDir);
  // A profile of its own: a browser offers no install in a private window.
  const profile = mkdtempSync(path.join(scratch, 'profile-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: browserPath, headless: true, args: ['--no-sandbox'], viewport: { width: 1024, height: 768 },
  });
  try {
    const page = await context.newPage();
    await page.goto(site.url);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const cdp = await context.newCDPSession(page);
    assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, [], 'the manifest is read without errors');
    const data = JSON.parse(manifest.data);
    assert.equal(data.display, 'standalone');
    assert.equal(new URL(data.start_url, manifest.url).href, site.url);
    const files = filesOf(siteDir);
    for (const size of ['192x192', '512x512']) {
      const icon = data.icons.find((i) => i.sizes === size && i.type === 'image/png');
      assert.ok(icon && files.has(icon.src), `an icon of ${size} in the site`);
    }
    for (const name of ['game.html', 'writer.html', 'index.html']) {
      assert.match(readFileSync(path.join(siteDir, name), 'utf8'), /<link rel="manifest" href="manifest.webmanifest">/,
        `${name} names the manifest`);
    }
  } finally {
    await context.close();
    await site.close();
  }
});

// Version B: the same site with its pages, scripts and both programs
// changed (a comment, a custom section of the WebAssembly module), and its
// worker written again by the build's own script.
function makeVersionB(dir) {
  cpSync(siteDir, dir, { recursive: true });
  for (const rel of ['index.html', 'game.html', 'writer.html']) appendFileSync(path.join(dir, rel), '<!-- B -->\n');
  for (const rel of ['page/start.js', 'offline.js', 'Wadeway.js', 'Quizscribe.js']) appendFileSync(path.join(dir, rel), '\n// B\n');
  appendFileSync(path.join(dir, 'wadeway.css'), '\n/* B */\n');
  // A custom section named "mark" holding "B": the module stays valid.
  const section = Buffer.from([0x00, 0x06, 0x04, 0x6d, 0x61, 0x72, 0x6b, 0x42]);
  for (const rel of ['Wadeway.wasm', 'Quizscribe.wasm']) appendFileSync(path.join(dir, rel), section);
  execFileSync(cmake, [`-DSITE_DIR=${dir}`, `-DWORKER=${path.join(repo, 'platform/web/site/service_worker.js')}`,
    '-DVERSION=0.0.0', '-P', path.join(repo, 'cmake/site_worker.cmake')]);
}

test('a new version replaces the old one whole, and a running game keeps its own version', async () => {
  const a = path.join(scratch, 'a');
  const b = path.join(scratch, 'b');
  cpSync(siteDir, a, { recursive: true });
  makeVersionB(b);
  // Half of B uploaded: its worker and pages, the game's program still A's.
  const half = path.join(scratch, 'half');
  cpSync(b, half, { recursive: true });
  cpSync(path.join(a, 'Wadeway.wasm'), path.join(half, 'Wadeway.wasm'));

  const filesA = filesOf(a);
  const filesB = filesOf(b);
  const versionA = versionOf(a);
  const versionB = versionOf(b);
  assert.notEqual(versionA, versionB);
  const changed = [...filesB].filter(([rel, hash]) => filesA.get(rel) !== hash).map(([rel]) => rel);
  assert.ok(changed.includes('Wadeway.wasm') && changed.includes('Quizscribe.js'), `B differs in ${changed}`);

  const live = path.join(scratch, 'live');
  const serve = (dir) => {
    rmSync(live, { recursive: true, force: true });
    cpSync(dir, live, { recursive: true });
  };
  serve(a);
  const site = await startSite(live);
  const context = await newContext();
  try {
    const landing = await openPage(context, site.url);
    assert.equal((await versions(landing)).newest, versionA);
    // A game opened from version A, running while the site changes.
    const gameA = await openPage(context, new URL('game.html', site.url).href);
    assert.equal((await versions(gameA)).page, versionA);
    await openDialog(gameA).waitFor({ timeout: 60000 });

    serve(half);
    assert.equal(await lookForUpdate(gameA), 'redundant', 'a half-uploaded version is not taken');
    const afterHalf = await openPage(context, new URL('game.html', site.url).href);
    assert.deepEqual(await versions(afterHalf), { newest: versionA, page: versionA });
    assertAllOf(await hashesInPage(afterHalf, [...filesA.keys()]), filesA, 'version A');
    // The browser may try the half-uploaded version again on its own (a
    // page's navigation looks for updates too); each try ends by deleting
    // what it fetched.
    const keptAfterHalf = await afterHalf.evaluate(async (only) => {
      const kept = async () => (await caches.keys()).filter((n) => n.startsWith('wadeway-site-'));
      for (let tries = 0; tries < 150; tries += 1) {
        const names = await kept();
        if (names.length === 1 && names[0] === only) break;
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
      return kept();
    }, `wadeway-site-${versionA}`);
    assert.deepEqual(keptAfterHalf, [`wadeway-site-${versionA}`], 'what the failed install fetched is not kept');
    await afterHalf.close();

    serve(b);
    assert.equal(await lookForUpdate(gameA), 'activated');
    // The running game goes on with A, every file of it.
    assert.deepEqual(await versions(gameA), { newest: versionB, page: versionA });
    assertAllOf(await hashesInPage(gameA, [...filesA.keys()]), filesA, 'version A');
    await openListed(gameA, 'Short Quiz.txt');

    // The next page opened is B, every file of it, and its game starts.
    const gameB = await openPage(context, new URL('game.html', site.url).href);
    assert.deepEqual(await versions(gameB), { newest: versionB, page: versionB });
    assertAllOf(await hashesInPage(gameB, [...filesB.keys()]), filesB, 'version B');
    await openListed(gameB, 'Short Quiz.txt');
    for (const page of [landing, gameA, gameB]) assert.deepEqual(page.errors, []);

    // Once no page of A is open, A is deleted at the next page opened.
    await landing.close();
    await gameA.close();
    const next = await openPage(context, site.url);
    await next.locator('#offline-state', { hasText: versionB }).waitFor();
    await next.waitForFunction(async (only) => {
      const names = (await caches.keys()).filter((n) => n.startsWith('wadeway-site-'));
      return names.length === 1 && names[0] === only;
    }, `wadeway-site-${versionB}`, { timeout: 10000 });
  } finally {
    await context.close();
    await site.close();
  }
});

test('a page opened while a new version is being fetched gets the old one, and the new one is kept whole', async () => {
  const a = path.join(scratch, 'a-held');
  const b = path.join(scratch, 'b-held');
  cpSync(siteDir, a, { recursive: true });
  makeVersionB(b);
  const filesA = filesOf(a);
  const filesB = filesOf(b);
  const live = path.join(scratch, 'live-held');
  cpSync(a, live, { recursive: true });

  // The new version's game program is held back by the server until let go.
  let holding = false;
  let reached;
  let letGo;
  const heldAt = new Promise((resolve) => { reached = resolve; });
  const released = new Promise((resolve) => { letGo = resolve; });
  const site = await startSite(live, {
    hold: async (pathname) => {
      if (holding && pathname === '/Wadeway.wasm') {
        reached();
        await released;
      }
    },
  });
  const context = await newContext();
  try {
    const landing = await openPage(context, site.url);
    assert.equal((await versions(landing)).newest, versionOf(a));

    rmSync(live, { recursive: true, force: true });
    cpSync(b, live, { recursive: true });
    holding = true;
    const outcome = lookForUpdate(landing);
    await heldAt;
    // Opened while B is half fetched: all of A, and B's part kept.
    const during = await openPage(context, new URL('game.html', site.url).href);
    assert.deepEqual(await versions(during), { newest: versionOf(a), page: versionOf(a) });
    assertAllOf(await hashesInPage(during, [...filesA.keys()]), filesA, 'version A');
    await openDialog(during).waitFor({ timeout: 60000 });
    letGo();
    assert.equal(await outcome, 'activated');

    // B, whole from the browser's copy: no server from here on.
    const after = await openPage(context, new URL('game.html', site.url).href);
    assert.deepEqual(await versions(after), { newest: versionOf(b), page: versionOf(b) });
    await site.close();
    await context.setOffline(true);
    assertAllOf(await hashesInPage(after, [...filesB.keys()]), filesB, 'version B');
    await openListed(after, 'Short Quiz.txt');
    for (const page of [landing, during, after]) assert.deepEqual(page.errors, []);
  } finally {
    letGo();
    await context.close();
    await site.close();
  }
});
