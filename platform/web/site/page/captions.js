// SPDX-License-Identifier: GPL-3.0-or-later
// Captions and fonts: the faces the programs ask for, the access keys of
// captions ("&File"), and captions that shrink to fit their controls.
import { px } from './scale.js';

// The program sends the faces to draw with, stand-ins for the ones a
// browser lacks included, and the weight they need.
export function applyFont(el, f) {
  if (!f) return;
  el.style.fontFamily = [...f.faces.map((face) => `'${face}'`), 'sans-serif'].join(', ');
  // Points are 20 twips, so text scales with everything else.
  el.style.fontSize = Math.max(1, Math.round(px(f.size * 20))) + 'px';
  el.style.fontWeight = String(Math.min(Math.max(f.weight, 100), 900));
  el.style.fontStyle = f.italic ? 'italic' : 'normal';
  const deco = [];
  if (f.underline) deco.push('underline');
  if (f.strike) deco.push('line-through');
  el.style.textDecoration = deco.length ? deco.join(' ') : 'none';
}

// "&File" -> "File" with the F underlined; "&&" is a plain "&".
export function accessKeyOf(caption) {
  const m = /&([^&])/.exec((caption || '').replace(/&&/g, '\u0000'));
  return m ? m[1].toLowerCase() : null;
}
export function setCaptionText(el, caption) {
  el.textContent = '';
  const text = caption || '';
  let i = 0;
  let plain = '';
  while (i < text.length) {
    const c = text[i];
    if (c === '&' && i + 1 < text.length) {
      if (text[i + 1] === '&') { plain += '&'; i += 2; continue; }
      if (plain) { el.appendChild(document.createTextNode(plain)); plain = ''; }
      const u = document.createElement('u');
      u.textContent = text[i + 1];
      el.appendChild(u);
      i += 2;
      continue;
    }
    plain += c;
    i++;
  }
  if (plain) el.appendChild(document.createTextNode(plain));
  // The underlined access key splits the text: the whole caption is the name.
  if (el.querySelector('u')) el.setAttribute('aria-label', el.textContent);
  else el.removeAttribute('aria-label');
}
export function plainCaption(caption) {
  return (caption || '').replace(/&&/g, '\u0000').replace(/&/g, '').replace(/\u0000/g, '&');
}

// A caption shrinks to fit its control, as on the desktop, down to two
// thirds of its size: the windows are laid out for the English texts, and a
// longer translation stays inside its control. `within` is the box it must
// fit (the frame for its legend, which stands on the frame's top edge).
//
// Whether it fits is the browser's layout to say: asked while the program
// puts a window's controls one by one, each answer would lay out the page
// anew. So the captions are fitted together once the program's calls of
// this turn are done, before the browser draws: one layout, and more only
// for a caption that is too long.
const pendingFits = new Map();
export function fitText(el, within = el) {
  if (!pendingFits.size) queueMicrotask(fitPending);
  pendingFits.set(el, within);
}
function fitPending() {
  const fits = [...pendingFits];
  pendingFits.clear();
  for (const [el, within] of fits) if (el.isConnected) fitNow(el, within);
}
function fitNow(el, within) {
  const own = parseFloat(el.style.fontSize);
  if (!(own > 0)) return;
  const least = Math.max(1, Math.floor(own * 2 / 3));
  const overflows = () => (within === el
    ? el.scrollWidth > el.clientWidth + 1 || el.scrollHeight > el.clientHeight + 1
    : el.offsetWidth > within.clientWidth - 16);
  for (let size = own; size > least && overflows(); size -= 1) el.style.fontSize = (size - 1) + 'px';
}
