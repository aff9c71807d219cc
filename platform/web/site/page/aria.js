// SPDX-License-Identifier: GPL-3.0-or-later
// Assistive technology: what the platform derived for each control (d.a11y)
// becomes ARIA on the element that stands for it: role, name, description,
// state. What is said aloud goes through one live region per window (its
// announcer), as the desktop says it through one notification per window.
import { windows } from './windows.js';

function setAttr(el, name, value) {
  if (value === null || value === undefined || value === '') el.removeAttribute(name);
  else if (el.getAttribute(name) !== String(value)) el.setAttribute(name, value);
}

// A text for screen readers only, kept in the element's last child.
function spokenText(el, text) {
  let span = el.querySelector(':scope > .spoken');
  if (!text) { if (span) span.remove(); return; }
  if (!span) { span = document.createElement('span'); span.className = 'spoken'; }
  if (span.textContent !== text) span.textContent = text;
  if (span !== el.lastChild) el.appendChild(span);
}

export function applyAria(c) {
  const d = c.data;
  const el = c.el;
  const a = d.a11y;
  if (!a) return;
  setAttr(el, 'aria-description', a.description);
  switch (d.kind) {
    case 'label': {
      // A panel is read by its name, which may differ from what it shows
      // (the seconds left).
      const differs = a.name !== d.caption;
      if (differs) {
        el.textContent = '';
        const shown = document.createElement('span');
        shown.textContent = d.caption;
        shown.setAttribute('aria-hidden', 'true');
        el.appendChild(shown);
        spokenText(el, a.name);
      }
      setAttr(el, 'role', a.role === 'status' ? 'status' : null);
      // The window's announcer says its changes: the panel itself is no
      // live region, or each change would be heard twice.
      setAttr(el, 'aria-live', a.role === 'status' ? 'off' : null);
      break;
    }
    case 'shape':
      if (a.role === 'status' || a.name) {
        setAttr(el, 'role', a.role === 'status' ? 'status' : 'img');
        // A status is live by its role; the window's announcer says its changes.
        setAttr(el, 'aria-live', a.role === 'status' ? 'off' : null);
        setAttr(el, 'aria-hidden', null);
        spokenText(el, a.name);
      } else {
        setAttr(el, 'aria-hidden', 'true');
      }
      break;
    case 'frame':
      setAttr(el, 'role', 'group');
      setAttr(el, 'aria-label', a.name);
      break;
    case 'button':
      setAttr(el, 'aria-label', a.name);
      break;
    case 'checkbox':
      setAttr(el, 'role', 'checkbox');
      setAttr(el, 'aria-checked', d.value ? 'true' : 'false');
      setAttr(el, 'aria-disabled', d.usable ? null : 'true');
      el.tabIndex = d.usable ? (d.tabIndex >= 0 ? d.tabIndex + 1 : 0) : -1;
      break;
    case 'textbox':
      setAttr(el.firstChild, 'aria-label', a.name || d.name);
      break;
    case 'picture':
      setAttr(el, 'role', 'img');
      setAttr(el, 'aria-label', a.name || null);
      setAttr(el, 'aria-hidden', a.name ? null : 'true');
      break;
    case 'site':
      // A stone that cannot be played (won, or the board locked) stays in
      // the arrows' order to be read: disabled for ARIA, not for the focus.
      setAttr(el, 'role', 'button');
      setAttr(el, 'aria-label', a.name);
      setAttr(el, 'aria-pressed', a.selected ? 'true' : 'false');
      setAttr(el, 'aria-disabled', d.usable ? null : 'true');
      break;
  }
}

// What a change of a control says aloud, as the desktop's backend says it: a
// live control's new name while it is shown, and each new announcement (its
// count grew, so the same words twice are said twice). What a control showed
// when it came into the page is found by looking, not said.
export function hearChanges(c, before) {
  const a = c.data.a11y;
  const b = before && before.a11y;
  if (!a || !b) return;
  const w = windows.get(c.windowId);
  if (!w) return;
  if (a.live && c.data.visible && a.name !== b.name) say(w, a.name);
  if (a.announcements !== b.announcements) say(w, a.announcement);
}

function say(w, text) {
  const words = (text || '').trim();
  if (!words) return;
  w.speech ??= { pending: [], timer: 0 };
  // A verdict's turn that is also the lamp's new name is said once.
  if (!w.speech.pending.includes(words)) w.speech.pending.push(words);
}

// Says what each window has to say, once the program waits for the user or a
// timer again: a handler that lets events through on its way would have its
// first words cut off by its last, as a screen reader breaks off for each
// change of a live region. The announcer is emptied first and filled a moment
// later with a new element, so that the same words as last time are a change.
export function speakPending() {
  for (const w of windows.values()) {
    const speech = w.speech;
    if (!speech || !speech.pending.length || speech.timer) continue;
    w.announcer.replaceChildren();
    speech.timer = setTimeout(() => {
      speech.timer = 0;
      const said = w.announcer.ownerDocument.createElement('p');
      said.textContent = speech.pending.join('. ');
      speech.pending = [];
      w.announcer.replaceChildren(said);
    }, 100);
  }
}
