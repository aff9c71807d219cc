// SPDX-License-Identifier: GPL-3.0-or-later
// The program's modal boxes (message, input, open) over the page, and the
// text files it shows in a window of their own beside it.
import { accessKeyOf, setCaptionText } from './captions.js';
import { post } from './events.js';
import { closeMenus } from './menus.js';
import { buildOpenDialog } from './open_dialog.js';
import { scale } from './scale.js';
import { moments, page, tr } from './state.js';

export function openDialog(id, d) {
  if (d.type === 'text') { showText(d); return; }
  closeMenus();
  if (!moments.firstDialogAt) moments.firstDialogAt = performance.now();
  const overlay = document.createElement('div');
  overlay.className = 'overlay';
  const box = document.createElement('div');
  box.className = 'dialog';
  box.setAttribute('role', d.type === 'message' ? 'alertdialog' : 'dialog');
  box.setAttribute('aria-modal', 'true');
  box.style.fontSize = Math.max(11, Math.round(12 * scale)) + 'px';
  const title = document.createElement('div');
  title.className = 'titlebar';
  const titleText = document.createElement('span');
  titleText.className = 'title';
  titleText.textContent = d.title;
  box.setAttribute('aria-label', d.title);
  const close = document.createElement('button');
  close.className = 'closebox';
  close.textContent = '\u00d7';
  close.setAttribute('aria-label', tr('Close'));
  close.tabIndex = -1;
  title.append(titleText, close);
  const body = document.createElement('div');
  body.className = 'body';
  const buttons = document.createElement('div');
  buttons.className = 'buttons';
  box.append(title, body, buttons);
  overlay.appendChild(box);
  document.body.appendChild(overlay);

  const state = { id, overlay, box, escape: null, defaultButton: null, buttons: [], returnFocus: document.activeElement };
  const answer = (text) => {
    overlay.remove();
    page.modal = null;
    giveFocusBack(state.returnFocus);
    post(`answer ${id} ${text}`);
  };
  const addButton = (label, reply, isDefault) => {
    const b = document.createElement('button');
    b.type = 'button';
    setCaptionText(b, label);
    b.dataset.key = accessKeyOf(label) || '';
    // A reply worked out on the click may answer by itself (null).
    b.addEventListener('click', () => {
      const r = typeof reply === 'function' ? reply() : reply;
      if (r !== null) answer(r);
    });
    if (isDefault) { b.classList.add('default'); state.defaultButton = b; }
    buttons.appendChild(b);
    state.buttons.push(b);
    return b;
  };

  if (d.type === 'message') {
    if (d.icon !== 'none') {
      const icon = document.createElement('div');
      icon.className = 'icon icon-' + d.icon;
      icon.textContent = { stop: '\u2716', question: '?', exclamation: '!', information: 'i' }[d.icon];
      body.appendChild(icon);
    }
    const text = document.createElement('div');
    text.className = 'text';
    text.textContent = d.text;
    body.appendChild(text);
    d.buttons.forEach((b, i) => addButton(b.label, b.answer, i === d.defaultButton));
    state.escape = () => answer(d.escape);
  } else if (d.type === 'input') {
    const prompt = document.createElement('div');
    prompt.className = 'text';
    prompt.textContent = d.prompt;
    const input = document.createElement('input');
    input.type = 'text';
    input.value = d.defaultText;
    body.classList.add('column');
    body.append(prompt, input);
    addButton(tr('OK'), () => 'ok ' + input.value, true);
    addButton(tr('Cancel'), 'cancel', false);
    state.escape = () => answer('cancel');
    state.focus = input;
    input.addEventListener('keydown', (e) => {
      if (e.key === 'Enter') { e.preventDefault(); answer('ok ' + input.value); }
    });
  } else if (d.type === 'open') {
    buildOpenDialog(d, body, addButton, answer, state);
  }
  close.addEventListener('click', () => state.escape());
  page.modal = state;
  const first = state.focus || state.defaultButton || state.buttons[0];
  if (first) first.focus();
  // The text a box offers is selected, so that typing replaces it, as on the desktop.
  if (first && first.tagName === 'INPUT') first.select();
}

// When a modal box closes, the focus goes back where it was, as the
// desktop gives it back to the window under the box.
function giveFocusBack(el) {
  if (!el || el === document.body || !el.isConnected || el.disabled || !el.offsetParent) return;
  page.givingFocusBack = true;
  try { el.focus(); } finally { page.givingFocusBack = false; }
}

// The title bar of a window the page opens beside the program (a text
// file, the help): its title and a close box, which the caller wires.
export function smallTitleBar(text) {
  const bar = document.createElement('div');
  bar.className = 'titlebar';
  const title = document.createElement('span');
  title.className = 'title';
  title.textContent = text;
  const close = document.createElement('button');
  close.className = 'closebox';
  close.textContent = '\u00d7';
  close.setAttribute('aria-label', tr('Close'));
  bar.append(title, close);
  return { bar, title, close };
}

// A text file shown as an editor shows it: a window of its own beside the
// program, which goes on meanwhile (the writer's small Help window, with
// its Close Help, stays free to click). Each one opened stays until closed,
// as an editor started from the desktop does.
function showText(d) {
  const el = document.createElement('div');
  el.className = 'textwindow';
  el.setAttribute('role', 'dialog');
  el.setAttribute('aria-label', d.title);
  const { bar, close } = smallTitleBar(d.title);
  const text = document.createElement('pre');
  text.className = 'textfile';
  text.tabIndex = 0;
  text.textContent = d.text.replace(/\r\n/g, '\n');
  el.append(bar, text);
  close.addEventListener('click', () => el.remove());
  text.addEventListener('keydown', (e) => { if (e.key === 'Escape') { e.preventDefault(); el.remove(); } });
  document.body.appendChild(el);
  text.focus();
}

export function dialogKey(e) {
  const m = page.modal;
  if (!m) return false;
  if (e.key === 'Escape') { e.preventDefault(); m.escape(); return true; }
  if (e.key === 'Enter') {
    const target = document.activeElement && m.buttons.includes(document.activeElement) ? document.activeElement : m.defaultButton;
    if (document.activeElement && document.activeElement.tagName === 'INPUT') return false;
    if (target) { e.preventDefault(); target.click(); }
    return true;
  }
  if (e.key === 'Tab') {
    const focusables = [...m.box.querySelectorAll('input, button:not(.closebox), select, [tabindex="0"]')];
    if (!focusables.length) return true;
    e.preventDefault();
    const at = focusables.indexOf(document.activeElement);
    const next = focusables[(at + (e.shiftKey ? -1 : 1) + focusables.length) % focusables.length];
    next.focus();
    return true;
  }
  if (e.key.length === 1 && (e.altKey || document.activeElement?.tagName !== 'INPUT')) {
    const b = m.buttons.find((x) => x.dataset.key && x.dataset.key === e.key.toLowerCase());
    if (b) { e.preventDefault(); b.click(); return true; }
  }
  return false;
}

