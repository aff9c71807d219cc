// SPDX-License-Identifier: GPL-3.0-or-later
// The program's file system before the program starts: the site's defaults
// (data/), the program folder kept in the browser, and the catalogue.
import { fill, moments, tr } from './state.js';
import { mountStorage } from './storage.js';

const catalogueFetched = globalThis.WadewayLanguage.fetched;
const useCatalogue = globalThis.WadewayLanguage.use;

// The site's defaults: fetched while the program itself loads, then put
// into the program's file system before it starts.
const defaultsFetched = (async () => {
  const list = await (await fetch('data/files.json')).json();
  return Promise.all(list.map(async (rel) => {
    const r = await fetch('data/' + rel.split('/').map(encodeURIComponent).join('/'));
    if (!r.ok) throw new Error(`data/${rel}: ${r.status}`);
    return [rel, new Uint8Array(await r.arrayBuffer())];
  }));
})();
defaultsFetched.catch(() => {});

function writeFile(root, rel, bytes, keep) {
  const parts = rel.split('/');
  let dir = root;
  for (const part of parts.slice(0, -1)) {
    dir += '/' + part;
    try { FS.mkdir(dir); } catch (e) { /* there already */ }
  }
  if (keep && FS.analyzePath(root + '/' + rel).exists) return;
  FS.writeFile(root + '/' + rel, bytes);
}

// The program fills its folder from the defaults with what it lacks; the
// page does the copying ahead, file by file at once, which the program's
// own copy through its file calls would do far more slowly. A file the
// storage holds already is left as it is.
async function fetchDefaults(fromStorage) {
  const files = await defaultsFetched;
  await fromStorage;
  for (const [rel, bytes] of files) {
    writeFile('/defaults', rel, bytes, false);
    writeFile('/wadeway', rel, bytes, true);
  }
}

// Before the program starts: its folders, the program folder from the
// browser's storage with the site's defaults filled in, and the catalogue
// of the browser's language.
export function prepareFiles() {
  FS.mkdir('/defaults');
  FS.mkdir('/locale');
  FS.mkdir('/wadeway');
  addRunDependency('wadeway-files');
  const keptAtStart = mountStorage();
  // The program finds the catalogue where its desktop twin would, and the
  // language in LANGUAGE, before its first text.
  const translated = catalogueFetched.then((found) => {
    useCatalogue(found);
    if (!found) return;
    writeFile('/locale', `${found.language}/LC_MESSAGES/wadeway.mo`, found.bytes, false);
    ENV.LANGUAGE = found.language;
  });
  Promise.all([fetchDefaults(keptAtStart), translated]).then(
    () => { moments.mainStartAt = performance.now(); removeRunDependency('wadeway-files'); },
    (e) => {
      document.getElementById('loading').textContent = fill(tr('The game could not load its files: %1'), e.message);
    });
}
