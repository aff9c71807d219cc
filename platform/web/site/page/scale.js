// SPDX-License-Identifier: GPL-3.0-or-later
// The board is laid out for 1024 x 768; the page draws it larger or smaller
// by one factor, so it fills the browser window.

export let scale = 1;
// The heights of a window's title bar and menu bar at scale 1, as the
// desktop's window manager and menu bar draw them at 1024 x 768.
export const chrome = { title: 19, menu: 19 };

// Takes the factor of the browser window as it is now.
export function rescale() {
  scale = Math.min(window.innerWidth / 1024, window.innerHeight / 768);
  return scale;
}

// The stage's size in pixels, as the page sets it: the windows are laid out
// against it without asking the browser, which would lay out the whole page
// at once for the answer, at every window the program puts or shows.
export function stageSize() {
  return { width: Math.floor(1024 * scale), height: Math.floor(768 * scale) };
}

// Twips to pixels, the one conversion of the page (15 twips to a pixel at scale 1).
export function px(twips) {
  return twips * scale / 15;
}
// A box in twips to whole pixels: both edges are rounded, not the size, so
// that neighbours that touch in twips touch on screen too.
export function pxBox(r) {
  const left = Math.round(px(r.l));
  const top = Math.round(px(r.t));
  return { left, top, width: Math.round(px(r.l + r.w)) - left, height: Math.round(px(r.t + r.h)) - top };
}
export function twipsOf(pixels) {
  return pixels * 15 / scale;
}
