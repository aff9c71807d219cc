// SPDX-License-Identifier: GPL-3.0-or-later
// What every part of the page shares: the stage the windows stand on, the
// page's texts, whether a modal box is up or the program has ended, and the
// moments that the measurements report.

// The page's own texts pass tr(), as the program's pass its tr(), with the
// catalogue of the browser's language (language.js, shared by every page).
export const { tr, fill } = globalThis.WadewayLanguage;

export const svgNS = 'http://www.w3.org/2000/svg';

export const stage = () => document.getElementById('stage');

export const writerPage = document.body.dataset.program === 'writer';

export const page = {
  // The modal box that is up, or null: it keeps the windows under it from input.
  modal: null,
  // The program has ended: the page takes no more input for it.
  ended: false,
  // The program runs (leaving the page asks first).
  running: false,
  // The focus given back after a modal box is no user's move.
  givingFocusBack: false,
};

// For measurements and the end-to-end tests (Wadeway.stats()).
export const moments = {
  mainStartAt: 0,
  firstWindowAt: 0,
  firstDialogAt: 0,
  boardDrawnAt: 0,
  lastInputAt: 0,
};
