// The site's service worker: keeps every file of the site in the browser, so
// that after one visit both programs open and play with no network.
//
// The build puts SITE_VERSION (the project's version and a hash of every
// file) and SITE_FILES (each file's path and SHA-256) in front of this text
// and writes the whole as sw.js; a site with any file changed therefore has
// a new worker, which the browser fetches, installs and activates by itself.
//
// One version is always whole. A new version is fetched into a cache of its
// own and each file is held to the hash the build wrote: a server caught
// half-way through an upload, or a stale proxy, fails the install, and the
// version already kept goes on. Every page is served from one version for
// its whole life: a page is pinned to the version that served it, so a game
// that runs while a new version arrives keeps its own program, sounds and
// help to the end, and the next page opened gets the new version. A version
// is deleted once no open page is pinned to it.

/* global SITE_VERSION, SITE_FILES */
const CACHE_PREFIX = 'wadeway-site-';
const PINS = 'wadeway-pins';
// The entries that mark a version's cache as being filled (with the time it
// began) and as complete (written last).
const STARTED = '.started';
const COMPLETE = '.complete';
// A cache left unfinished this long ago is an install the browser broke off.
const ABANDONED_MS = 10 * 60 * 1000;
const FETCHES_AT_ONCE = 6;
// What the server says of a file that still holds when the file is served
// from the browser's copy: its type, and the server's security headers, which
// a school's server may set for the whole site. Others are left behind: the
// body is kept decoded (so no Content-Encoding or length), and times and
// validators belong to the one response they came with.
const KEPT_HEADERS = [
  'Content-Type', 'Content-Security-Policy', 'Content-Security-Policy-Report-Only', 'X-Content-Type-Options',
  'Referrer-Policy', 'Permissions-Policy', 'Cross-Origin-Opener-Policy', 'Cross-Origin-Embedder-Policy',
  'Cross-Origin-Resource-Policy', 'X-Frame-Options',
];

const scope = new URL(self.registration.scope);
const cacheName = (version) => CACHE_PREFIX + version;
// The URL of a file of the site, as the cache keys it.
const urlOf = (rel) => new URL(rel.split('/').map(encodeURIComponent).join('/'), scope).href;
const pinUrl = (clientId) => new URL('.pins/' + encodeURIComponent(clientId), scope).href;

// The path of a request inside the site ('' for the site's folder itself),
// or null for anything outside it.
function siteRelative(url) {
  const u = new URL(url);
  if (u.origin !== scope.origin || !u.pathname.startsWith(scope.pathname)) return null;
  try {
    return decodeURIComponent(u.pathname.slice(scope.pathname.length));
  } catch (e) {
    return null;
  }
}

async function sha256Hex(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', buffer));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

// A file of the site as the server sent it, with its hash.
async function fetchFile(rel, cacheMode) {
  const r = await fetch(urlOf(rel), { cache: cacheMode, credentials: 'same-origin' });
  if (!r.ok) throw new Error(`${rel}: ${r.status}`);
  const body = await r.arrayBuffer();
  const headers = {};
  for (const name of KEPT_HEADERS) {
    const value = r.headers.get(name);
    if (value !== null) headers[name] = value;
  }
  return { hash: await sha256Hex(body), response: new Response(body, { status: 200, headers }) };
}

async function fetchChecked(rel, expected) {
  // The page that registered this worker has just loaded most of the site,
  // so the browser's HTTP cache is asked first: a file there whose hash is
  // the one the build wrote is this version's, and is not fetched again.
  try {
    const cached = await fetchFile(rel, 'force-cache');
    if (cached.hash === expected) return cached.response;
  } catch (e) { /* fetched past the cache below */ }
  // Past the HTTP cache, which may hold the old version's file.
  const fresh = await fetchFile(rel, 'no-cache');
  if (fresh.hash !== expected) throw new Error(`${rel}: the server sent another version of the file`);
  return fresh.response;
}

const isComplete = async (name) => Boolean(await caches.match(urlOf(COMPLETE), { cacheName: name }));
// When the install of a version began (the time the browser kept it again,
// for a version that comes back), or null.
async function startOf(name) {
  const started = await caches.match(urlOf(STARTED), { cacheName: name });
  return started ? Number(await started.text()) : null;
}
const stampStart = async (cache) => cache.put(urlOf(STARTED), new Response(String(Date.now())));

// Fills this version's cache, all of it or nothing.
async function keepThisVersion() {
  const name = cacheName(SITE_VERSION);
  if (await isComplete(name)) {
    await stampStart(await caches.open(name));
    return;
  }
  // What an interrupted try left is not trusted.
  await caches.delete(name);
  const cache = await caches.open(name);
  await stampStart(cache);
  const queue = Object.entries(SITE_FILES);
  // The first failure stops the fetching; the cache is deleted only once
  // every fetch still under way has ended, so that none of them puts a file
  // into it afterwards.
  let failure = null;
  const worker = async () => {
    for (let next = queue.shift(); next && !failure; next = queue.shift()) {
      const [rel, hash] = next;
      try {
        await cache.put(urlOf(rel), await fetchChecked(rel, hash));
      } catch (e) {
        failure = failure || e;
      }
    }
  };
  await Promise.all(Array.from({ length: FETCHES_AT_ONCE }, worker));
  if (!failure) {
    try {
      await cache.put(urlOf(COMPLETE), new Response(SITE_VERSION));
    } catch (e) {
      failure = e;
    }
  }
  if (failure) {
    await caches.delete(name);
    throw failure;
  }
}

self.addEventListener('install', (event) => {
  // Pages already open stay on their own version (see the pins), so the new
  // one may take over at once.
  event.waitUntil(keepThisVersion().then(() => self.skipWaiting()));
});

// ------------------------------------------------------------------ pins
// The version of each open page, by its client id; kept in a cache as well,
// since the browser stops an idle worker and starts it afresh. A page being
// opened is not yet among the worker's clients, so a pin is dropped only
// when its page was seen open and is gone, or was never seen for a minute.
const pins = new Map();
const UNSEEN_PIN_MS = 60 * 1000;

async function storePin(clientId, record) {
  pins.set(clientId, record);
  const store = await caches.open(PINS);
  await store.put(pinUrl(clientId), new Response(JSON.stringify(record)));
}

async function pin(clientId, version) {
  if (!clientId) return;
  await storePin(clientId, { version, at: Date.now(), seen: false });
}

async function pinRecord(clientId) {
  if (!clientId) return null;
  if (pins.has(clientId)) return pins.get(clientId);
  const store = await caches.open(PINS);
  const kept = await store.match(pinUrl(clientId));
  if (!kept) return null;
  const record = JSON.parse(await kept.text());
  pins.set(clientId, record);
  return record;
}

// The version a page was opened with; a request of the page shows it open.
async function pinOf(clientId) {
  const record = await pinRecord(clientId);
  if (!record) return null;
  if (!record.seen) await storePin(clientId, { ...record, seen: true });
  return record.version;
}

// Drops the pins of closed pages and every version that neither this worker
// nor an open page uses.
async function tidy() {
  const open = new Set((await self.clients.matchAll({ includeUncontrolled: true, type: 'all' })).map((c) => c.id));
  const store = await caches.open(PINS);
  const inUse = new Set([SITE_VERSION]);
  for (const request of await store.keys()) {
    const id = decodeURIComponent(request.url.slice(pinUrl('').length));
    const record = await pinRecord(id);
    if (!record) continue;
    if (open.has(id)) {
      if (!record.seen) await storePin(id, { ...record, seen: true });
      inUse.add(record.version);
    } else if (!record.seen && Date.now() - record.at < UNSEEN_PIN_MS) {
      inUse.add(record.version);
    } else {
      pins.delete(id);
      await store.delete(request);
    }
  }
  // Only versions kept before this one are this worker's to delete: a newer
  // one may be filling, or complete and about to take over from this worker.
  const mine = await startOf(cacheName(SITE_VERSION));
  for (const name of await caches.keys()) {
    if (!name.startsWith(CACHE_PREFIX) || inUse.has(name.slice(CACHE_PREFIX.length))) continue;
    const started = await startOf(name);
    if (started === null) continue;
    const gone = (await isComplete(name)) ? mine !== null && started < mine : Date.now() - started > ABANDONED_MS;
    if (gone) await caches.delete(name);
  }
}

self.addEventListener('activate', (event) => {
  event.waitUntil(tidy());
});

// ------------------------------------------------------------------ serving
async function fromVersion(version, rel, request) {
  const kept = await caches.match(urlOf(rel), { cacheName: cacheName(version) });
  // A file the site does not hold (or a version gone by a fault of the
  // browser's storage) comes from the network, as without this worker.
  return kept || fetch(request);
}

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET') return;
  const rel = siteRelative(request.url);
  if (rel === null || rel.startsWith('.pins/')) return;
  if (request.mode === 'navigate') {
    // A page opened now gets the newest whole version, and keeps it.
    const page = rel === '' || rel.endsWith('/') ? rel + 'index.html' : rel;
    event.respondWith(fromVersion(SITE_VERSION, page, request));
    event.waitUntil(pin(event.resultingClientId, SITE_VERSION).then(tidy));
    return;
  }
  event.respondWith(pinOf(event.clientId).then((version) => fromVersion(version || SITE_VERSION, rel, request)));
});

// A page may ask which version serves it and which is the newest kept.
self.addEventListener('message', (event) => {
  if (!event.data || event.data.type !== 'version' || !event.ports[0]) return;
  const asker = event.source && event.source.id;
  event.waitUntil(pinRecord(asker).then((record) => {
    const page = record ? record.version : null;
    event.ports[0].postMessage({ newest: SITE_VERSION, page });
  }));
});
