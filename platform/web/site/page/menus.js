// SPDX-License-Identifier: GPL-3.0-or-later
// The menu bar of a window and its drop-down menus, by mouse and by keys.
import { accessKeyOf, plainCaption, setCaptionText } from './captions.js';
import { postUser } from './events.js';
import { scale } from './scale.js';
import { page, stage } from './state.js';
import { activeWindow, layoutWindow, windows } from './windows.js';

let openMenu = null; // { w, index, el }

// An entry that is only to be seen (the spacer at the start of the bar) is
// neither reached by the keys nor read.
const spoken = (m) => !m.a11y || m.a11y.role !== 'none';

export function putMenus(windowId, menus) {
  const w = windows.get(windowId);
  if (!w) return;
  w.menus = menus;
  layoutWindow(w);
  renderMenus(w);
  if (openMenu && openMenu.w === w) {
    const idx = openMenu.index;
    const active = openMenu.active;
    closeMenus();
    dropMenu(w, idx, false, active);
  }
}

export function renderMenus(w) {
  w.menubar.textContent = '';
  w.menus.forEach((m, i) => {
    if (!m.visible) return;
    const b = document.createElement('div');
    b.className = 'menutitle';
    if (spoken(m)) b.setAttribute('role', 'menuitem');
    else b.setAttribute('aria-hidden', 'true');
    b.dataset.name = m.name;
    setCaptionText(b, m.caption);
    b.classList.toggle('disabled', !m.enabled);
    b.addEventListener('mousedown', (e) => {
      e.preventDefault();
      if (openMenu && openMenu.w === w && openMenu.index === i) closeMenus();
      else dropMenu(w, i, true);
    });
    b.addEventListener('mouseenter', () => { if (openMenu && openMenu.w === w && openMenu.index !== i) dropMenu(w, i, true); });
    w.menubar.appendChild(b);
  });
}

function dropMenu(w, index, click, active) {
  closeMenus();
  const m = w.menus[index];
  if (!m || !m.enabled || page.modal) return;
  const title = [...w.menubar.children].find((b) => b.dataset.name === m.name);
  // Opening a menu is a click on its entry, which may set check marks first.
  if (click) postUser(`menu ${m.id}`);
  if (!m.items.length) return;
  const list = document.createElement('div');
  list.className = 'dropdown';
  list.setAttribute('role', 'menu');
  list.style.fontSize = Math.round(12 * scale) + 'px';
  const r = title.getBoundingClientRect();
  const sr = stage().getBoundingClientRect();
  list.style.left = (r.left - sr.left) + 'px';
  list.style.top = (r.bottom - sr.top) + 'px';
  m.items.forEach((item, k) => {
    if (!item.visible) return;
    const row = document.createElement('div');
    if (item.caption === '-') {
      row.className = 'separator';
      list.appendChild(row);
      return;
    }
    row.className = 'menuitem';
    row.dataset.name = item.name;
    row.dataset.index = k;
    // A toggle says that it is one, and whether it is on, also while off.
    const checkable = item.a11y ? item.a11y.checkable : item.checked;
    row.setAttribute('role', checkable ? 'menuitemcheckbox' : 'menuitem');
    if (checkable) row.setAttribute('aria-checked', item.checked ? 'true' : 'false');
    if (!item.enabled) row.setAttribute('aria-disabled', 'true');
    if (!spoken(item)) row.setAttribute('aria-hidden', 'true');
    row.setAttribute('aria-label', plainCaption(item.caption));
    const mark = document.createElement('span');
    mark.className = 'mark';
    mark.textContent = item.checked ? '\u2713' : '';
    const text = document.createElement('span');
    setCaptionText(text, item.caption);
    row.append(mark, text);
    row.classList.toggle('disabled', !item.enabled);
    row.addEventListener('mousedown', (e) => e.preventDefault());
    row.addEventListener('click', () => chooseItem(item));
    row.addEventListener('mouseenter', () => setActive(k));
    list.appendChild(row);
  });
  title.classList.add('open');
  stage().appendChild(list);
  openMenu = { w, index, el: list, title, active: active ?? -1 };
  if (active !== undefined && active >= 0) setActive(active);
}

function setActive(k) {
  if (!openMenu) return;
  openMenu.active = k;
  for (const row of openMenu.el.querySelectorAll('.menuitem')) {
    row.classList.toggle('active', Number(row.dataset.index) === k);
  }
}

function chooseItem(item) {
  if (!item.enabled) return;
  closeMenus();
  postUser(`menu ${item.id}`);
}

export function closeMenus() {
  if (!openMenu) return;
  openMenu.el.remove();
  openMenu.title.classList.remove('open');
  openMenu = null;
}

// A press anywhere but on the menus closes an open one.
export function closeMenusOutside(target) {
  if (openMenu && !target.closest('.dropdown') && !target.closest('.menubar')) closeMenus();
}

function visibleMenuIndexes(w) {
  return w.menus.map((m, i) => (m.visible && spoken(m) ? i : -1)).filter((i) => i >= 0);
}

// The keys of the menus, as on the desktop: Alt or F10 alone opens the first
// menu, Alt and a title's access key its menu; in an open menu the arrows
// move, ENTER or an item's access key chooses, ESC closes.
export function menuKey(e) {
  const w = activeWindow();
  if (!w || !w.menus.length) return false;
  const key = e.key;
  if (openMenu) {
    const m = openMenu.w.menus[openMenu.index];
    const rows = m.items.map((it, k) => ({ it, k })).filter((x) => x.it.visible && x.it.caption !== '-' && spoken(x.it));
    const pos = rows.findIndex((x) => x.k === openMenu.active);
    if (key === 'Escape') { closeMenus(); return true; }
    if (key === 'ArrowDown' || key === 'ArrowUp') {
      if (!rows.length) return true;
      const step = key === 'ArrowDown' ? 1 : -1;
      const next = rows[(pos + step + rows.length) % rows.length] || rows[0];
      setActive(next.k);
      return true;
    }
    if (key === 'ArrowLeft' || key === 'ArrowRight') {
      const order = visibleMenuIndexes(openMenu.w);
      const at = order.indexOf(openMenu.index);
      const next = order[(at + (key === 'ArrowRight' ? 1 : -1) + order.length) % order.length];
      dropMenu(openMenu.w, next, true, 0);
      return true;
    }
    if (key === 'Enter' || key === ' ') {
      const row = rows.find((x) => x.k === openMenu.active);
      if (row) chooseItem(row.it);
      return true;
    }
    if (key.length === 1 && !e.ctrlKey) {
      const hit = rows.find((x) => accessKeyOf(x.it.caption) === key.toLowerCase());
      if (hit) chooseItem(hit.it);
      return true;
    }
    return true;
  }
  if (e.altKey && key.length === 1) {
    const i = w.menus.findIndex((m) => m.visible && accessKeyOf(m.caption) === key.toLowerCase());
    if (i >= 0) { dropMenu(w, i, true, 0); return true; }
    return false;
  }
  if (key === 'F10' || key === 'Alt') {
    const order = visibleMenuIndexes(w);
    if (order.length) dropMenu(w, order[0], true, 0);
    return true;
  }
  return false;
}

