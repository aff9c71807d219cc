// SPDX-License-Identifier: GPL-3.0-or-later
// Assistive technology: what the platform derived for each control (d.a11y)
// becomes ARIA on the element that stands for it: role, name, description,
// live region, state.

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
