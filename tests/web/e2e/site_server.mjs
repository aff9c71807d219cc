// A static server for the built site on the loopback address, as any static
// web server would host it: files only from inside the site folder, with the
// content types a browser needs (a .wasm as application/wasm).
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.htm': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.wasm': 'application/wasm',
  '.ttf': 'font/ttf',
  '.otf': 'font/otf',
  '.woff2': 'font/woff2',
  '.wav': 'audio/wav',
  '.jpg': 'image/jpeg',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
  '.txt': 'text/plain; charset=windows-1252',
  '.ini': 'text/plain; charset=windows-1252',
};

// Starts serving `root`; resolves to { url, close }. close() also drops the
// connections a browser keeps open, so that nothing is served after it.
// `hold(pathname)`, if given, is awaited before each file is served: a test
// holds a file back with it. `headers` are sent with every file, as a
// school's server may add its own (a policy, security headers). `seen`, if
// given, is called with the path of every request as it arrives. `types`
// maps a file's extension to the content type sent in place of the usual
// one, as a server that does not know a kind of file sends it.
export function startSite(root, { hold, headers = {}, seen, types: ownTypes = {} } = {}) {
  const base = path.resolve(root);
  const server = createServer(async (request, response) => {
    try {
      const url = new URL(request.url, 'http://localhost');
      if (seen) seen(decodeURIComponent(url.pathname));
      if (hold) await hold(decodeURIComponent(url.pathname));
      let file = path.resolve(base, '.' + decodeURIComponent(url.pathname));
      if (file !== base && !file.startsWith(base + path.sep)) {
        response.writeHead(403).end();
        return;
      }
      if (url.pathname.endsWith('/')) file = path.join(file, 'index.html');
      const body = await readFile(file);
      response.writeHead(200, { ...headers, 'Content-Type': { ...types, ...ownTypes }[path.extname(file).toLowerCase()] || 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      const close = () => new Promise((done) => {
        server.close(done);
        server.closeAllConnections();
      });
      resolve({ url: `http://127.0.0.1:${port}/`, close });
    });
  });
}

// The page's JavaScript heap, as the browser counts it.
export async function heapBytes(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const { metrics } = await cdp.send('Performance.getMetrics');
  await cdp.detach();
  return metrics.find((m) => m.name === 'JSHeapTotalSize').value;
}

// What a test file of the built site needs around its tests, set up before
// them and gone after them: the site (WADEWAY_SITE_DIR) served unless
// `serve` is false, a headless chromium (CHROMIUM, else Debian's) and a
// scratch folder. The returned object's fields are filled in before().
export function siteAndBrowser(name, { serve = true } = {}) {
  const env = { siteDir: process.env.WADEWAY_SITE_DIR, site: null, browser: null, scratch: null };
  before(async () => {
    assert.ok(env.siteDir && existsSync(path.join(env.siteDir, 'sw.js')), `no built site in ${env.siteDir}`);
    env.scratch = mkdtempSync(path.join(os.tmpdir(), `wadeway-web-${name}-`));
    if (serve) env.site = await startSite(env.siteDir);
    env.browser = await chromium.launch({
      executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args: ['--no-sandbox'],
    });
  });
  after(async () => {
    await env.browser?.close();
    await env.site?.close();
    if (env.scratch) rmSync(env.scratch, { recursive: true, force: true });
  });
  return env;
}
