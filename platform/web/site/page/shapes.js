// SPDX-License-Identifier: GPL-3.0-or-later
// The shapes the programs draw (rectangles, circles, ovals, with their fill
// styles) as SVG in the page.
import { scale } from './scale.js';
import { svgNS } from './state.js';

// Hatches of the fill styles 2 to 7, as SVG patterns.
export function hatchPattern(svg, style, color, id) {
  const defs = document.createElementNS(svgNS, 'defs');
  const pattern = document.createElementNS(svgNS, 'pattern');
  pattern.setAttribute('id', id);
  pattern.setAttribute('patternUnits', 'userSpaceOnUse');
  pattern.setAttribute('width', '8');
  pattern.setAttribute('height', '8');
  const lines = {
    2: ['M0 4H8'], 3: ['M4 0V8'], 4: ['M0 8L8 0'], 5: ['M0 0L8 8'],
    6: ['M0 4H8', 'M4 0V8'], 7: ['M0 8L8 0', 'M0 0L8 8'],
  }[style] || [];
  for (const dpath of lines) {
    const p = document.createElementNS(svgNS, 'path');
    p.setAttribute('d', dpath);
    p.setAttribute('stroke', color);
    p.setAttribute('stroke-width', '1');
    pattern.appendChild(p);
  }
  defs.appendChild(pattern);
  svg.appendChild(defs);
  return `url(#${id})`;
}

export function newSvg(el, box) {
  el.textContent = '';
  const svg = document.createElementNS(svgNS, 'svg');
  svg.setAttribute('width', box.width);
  svg.setAttribute('height', box.height);
  svg.setAttribute('viewBox', `0 0 ${box.width} ${box.height}`);
  // Only drawn: what the control is, its element says.
  svg.setAttribute('aria-hidden', 'true');
  el.appendChild(svg);
  return svg;
}

export function drawShape(el, d, box) {
  const svg = newSvg(el, box);
  const bw = Math.max(1, Math.round(d.borderWidth * scale));
  const square = d.shape === 'circle' || d.shape === 'square' || d.shape === 'roundedSquare';
  let w = box.width, h = box.height, x = 0, y = 0;
  if (square) {
    const side = Math.min(w, h);
    x = (w - side) / 2; y = (h - side) / 2; w = side; h = side;
  }
  const round = d.shape === 'circle' || d.shape === 'oval';
  const half = bw / 2;
  const mk = () => {
    let s;
    if (round) {
      s = document.createElementNS(svgNS, 'ellipse');
      s.setAttribute('cx', x + w / 2); s.setAttribute('cy', y + h / 2);
      s.setAttribute('rx', Math.max(0, w / 2 - half)); s.setAttribute('ry', Math.max(0, h / 2 - half));
    } else {
      s = document.createElementNS(svgNS, 'rect');
      s.setAttribute('x', x + half); s.setAttribute('y', y + half);
      s.setAttribute('width', Math.max(0, w - bw)); s.setAttribute('height', Math.max(0, h - bw));
      if (d.shape.startsWith('rounded')) {
        const r = Math.min(w, h) / 6;
        s.setAttribute('rx', r); s.setAttribute('ry', r);
      }
    }
    return s;
  };
  if (d.backOpaque) {
    const back = mk(); back.setAttribute('fill', d.back); svg.appendChild(back);
  }
  if (d.fillStyle !== 1) {
    const fill = mk();
    fill.setAttribute('fill', d.fillStyle === 0 ? d.fill : hatchPattern(svg, d.fillStyle, d.fill, `h${d.id}`));
    svg.appendChild(fill);
  }
  const outline = mk();
  outline.setAttribute('fill', 'none');
  outline.setAttribute('stroke', d.border);
  outline.setAttribute('stroke-width', bw);
  svg.appendChild(outline);
}

