// SPDX-License-Identifier: GPL-3.0-or-later
// The program's file system before the program starts: the site's defaults
// (data/), the program folder kept in the browser, and the catalogue.
import { fill, moments, tr } from './state.js';
import { keepProgress, mountStorage } from './storage.js';

const catalogueFetched = globalThis.WadewayLanguage.fetched;
const useCatalogue = globalThis.WadewayLanguage.use;

// The site's defaults, asked for as the page began (first_fetches.js): what
// the first screen needs is in the program's file system before it starts;
// the sounds come later (fetchLaterDefaults).
const { isLater, fetchDefault, list: listFetched, defaults: defaultsFetched } = globalThis.WadewayFirstFetches;

// The defaults' own folder (/defaults) is only ever read: its file takes the
// fetched bytes as they are, and the program folder's, which the program may
// change, gets a copy of its own.
function writeFile(root, rel, bytes, keep) {
  const parts = rel.split('/');
  let dir = root;
  for (const part of parts.slice(0, -1)) {
    dir += '/' + part;
    try { FS.mkdir(dir); } catch (e) { /* there already */ }
  }
  if (keep && FS.analyzePath(root + '/' + rel).exists) return;
  FS.writeFile(root + '/' + rel, bytes, { canOwn: root === '/defaults' });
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

// Kept once the page has filled the file system, before the program starts:
// nothing is written into it before.
let markFilesReady;
const filesReady = new Promise((resolve) => { markFilesReady = resolve; });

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
    () => { markFilesReady(); moments.mainStartAt = performance.now(); removeRunDependency('wadeway-files'); },
    (e) => {
      document.getElementById('loading').textContent = fill(tr('The game could not load its files: %1'), e.message);
    });
}

// The defaults that come after the first screen, each put where the early
// ones went (a file the storage holds already is left as it is), then kept
// in the storage with them. Fetched once, by whoever needs them first: the
// first dialog, the user's first action, a sound asked for, or the page once
// it has nothing else to do.
let laterStarted = false;
let laterDone = false;
let arrivingFiles = null; // Promise<Map: path in /wadeway, lower case -> Promise<path|null>>
let allArrived;
export const laterDefaultsArrived = new Promise((resolve) => { allArrived = resolve; });

export function fetchLaterDefaults() {
  if (laterStarted) return;
  laterStarted = true;
  arrivingFiles = listFetched.then((list) => new Map(list.filter(isLater).map((rel) => [
    ('/wadeway/' + rel).toLowerCase(),
    // Each file on its own: one that fails leaves the others.
    Promise.all([fetchDefault(rel), filesReady]).then(([[, bytes]]) => {
      writeFile('/defaults', rel, bytes, false);
      writeFile('/wadeway', rel, bytes, true);
      return '/wadeway/' + rel;
    }).catch((e) => {
      console.warn(`data/${rel} could not be fetched: ${e.message}`);
      return null;
    }),
  ])), () => new Map());
  arrivingFiles.then((files) => Promise.all(files.values())).then(() => {
    laterDone = true;
    keepProgress();
    allArrived();
  });
}

// A later default that the program asks for before it is there, matched
// as the program folder matches names, letter case aside: a promise of its
// path once it is in place (of null if it never comes, or if its fetch has
// not begun). Null for any other file: what is missing then stays missing.
export function laterDefault(path) {
  if (laterDone || !isLater(path)) return null;
  if (!laterStarted) return Promise.resolve(null);
  return arrivingFiles.then((files) => files.get(path.toLowerCase()) || null);
}
