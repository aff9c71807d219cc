// SPDX-License-Identifier: GPL-3.0-or-later
// The program's windows on the stage: each with its title bar, menu bar and
// client area, placed and sized by the scale of the page.
import { post, postUser } from './events.js';
import { chrome, px, scale, stageSize } from './scale.js';
import { moments, page, stage, tr } from './state.js';

// A window on a screen of its own (the quizmaster's view) is drawn into a
// browser window of its own (second_window.js, a classic script run first).
const secondWindow = globalThis.WadewaySecondWindow;

export const windows = new Map();   // id -> { data, el, client, menubar, controls: Map }
export const controlEls = new Map(); // control id -> { el, data, windowId }

export function layoutWindow(w) {
  const d = w.data;
  if (!d) return;
  if (d.detached) { secondWindow.layout(w); return; }
  const { width: W, height: H } = stageSize();
  const clientW = Math.round(px(d.rect.w));
  const clientH = Math.round(px(d.rect.h));
  const titleH = Math.round(chrome.title * scale);
  const menuH = w.menus && w.menus.length ? Math.round(chrome.menu * scale) : 0;
  w.titlebar.style.height = titleH + 'px';
  w.titlebar.style.fontSize = Math.round(12 * scale) + 'px';
  w.menubar.style.height = menuH + 'px';
  w.menubar.style.display = menuH ? 'flex' : 'none';
  w.menubar.style.fontSize = Math.round(12 * scale) + 'px';
  let outerW, outerH, left, top;
  if (d.state === 'maximized') {
    outerW = W; outerH = H; left = 0; top = 0;
  } else {
    outerW = clientW + 2; outerH = clientH + titleH + menuH + 2;
    if (d.centred || d.rect.l === 0 && d.rect.t === 0) {
      left = Math.max(0, Math.round((W - outerW) / 2));
      top = Math.max(0, Math.round((H - outerH) / 2));
    } else {
      left = Math.round(px(d.rect.l)); top = Math.round(px(d.rect.t));
    }
  }
  Object.assign(w.el.style, { left: left + 'px', top: top + 'px', width: outerW + 'px', height: outerH + 'px' });
  w.client.style.background = d.back;
}

export function putWindow(id, data) {
  let w = windows.get(id);
  if (!w) {
    const el = document.createElement('div');
    el.className = 'win';
    el.dataset.name = data.name;
    el.style.display = 'none';
    const titlebar = document.createElement('div');
    titlebar.className = 'titlebar';
    const title = document.createElement('span');
    title.className = 'title';
    const close = document.createElement('button');
    close.className = 'closebox';
    close.setAttribute('aria-label', tr('Close'));
    close.textContent = '\u00d7';
    close.tabIndex = -1;
    close.addEventListener('click', () => postUser(`close ${id}`));
    titlebar.append(title, close);
    const menubar = document.createElement('div');
    menubar.className = 'menubar';
    menubar.setAttribute('role', 'menubar');
    const client = document.createElement('div');
    client.className = 'client';
    // Where the focus rests while none of the controls the program names
    // after a hidden one can take it: a key there presses nothing.
    client.tabIndex = -1;
    // What the program says aloud in this window (aria.js).
    const announcer = document.createElement('div');
    announcer.className = 'announcer';
    announcer.setAttribute('aria-live', 'polite');
    announcer.setAttribute('aria-atomic', 'true');
    el.append(titlebar, menubar, client, announcer);
    // The program keeps which control has the focus, to send it on when
    // that control is hidden or disabled.
    el.addEventListener('focusin', (e) => {
      const ctl = e.target.closest('.ctl');
      const cid = ctl && el.contains(ctl) ? Number(ctl.dataset.id) : 0;
      if (w.focusedId !== cid && !page.ended) {
        w.focusedId = cid;
        post(`focused ${id} ${cid}`);
      }
    });
    stage().appendChild(el);
    w = { id, el, titlebar, title, menubar, client, announcer, menus: [], controls: new Map(), focusedId: -1 };
    windows.set(id, w);
  }
  w.data = data;
  w.title.textContent = data.caption;
  w.el.dataset.name = data.name;
  if (w.el.style.display !== 'none' && !data.detached) document.title = data.caption || 'Wadeway';
  layoutWindow(w);
}

export function showWindow(id, shown) {
  const w = windows.get(id);
  if (!w) return;
  if (w.data.detached) {
    if (shown) secondWindow.openFor(w, () => post(`close ${id}`));
    else w.el.style.display = 'none';
    return;
  }
  w.el.style.display = shown ? 'flex' : 'none';
  if (shown) {
    // The window shown last is on top, as the desktop raises it.
    stage().appendChild(w.el);
    document.title = w.data.caption || 'Wadeway';
    layoutWindow(w);
    // The window comes up with the focus on the control the program names
    // (the first in its tab order), where the desktop puts it; under a
    // modal box it goes there once the box is closed. A text the page has
    // just opened beside the program (the instructions) keeps it.
    const besides = document.activeElement && document.activeElement.closest('.textwindow, .help');
    if (!w.el.contains(document.activeElement) && !besides) {
      const target = focusableOf(controlEls.get(w.data.focus));
      if (target && page.modal) page.modal.returnFocus = target;
      // Nothing to scroll on the stage: the browser need not lay the page
      // out to find where the control stands.
      else if (target) target.focus({ preventScroll: true });
    }
    if (!moments.firstWindowAt) moments.firstWindowAt = performance.now();
    if (!moments.boardDrawnAt && w.data.name !== 'Spash') {
      moments.boardDrawnAt = performance.now();
    }
  }
}

// The element of a control that takes the keyboard focus.
export function focusableOf(c) {
  if (!c || !c.data.usable) return null;
  return c.data.kind === 'textbox' ? c.el.firstChild : c.el;
}

// Takes the window and its controls out of the page.
export function forgetWindow(id) {
  const w = windows.get(id);
  if (!w) return;
  for (const cid of w.controls.keys()) controlEls.delete(cid);
  w.el.remove();
  windows.delete(id);
  if (w.data && w.data.detached) secondWindow.removed(w);
}

// The window that takes the keys.
export function activeWindow() {
  let top = null;
  for (const w of windows.values()) if (w.el.style.display !== 'none') top = w;
  // The window last appended to the stage is on top.
  const shown = [...stage().querySelectorAll('.win')].filter((e) => e.style.display !== 'none');
  const el = shown[shown.length - 1];
  for (const w of windows.values()) if (w.el === el) return w;
  return top;
}
