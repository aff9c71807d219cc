// The files the programs keep in this browser: the question files (with
// their counters) and the settings file of the program folder, which lives
// in the browser's storage. A browser may clear that storage when its disk
// runs low, unless the site asked for it to be kept; so the programs ask as
// soon as they keep a file, and the landing page says whether the files are
// safe, downloads them all in one zip, and brings such a zip back.
//
// The zip is the plainest kind (each file stored as it is, names in UTF-8,
// CRC-32), written and read here: every zip tool opens it, and a zip brought
// back is read with its names and sizes taken as untrusted.
'use strict';

globalThis.WadewayKeptFiles = (() => {
  // ------------------------------------------------------------ what is kept
  // The programs' file system keeps their folder in IndexedDB: a database
  // named by the folder, one store keyed by each file's and folder's path,
  // holding { timestamp (a Date), mode, contents (a typed array of the
  // bytes, files only) }.
  const FOLDER = '/wadeway';
  const STORE = 'FILE_DATA';
  const FILE_MODE = 0o100666;
  const FOLDER_MODE = 0o40777;
  // The teacher's own files, beside the site's samples; the Open dialogs
  // list them as "My files / <name>".
  const OWN = 'My files';
  const SETTINGS = 'wadeway.ini';
  // The writer's own file of the entries it has not saved yet is no
  // question file.
  const WRITER_FILES = ['unsaved entries.txt'];
  // The largest question file the programs read (32,767 lines of 512 bytes),
  // the largest settings file the game's Open dialog takes, and the largest
  // zip read into the page.
  const kQuestionLargest = 16 * 1024 * 1024;
  const kSettingsLargest = 64 * 1024;
  const kZipLargest = 128 * 1024 * 1024;

  const isSettings = (name) => name.toLowerCase() === SETTINGS;
  const isQuestionFile = (name) => /\.txt$/i.test(name) && !WRITER_FILES.includes(name.toLowerCase());

  // A kept path's name in the zip, as the teacher knows the file (own files
  // under "My files/"), or null for anything that is neither a question file
  // nor the settings file.
  function zipNameOf(path) {
    if (!path.startsWith(FOLDER + '/')) return null;
    const parts = path.slice(FOLDER.length + 1).split('/');
    if (parts.length === 1 && (isSettings(parts[0]) || isQuestionFile(parts[0]))) return parts[0];
    if (parts.length === 2 && parts[0] === OWN && isQuestionFile(parts[1])) return parts.join('/');
    return null;
  }

  // Where a name from a zip goes in the program folder, with the largest
  // such a file may be; or the reason it goes nowhere. A name is one file
  // name, or one in "My files/": no other folder, no "..", no backslash.
  function placeOf(name) {
    if (/[\u0000-\u001f\u007f\\]/.test(name)) return { reason: 'name' };
    const parts = name.split('/');
    let folder = FOLDER;
    if (parts.length === 2 && parts[0].toLowerCase() === OWN.toLowerCase()) {
      folder += '/' + OWN;
      parts.shift();
    }
    const [file] = parts;
    if (parts.length !== 1 || !file || file === '.' || file === '..' || /[:*?"<>|]/.test(file) ||
        new TextEncoder().encode(file).length > 255) {
      return { reason: 'name' };
    }
    if (folder === FOLDER && isSettings(file)) return { path: `${FOLDER}/${SETTINGS}`, largest: kSettingsLargest };
    if (isQuestionFile(file)) return { path: `${folder}/${file}`, largest: kQuestionLargest };
    return { reason: 'kind' };
  }

  const request = (r) => new Promise((resolve, reject) => {
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
  const finished = (tx) => new Promise((resolve, reject) => {
    tx.oncomplete = () => resolve();
    tx.onerror = () => reject(tx.error);
    tx.onabort = () => reject(tx.error || new Error('the storage refused the files'));
  });

  // Opens the folder's database as it is (at the version the programs gave
  // it); `create` makes it, as the programs would, where there is none yet,
  // else there is nothing kept (null).
  function openStorage(create) {
    return new Promise((resolve, reject) => {
      let absent = false;
      const r = indexedDB.open(FOLDER);
      r.onupgradeneeded = () => {
        // Only a database that is not there yet is opened this way.
        if (!create) {
          absent = true;
          r.transaction.abort();
          return;
        }
        r.result.createObjectStore(STORE).createIndex('timestamp', 'timestamp', { unique: false });
      };
      r.onsuccess = () => {
        const db = r.result;
        // A program's page that opens it at a newer version is not held up.
        db.onversionchange = () => db.close();
        resolve(db);
      };
      r.onerror = (e) => {
        if (!absent) { reject(r.error); return; }
        e.preventDefault();
        resolve(null);
      };
    });
  }

  // The question files and the settings file kept in this browser, by their
  // names in the zip: [{ name, path, bytes, modified }], sorted by name.
  async function keptFiles() {
    const db = await openStorage(false);
    if (!db) return [];
    try {
      const store = db.transaction(STORE, 'readonly').objectStore(STORE);
      const paths = (await request(store.getAllKeys())).filter((p) => typeof p === 'string' && zipNameOf(p) !== null);
      const entries = await Promise.all(paths.map((p) => request(store.get(p))));
      // The programs' own writes keep a view of their memory (an Int8Array).
      const bytesOf = (c) => new Uint8Array(c.buffer, c.byteOffset, c.byteLength);
      return paths.map((path, i) => ({ entry: entries[i], path }))
        .filter(({ entry }) => entry && ArrayBuffer.isView(entry.contents))
        .map(({ entry, path }) => ({ name: zipNameOf(path), path, bytes: bytesOf(entry.contents), modified: entry.timestamp }))
        .sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
    } finally {
      db.close();
    }
  }

  // Keeps [{ path, bytes }] in the program folder, all or none; the programs
  // read them at their next start.
  async function keep(files) {
    const db = await openStorage(true);
    try {
      const tx = db.transaction(STORE, 'readwrite');
      const store = tx.objectStore(STORE);
      const now = new Date();
      for (const folder of new Set(files.map((f) => f.path.slice(0, f.path.lastIndexOf('/'))))) {
        if (folder !== FOLDER) store.put({ timestamp: now, mode: FOLDER_MODE }, folder);
      }
      for (const f of files) store.put({ timestamp: now, mode: FILE_MODE, contents: f.bytes }, f.path);
      await finished(tx);
    } finally {
      db.close();
    }
  }

  // Asks the browser, once a page, to spare the site's storage when space
  // runs low (a browser that does already just says so); resolves to whether
  // it does.
  let asked = null;
  function askToKeep() {
    if (!asked) {
      asked = navigator.storage && navigator.storage.persist
        ? navigator.storage.persist().catch(() => false) : Promise.resolve(false);
    }
    return asked;
  }
  async function safeFromCleanUp() {
    try {
      return Boolean(navigator.storage && navigator.storage.persisted && await navigator.storage.persisted());
    } catch (e) {
      return false;
    }
  }

  // ------------------------------------------------------------ zip
  const CRC_TABLE = (() => {
    const table = new Uint32Array(256);
    for (let n = 0; n < 256; ++n) {
      let c = n;
      for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      table[n] = c >>> 0;
    }
    return table;
  })();
  function crc32(bytes) {
    let c = 0xffffffff;
    for (let i = 0; i < bytes.length; ++i) c = CRC_TABLE[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  }

  const LOCAL = 0x04034b50;
  const CENTRAL = 0x02014b50;
  const END = 0x06054b50;
  const UTF8_NAMES = 0x0800;
  const ENCRYPTED = 0x0001;
  const STORED = 0;

  // A time as a zip holds it: local time, to two seconds, from 1980 on.
  function dosTime(when) {
    const d = when instanceof Date && !Number.isNaN(when.getTime()) ? when : new Date();
    if (d.getFullYear() < 1980) return { time: 0, date: (1 << 5) | 1 };
    return {
      time: (d.getHours() << 11) | (d.getMinutes() << 5) | (d.getSeconds() >> 1),
      date: ((d.getFullYear() - 1980) << 9) | ((d.getMonth() + 1) << 5) | d.getDate(),
    };
  }
  const dateOf = (time, date) => new Date(1980 + (date >> 9), ((date >> 5) & 15) - 1, date & 31,
    time >> 11, (time >> 5) & 63, (time & 31) * 2);

  // The fields a file's local header and its central record share, from `at`.
  function putCommon(view, at, f) {
    view.setUint16(at, 20, true); // version needed to extract
    view.setUint16(at + 2, UTF8_NAMES, true);
    view.setUint16(at + 4, STORED, true);
    view.setUint16(at + 6, f.time, true);
    view.setUint16(at + 8, f.date, true);
    view.setUint32(at + 10, f.crc, true);
    view.setUint32(at + 14, f.bytes.length, true);
    view.setUint32(at + 18, f.bytes.length, true);
    view.setUint16(at + 22, f.name.length, true);
  }

  // [{ name, bytes, modified }] as the bytes of one zip.
  function writeZip(files) {
    if (files.length > 0xffff) throw new Error('too many files for one zip');
    const encoder = new TextEncoder();
    const records = files.map((f) => ({ ...dosTime(f.modified), name: encoder.encode(f.name), bytes: f.bytes, crc: crc32(f.bytes) }));
    const localSize = records.reduce((n, f) => n + 30 + f.name.length + f.bytes.length, 0);
    const centralSize = records.reduce((n, f) => n + 46 + f.name.length, 0);
    const out = new Uint8Array(localSize + centralSize + 22);
    const view = new DataView(out.buffer);
    let at = 0;
    let central = localSize;
    for (const f of records) {
      view.setUint32(at, LOCAL, true);
      putCommon(view, at + 4, f);
      out.set(f.name, at + 30);
      out.set(f.bytes, at + 30 + f.name.length);
      view.setUint32(central, CENTRAL, true);
      view.setUint16(central + 4, 20, true); // made by: the plainest attributes
      putCommon(view, central + 6, f);
      view.setUint32(central + 42, at, true);
      out.set(f.name, central + 46);
      at += 30 + f.name.length + f.bytes.length;
      central += 46 + f.name.length;
    }
    view.setUint32(central, END, true);
    view.setUint16(central + 8, records.length, true);
    view.setUint16(central + 10, records.length, true);
    view.setUint32(central + 12, centralSize, true);
    view.setUint32(central + 16, localSize, true);
    return out;
  }

  class NotAZip extends Error {}

  // The entries of a zip: [{ name, readable, modified, size, read() }], where read()
  // gives the entry's bytes or throws an Error whose message is the reason
  // ('packed', 'damaged'). Throws NotAZip for what is no zip this page reads.
  function readZip(bytes) {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    let end = -1;
    for (let i = bytes.length - 22; i >= 0 && i >= bytes.length - 22 - 0xffff; --i) {
      if (view.getUint32(i, true) === END) { end = i; break; }
    }
    if (end < 0) throw new NotAZip('no end record');
    const count = view.getUint16(end + 10, true);
    const centralAt = view.getUint32(end + 16, true);
    if (centralAt > end) throw new NotAZip('the directory lies beyond the end');
    const utf8 = new TextDecoder('utf-8', { fatal: true });
    const entries = [];
    for (let i = 0, p = centralAt; i < count; ++i) {
      if (p + 46 > end || view.getUint32(p, true) !== CENTRAL) throw new NotAZip('a broken directory');
      const flags = view.getUint16(p + 8, true);
      const method = view.getUint16(p + 10, true);
      const time = view.getUint16(p + 12, true);
      const date = view.getUint16(p + 14, true);
      const crc = view.getUint32(p + 16, true);
      const packed = view.getUint32(p + 20, true);
      const size = view.getUint32(p + 24, true);
      const nameLength = view.getUint16(p + 28, true);
      const next = p + 46 + nameLength + view.getUint16(p + 30, true) + view.getUint16(p + 32, true);
      const local = view.getUint32(p + 42, true);
      if (next > end) throw new NotAZip('a broken directory');
      // A name not in UTF-8 is in an old code page, which is not guessed at:
      // it is shown as far as it can be read, and its file left out.
      const rawName = bytes.subarray(p + 46, p + 46 + nameLength);
      let name;
      let readable = true;
      try {
        name = utf8.decode(rawName);
      } catch (e) {
        name = new TextDecoder('utf-8').decode(rawName);
        readable = false;
      }
      const read = () => {
        if ((flags & ENCRYPTED) || method !== STORED || packed !== size) throw new Error('packed');
        if (local + 30 > centralAt || view.getUint32(local, true) !== LOCAL) throw new Error('damaged');
        const from = local + 30 + view.getUint16(local + 26, true) + view.getUint16(local + 28, true);
        if (from + size > centralAt) throw new Error('damaged');
        const data = bytes.slice(from, from + size);
        if (crc32(data) !== crc) throw new Error('damaged');
        return data;
      };
      entries.push({ name, readable, modified: dateOf(time, date), size, read });
      p = next;
    }
    return entries;
  }

  // ------------------------------------------------------------ bringing a zip back
  // What a zip would change: { put: [{ name, path, bytes, modified }] for
  // files not kept yet, differ: the same with `kept` (the kept file) for
  // files kept otherwise, same: names kept as they are, leftOut: [{ name,
  // reason }] }. A kept file is found by its name with letter case ignored,
  // as the programs find their files.
  function sortOut(entries, kept) {
    const keptByPath = new Map(kept.map((f) => [f.path.toLowerCase(), f]));
    const out = { put: [], differ: [], same: [], leftOut: [] };
    const seen = new Set();
    for (const e of entries) {
      // A folder's own entry says nothing of its files.
      if (e.name.endsWith('/') && e.size === 0) continue;
      const place = e.readable ? placeOf(e.name) : { reason: 'name' };
      if (!place.path) { out.leftOut.push({ name: e.name, reason: place.reason }); continue; }
      const key = place.path.toLowerCase();
      if (seen.has(key)) { out.leftOut.push({ name: e.name, reason: 'twice' }); continue; }
      seen.add(key);
      if (e.size > place.largest) { out.leftOut.push({ name: e.name, reason: 'large' }); continue; }
      let bytes;
      try {
        bytes = e.read();
      } catch (err) {
        out.leftOut.push({ name: e.name, reason: err.message });
        continue;
      }
      const old = keptByPath.get(key);
      const file = { name: old ? old.name : zipNameOf(place.path), path: old ? old.path : place.path, bytes, modified: e.modified };
      if (!old) out.put.push(file);
      else if (old.bytes.length === bytes.length && old.bytes.every((b, i) => b === bytes[i])) out.same.push(file.name);
      else out.differ.push({ ...file, kept: old });
    }
    return out;
  }

  // ------------------------------------------------------------ the landing page
  function landingPage(section) {
    const { tr, fill } = globalThis.WadewayLanguage;
    const state = section.querySelector('.keptstate');
    const list = section.querySelector('.keptlist');
    const download = section.querySelector('.download');
    const bringBack = section.querySelector('.bringback');
    const input = section.querySelector('input[type=file]');
    const question = section.querySelector('.keptquestion');
    const result = section.querySelector('.keptresult');
    const reasons = {
      name: () => tr('its name is not that of a file in the program folder'),
      kind: () => tr('it is neither a question file (.txt) nor the settings file (wadeway.ini)'),
      large: () => tr('it is larger than such a file can be'),
      packed: () => tr('it is compressed or locked; this page reads the files of zips such as the ones it makes'),
      damaged: () => tr('its contents are damaged'),
      twice: () => tr('the zip holds a file of that name more than once'),
    };
    const when = (date) => new Intl.DateTimeFormat(document.documentElement.lang || undefined,
      { dateStyle: 'medium', timeStyle: 'short' }).format(date);

    async function showState() {
      await globalThis.WadewayLanguage.fetched;
      let files = [];
      try {
        files = await keptFiles();
      } catch (e) {
        state.textContent = fill(tr("This browser's storage cannot be read: %1"), e && e.message ? e.message : e);
        download.disabled = true;
        return;
      }
      list.textContent = '';
      for (const f of files) {
        const li = document.createElement('li');
        li.textContent = f.name;
        list.appendChild(li);
      }
      download.disabled = !files.length;
      if (!files.length) {
        state.textContent = tr('No question files or settings are kept in this browser yet.');
      } else if (await safeFromCleanUp()) {
        state.textContent = tr('These files are safe from clean-up: the browser keeps them until you delete ' +
          "this site's data.");
      } else {
        state.textContent = tr('This browser may delete these files without a word when its disk runs low. ' +
          'Download them all now and then, to keep a copy.');
      }
    }

    download.addEventListener('click', async () => {
      let zip;
      try {
        zip = writeZip(await keptFiles());
      } catch (e) {
        result.textContent = fill(tr("This browser's storage cannot be read: %1"), e && e.message ? e.message : e);
        return;
      }
      const a = document.createElement('a');
      a.href = URL.createObjectURL(new Blob([zip], { type: 'application/zip' }));
      a.download = fill(tr('Wadeway files %1.zip'), new Date().toISOString().slice(0, 10));
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(() => URL.revokeObjectURL(a.href), 60000);
    });

    // Keeps what the teacher chose and says what became of each file.
    async function finish(changes, replace) {
      question.hidden = true;
      question.textContent = '';
      const put = replace ? changes.put.concat(changes.differ) : changes.put;
      const lines = [];
      try {
        if (put.length) await keep(put);
      } catch (e) {
        result.textContent = fill(tr("The files could not be kept in this browser's storage: %1"), e && e.message ? e.message : e);
        bringBack.disabled = false;
        return;
      }
      if (put.length) {
        await askToKeep();
        lines.push(fill(tr('Brought back: %1.'), put.map((f) => f.name).join(', ')));
      }
      if (!replace && changes.differ.length) {
        lines.push(fill(tr('Kept as they are in this browser: %1.'), changes.differ.map((f) => f.name).join(', ')));
      }
      if (changes.same.length) lines.push(fill(tr('Already kept as they are: %1.'), changes.same.join(', ')));
      for (const { name, reason } of changes.leftOut) lines.push(fill(tr('%1 was left out: %2.'), name, reasons[reason]()));
      if (!lines.length) lines.push(tr('The zip holds no question files and no settings file.'));
      result.textContent = lines.join('\n');
      bringBack.disabled = false;
      await showState();
    }

    // A kept file that the zip holds otherwise is replaced only when the
    // teacher says so: its counters may be newer than the zip's.
    function ask(changes) {
      question.textContent = '';
      const p = document.createElement('p');
      p.textContent = tr('These files in the zip differ from the ones kept in this browser:');
      const ul = document.createElement('ul');
      for (const f of changes.differ) {
        const li = document.createElement('li');
        li.textContent = fill(tr('%1: in this browser changed %2 (%3 bytes), in the zip changed %4 (%5 bytes)'),
          f.name, when(f.kept.modified), f.kept.bytes.length, when(f.modified), f.bytes.length);
        ul.appendChild(li);
      }
      const answer = (text, replace) => {
        const b = document.createElement('button');
        b.type = 'button';
        b.textContent = text;
        b.addEventListener('click', () => finish(changes, replace));
        return b;
      };
      const leave = answer(tr('Keep the ones in this browser'), false);
      question.append(p, ul, answer(tr("Replace them with the zip's copies"), true), ' ', leave);
      question.hidden = false;
      leave.focus();
    }

    bringBack.addEventListener('click', () => input.click());
    input.addEventListener('change', async () => {
      const file = input.files && input.files[0];
      input.value = '';
      if (!file) return;
      result.textContent = '';
      if (file.size > kZipLargest) {
        result.textContent = fill(tr('%1 is larger than a zip of kept files can be.'), file.name);
        return;
      }
      bringBack.disabled = true;
      let changes;
      try {
        changes = sortOut(readZip(new Uint8Array(await file.arrayBuffer())), await keptFiles());
      } catch (e) {
        result.textContent = e instanceof NotAZip ? fill(tr('%1 is not a zip file this page can read.'), file.name)
          : fill(tr("This browser's storage cannot be read: %1"), e && e.message ? e.message : e);
        bringBack.disabled = false;
        return;
      }
      if (changes.differ.length) ask(changes);
      else finish(changes, false);
    });

    showState();
  }

  const section = document.getElementById('kept-files');
  if (section) landingPage(section);

  return { askToKeep, keptFiles, writeZip, readZip };
})();
