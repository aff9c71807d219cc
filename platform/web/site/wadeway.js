// The page side of the game's web platform: draws the program's windows and
// controls from the data the program sends, turns what the user does into
// events for the program, and keeps its timers, dialogs, files, sounds and help.
// The program (Wadeway.js / Wadeway.wasm) calls into the object `Wadeway`.
'use strict';

(function () {
  const stage = () => document.getElementById('stage');

  // ------------------------------------------------------------ translations
  // The page's own texts pass tr(), as the program's pass its tr(), with the
  // catalogue of the browser's language (language.js, shared by every page).
  const { tr, fill } = globalThis.WadewayLanguage;
  const catalogueFetched = globalThis.WadewayLanguage.fetched;
  const useCatalogue = globalThis.WadewayLanguage.use;
  const svgNS = 'http://www.w3.org/2000/svg';
  // A window on a screen of its own is drawn into a browser window of its own.
  const secondWindow = globalThis.WadewaySecondWindow;

  // ------------------------------------------------------------ scale
  // The board is laid out for 1024 x 768; the page draws it larger or smaller
  // by one factor, so it fills the browser window.
  let scale = 1;
  // The heights of a window's title bar and menu bar at scale 1, as the
  // desktop's window manager and menu bar draw them at 1024 x 768.
  const chrome = { title: 19, menu: 19 };

  function computeScale() {
    return Math.min(window.innerWidth / 1024, window.innerHeight / 768);
  }

  // Twips to pixels, the one conversion of the page (15 twips to a pixel at scale 1).
  function px(twips) {
    return twips * scale / 15;
  }
  // A box in twips to whole pixels: both edges are rounded, not the size, so
  // that neighbours that touch in twips touch on screen too.
  function pxBox(r) {
    const left = Math.round(px(r.l));
    const top = Math.round(px(r.t));
    return { left, top, width: Math.round(px(r.l + r.w)) - left, height: Math.round(px(r.t + r.h)) - top };
  }
  function twipsOf(pixels) {
    return pixels * 15 / scale;
  }

  // ------------------------------------------------------------ fonts
  // The faces the programs ask for and the free faces the site ships for them.
  const standIns = {
    'arial': { family: "'Liberation Sans', 'DejaVu Sans', sans-serif", minWeight: 0 },
    'arial black': { family: "'DejaVu Sans', 'Liberation Sans', sans-serif", minWeight: 900 },
    'naturalborn': { family: "'URW Gothic', 'DejaVu Sans', sans-serif", minWeight: 0 },
    'ms sans serif': { family: "'DejaVu Sans', 'Liberation Sans', sans-serif", minWeight: 0 },
  };
  function applyFont(el, f) {
    if (!f) return;
    const s = standIns[(f.name || '').toLowerCase()];
    el.style.fontFamily = s ? s.family : `'${f.name}', 'Liberation Sans', 'DejaVu Sans', sans-serif`;
    // Points are 20 twips, so text scales with everything else.
    el.style.fontSize = Math.max(1, Math.round(px(f.size * 20))) + 'px';
    el.style.fontWeight = String(Math.max(Math.min(Math.max(f.weight, 100), 900), s ? s.minWeight : 0));
    el.style.fontStyle = f.italic ? 'italic' : 'normal';
    const deco = [];
    if (f.underline) deco.push('underline');
    if (f.strike) deco.push('line-through');
    el.style.textDecoration = deco.length ? deco.join(' ') : 'none';
  }

  // "&File" -> "File" with the F underlined; "&&" is a plain "&".
  function accessKeyOf(caption) {
    const m = /&([^&])/.exec((caption || '').replace(/&&/g, '\u0000'));
    return m ? m[1].toLowerCase() : null;
  }
  function setCaptionText(el, caption) {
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
  function plainCaption(caption) {
    return (caption || '').replace(/&&/g, '\u0000').replace(/&/g, '').replace(/\u0000/g, '&');
  }

  // ------------------------------------------------------------ the event queue
  const queue = [];
  let wake = null;
  const queuedTicks = new Set();
  let modal = null;

  function post(event) {
    queue.push(event);
    if (wake) {
      const w = wake;
      wake = null;
      w();
    }
  }
  // Whether something the user did has not reached the program yet: a text
  // typed a moment ago is in no file until the program has taken it.
  function userEventsWaiting() {
    return queue.some((e) => !e.startsWith('tick '));
  }
  // A user's action: refused while a modal box is up, as the desktop's
  // modal boxes keep the windows under them from input.
  function postUser(event) {
    if (modal || ended) return;
    unlockAudio();
    post(event);
  }

  // The fastest way to give the browser a turn and come back.
  const channel = new MessageChannel();
  const turnWaiters = [];
  channel.port1.onmessage = () => { const w = turnWaiters.shift(); if (w) w(); };

  // ------------------------------------------------------------ windows
  const windows = new Map();   // id -> { data, el, client, menubar, controls: Map }
  const controlEls = new Map(); // control id -> { el, data, windowId }

  function layoutWindow(w) {
    const d = w.data;
    if (!d) return;
    if (d.detached) { secondWindow.layout(w); return; }
    const st = stage();
    const W = st.clientWidth;
    const H = st.clientHeight;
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

  function putWindow(id, data) {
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
      el.append(titlebar, menubar, client);
      stage().appendChild(el);
      w = { id, el, titlebar, title, menubar, client, menus: [], controls: new Map() };
      windows.set(id, w);
    }
    w.data = data;
    w.title.textContent = data.caption;
    w.el.dataset.name = data.name;
    if (w.el.style.display !== 'none' && !data.detached) document.title = data.caption || 'Wadeway';
    layoutWindow(w);
  }

  function showWindow(id, shown) {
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
        if (target && modal) modal.returnFocus = target;
        else if (target) target.focus();
      }
      if (!firstWindowAt) firstWindowAt = performance.now();
      if (!boardDrawnAt && w.data.name !== 'Spash') {
        boardDrawnAt = performance.now();
      }
    }
  }

  // The element of a control that takes the keyboard focus.
  function focusableOf(c) {
    if (!c || !c.data.usable) return null;
    return c.data.kind === 'textbox' ? c.el.firstChild : c.el;
  }

  function removeWindow(id) {
    const w = windows.get(id);
    if (!w) return;
    for (const cid of w.controls.keys()) controlEls.delete(cid);
    w.el.remove();
    windows.delete(id);
    if (w.data && w.data.detached) secondWindow.removed(w);
    closeMenus();
  }

  // ------------------------------------------------------------ controls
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
        field.addEventListener('focus', () => { if (!givingFocusBack) postUser(`focus ${d.id}`); });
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
    return el;
  }

  function putControls(windowId, list) {
    const w = windows.get(windowId);
    if (!w) return;
    for (const d of list) {
      let c = controlEls.get(d.id);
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
    }
    setBoardTabStops(windowId);
  }

  // A caption shrinks to fit its control, as on the desktop, down to two
  // thirds of its size: the windows are laid out for the English texts, and a
  // longer translation stays inside its control. `within` is the box it must
  // fit (the frame for its legend, which stands on the frame's top edge).
  function fitText(el, within = el) {
    const own = parseFloat(el.style.fontSize);
    if (!(own > 0)) return;
    const least = Math.max(1, Math.floor(own * 2 / 3));
    const overflows = () => (within === el
      ? el.scrollWidth > el.clientWidth + 1 || el.scrollHeight > el.clientHeight + 1
      : el.offsetWidth > within.clientWidth - 16);
    for (let size = own; size > least && overflows(); size -= 1) el.style.fontSize = (size - 1) + 'px';
  }

  function renderControl(c) {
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

  // ------------------------------------------------------------ assistive technology
  // What the platform derived for each control (d.a11y) becomes ARIA on the
  // element that stands for it: role, name, description, live region, state.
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

  function applyAria(c) {
    const d = c.data;
    const el = c.el;
    const a = d.a11y;
    if (!a) return;
    setAttr(el, 'aria-description', a.description);
    switch (d.kind) {
      case 'label': {
        // A live panel is read out when its text changes; one whose name
        // differs from what it shows (the seconds left) is read by its name.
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
        setAttr(el, 'aria-live', a.live && a.role !== 'status' ? 'polite' : null);
        setAttr(el, 'aria-atomic', a.live ? 'true' : null);
        break;
      }
      case 'shape':
        if (a.role === 'status' || a.name) {
          setAttr(el, 'role', a.role === 'status' ? 'status' : 'img');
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
        setAttr(el, 'role', 'button');
        setAttr(el, 'aria-label', a.name);
        setAttr(el, 'aria-pressed', a.selected ? 'true' : 'false');
        setAttr(el, 'aria-disabled', d.usable ? null : 'true');
        break;
    }
  }

  // The stones of an array are one stop of the tab order: TAB reaches the
  // first one that can be used; the arrows go between them.
  function arrayOf(c) {
    const w = windows.get(c.windowId);
    if (!w) return [];
    return [...w.controls.values()]
      .filter((m) => m.data.kind === 'site' && m.data.name === c.data.name && m.data.index >= 0)
      .sort((x, y) => x.data.index - y.data.index);
  }

  function setBoardTabStops(windowId) {
    const w = windows.get(windowId);
    if (!w) return;
    const seen = new Set();
    for (const c of w.controls.values()) {
      if (c.data.kind !== 'site' || seen.has(c.data.name)) continue;
      seen.add(c.data.name);
      const members = arrayOf(c);
      const focused = members.find((m) => m.el === document.activeElement && m.data.usable);
      const entry = focused || members.find((m) => m.data.usable);
      for (const m of members) m.el.tabIndex = m === entry ? 0 : -1;
    }
  }

  function siteKey(id, e) {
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
      if (next.data.usable) {
        for (const m of members) m.el.tabIndex = m === next ? 0 : -1;
        next.el.focus();
        return;
      }
    }
  }

  // Hatches of the fill styles 2 to 7, as SVG patterns.
  function hatchPattern(svg, style, color, id) {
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

  function newSvg(el, box) {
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

  function drawShape(el, d, box) {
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

  // A stone as the desktop draws it: the circle inset by half its outline in
  // the square of its box, then the caption centred at the top of its box.
  function drawSite(el, d, box) {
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

  function siteClick(id, el, e) {
    const c = controlEls.get(id);
    if (!c) return;
    const r = el.getBoundingClientRect();
    const x = twipsOf(e.clientX - r.left);
    const y = twipsOf(e.clientY - r.top);
    // The click reaches the control only on its caption's box, as on the desktop.
    const b = c.data.label.box;
    if (x < b.l || y < b.t || x >= b.l + b.w || y >= b.t + b.h) return;
    postUser(`click ${id} ${Math.round(x)} ${Math.round(y)}`);
  }
  function siteHover(id, el, e) {
    const c = controlEls.get(id);
    if (!c) return;
    const r = el.getBoundingClientRect();
    const x = twipsOf(e.clientX - r.left);
    const y = twipsOf(e.clientY - r.top);
    const b = c.data.label.box;
    const on = x >= b.l && y >= b.t && x < b.l + b.w && y < b.t + b.h;
    el.style.cursor = on && c.data.label.upArrow ? 'n-resize' : '';
  }

  function relayout() {
    scale = computeScale();
    document.documentElement.style.setProperty('--board-scale', String(scale));
    const st = stage();
    st.style.width = Math.floor(1024 * scale) + 'px';
    st.style.height = Math.floor(768 * scale) + 'px';
    for (const w of windows.values()) {
      layoutWindow(w);
      renderMenus(w);
    }
    for (const c of controlEls.values()) renderControl(c);
  }

  // ------------------------------------------------------------ menus
  let openMenu = null; // { w, index, el }

  function putMenus(windowId, menus) {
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

  function renderMenus(w) {
    w.menubar.textContent = '';
    w.menus.forEach((m, i) => {
      if (!m.visible) return;
      const b = document.createElement('div');
      b.className = 'menutitle';
      b.setAttribute('role', 'menuitem');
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
    if (!m || !m.enabled || modal) return;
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
      row.setAttribute('role', item.checked ? 'menuitemcheckbox' : 'menuitem');
      if (item.checked) row.setAttribute('aria-checked', 'true');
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

  function closeMenus() {
    if (!openMenu) return;
    openMenu.el.remove();
    openMenu.title.classList.remove('open');
    openMenu = null;
    menuBarFocus = null;
  }

  // Alt or F10 alone puts the keyboard on the menu bar (the first title
  // marked), as on the desktop; the arrows then move along it.
  let menuBarFocus = null; // { w, index }

  function activeWindow() {
    let top = null;
    for (const w of windows.values()) if (w.el.style.display !== 'none') top = w;
    // The window last appended to the stage is on top.
    const shown = [...stage().querySelectorAll('.win')].filter((e) => e.style.display !== 'none');
    const el = shown[shown.length - 1];
    for (const w of windows.values()) if (w.el === el) return w;
    return top;
  }

  function visibleMenuIndexes(w) {
    return w.menus.map((m, i) => (m.visible ? i : -1)).filter((i) => i >= 0);
  }

  function menuKey(e) {
    const w = activeWindow();
    if (!w || !w.menus.length) return false;
    const key = e.key;
    if (openMenu) {
      const m = openMenu.w.menus[openMenu.index];
      const rows = m.items.map((it, k) => ({ it, k })).filter((x) => x.it.visible && x.it.caption !== '-');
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

  // Alt + a button's access key clicks it, as on the desktop.
  function buttonKey(e) {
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
  function escapeKey() {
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

  // ------------------------------------------------------------ timers
  const timers = new Map();

  function startTimer(id, generation, interval) {
    stopTimer(id);
    const t = { handle: 0, generation };
    const start = performance.now();
    let n = 0;
    const due = () => {
      n += 1;
      // Each tick is due a whole number of intervals after the start, so
      // late ticks do not add up.
      const at = start + n * interval;
      t.handle = setTimeout(() => {
        tickLate.push({ id, late: performance.now() - at });
        if (tickLate.length > 4096) tickLate.shift();
        // A tick that the program has not taken yet is not queued twice.
        if (!queuedTicks.has(id)) {
          queuedTicks.add(id);
          post(`tick ${id} ${generation}`);
        }
        due();
      }, Math.max(0, at - performance.now()));
    };
    due();
    timers.set(id, t);
  }
  function stopTimer(id) {
    const t = timers.get(id);
    if (t) clearTimeout(t.handle);
    timers.delete(id);
  }
  const tickLate = [];

  // ------------------------------------------------------------ dialogs
  function openDialog(id, d) {
    if (d.type === 'text') { showText(d); return; }
    closeMenus();
    if (!firstDialogAt) firstDialogAt = performance.now();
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
      modal = null;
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
    modal = state;
    const first = state.focus || state.defaultButton || state.buttons[0];
    if (first) first.focus();
    // The text a box offers is selected, so that typing replaces it, as on the desktop.
    if (first && first.tagName === 'INPUT') first.select();
  }

  // When a modal box closes, the focus goes back where it was, as the
  // desktop gives it back to the window under the box.
  let givingFocusBack = false;
  function giveFocusBack(el) {
    if (!el || el === document.body || !el.isConnected || el.disabled || !el.offsetParent) return;
    givingFocusBack = true;
    try { el.focus(); } finally { givingFocusBack = false; }
  }

  // The title bar of a window the page opens beside the program (a text
  // file, the help): its title and a close box, which the caller wires.
  function smallTitleBar(text) {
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

  function dialogKey(e) {
    const m = modal;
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

  // ------------------------------------------------------------ files
  // Files chosen on this computer: where the program reads them, and how
  // they go back.
  const chosen = new Map(); // path in the program's file system -> { name, handle, stamp, download }
  // The largest file any of the programs reads (the writer's spreadsheets);
  // a larger one is never read into the page, whatever its size.
  const kLargest = 64 * 1024 * 1024;
  const writerPage = document.body.dataset.program === 'writer';
  const hasPicker = typeof window.showOpenFilePicker === 'function';
  const downloaded = [];

  function stampOf(path) {
    try {
      const st = FS.stat(path);
      return `${st.mtime.getTime()}:${st.size}`;
    } catch (e) {
      return null;
    }
  }

  // A file too large to read, as the programs see it: a file of its real
  // size, outside the program folder, that holds none of its bytes and
  // fails any read. The programs refuse such a file by its size first.
  function standIn(folder, file) {
    try { FS.mkdir(folder); } catch (e) { /* there already */ }
    const path = folder + '/' + file.name.replace(/\//g, '_');
    FS.writeFile(path, new Uint8Array(0));
    const node = FS.lookupPath(path).node;
    node.usedBytes = file.size;
    node.stream_ops = Object.assign({}, node.stream_ops, {
      read() { throw new FS.ErrnoError(29); }, // EIO
    });
    return path;
  }

  // Whether the copy of a chosen file kept at `path` differs from the chosen
  // bytes and was written after the chosen file was last changed.
  function keptIsNewer(path, bytes, chosenModified) {
    let kept;
    try { kept = FS.stat(path); } catch (e) { return false; }
    if (kept.mtime.getTime() <= chosenModified) return false;
    const old = FS.readFile(path);
    return old.length !== bytes.length || old.some((b, i) => b !== bytes[i]);
  }

  // The browser's picker offers the choices of the dialog's own filter.
  const mimeOf = { '.txt': 'text/plain', '.csv': 'text/csv', '.ini': 'text/plain' };
  function pickerTypes(d) {
    return d.types.map((t) => ({
      description: t.description,
      accept: { [mimeOf[t.extensions[0].toLowerCase()] || 'application/octet-stream']: t.extensions },
    }));
  }

  function buildOpenDialog(d, body, addButton, answer, state) {
    body.classList.add('column');
    // A dialog that names a file to write (a save) says so on its button.
    const saving = d.access === 'write';
    const where = document.createElement('div');
    where.className = 'text';
    where.textContent = fill(tr('%1 kept in this browser:'), d.listName || tr('Files'));
    const list = document.createElement('select');
    list.size = Math.max(4, Math.min(10, d.files.length + d.keptFiles.length + 1));
    list.className = 'filelist';
    list.setAttribute('aria-label', d.listName || tr('Files'));
    const folder = d.folder.replace(/\/+$/, '');
    for (const name of d.files) {
      const o = document.createElement('option');
      o.value = folder + '/' + name;
      o.textContent = name;
      o.dataset.file = name;
      list.appendChild(o);
    }
    for (const name of d.keptFiles) {
      const o = document.createElement('option');
      o.value = d.kept + '/' + name;
      o.textContent = fill(tr('My files / %1'), name);
      o.dataset.file = name;
      list.appendChild(o);
    }
    // A dialog that takes a name offers the desktop's, the file of that name
    // chosen in the list when there is one; one that only opens chooses the first.
    const offered = d.create ? [...list.options].find((o) => o.dataset.file === d.name) : list.options[0];
    if (offered) list.value = offered.value;
    const status = document.createElement('div');
    status.className = 'status';
    status.setAttribute('role', 'status');
    const local = document.createElement('button');
    local.type = 'button';
    local.className = 'local';
    local.textContent = tr('A file from this computer\u2026');
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = d.types.flatMap((t) => t.extensions).join(',');
    input.style.display = 'none';
    // A teacher's own settings file goes into the program folder in this
    // browser, where the game reads it at every set-up from then on.
    const settings = document.createElement('button');
    settings.type = 'button';
    settings.className = 'local';
    settings.textContent = tr('My own settings file (wadeway.ini)\u2026');
    const settingsInput = document.createElement('input');
    settingsInput.type = 'file';
    settingsInput.accept = '.ini';
    settingsInput.style.display = 'none';
    settings.addEventListener('click', () => settingsInput.click());
    settingsInput.addEventListener('change', async () => {
      const file = settingsInput.files && settingsInput.files[0];
      if (!file) return;
      if (file.size > 65536) {
        status.textContent = fill(tr('%1 is far larger than a settings file; the settings are unchanged.'), file.name);
        return;
      }
      FS.writeFile(folder + '/wadeway.ini', new Uint8Array(await file.arrayBuffer()));
      keepProgress();
      status.textContent = fill(tr('%1 is now the settings file in this browser. The game reads it from the next ' +
        'game on (Game Play > Another Game).'), file.name);
    });
    // The settings file is the game's: the writer's dialogs do not offer to replace it.
    if (writerPage) body.append(where, list, local, input, status);
    else body.append(where, list, local, input, settings, settingsInput, status);

    const keptPrefix = d.kept + '/';
    const keepFolder = () => { try { FS.mkdir(d.kept); } catch (e) { /* there already */ } };
    const finish = (path) => {
      // A file kept in this browser goes back to the computer as a download
      // at Quit, whichever way it was chosen.
      if (path.startsWith(keptPrefix) && !chosen.has(path)) {
        chosen.set(path, { name: path.slice(path.lastIndexOf('/') + 1), handle: null, stamp: stampOf(path), download: true });
      }
      answer('file ' + path);
    };
    const fromFile = async (file, handle) => {
      // A file far beyond anything the programs read is not read into the
      // page at all: its size, from the browser's own record of the file,
      // goes to the program, which refuses it in its own words.
      if (file.size > (d.largest > 0 ? Math.min(d.largest, kLargest) : kLargest)) {
        answer('file ' + standIn(d.tooLarge, file));
        return;
      }
      const bytes = new Uint8Array(await file.arrayBuffer());
      let path;
      if (handle) {
        try { FS.mkdir(d.chosen); } catch (e) { /* there already */ }
        path = d.chosen + '/' + file.name;
      } else {
        keepFolder();
        path = keptPrefix + file.name;
        // The copy kept in this browser may hold the game's progress since
        // the file was first chosen: choosing the same file again keeps the
        // newer of the two, never loses the progress without a word.
        if (keptIsNewer(path, bytes, file.lastModified)) {
          finish(path);
          return;
        }
      }
      FS.writeFile(path, bytes);
      chosen.set(path, { name: file.name, handle, stamp: stampOf(path), download: !handle });
      if (!handle) keepProgress();
      finish(path);
    };
    local.addEventListener('click', async () => {
      unlockAudio();
      if (hasPicker) {
        try {
          const [handle] = await window.showOpenFilePicker({ types: pickerTypes(d), multiple: false });
          // Asked now, while the user's click counts, and only where the
          // program writes to the file (the game's counters at Quit and at
          // Another Game, a save): a file only read is only read.
          let writable = 'denied';
          if (d.access !== 'read') {
            try { writable = await handle.requestPermission({ mode: 'readwrite' }); } catch (e) { /* read only */ }
          }
          const file = await handle.getFile();
          await fromFile(file, writable === 'granted' ? handle : { readOnly: true, name: file.name });
        } catch (e) {
          if (e && e.name === 'AbortError') return;
          status.textContent = fill(tr('The file could not be opened: %1'), e && e.message ? e.message : e);
        }
      } else {
        input.click();
      }
    });
    input.addEventListener('change', () => {
      if (input.files && input.files[0]) fromFile(input.files[0], null);
    });
    let useName = null;
    if (d.create) {
      // A file that does not exist yet: a new name in this browser, which
      // goes to the computer as a download once written, or a file on the
      // computer chosen with the browser's save picker, written to directly.
      const row = document.createElement('div');
      row.className = 'newfile';
      const label = document.createElement('label');
      label.textContent = tr('New file name: ');
      const name = document.createElement('input');
      name.type = 'text';
      name.className = 'newname';
      name.value = d.name;
      label.appendChild(name);
      const create = document.createElement('button');
      create.type = 'button';
      create.className = 'local';
      create.textContent = tr('Use this name');
      row.append(label, create);
      // A file chosen in the list gives its name, as on the desktop.
      list.addEventListener('change', () => {
        const o = list.options[list.selectedIndex];
        if (o) name.value = o.dataset.file;
      });
      const newPath = () => {
        let n = name.value.trim().replace(/[\\/:*?\u0022<>|]/g, '_');
        if (!n) return null;
        if (d.accept && !/\.[^.]+$/.test(n)) n += '.' + d.accept;
        return n;
      };
      useName = () => {
        const n = newPath();
        if (!n) { status.textContent = tr('Type a name for the new file first.'); return; }
        // The name of the file chosen in the list is that file.
        const o = list.options[list.selectedIndex];
        if (o && o.dataset.file === n) { finish(o.value); return; }
        keepFolder();
        const path = keptPrefix + n;
        if (!chosen.has(path)) chosen.set(path, { name: n, handle: null, stamp: stampOf(path), download: true });
        answer('file ' + path);
      };
      create.addEventListener('click', useName);
      name.addEventListener('keydown', (e) => { if (e.key === 'Enter') { e.preventDefault(); useName(); } });
      body.insertBefore(row, status);
      if (typeof window.showSaveFilePicker === 'function') {
        const pick = document.createElement('button');
        pick.type = 'button';
        pick.className = 'local';
        pick.textContent = tr('Save as a file on this computer\u2026');
        pick.addEventListener('click', async () => {
          try {
            const handle = await window.showSaveFilePicker({
              suggestedName: newPath() || ('questions.' + (d.accept || 'txt')),
              types: pickerTypes(d),
            });
            try { FS.mkdir(d.chosen); } catch (e) { /* there already */ }
            const path = d.chosen + '/' + handle.name;
            // What the picker named is new or is replaced as a whole by the save.
            try { FS.unlink(path); } catch (e) { /* not there */ }
            chosen.set(path, { name: handle.name, handle, stamp: null, download: false });
            answer('file ' + path);
          } catch (e) {
            if (e && e.name === 'AbortError') return;
            status.textContent = fill(tr('The file could not be chosen: %1'), e && e.message ? e.message : e);
          }
        });
        body.insertBefore(pick, status);
      }
      // The name box has the focus, its offered name selected, as on the desktop.
      state.focus = name;
    }
    list.addEventListener('dblclick', () => { if (list.value) finish(list.value); });
    list.addEventListener('keydown', (e) => { if (e.key === 'Enter' && list.value) { e.preventDefault(); finish(list.value); } });
    // The dialog's button says what it does with the file; where a name can
    // be typed, it takes the name (a file chosen in the list gives its own).
    if (useName) addButton(saving ? tr('Save') : tr('Open'), () => { useName(); return null; }, true);
    else addButton(tr('Open'), () => (list.value ? 'file ' + list.value : 'cancel'), true);
    addButton(tr('Cancel'), 'cancel', false);
    state.escape = () => answer('cancel');
    if (!state.focus) state.focus = list;
  }

  // What the program folder holds: names, sizes and times of its files.
  function storageStamp(dir = '/wadeway') {
    let stamp = '';
    let names = [];
    try { names = FS.readdir(dir); } catch (e) { return stamp; }
    for (const name of names.sort()) {
      if (name === '.' || name === '..') continue;
      const path = dir + '/' + name;
      const st = FS.stat(path);
      stamp += FS.isDir(st.mode) ? `${path}/\n${storageStamp(path)}` : `${path} ${st.size} ${st.mtime.getTime()}\n`;
    }
    return stamp;
  }
  let keptStamp = null;
  // The paths of a stamp, each with its line: a folder's line is its path
  // and a slash, a file's its path, size and time.
  function stampEntries(stamp) {
    const entries = new Map();
    for (const line of (stamp || '').split('\n')) {
      if (!line) continue;
      entries.set(line.endsWith('/') ? line.slice(0, -1) : line.replace(/ \d+ -?\d+$/, ''), line);
    }
    return entries;
  }
  // Copies what this page changed in the program folder since its last copy
  // to the browser's storage; `done` gets the error, if any. Only those
  // files go: the game and the writer in two tabs share the storage, and a
  // copy of the whole folder as this page last saw it would put back old
  // counters over another tab's progress and delete the files another tab
  // has written since. The programs' own flushes of a file come here too.
  function pushChanges(mount, done) {
    const stamp = storageStamp();
    if (stamp === keptStamp) { done(null); return; }
    const now = stampEntries(stamp);
    const before = stampEntries(keptStamp);
    const touched = new Set();
    for (const [p, line] of now) if (before.get(p) !== line) touched.add(p);
    for (const p of before.keys()) if (!now.has(p)) touched.add(p);
    const only = (set) => ({ ...set, entries: Object.fromEntries(Object.entries(set.entries).filter(([p]) => touched.has(p))) });
    const finish = (err) => {
      if (!err) keptStamp = stamp;
      done(err || null);
    };
    IDBFS.getLocalSet(mount, (err, local) => {
      if (err) { finish(err); return; }
      IDBFS.getRemoteSet(mount, (err2, remote) => {
        if (err2) { finish(err2); return; }
        IDBFS.reconcile(only(local), only(remote), finish);
      });
    });
  }
  // Null when all went well, else the reason.
  function syncStorage() {
    return new Promise((resolve) => {
      FS.syncfs(false, (err) => {
        if (!err) globalThis.WadewayKeptFiles.askToKeep();
        resolve(err ? String(err.message || err.errno || err) : null);
      });
    });
  }
  let keepTimer = 0;
  // The program folder goes to the browser's storage soon after it changes,
  // without holding the game; a failure is said in a bar over the page.
  function keepProgress() {
    clearTimeout(keepTimer);
    keepTimer = setTimeout(async () => {
      const err = await syncStorage();
      const bar = document.getElementById('storage-problem');
      if (err) {
        bar.textContent = fill(tr("The game's progress could not be kept in this browser's storage (%1). " +
          'It is kept while this page stays open.'), err);
        bar.style.display = 'block';
      } else {
        bar.style.display = 'none';
      }
    }, 200);
  }

  async function saveFiles(ending) {
    const problems = [];
    for (const [path, f] of chosen) {
      const stamp = stampOf(path);
      if (stamp === null || stamp === f.stamp) continue;
      if (f.handle && f.handle.readOnly) {
        problems.push(fill(tr("The question file %1 was opened for reading only, so the game's changes were not " +
          'written back to it.'), f.name));
        f.stamp = stamp;
        continue;
      }
      if (f.handle) {
        try {
          // The browser writes to a copy and puts it in place whole when it is closed.
          const w = await f.handle.createWritable();
          await w.write(FS.readFile(path));
          await w.close();
          f.stamp = stamp;
        } catch (e) {
          problems.push(fill(tr('The question file %1 could not be written back to this computer (%2). The file on ' +
            'this computer is unchanged.'), f.name, e && e.message ? e.message : e));
        }
      }
    }
    if (!ending) {
      keepProgress();
    } else {
      clearTimeout(keepTimer);
      const err = await syncStorage();
      if (err) problems.push(fill(tr("The game's progress could not be kept in this browser's storage (%1)."), err));
    }
    if (ending) {
      for (const [path, f] of chosen) {
        if (!f.download) continue;
        const stamp = stampOf(path);
        if (stamp === null || stamp === f.stamp) continue;
        offerDownload(f.name, FS.readFile(path));
        downloaded.push(f.name);
        f.stamp = stamp;
      }
    }
    return problems.join('\n\n');
  }

  function offerDownload(name, bytes) {
    const url = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  // ------------------------------------------------------------ sound
  let audio = null;
  let decoder = null;
  const decoded = new Map(); // path -> Promise<AudioBuffer|null>
  const players = new Map(); // id -> { path, source, token }

  function audioContext() {
    if (!audio) {
      const Ctx = window.AudioContext || window.webkitAudioContext;
      if (Ctx) audio = new Ctx({ latencyHint: 'interactive' });
    }
    return audio;
  }
  // Sounds are decoded without an output, which costs nothing to make; the
  // output itself is made at the user's first click or key, since browsers
  // let a page sound only after the user has done something on it (and making
  // it may hold the page for a moment on some machines).
  function decoderContext() {
    if (!decoder) {
      const Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;
      if (Offline) decoder = new Offline(1, 1, 44100);
    }
    return decoder;
  }
  function unlockAudio() {
    const ctx = audioContext();
    if (ctx && ctx.state === 'suspended') ctx.resume();
  }
  function decode(path) {
    if (!decoded.has(path)) {
      let bytes = null;
      try { bytes = FS.readFile(path); } catch (e) { bytes = null; }
      const ctx = decoderContext();
      decoded.set(path, !bytes || !ctx ? Promise.resolve(null)
        : ctx.decodeAudioData(bytes.slice().buffer).catch(() => null));
    }
    return decoded.get(path);
  }
  function stopSource(p) {
    p.token += 1;
    if (p.source) {
      try { p.source.stop(); } catch (e) { /* not started */ }
      p.source.onended = null;
      p.source = null;
    }
  }
  const sound = {
    open(id, path) {
      const p = players.get(id) || { path: null, source: null, token: 0 };
      stopSource(p);
      p.path = path;
      players.set(id, p);
      decode(path);
    },
    play(id) {
      const p = players.get(id);
      if (!p || !p.path) { post(`sound ${id}`); return; }
      stopSource(p);
      const token = p.token;
      const inputAt = lastInputAt;
      decode(p.path).then((buffer) => {
        // Before the user's first action the page may not sound: silent, as a player without a device.
        const ctx = audio;
        if (p.token !== token) return;
        if (!buffer || !ctx) { post(`sound ${id}`); return; }
        const src = ctx.createBufferSource();
        src.buffer = buffer;
        src.connect(ctx.destination);
        src.onended = () => { if (p.source === src) { p.source = null; post(`sound ${id}`); } };
        src.start(0);
        p.source = src;
        // From the user's input to the first sample leaving the browser.
        soundStarts.push(performance.now() - inputAt + ((ctx.baseLatency || 0) + (ctx.outputLatency || 0)) * 1000);
      });
    },
    stop(id) { const p = players.get(id); if (p) stopSource(p); },
    close(id) { const p = players.get(id); if (p) { stopSource(p); p.path = null; } },
  };
  const soundStarts = [];

  // ------------------------------------------------------------ help
  let help = null;

  async function showHelp(d) {
    if (help) { help.el.style.display = 'flex'; return; }
    const el = document.createElement('div');
    el.className = 'help';
    el.setAttribute('role', 'dialog');
    el.setAttribute('aria-label', tr('Help'));
    const { bar, title, close } = smallTitleBar(fill(tr('%1 Help'), 'Wadeway'));
    const tools = document.createElement('div');
    tools.className = 'tools';
    const back = document.createElement('button'); back.textContent = tr('Back');
    const forward = document.createElement('button'); forward.textContent = tr('Forward');
    const contentsButton = document.createElement('button'); contentsButton.textContent = tr('Contents');
    tools.append(back, forward, contentsButton);
    const main = document.createElement('div');
    main.className = 'helpmain';
    const tree = document.createElement('nav');
    tree.className = 'contents';
    const frame = document.createElement('iframe');
    // No scripts in the help pages; links that leave the help open in a new tab.
    frame.setAttribute('sandbox', 'allow-same-origin allow-popups allow-popups-to-escape-sandbox');
    frame.setAttribute('referrerpolicy', 'no-referrer');
    frame.title = tr('Help page');
    main.append(tree, frame);
    el.append(bar, tools, main);
    document.body.appendChild(el);
    help = { el, frame, first: null };
    close.addEventListener('click', () => { el.style.display = 'none'; });
    back.addEventListener('click', () => { try { frame.contentWindow.history.back(); } catch (e) { /* none */ } });
    forward.addEventListener('click', () => { try { frame.contentWindow.history.forward(); } catch (e) { /* none */ } });
    contentsButton.addEventListener('click', () => { tree.style.display = tree.style.display === 'none' ? '' : 'none'; });
    frame.addEventListener('load', () => keepLinksInside(frame));

    const helpRoot = new URL('help/', document.baseURI);
    // {"title", "defaultTopic", "contents": [{"name", "local", "children"}], "files"}
    let site = {};
    try {
      const r = await fetch(new URL('contents.json', helpRoot));
      if (r.ok) site = await r.json();
    } catch (e) { site = {}; }
    if (site.title) title.textContent = site.title;
    // The contents name their pages without regard to letter case, as the desktop viewer reads them.
    const files = new Map((site.files || []).map((f) => [f.toLowerCase(), f]));
    const pageOf = (local) => {
      if (!local) return null;
      const hash = local.indexOf('#');
      const path = (hash < 0 ? local : local.slice(0, hash)).replace(/^\/+/, '');
      return (files.get(path.toLowerCase()) || path) + (hash < 0 ? '' : local.slice(hash));
    };
    const contents = site.contents || [];
    const build = (items, into) => {
      const ul = document.createElement('ul');
      for (const it of items) {
        const li = document.createElement('li');
        const page = pageOf(it.local);
        if (page) {
          const a = document.createElement('a');
          a.href = new URL(page, helpRoot).href;
          a.textContent = it.name || page;
          a.addEventListener('click', (e) => { e.preventDefault(); frame.src = a.href; });
          li.appendChild(a);
          if (!help.first) help.first = a.href;
        } else {
          li.textContent = it.name || '';
        }
        if (it.children && it.children.length) build(it.children, li);
        ul.appendChild(li);
      }
      into.appendChild(ul);
    };
    if (contents.length) build(contents, tree);
    const start = site.defaultTopic ? new URL(pageOf(site.defaultTopic), helpRoot).href : help.first;
    if (start) {
      frame.src = start;
    } else {
      // Said in the frame's place, as text: the file's name is not markup.
      const missing = document.createElement('p');
      missing.className = 'helpmissing';
      missing.textContent = fill(tr('The help file %1 has no pages on this site.'), d.file);
      frame.replaceWith(missing);
    }
  }

  // Links inside the help stay in the frame; any other goes to a new tab,
  // without a way back to this page.
  function keepLinksInside(frame) {
    let doc;
    try { doc = frame.contentDocument; } catch (e) { return; }
    if (!doc) return;
    const helpRoot = new URL('help/', document.baseURI).href;
    for (const a of doc.querySelectorAll('a[href]')) {
      let url;
      try { url = new URL(a.getAttribute('href'), doc.baseURI); } catch (e) { continue; }
      if (url.href.startsWith(helpRoot)) {
        a.removeAttribute('target');
      } else if (url.protocol === 'http:' || url.protocol === 'https:' || url.protocol === 'mailto:') {
        a.setAttribute('target', '_blank');
        a.setAttribute('rel', 'noopener noreferrer');
      } else {
        a.removeAttribute('href');
      }
    }
  }

  // ------------------------------------------------------------ the end
  let ended = false;
  let running = false;
  let boardDrawnAt = 0;
  let firstWindowAt = 0;
  let mainStartAt = 0;
  let firstDialogAt = 0;
  let lastInputAt = 0;

  function endProgram() {
    ended = true;
    running = false;
    closeMenus();
    for (const id of [...timers.keys()]) stopTimer(id);
    for (const p of players.values()) stopSource(p);
    stage().style.display = 'none';
    if (help) help.el.remove();
    const page = document.getElementById('ended');
    const note = page.querySelector('.downloads');
    note.textContent = '';
    const writer = document.body.dataset.program === 'writer';
    if (downloaded.length && writer) {
      note.textContent = fill(downloaded.length > 1 ? tr('The files %1 were offered as a download.')
        : tr('The file %1 was offered as a download.'), downloaded.join(', '));
    } else if (downloaded.length) {
      note.textContent = fill(downloaded.length > 1
        ? tr("The game's updated question files %1 were offered as a download. " +
          'It holds the counters of the questions asked: put it in place of the file you opened ' +
          '(keep the same name), so that the next game goes on where this one stopped.')
        : tr("The game's updated question file %1 was offered as a download. " +
          'It holds the counters of the questions asked: put it in place of the file you opened ' +
          '(keep the same name), so that the next game goes on where this one stopped.'), downloaded.join(', '));
    }
    page.style.display = 'flex';
    document.title = writer ? tr('Quizscribe has ended') : tr('Wadeway has ended');
  }
  document.querySelector('#ended .again').addEventListener('click', () => location.reload());

  // Whether the writer's unsaved work in the program folder has reached the
  // browser's storage as it stands now.
  const kUnsaved = '/wadeway/Quizscribe/unsaved entries.txt';
  function unsavedKept() {
    if (keptStamp === null || userEventsWaiting()) return false;
    const line = (stamp) => stamp.split('\n').find((l) => l.startsWith(kUnsaved + ' ')) || '';
    return line(storageStamp()) === line(keptStamp);
  }

  window.addEventListener('beforeunload', (e) => {
    // The writer keeps what is typed in this browser's storage as it
    // changes and offers it back at its next start, so leaving it asks only
    // in the moment before the last change has reached the storage.
    if (writerPage && !ended && unsavedKept()) return undefined;
    if (writerPage && !ended) syncStorage();
    if (running && !ended) {
      // The browser asks its own question; the text is only a browser's old way of asking for it.
      e.preventDefault();
      e.returnValue = writerPage ? tr('Your entries are still being kept.') : tr('A game is running.');
      return e.returnValue;
    }
    return undefined;
  });

  // ------------------------------------------------------------ keys and start
  document.addEventListener('keydown', (e) => {
    lastInputAt = performance.now();
    if (ended) return;
    unlockAudio();
    if (dialogKey(e)) return;
    if (modal) return;
    if (menuKey(e)) { e.preventDefault(); return; }
    if (e.key === 'Escape' && escapeKey()) { e.preventDefault(); return; }
    if (buttonKey(e)) { e.preventDefault(); }
  }, true);
  document.addEventListener('mousedown', (e) => {
    lastInputAt = performance.now();
    unlockAudio();
    if (openMenu && !e.target.closest('.dropdown') && !e.target.closest('.menubar')) closeMenus();
  }, true);
  // A click counts from the release of the button, as the control reacts to it.
  document.addEventListener('mouseup', () => { lastInputAt = performance.now(); }, true);
  window.addEventListener('resize', () => relayout());
  // A tab closed or put away: what the program folder holds goes to the storage now.
  window.addEventListener('pagehide', () => { if (!ended) syncStorage(); });

  // The site's defaults: fetched while the program itself loads, then put
  // into the program's file system before it starts.
  const defaultsFetched = (async () => {
    const list = await (await fetch('data/files.json')).json();
    return Promise.all(list.map(async (rel) => {
      const r = await fetch('data/' + rel.split('/').map(encodeURIComponent).join('/'));
      if (!r.ok) throw new Error(`data/${rel}: ${r.status}`);
      return [rel, new Uint8Array(await r.arrayBuffer())];
    }));
  })();
  defaultsFetched.catch(() => {});

  function writeFile(root, rel, bytes, keep) {
    const parts = rel.split('/');
    let dir = root;
    for (const part of parts.slice(0, -1)) {
      dir += '/' + part;
      try { FS.mkdir(dir); } catch (e) { /* there already */ }
    }
    if (keep && FS.analyzePath(root + '/' + rel).exists) return;
    FS.writeFile(root + '/' + rel, bytes);
  }

  // The program fills its folder from the defaults with what it lacks; the
  // page does the copying ahead, file by file at once, which the program's
  // own copy through its file calls would do far more slowly. A file the
  // storage holds already is left as it is.
  async function fetchDefaults(fromStorage) {
    const files = await defaultsFetched;
    await fromStorage;
    for (const [rel, bytes] of files) {
      writeFile('/defaults', rel, bytes, false);
      writeFile('/wadeway', rel, bytes, true);
    }
  }

  function prepareFiles() {
    FS.mkdir('/defaults');
    FS.mkdir('/locale');
    FS.mkdir('/wadeway');
    // Reading the storage takes all of it; writing to it takes only what
    // this page changed (pushChanges).
    // Nothing is written before the storage has been read.
    const wholeSync = IDBFS.syncfs;
    IDBFS.syncfs = (mount, populate, callback) => {
      if (populate) wholeSync(mount, populate, callback);
      else if (keptStamp === null) callback(new Error('the storage has not been read yet'));
      else pushChanges(mount, callback);
    };
    FS.mount(IDBFS, {}, '/wadeway');
    addRunDependency('wadeway-files');
    const fromStorage = new Promise((resolve) => FS.syncfs(true, () => resolve()));
    const keptAtStart = fromStorage.then(() => { keptStamp = storageStamp(); });
    // The program finds the catalogue where its desktop twin would, and the
    // language in LANGUAGE, before its first text.
    const translated = catalogueFetched.then((found) => {
      useCatalogue(found);
      if (!found) return;
      writeFile('/locale', `${found.language}/LC_MESSAGES/wadeway.mo`, found.bytes, false);
      ENV.LANGUAGE = found.language;
    });
    Promise.all([fetchDefaults(keptAtStart), translated]).then(
      () => { mainStartAt = performance.now(); removeRunDependency('wadeway-files'); },
      (e) => {
        document.getElementById('loading').textContent = fill(tr('The game could not load its files: %1'), e.message);
      });
  }

  // After the program has filled the storage, the sounds are decoded ahead,
  // so that the first stone already sounds at once.
  function decodeSoundsAhead() {
    try {
      const dir = '/wadeway/sound files';
      for (const name of FS.readdir(dir)) {
        if (/\.wav$/i.test(name)) decode(dir + '/' + name);
      }
    } catch (e) { /* no sounds */ }
  }

  globalThis.Wadeway = {
    putWindow, putControls, putMenus, showWindow, removeWindow,
    waitForEvent() {
      if (queue.length) return Promise.resolve();
      return new Promise((resolve) => { wake = resolve; });
    },
    yieldTurn() {
      return new Promise((resolve) => { turnWaiters.push(resolve); channel.port2.postMessage(0); });
    },
    takeEvent() {
      const e = queue.shift();
      if (e === undefined) return null;
      if (e.startsWith('tick ')) queuedTicks.delete(Number(e.split(' ')[1]));
      return e;
    },
    // A text on its way to the program, between the call that gives its
    // length and the one that copies it into the program's memory.
    bridgeText: null,
    startTimer, stopTimer, openDialog, saveFiles, keepProgress, sound, showHelp,
    setGameRunning(on) {
      if (on && !running) decodeSoundsAhead();
      running = on;
      document.getElementById('loading').style.display = 'none';
    },
    endProgram,
    // For measurements and the end-to-end tests: whether the program folder
    // is in the browser's storage as it stands.
    kept() { return keptStamp !== null && !userEventsWaiting() && storageStamp() === keptStamp; },
    stats() {
      const late = tickLate.map((t) => t.late);
      const mean = late.length ? late.reduce((a, b) => a + b, 0) / late.length : 0;
      return {
        mainStartMs: mainStartAt, firstWindowMs: firstWindowAt, firstDialogMs: firstDialogAt, boardDrawnMs: boardDrawnAt, ticks: late.length, tickLateMeanMs: mean,
        tickLateWorstMs: late.length ? Math.max(...late) : 0, tickLate: tickLate.slice(), soundStarts: soundStarts.slice(),
      };
    },
  };

  globalThis.Module = {
    preRun: [prepareFiles],
    print: (t) => console.log(t),
    printErr: (t) => console.warn(t),
  };

  relayout();
})();
