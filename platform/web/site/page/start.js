// SPDX-License-Identifier: GPL-3.0-or-later
// The page side of the programs' web platform: draws the program's windows
// and controls from the data the program sends, turns what the user does
// into events for the program, and keeps its timers, dialogs, files, sounds
// and help. The program (Wadeway.js or Quizscribe.js, with its .wasm) calls
// into the object `Wadeway`, and finds its settings in `Module`: both are
// made here, before the page starts the program's script.
// The site's scripts that the landing page loads as they are come first, in
// this order: the modules below read what they make (the texts, the second
// window's hooks) as they are evaluated. They join the page's one file.
import '../language.js';
import '../offline.js';
import '../kept_files.js';
import '../second_window.js';
import { unlockAudio } from './audio.js';
import { speakPending } from './aria.js';
import { buttonKey, escapeKey, moveFocus, putControls, renderControl } from './controls.js';
import { dialogKey, openDialog as putDialog } from './dialogs.js';
import { endProgram } from './ending.js';
import { takeEvent, waitForEvent, yieldTurn } from './events.js';
import { saveFiles } from './files.js';
import { showHelp } from './help.js';
import { closeMenus, closeMenusOutside, menuKey, putMenus, renderMenus } from './menus.js';
import { fetchLaterDefaults, laterDefaultsArrived, prepareFiles } from './program_folder.js';
import { rescale, stageSize } from './scale.js';
import { decodeSoundsAhead, sound, soundStarts } from './sound.js';
import { fill, moments, page, stage, tr } from './state.js';
import { allKept, keepProgress } from './storage.js';
import { startTimer, stopTimer, tickLate } from './timers.js';
import { controlEls, forgetWindow, layoutWindow, putWindow, showWindow, windows } from './windows.js';

function relayout() {
  const scale = rescale();
  document.documentElement.style.setProperty('--board-scale', String(scale));
  const st = stage();
  const { width, height } = stageSize();
  st.style.width = width + 'px';
  st.style.height = height + 'px';
  for (const w of windows.values()) {
    layoutWindow(w);
    renderMenus(w);
  }
  for (const c of controlEls.values()) renderControl(c);
}

document.addEventListener('keydown', (e) => {
  moments.lastInputAt = performance.now();
  if (page.ended) return;
  unlockAudio();
  fetchLaterDefaults();
  if (dialogKey(e)) return;
  if (page.modal) return;
  if (menuKey(e)) { e.preventDefault(); return; }
  if (e.key === 'Escape' && escapeKey()) { e.preventDefault(); return; }
  if (buttonKey(e)) { e.preventDefault(); }
}, true);
document.addEventListener('mousedown', (e) => {
  moments.lastInputAt = performance.now();
  unlockAudio();
  fetchLaterDefaults();
  closeMenusOutside(e.target);
}, true);
// A click counts from the release of the button, as the control reacts to it.
document.addEventListener('mouseup', () => { moments.lastInputAt = performance.now(); }, true);
window.addEventListener('resize', () => relayout());

// The first screen is the first dialog (the game's Open dialog over its
// splash), or the first window of a program that opens none at its start
// (the writer). Once it is drawn with its pictures and the page is idle, the
// page fetches what comes later (the sounds, the faces not drawn yet) and
// the site's worker may fill its copy of the site (offline.js): neither
// competes with the start. The user's first action, or a sound asked for,
// brings the sounds sooner.
const kFirstScreenWaitMs = 1000;
let firstScreenSeen = false;
function firstScreenDrawn() {
  if (firstScreenSeen) return;
  firstScreenSeen = true;
  const pictures = [...document.images].map((img) => img.decode().catch(() => {}));
  Promise.all(pictures).then(() => requestAnimationFrame(() => {
    const then = () => {
      fetchLaterDefaults();
      // The faces the first screen did not draw (the board's among them)
      // come now, so that the board is not laid out again when they arrive.
      for (const face of document.fonts) if (face.status === 'unloaded') face.load().catch(() => {});
      window.dispatchEvent(new Event('wadeway-first-screen'));
    };
    if ('requestIdleCallback' in window) requestIdleCallback(then, { timeout: kFirstScreenWaitMs });
    else setTimeout(then, 0);
  }));
}
// The sounds are decoded as soon as they are in.
laterDefaultsArrived.then(() => { if (page.running) decodeSoundsAhead(); });

globalThis.Wadeway = {
  putWindow, putControls, putMenus, showWindow, moveFocus,
  // A menu of a window taken away goes with it.
  removeWindow(id) {
    forgetWindow(id);
    closeMenus();
  },
  // The program waits for the user or a timer: what it has to say is said now.
  waitForEvent() {
    speakPending();
    return waitForEvent();
  },
  yieldTurn, takeEvent,
  // A text on its way to the program, between the call that gives its
  // length and the one that copies it into the program's memory.
  bridgeText: null,
  startTimer, stopTimer, saveFiles, keepProgress, sound, showHelp,
  openDialog(id, d) {
    putDialog(id, d);
    firstScreenDrawn();
  },
  setGameRunning(on) {
    if (on && !page.running) {
      decodeSoundsAhead();
      setTimeout(firstScreenDrawn, kFirstScreenWaitMs);
    }
    page.running = on;
    document.getElementById('loading').style.display = 'none';
  },
  endProgram,
  // For measurements and the end-to-end tests: whether the program folder
  // is in the browser's storage as it stands.
  kept: allKept,
  stats() {
    const late = tickLate.map((t) => t.late);
    const mean = late.length ? late.reduce((a, b) => a + b, 0) / late.length : 0;
    return {
      mainStartMs: moments.mainStartAt, firstWindowMs: moments.firstWindowAt, firstDialogMs: moments.firstDialogAt,
      boardDrawnMs: moments.boardDrawnAt, ticks: late.length, tickLateMeanMs: mean,
      tickLateWorstMs: late.length ? Math.max(...late) : 0, tickLate: tickLate.slice(), soundStarts: soundStarts.slice(),
    };
  },
};

globalThis.Module = {
  // The program's code was asked for and compiled as the page began
  // (first_fetches.js), while the page's modules were still coming.
  instantiateWasm(imports, receive) {
    globalThis.WadewayFirstFetches.compiled
      .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
      .catch((e) => {
        document.getElementById('loading').textContent = fill(tr('The game could not load its files: %1'), e.message);
      });
    return {};
  },
  preRun: [prepareFiles],
  print: (t) => console.log(t),
  printErr: (t) => console.warn(t),
};

relayout();
