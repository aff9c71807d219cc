// SPDX-License-Identifier: GPL-3.0-or-later
// The help: the pages and contents of the help file, unpacked when the site
// is built (help/), in a window beside the program with a frame without scripts.
import { smallTitleBar } from './dialogs.js';
import { fill, tr } from './state.js';

let help = null;

export async function showHelp(d) {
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

// The help goes with the program when it ends.
export function closeHelp() {
  if (help) help.el.remove();
}
