// SPDX-License-Identifier: GPL-3.0-or-later
// The Open dialog of the browser: the files of the program folder and those
// kept in this browser, a file from this computer (through the browser's
// pickers where they exist, else a file input), and a new name to save as.
import { unlockAudio } from './audio.js';
import { chosen, keptIsNewer, kLargest, stampOf, standIn } from './files.js';
import { fill, tr, writerPage } from './state.js';
import { keepProgress } from './storage.js';

const hasPicker = typeof window.showOpenFilePicker === 'function';

// The browser's picker offers the choices of the dialog's own filter.
const mimeOf = { '.txt': 'text/plain', '.csv': 'text/csv', '.ini': 'text/plain' };
function pickerTypes(d) {
  return d.types.map((t) => ({
    description: t.description,
    accept: { [mimeOf[t.extensions[0].toLowerCase()] || 'application/octet-stream']: t.extensions },
  }));
}

// A button of the dialog's own, beside its list.
function localButton(text) {
  const b = document.createElement('button');
  b.type = 'button';
  b.className = 'local';
  b.textContent = text;
  return b;
}
// A file input that the dialog's own button opens.
function fileInput(accept) {
  const input = document.createElement('input');
  input.type = 'file';
  input.accept = accept;
  input.style.display = 'none';
  return input;
}

export function buildOpenDialog(d, body, addButton, answer, state) {
  body.classList.add('column');
  // A dialog that names a file to write (a save) says so on its button.
  const saving = d.access === 'write';
  const where = document.createElement('div');
  where.className = 'text';
  where.textContent = fill(tr('%1 kept in this browser:'), d.listName || tr('Files'));
  const list = document.createElement('select');
  list.size = Math.max(4, Math.min(10, d.files.length + d.keptFiles.length + 1));
  list.className = 'filelist';
  list.setAttribute('aria-label', d.listName || tr('Files'));
  const folder = d.folder.replace(/\/+$/, '');
  for (const name of d.files) {
    const o = document.createElement('option');
    o.value = folder + '/' + name;
    o.textContent = name;
    o.dataset.file = name;
    list.appendChild(o);
  }
  for (const name of d.keptFiles) {
    const o = document.createElement('option');
    o.value = d.kept + '/' + name;
    o.textContent = fill(tr('My files / %1'), name);
    o.dataset.file = name;
    list.appendChild(o);
  }
  // A dialog that takes a name offers the desktop's, the file of that name
  // chosen in the list when there is one; one that only opens chooses the first.
  const offered = d.create ? [...list.options].find((o) => o.dataset.file === d.name) : list.options[0];
  if (offered) list.value = offered.value;
  const status = document.createElement('div');
  status.className = 'status';
  status.setAttribute('role', 'status');
  const local = localButton(tr('A file from this computer\u2026'));
  const input = fileInput(d.types.flatMap((t) => t.extensions).join(','));
  // A teacher's own settings file goes into the program folder in this
  // browser, where the game reads it at every set-up from then on.
  const settings = localButton(tr('My own settings file (wadeway.ini)\u2026'));
  const settingsInput = fileInput('.ini');
  settings.addEventListener('click', () => settingsInput.click());
  settingsInput.addEventListener('change', async () => {
    const file = settingsInput.files && settingsInput.files[0];
    if (!file) return;
    if (file.size > 65536) {
      status.textContent = fill(tr('%1 is far larger than a settings file; the settings are unchanged.'), file.name);
      return;
    }
    FS.writeFile(folder + '/wadeway.ini', new Uint8Array(await file.arrayBuffer()));
    keepProgress();
    status.textContent = fill(tr('%1 is now the settings file in this browser. The game reads it from the next ' +
      'game on (Game Play > Another Game).'), file.name);
  });
  // The settings file is the game's: the writer's dialogs do not offer to replace it.
  if (writerPage) body.append(where, list, local, input, status);
  else body.append(where, list, local, input, settings, settingsInput, status);

  const keptPrefix = d.kept + '/';
  const keepFolder = () => { try { FS.mkdir(d.kept); } catch (e) { /* there already */ } };
  const finish = (path) => {
    // A file kept in this browser goes back to the computer as a download
    // at Quit, whichever way it was chosen.
    if (path.startsWith(keptPrefix) && !chosen.has(path)) {
      chosen.set(path, { name: path.slice(path.lastIndexOf('/') + 1), handle: null, stamp: stampOf(path), download: true });
    }
    answer('file ' + path);
  };
  const fromFile = async (file, handle) => {
    // A file far beyond anything the programs read is not read into the
    // page at all: its size, from the browser's own record of the file,
    // goes to the program, which refuses it in its own words.
    if (file.size > (d.largest > 0 ? Math.min(d.largest, kLargest) : kLargest)) {
      answer('file ' + standIn(d.tooLarge, file));
      return;
    }
    const bytes = new Uint8Array(await file.arrayBuffer());
    let path;
    if (handle) {
      try { FS.mkdir(d.chosen); } catch (e) { /* there already */ }
      path = d.chosen + '/' + file.name;
    } else {
      keepFolder();
      path = keptPrefix + file.name;
      // The copy kept in this browser may hold the game's progress since
      // the file was first chosen: choosing the same file again keeps the
      // newer of the two, never loses the progress without a word.
      if (keptIsNewer(path, bytes, file.lastModified)) {
        finish(path);
        return;
      }
    }
    FS.writeFile(path, bytes);
    chosen.set(path, { name: file.name, handle, stamp: stampOf(path), download: !handle });
    if (!handle) keepProgress();
    finish(path);
  };
  local.addEventListener('click', async () => {
    unlockAudio();
    if (hasPicker) {
      try {
        const [handle] = await window.showOpenFilePicker({ types: pickerTypes(d), multiple: false });
        // Asked now, while the user's click counts, and only where the
        // program writes to the file (the game's counters at Quit and at
        // Another Game, a save): a file only read is only read.
        let writable = 'denied';
        if (d.access !== 'read') {
          try { writable = await handle.requestPermission({ mode: 'readwrite' }); } catch (e) { /* read only */ }
        }
        const file = await handle.getFile();
        await fromFile(file, writable === 'granted' ? handle : { readOnly: true, name: file.name });
      } catch (e) {
        if (e && e.name === 'AbortError') return;
        status.textContent = fill(tr('The file could not be opened: %1'), e && e.message ? e.message : e);
      }
    } else {
      input.click();
    }
  });
  input.addEventListener('change', () => {
    if (input.files && input.files[0]) fromFile(input.files[0], null);
  });
  let useName = null;
  if (d.create) {
    // A file that does not exist yet: a new name in this browser, which
    // goes to the computer as a download once written, or a file on the
    // computer chosen with the browser's save picker, written to directly.
    const row = document.createElement('div');
    row.className = 'newfile';
    const label = document.createElement('label');
    label.textContent = tr('New file name: ');
    const name = document.createElement('input');
    name.type = 'text';
    name.className = 'newname';
    name.value = d.name;
    label.appendChild(name);
    const create = localButton(tr('Use this name'));
    row.append(label, create);
    // A file chosen in the list gives its name, as on the desktop.
    list.addEventListener('change', () => {
      const o = list.options[list.selectedIndex];
      if (o) name.value = o.dataset.file;
    });
    const newPath = () => {
      let n = name.value.trim().replace(/[\\/:*?\u0022<>|]/g, '_');
      if (!n) return null;
      if (d.accept && !/\.[^.]+$/.test(n)) n += '.' + d.accept;
      return n;
    };
    useName = () => {
      const n = newPath();
      if (!n) { status.textContent = tr('Type a name for the new file first.'); return; }
      // The name of the file chosen in the list is that file.
      const o = list.options[list.selectedIndex];
      if (o && o.dataset.file === n) { finish(o.value); return; }
      keepFolder();
      const path = keptPrefix + n;
      if (!chosen.has(path)) chosen.set(path, { name: n, handle: null, stamp: stampOf(path), download: true });
      answer('file ' + path);
    };
    create.addEventListener('click', useName);
    name.addEventListener('keydown', (e) => { if (e.key === 'Enter') { e.preventDefault(); useName(); } });
    body.insertBefore(row, status);
    if (typeof window.showSaveFilePicker === 'function') {
      const pick = localButton(tr('Save as a file on this computer\u2026'));
      pick.addEventListener('click', async () => {
        try {
          const handle = await window.showSaveFilePicker({
            suggestedName: newPath() || ('questions.' + (d.accept || 'txt')),
            types: pickerTypes(d),
          });
          try { FS.mkdir(d.chosen); } catch (e) { /* there already */ }
          const path = d.chosen + '/' + handle.name;
          // What the picker named is new or is replaced as a whole by the save.
          try { FS.unlink(path); } catch (e) { /* not there */ }
          chosen.set(path, { name: handle.name, handle, stamp: null, download: false });
          answer('file ' + path);
        } catch (e) {
          if (e && e.name === 'AbortError') return;
          status.textContent = fill(tr('The file could not be chosen: %1'), e && e.message ? e.message : e);
        }
      });
      body.insertBefore(pick, status);
    }
    // The name box has the focus, its offered name selected, as on the desktop.
    state.focus = name;
  }
  list.addEventListener('dblclick', () => { if (list.value) finish(list.value); });
  list.addEventListener('keydown', (e) => { if (e.key === 'Enter' && list.value) { e.preventDefault(); finish(list.value); } });
  // The dialog's button says what it does with the file; where a name can
  // be typed, it takes the name (a file chosen in the list gives its own).
  if (useName) addButton(saving ? tr('Save') : tr('Open'), () => { useName(); return null; }, true);
  else addButton(tr('Open'), () => (list.value ? 'file ' + list.value : 'cancel'), true);
  addButton(tr('Cancel'), 'cancel', false);
  state.escape = () => answer('cancel');
  if (!state.focus) state.focus = list;
}

