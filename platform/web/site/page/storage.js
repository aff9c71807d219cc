// SPDX-License-Identifier: GPL-3.0-or-later
// The program folder (/wadeway) in the browser's storage (IndexedDB): read
// whole at the start, and what this page changed written back soon after.
import { userEventsWaiting } from './events.js';
import { fill, tr } from './state.js';

// What the program folder holds: names, sizes and times of its files.
function storageStamp(dir = '/wadeway') {
  let stamp = '';
  let names = [];
  try { names = FS.readdir(dir); } catch (e) { return stamp; }
  for (const name of names.sort()) {
    if (name === '.' || name === '..') continue;
    const path = dir + '/' + name;
    const st = FS.stat(path);
    stamp += FS.isDir(st.mode) ? `${path}/\n${storageStamp(path)}` : `${path} ${st.size} ${st.mtime.getTime()}\n`;
  }
  return stamp;
}
let keptStamp = null;
// The paths of a stamp, each with its line: a folder's line is its path
// and a slash, a file's its path, size and time.
function stampEntries(stamp) {
  const entries = new Map();
  for (const line of (stamp || '').split('\n')) {
    if (!line) continue;
    entries.set(line.endsWith('/') ? line.slice(0, -1) : line.replace(/ \d+ -?\d+$/, ''), line);
  }
  return entries;
}
// Copies what this page changed in the program folder since its last copy
// to the browser's storage; `done` gets the error, if any. Only those
// files go: the game and the writer in two tabs share the storage, and a
// copy of the whole folder as this page last saw it would put back old
// counters over another tab's progress and delete the files another tab
// has written since. The programs' own flushes of a file come here too.
function pushChanges(mount, done) {
  const stamp = storageStamp();
  if (stamp === keptStamp) { done(null); return; }
  const now = stampEntries(stamp);
  const before = stampEntries(keptStamp);
  const touched = new Set();
  for (const [p, line] of now) if (before.get(p) !== line) touched.add(p);
  for (const p of before.keys()) if (!now.has(p)) touched.add(p);
  const only = (set) => ({ ...set, entries: Object.fromEntries(Object.entries(set.entries).filter(([p]) => touched.has(p))) });
  const finish = (err) => {
    if (!err) keptStamp = stamp;
    done(err || null);
  };
  IDBFS.getLocalSet(mount, (err, local) => {
    if (err) { finish(err); return; }
    IDBFS.getRemoteSet(mount, (err2, remote) => {
      if (err2) { finish(err2); return; }
      IDBFS.reconcile(only(local), only(remote), finish);
    });
  });
}
// Null when all went well, else the reason.
export function syncStorage() {
  return new Promise((resolve) => {
    FS.syncfs(false, (err) => {
      if (!err) globalThis.WadewayKeptFiles.askToKeep();
      resolve(err ? String(err.message || err.errno || err) : null);
    });
  });
}
let keepTimer = 0;
// The program folder goes to the browser's storage soon after it changes,
// without holding the game; a failure is said in a bar over the page.
export function keepProgress() {
  clearTimeout(keepTimer);
  keepTimer = setTimeout(async () => {
    const err = await syncStorage();
    const bar = document.getElementById('storage-problem');
    if (err) {
      bar.textContent = fill(tr("The game's progress could not be kept in this browser's storage (%1). " +
        'It is kept while this page stays open.'), err);
      bar.style.display = 'block';
    } else {
      bar.style.display = 'none';
    }
  }, 200);
}
// Now, in place of the copy that keepProgress() would make soon.
export function syncStorageNow() {
  clearTimeout(keepTimer);
  return syncStorage();
}

// Whether the writer's unsaved work in the program folder has reached the
// browser's storage as it stands now.
const kUnsaved = '/wadeway/Quizscribe/unsaved entries.txt';
export function unsavedKept() {
  if (keptStamp === null || userEventsWaiting()) return false;
  const line = (stamp) => stamp.split('\n').find((l) => l.startsWith(kUnsaved + ' ')) || '';
  return line(storageStamp()) === line(keptStamp);
}

// Whether the program folder is in the browser's storage as it stands.
export function allKept() {
  return keptStamp !== null && !userEventsWaiting() && storageStamp() === keptStamp;
}

// Mounts the program folder on the browser's storage and reads it; the
// promise is kept once it has been read. Reading the storage takes all of
// it; writing to it takes only what this page changed (pushChanges).
// Nothing is written before the storage has been read.
export function mountStorage() {
  const wholeSync = IDBFS.syncfs;
  IDBFS.syncfs = (mount, populate, callback) => {
    if (populate) wholeSync(mount, populate, callback);
    else if (keptStamp === null) callback(new Error('the storage has not been read yet'));
    else pushChanges(mount, callback);
  };
  FS.mount(IDBFS, {}, '/wadeway');
  const fromStorage = new Promise((resolve) => FS.syncfs(true, () => resolve()));
  return fromStorage.then(() => { keptStamp = storageStamp(); });
}
