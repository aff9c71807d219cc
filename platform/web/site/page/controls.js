// SPDX-License-Identifier: GPL-3.0-or-later
// The controls of a window as elements of the page, drawn from the data the
// program sends for each, and what the user does with them as events.
import { applyAria, hearChanges } from './aria.js';
import { accessKeyOf, applyFont, fitText, plainCaption, setCaptionText } from './captions.js';
import { postUser } from './events.js';
import { pxBox } from './scale.js';
import { drawShape } from './shapes.js';
import { drawSite, setBoardTabStops, siteClick, siteHover, siteKey } from './sites.js';
import { page } from './state.js';
import { activeWindow, controlEls, focusableOf, windows } from './windows.js';

function place(el, d) {
  const b = pxBox(d.rect);
  Object.assign(el.style, { left: b.left + 'px', top: b.top + 'px', width: b.width + 'px', height: b.height + 'px' });
  el.style.display = d.visible ? '' : 'none';
  return b;
}

function parentFor(w, d) {
  if (d.container) {
    const frame = controlEls.get(d.container);
    if (frame) return frame.inner || frame.el;
  }
  return w.client;
}

function makeControl(w, d) {
  let el;
  switch (d.kind) {
    case 'button':
      el = document.createElement('button');
      el.type = 'button';
      el.addEventListener('click', () => postUser(`click ${d.id}`));
      break;
    case 'label':
      el = document.createElement('div');
      el.addEventListener('click', () => postUser(`click ${d.id}`));
      break;
    case 'checkbox':
      el = document.createElement('label');
      el.addEventListener('click', (e) => { e.preventDefault(); postUser(`click ${d.id}`); });
      break;
    case 'frame': {
      el = document.createElement('div');
      const legend = document.createElement('span');
      legend.className = 'legend';
      const inner = document.createElement('div');
      inner.className = 'inner';
      el.append(legend, inner);
      break;
    }
    case 'site':
      el = document.createElement('div');
      el.addEventListener('click', (e) => siteClick(d.id, el, e));
      el.addEventListener('mousemove', (e) => siteHover(d.id, el, e));
      el.addEventListener('keydown', (e) => siteKey(d.id, e));
      // Only the keyboard puts the focus on a stone: a mouse click leaves
      // the board as it looked.
      el.addEventListener('mousedown', (e) => e.preventDefault());
      break;
    case 'picture':
      el = document.createElement('div');
      el.appendChild(document.createElement('img'));
      break;
    case 'textbox': {
      // The browser edits the text (cursor, selection, paste, input
      // methods); the program hears the whole new text after each change.
      el = document.createElement('div');
      const field = document.createElement(d.multiLine ? 'textarea' : 'input');
      if (!d.multiLine) field.type = 'text';
      field.className = 'field';
      field.spellcheck = false;
      // The programs keep a many-line text's breaks as CR LF, as the desktop's boxes give them.
      field.posted = [];
      field.addEventListener('input', () => {
        const text = d.multiLine ? field.value.replace(/\r?\n/g, '\r\n') : field.value;
        field.posted.push(text);
        postUser(`text ${d.id} ${text}`);
      });
      // The focus given back after a modal box is no user's move, as on the desktop.
      field.addEventListener('focus', () => { if (!page.givingFocusBack) postUser(`focus ${d.id}`); });
      field.addEventListener('keydown', (e) => {
        // ENTER in a one-line box is a key the program may answer; in a
        // many-line box it is the line break the browser puts in the text.
        if (e.key === 'Enter' && !e.isComposing && !d.multiLine) {
          e.preventDefault();
          postUser(`key ${d.id} 13`);
        }
      });
      el.appendChild(field);
      break;
    }
    default:
      el = document.createElement('div');
  }
  el.classList.add('ctl', 'ctl-' + d.kind);
  el.dataset.name = d.index >= 0 ? `${d.name}(${d.index})` : d.name;
  el.dataset.id = d.id;
  return el;
}

export function putControls(windowId, list) {
  const w = windows.get(windowId);
  if (!w) return;
  for (const d of list) {
    let c = controlEls.get(d.id);
    const before = c ? c.data : null;
    if (!c) {
      const el = makeControl(w, d);
      c = { el, data: d, windowId, inner: el.querySelector('.inner') };
      controlEls.set(d.id, c);
      w.controls.set(d.id, c);
    }
    c.data = d;
    const parent = parentFor(w, d);
    if (c.el.parentNode !== parent) parent.appendChild(c.el);
    renderControl(c);
    hearChanges(c, before);
  }
  setBoardTabStops(windowId);
}

// The program moved the focus off a control it hid or disabled: to the
// control it names (`controlId`), or onto the window itself (0). Only a
// focus that is in this window, or was lost with the control that had it,
// is moved; under a modal box it goes there once the box is closed.
export function moveFocus(windowId, controlId) {
  const w = windows.get(windowId);
  if (!w) return;
  const c = controlEls.get(controlId);
  const target = controlId ? focusableOf(c) : w.client;
  if (!target) return;
  const doc = w.el.ownerDocument;
  const held = (el) => !el || el === doc.body || w.el.contains(el);
  if (page.modal) {
    if (held(page.modal.returnFocus)) page.modal.returnFocus = target;
    return;
  }
  if (!held(doc.activeElement)) return;
  target.focus({ preventScroll: true });
  if (c && c.data.kind === 'site') setBoardTabStops(windowId);
}

export function renderControl(c) {
  drawControl(c);
  applyAria(c);
}

function drawControl(c) {
  const d = c.data;
  const el = c.el;
  const box = place(el, d);
  el.title = d.toolTip || '';
  switch (d.kind) {
    case 'label':
      el.textContent = d.caption;
      applyFont(el, d.font);
      el.style.color = d.fore;
      el.style.background = d.transparent ? 'transparent' : d.back;
      el.style.textAlign = d.align;
      el.style.whiteSpace = d.wordWrap ? 'pre-wrap' : 'pre';
      el.classList.toggle('sunken', d.border);
      // A panel with a border shows what the program puts there, in the size it chose.
      if (!d.border) fitText(el);
      break;
    case 'button':
      setCaptionText(el, d.caption);
      applyFont(el, d.font);
      el.disabled = !d.usable;
      el.classList.toggle('graphical', d.graphical);
      el.style.background = d.graphical ? d.back : '';
      el.style.color = !d.usable ? '#a0a0a0' : d.graphical ? d.fore : '';
      el.dataset.key = accessKeyOf(d.caption) || '';
      el.tabIndex = d.tabIndex >= 0 ? d.tabIndex + 1 : 0;
      fitText(el);
      break;
    case 'checkbox':
      el.textContent = (d.value ? '\u2611 ' : '\u2610 ') + plainCaption(d.caption);
      applyFont(el, d.font);
      el.style.color = d.fore;
      fitText(el);
      break;
    case 'frame': {
      const legend = el.querySelector('.legend');
      setCaptionText(legend, d.caption);
      applyFont(legend, d.font);
      legend.style.background = d.back;
      legend.style.color = d.fore;
      el.style.background = d.back;
      el.style.color = d.fore;
      fitText(legend, el);
      break;
    }
    case 'shape':
      drawShape(el, d, box);
      break;
    case 'site':
      drawSite(el, d, box);
      break;
    case 'picture': {
      const img = el.firstChild;
      const src = (d.picture || '').replace(/^:\//, '');
      if (img.getAttribute('src') !== src) img.setAttribute('src', src);
      el.style.background = d.back;
      el.classList.toggle('sunken', d.border);
      break;
    }
    case 'textbox': {
      const field = el.firstChild;
      // Only a text the program changed itself is put back, so that the
      // cursor stays where the user is typing.
      // The program hears each change a moment later and draws the box
      // again with the text it has: a text the user typed is no reason to
      // put back what the field held before (the user may have typed on);
      // only a text the program set itself goes into the field.
      const at = field.posted.indexOf(d.text);
      if (at >= 0) {
        field.posted.splice(0, at + 1);
      } else {
        field.posted = [];
        const shown = d.multiLine ? d.text.replace(/\r\n/g, '\n') : d.text;
        if (field.value !== shown) {
          field.value = shown;
          // A many-line text the program puts there is shown from its top,
          // with the caret at its start, as the desktop's box shows it.
          if (d.multiLine) {
            field.setSelectionRange(0, 0);
            field.scrollTop = 0;
          }
        }
      }
      field.readOnly = !!d.readOnly;
      field.disabled = !d.usable;
      field.tabIndex = d.tabIndex >= 0 ? d.tabIndex + 1 : 0;
      applyFont(field, d.font);
      field.style.color = d.fore;
      field.style.background = d.back;
      break;
    }
  }
}

// Alt + a button's access key clicks it, as on the desktop.
export function buttonKey(e) {
  if (!e.altKey || e.key.length !== 1) return false;
  const w = activeWindow();
  if (!w) return false;
  for (const c of w.controls.values()) {
    if (c.data.kind === 'button' && c.data.usable && c.el.dataset.key === e.key.toLowerCase()) {
      postUser(`click ${c.data.id}`);
      return true;
    }
  }
  return false;
}

// ESC clicks the Cancel button of the window on top, as on the desktop.
// From the instructions shown beside the writer it closes them (their own
// key) and the small window that stands in for the writer meanwhile.
export function escapeKey() {
  const w = activeWindow();
  if (!w) return false;
  for (const c of w.controls.values()) {
    if (c.data.kind === 'button' && c.data.cancel && c.data.usable && c.el.offsetParent) {
      postUser(`click ${c.data.id}`);
      return true;
    }
  }
  return false;
}

