// SPDX-License-Identifier: GPL-3.0-or-later
// The hosted controls (the stones): drawn as the desktop draws them, clicked
// on their caption's box, and reached by the keyboard as one stop per array.
import { applyFont } from './captions.js';
import { postUser } from './events.js';
import { px, twipsOf } from './scale.js';
import { hatchPattern, newSvg } from './shapes.js';
import { svgNS } from './state.js';
import { controlEls, windows } from './windows.js';

// The stones of an array are one stop of the tab order: TAB reaches the
// first one that can be used; the arrows go between every one shown, so that
// a stone that cannot be played (a won one) is reached to be read.
function arrayOf(c) {
  const w = windows.get(c.windowId);
  if (!w) return [];
  return [...w.controls.values()]
    .filter((m) => m.data.kind === 'site' && m.data.name === c.data.name && m.data.index >= 0)
    .sort((x, y) => x.data.index - y.data.index);
}

export function setBoardTabStops(windowId) {
  const w = windows.get(windowId);
  if (!w) return;
  const seen = new Set();
  for (const c of w.controls.values()) {
    if (c.data.kind !== 'site' || seen.has(c.data.name)) continue;
    seen.add(c.data.name);
    const members = arrayOf(c);
    const focused = members.find((m) => m.el === m.el.ownerDocument.activeElement && m.data.visible);
    const entry = focused || members.find((m) => m.data.usable);
    for (const m of members) m.el.tabIndex = m === entry ? 0 : -1;
  }
}

export function siteKey(id, e) {
  const c = controlEls.get(id);
  if (!c || e.altKey || e.ctrlKey || e.metaKey) return;
  if (e.key === ' ' || e.key === 'Enter') {
    e.preventDefault();
    if (e.repeat || !c.data.usable) return;
    const b = c.data.label.box;
    postUser(`click ${id} ${Math.round(b.l + b.w / 2)} ${Math.round(b.t + b.h / 2)}`);
    return;
  }
  const step = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1 }[e.key];
  if (!step) return;
  e.preventDefault();
  const members = arrayOf(c);
  const n = members.length;
  const at = members.indexOf(c);
  for (let k = 1; k < n; ++k) {
    const next = members[(at + step * k + n * n) % n];
    if (next.data.visible) {
      for (const m of members) m.el.tabIndex = m === next ? 0 : -1;
      next.el.focus();
      return;
    }
  }
}

// A stone as the desktop draws it: the circle inset by half its outline in
// the square of its box, then the caption centred at the top of its box.
export function drawSite(el, d, box) {
  const svg = newSvg(el, box);
  const c = d.circle;
  const cb = { l: px(c.box.l), t: px(c.box.t), w: px(c.box.w), h: px(c.box.h) };
  const diameter = Math.min(cb.w, cb.h);
  if (diameter > 1) {
    const half = c.outlineWidth / 2;
    const r = diameter / 2 - half;
    const cx = cb.l + cb.w / 2;
    const cy = cb.t + cb.h / 2;
    const circle = () => {
      const s = document.createElementNS(svgNS, 'circle');
      s.setAttribute('cx', cx); s.setAttribute('cy', cy); s.setAttribute('r', Math.max(0, r));
      return s;
    };
    if (c.background) { const b = circle(); b.setAttribute('fill', c.background); svg.appendChild(b); }
    if (c.fill) {
      const f = circle();
      f.setAttribute('fill', c.pattern === 0 ? c.fill : hatchPattern(svg, c.pattern, c.fill, `s${d.id}`));
      svg.appendChild(f);
    }
    const o = circle();
    o.setAttribute('fill', 'none');
    o.setAttribute('stroke', c.outline);
    o.setAttribute('stroke-width', Math.max(1, c.outlineWidth));
    svg.appendChild(o);
  }
  const l = d.label;
  const caption = document.createElement('div');
  caption.className = 'caption';
  const lb = { l: px(l.box.l), t: px(l.box.t), w: px(l.box.w), h: px(l.box.h) };
  Object.assign(caption.style, { left: lb.l + 'px', top: lb.t + 'px', width: lb.w + 'px', height: lb.h + 'px', color: l.fore });
  applyFont(caption, l.font);
  caption.textContent = l.text;
  if (l.toolTip) caption.title = l.toolTip;
  el.appendChild(caption);
  // The container's mark (a won stone's team letter) low in the circle.
  if (d.badge && diameter > 1) {
    const mark = document.createElement('div');
    mark.className = 'badge';
    mark.setAttribute('aria-hidden', 'true');
    const size = Math.max(12, diameter * 0.34);
    Object.assign(mark.style, {
      left: (cb.l + cb.w / 2 - size / 2) + 'px', top: (cb.t + cb.h / 2 + diameter / 2 - size - diameter * 0.06) + 'px',
      width: size + 'px', height: size + 'px', lineHeight: size + 'px', fontSize: Math.max(8, Math.round(size * 0.62)) + 'px',
      borderWidth: Math.max(1, size / 14) + 'px',
    });
    mark.textContent = d.badge;
    el.appendChild(mark);
  }
}

// Where a pointer is on a stone, in twips, and whether on its caption's box.
function pointOn(c, el, e) {
  const r = el.getBoundingClientRect();
  const x = twipsOf(e.clientX - r.left);
  const y = twipsOf(e.clientY - r.top);
  const b = c.data.label.box;
  return { x, y, onCaption: x >= b.l && y >= b.t && x < b.l + b.w && y < b.t + b.h };
}

export function siteClick(id, el, e) {
  const c = controlEls.get(id);
  if (!c) return;
  const p = pointOn(c, el, e);
  // The click reaches the control only on its caption's box, as on the desktop.
  if (!p.onCaption) return;
  postUser(`click ${id} ${Math.round(p.x)} ${Math.round(p.y)}`);
}
export function siteHover(id, el, e) {
  const c = controlEls.get(id);
  if (!c) return;
  el.style.cursor = pointOn(c, el, e).onCaption && c.data.label.upArrow ? 'n-resize' : '';
}
