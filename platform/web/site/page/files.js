// SPDX-License-Identifier: GPL-3.0-or-later
// Files chosen on this computer and how the programs' changes go back to
// them: written in place where the browser allows it, else offered as a
// download at the end.
import { fill, tr } from './state.js';
import { keepProgress, syncStorageNow } from './storage.js';

// Files chosen on this computer: where the program reads them, and how
// they go back.
export const chosen = new Map(); // path in the program's file system -> { name, handle, stamp, download }
// The largest file any of the programs reads (the writer's spreadsheets);
// a larger one is never read into the page, whatever its size.
export const kLargest = 64 * 1024 * 1024;
// The names of the files offered as a download, which the page names at the end.
export const downloaded = [];

export function stampOf(path) {
  try {
    const st = FS.stat(path);
    return `${st.mtime.getTime()}:${st.size}`;
  } catch (e) {
    return null;
  }
}

// A file too large to read, as the programs see it: a file of its real
// size, outside the program folder, that holds none of its bytes and
// fails any read. The programs refuse such a file by its size first.
export function standIn(folder, file) {
  try { FS.mkdir(folder); } catch (e) { /* there already */ }
  const path = folder + '/' + file.name.replace(/\//g, '_');
  FS.writeFile(path, new Uint8Array(0));
  const node = FS.lookupPath(path).node;
  node.usedBytes = file.size;
  node.stream_ops = Object.assign({}, node.stream_ops, {
    read() { throw new FS.ErrnoError(29); }, // EIO
  });
  return path;
}

// Whether the copy of a chosen file kept at `path` differs from the chosen
// bytes and was written after the chosen file was last changed.
export function keptIsNewer(path, bytes, chosenModified) {
  let kept;
  try { kept = FS.stat(path); } catch (e) { return false; }
  if (kept.mtime.getTime() <= chosenModified) return false;
  const old = FS.readFile(path);
  return old.length !== bytes.length || old.some((b, i) => b !== bytes[i]);
}

// The bytes of a file of the program's file system as they stand, without
// a copy: what takes them (a download, a file on this computer) copies them
// itself, while the program waits for the page.
function fileBytes(path) {
  return MEMFS.getFileDataAsTypedArray(FS.lookupPath(path).node);
}

export async function saveFiles(ending) {
  const problems = [];
  for (const [path, f] of chosen) {
    const stamp = stampOf(path);
    if (stamp === null || stamp === f.stamp) continue;
    if (f.handle && f.handle.readOnly) {
      problems.push(fill(tr("The question file %1 was opened for reading only, so the game's changes were not " +
        'written back to it.'), f.name));
      f.stamp = stamp;
      continue;
    }
    if (f.handle) {
      try {
        // The browser writes to a copy and puts it in place whole when it is closed.
        const w = await f.handle.createWritable();
        await w.write(fileBytes(path));
        await w.close();
        f.stamp = stamp;
      } catch (e) {
        problems.push(fill(tr('The question file %1 could not be written back to this computer (%2). The file on ' +
          'this computer is unchanged.'), f.name, e && e.message ? e.message : e));
      }
    }
  }
  // What goes back as a download is offered first: it is what the user
  // asked for, and the storage's copy does not change its bytes.
  if (ending) {
    for (const [path, f] of chosen) {
      if (!f.download) continue;
      const stamp = stampOf(path);
      if (stamp === null || stamp === f.stamp) continue;
      offerDownload(f.name, fileBytes(path));
      downloaded.push(f.name);
      f.stamp = stamp;
    }
  }
  if (!ending) {
    keepProgress();
  } else {
    const err = await syncStorageNow();
    if (err) problems.push(fill(tr("The game's progress could not be kept in this browser's storage (%1)."), err));
  }
  return problems.join('\n\n');
}

function offerDownload(name, bytes) {
  const url = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

