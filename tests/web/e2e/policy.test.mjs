// The site under its own policy (each page's Content-Security-Policy) in
// Debian's chromium, headless:
//
// - every page works with no violation of its policy reported: the landing
//   page, the game with its help and its end ("Start again"), the writer with
//   its instructions, and a help page; and the policy refuses an inline
//   script, an object and a <base> put into each page;
// - the help of a site built without its help pages says so, under the policy;
// - served as a school's server may serve it, with security headers of its
//   own: from the second visit on, with no network, the pages and files come
//   from the service worker's copy with those headers, and work under the
//   policy as before;
// - served by a server that does not know the wasm's type (it sends it as
//   application/octet-stream, with nosniff): both programs start all the same.
//
// Run by ctest in the web build; the environment names the site
// (WADEWAY_SITE_DIR) and, optionally, the browser (CHROMIUM).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, rmSync } from 'node:fs';
import path from 'node:path';
import { siteAndBrowser, startSite } from './site_server.mjs';
import { chooseListed, openDialog } from './page_dialogs.mjs';

// Each test serves the site as it needs it.
const env = siteAndBrowser('policy', { serve: false });

// What a school's server may send with every file.
const schoolHeaders = {
  'Content-Security-Policy': "frame-ancestors 'self'; object-src 'none'",
  'X-Content-Type-Options': 'nosniff',
  'Referrer-Policy': 'no-referrer',
  'Permissions-Policy': 'camera=(), microphone=(), geolocation=()',
  'Cross-Origin-Opener-Policy': 'same-origin',
  'Cross-Origin-Resource-Policy': 'same-origin',
};

// A context whose pages record every violation of a policy, as the document
// reports it and as the browser's console says it.
async function newContext() {
  const context = await env.browser.newContext({ viewport: { width: 1024, height: 768 } });
  await context.addInitScript(() => {
    window.__violations = [];
    document.addEventListener('securitypolicyviolation', (e) => {
      window.__violations.push(`${e.effectiveDirective} ${e.blockedURI}`);
    });
  });
  return context;
}

async function openPage(context, rel, base) {
  const page = await context.newPage();
  page.problems = [];
  page.on('pageerror', (e) => page.problems.push(String(e)));
  page.on('console', (m) => {
    if (/Content.Security.Policy/i.test(m.text())) page.problems.push(m.text());
  });
  page.response = await page.goto(new URL(rel, base).href);
  return page;
}

// Nothing refused, nothing failed, in the page and in its frames.
async function assertClean(page, what) {
  const reported = [];
  for (const frame of page.frames()) {
    reported.push(...await frame.evaluate(() => window.__violations || []).catch(() => []));
  }
  assert.deepEqual([...reported, ...page.problems], [], `${what} works under its policy`);
}

// What the policy must refuse when a page is made to hold it, each with the
// directive that refuses it.
const probes = [
  {
    what: 'an inline script', directive: 'script-src-elem',
    put: () => { const s = document.createElement('script'); s.textContent = 'window.__ran = true'; document.head.append(s); return Boolean(window.__ran); },
  },
  {
    what: 'an object', directive: 'object-src',
    put: () => { const o = document.createElement('object'); o.data = 'data/wadeway.ini'; document.body.append(o); return false; },
  },
  {
    what: 'a <base>', directive: 'base-uri',
    put: () => { const b = document.createElement('base'); b.href = 'https://example.invalid/'; document.head.prepend(b); return document.baseURI.startsWith('https://example.invalid'); },
  },
];

async function assertRefuses(page, what) {
  for (const probe of probes) {
    const before = (await page.evaluate(() => window.__violations.length));
    assert.equal(await page.evaluate(probe.put), false, `${what}: ${probe.what} takes no effect`);
    await page.waitForFunction((n) => window.__violations.length > n, before, { timeout: 5000 });
    const reported = await page.evaluate((n) => window.__violations.slice(n), before);
    assert.ok(reported.some((v) => v.startsWith(probe.directive)), `${what} refuses ${probe.what}: ${reported}`);
  }
}

const control = (page, name) => page.locator(`.win[data-name="Wadewayfm"] [data-name="${name}"]`);
const helpFrame = (page) => page.frameLocator('.help iframe');

// The game: a sample opened, its help shown, Quit, and Start again.
async function useTheGame(page) {
  await chooseListed(page, 'Short Quiz.txt');
  await control(page, 'btnStart').waitFor({ state: 'visible', timeout: 30000 });
  await page.locator('.win[data-name="Wadewayfm"] .menutitle[data-name="mnuHelpSuite"]').click();
  await page.locator('.dropdown .menuitem[data-name="mnuHelp"]').click();
  await helpFrame(page).locator('h1').waitFor({ timeout: 10000 });
  await page.locator('.help .closebox').click();
  await control(page, 'Quitbtn').click();
  await page.locator('#ended').waitFor({ state: 'visible', timeout: 10000 });
  await page.locator('#ended button', { hasText: 'Start again' }).click();
  await openDialog(page).waitFor({ timeout: 60000 });
}

// The writer with its instructions open.
async function useTheWriter(page) {
  const form = page.locator('.win[data-name="Form1"]');
  await form.locator('[data-name="btnHelp"]').waitFor({ state: 'visible', timeout: 60000 });
  await form.locator('[data-name="btnHelp"]').click();
  await page.locator('.textwindow pre.textfile').waitFor({ timeout: 10000 });
}

test('every page works under its policy, which refuses inline script, objects and <base>', async () => {
  // A server that sends no policy of its own: what is refused, the pages refuse.
  const site = await startSite(env.siteDir);
  const context = await newContext();
  try {
    const landing = await openPage(context, 'index.html', site.url);
    await landing.locator('#kept-files .keptstate').filter({ hasText: /\S/ }).waitFor({ timeout: 10000 });
    const game = await openPage(context, 'game.html', site.url);
    await useTheGame(game);
    const writer = await openPage(context, 'writer.html', site.url);
    await useTheWriter(writer);
    const help = await openPage(context, 'help/index.htm', site.url);
    await help.locator('h1').waitFor();

    const pages = { 'the landing page': landing, 'the game': game, 'the writer': writer, 'a help page': help };
    for (const [what, page] of Object.entries(pages)) await assertClean(page, what);
    for (const [what, page] of Object.entries(pages)) await assertRefuses(page, what);
  } finally {
    await context.close();
    await site.close();
  }
});

test('both programs start from a server that sends their wasm as plain bytes', async () => {
  const site = await startSite(env.siteDir, {
    headers: { 'X-Content-Type-Options': 'nosniff' },
    types: { '.wasm': 'application/octet-stream' },
  });
  const context = await newContext();
  try {
    const game = await openPage(context, 'game.html', site.url);
    await chooseListed(game, 'Short Quiz.txt');
    await control(game, 'btnStart').waitFor({ state: 'visible', timeout: 30000 });
    const writer = await openPage(context, 'writer.html', site.url);
    await writer.locator('.win[data-name="Form1"] [data-name="Text1"] .field').waitFor({ timeout: 60000 });
    for (const [what, page] of Object.entries({ 'the game': game, 'the writer': writer })) {
      assert.equal(await page.locator('#loading').isVisible(), false, `${what} is no longer loading`);
      await assertClean(page, what);
    }
  } finally {
    await context.close();
    await site.close();
  }
});

test('the help of a site built without its help pages says so under the policy', async () => {
  const bare = path.join(env.scratch, 'no-help');
  cpSync(env.siteDir, bare, { recursive: true });
  rmSync(path.join(bare, 'help'), { recursive: true, force: true });
  rmSync(path.join(bare, 'sw.js'));
  const site = await startSite(bare);
  const context = await newContext();
  try {
    const game = await openPage(context, 'game.html', site.url);
    await chooseListed(game, 'Short Quiz.txt');
    await control(game, 'btnStart').waitFor({ state: 'visible', timeout: 30000 });
    await game.locator('.win[data-name="Wadewayfm"] .menutitle[data-name="mnuHelpSuite"]').click();
    await game.locator('.dropdown .menuitem[data-name="mnuHelp"]').click();
    // Where the page says it, it is read as the user reads it.
    const said = await game.waitForFunction(() => {
      const help = document.querySelector('.help');
      const frame = help && help.querySelector('iframe');
      const inFrame = frame && frame.contentDocument && frame.contentDocument.body ? frame.contentDocument.body.innerText : '';
      const text = `${help ? help.innerText : ''}${inFrame}`.trim();
      return /has no pages on this site/.test(text) && text;
    }, null, { timeout: 10000 });
    assert.match(await said.jsonValue(), /The help file .*Help\.chm has no pages on this site\.$/);
    await assertClean(game, 'the help without pages');
  } finally {
    await context.close();
    await site.close();
  }
});

test('from the second visit on the worker serves the site with the server\'s headers, with no network', async () => {
  const site = await startSite(env.siteDir, { headers: schoolHeaders });
  const context = await newContext();
  try {
    const first = await openPage(context, 'index.html', site.url);
    await first.locator('#offline-state').filter({ hasText: /\S/ }).waitFor({ timeout: 60000 });
    await site.close();
    await context.setOffline(true);

    const served = {
      'index.html': await openPage(context, 'index.html', site.url),
      'game.html': await openPage(context, 'game.html', site.url),
      'writer.html': await openPage(context, 'writer.html', site.url),
      'help/index.htm': await openPage(context, 'help/index.htm', site.url),
    };
    for (const [rel, page] of Object.entries(served)) {
      assert.ok(page.response.fromServiceWorker(), `${rel} comes from the worker`);
      const headers = page.response.headers();
      for (const [name, value] of Object.entries(schoolHeaders)) {
        assert.equal(headers[name.toLowerCase()], value, `${rel} keeps ${name}`);
      }
    }
    // The program and a file the program reads, as fetched by the page.
    const fetched = await served['game.html'].evaluate(async (names) => {
      const out = {};
      for (const rel of ['Wadeway.wasm', 'data/Short%20Quiz.txt']) {
        const r = await fetch(rel);
        out[rel] = Object.fromEntries(names.map((n) => [n, r.headers.get(n)]));
      }
      return out;
    }, Object.keys(schoolHeaders));
    for (const [rel, headers] of Object.entries(fetched)) {
      assert.deepEqual(headers, schoolHeaders, `${rel} keeps the server's headers`);
    }
    // Nothing the worker keeps from the server's own response that no longer holds.
    const wasm = await served['game.html'].evaluate(async () => {
      const r = await fetch('Wadeway.wasm');
      return { type: r.headers.get('Content-Type'), encoding: r.headers.get('Content-Encoding') };
    });
    assert.deepEqual(wasm, { type: 'application/wasm', encoding: null });

    await useTheGame(served['game.html']);
    await useTheWriter(served['writer.html']);
    for (const [rel, page] of Object.entries(served)) await assertClean(page, `${rel} with no network`);
  } finally {
    await context.close();
    await site.close();
  }
});
