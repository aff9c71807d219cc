// A window of the program that belongs on a screen of its own (the
// quizmaster's view beside the projected board) gets a browser window of its
// own: second_window.html, opened from the game's tab. The tab draws the
// window into it directly, with the same elements and the same handlers as
// every other window, so a click there is a click in the game. The same
// origin is all it takes: no server, no messages to keep in step.
//
// In the game's tab this file gives the page script its hooks; in the second
// window it watches for the game's tab to go.
'use strict';

globalThis.WadewaySecondWindow = (() => {
  const PAGE = 'second_window.html';
  const { tr } = globalThis.WadewayLanguage;

  // ------------------------------------------------------------ the second window's own side
  if (document.body && document.body.dataset.page === 'second-window') {
    // The game's tab says so when it goes; should it go without a word (a
    // crash), the window finds out by itself.
    const watch = setInterval(() => {
      if (!window.opener || window.opener.closed) {
        clearInterval(watch);
        gameEnded(document);
      }
    }, 1000);
    return {};
  }

  // Shows, in the second window's document, that the game it followed is over.
  function gameEnded(doc) {
    const view = doc.getElementById('view');
    if (view) view.replaceChildren();
    const note = doc.getElementById('game-ended');
    if (note) note.hidden = false;
  }

  // ------------------------------------------------------------ the game's side
  const opened = new Map(); // window name -> { popup, w, ready }
  let blockedNote = null;

  function openFor(w, onClosed) {
    const name = w.data.name;
    let entry = opened.get(name);
    if (entry && !entry.popup.closed) {
      // The window is still there (the view was closed by the game and is
      // asked for again): the window's elements go back into it.
      entry.w = w;
      entry.onClosed = onClosed;
      entry.removed = false;
      if (entry.ready) adopt(entry);
      entry.popup.focus();
      return true;
    }
    const width = Math.round(w.data.rect.w / 15);
    const height = Math.round(w.data.rect.h / 15);
    const popup = window.open(PAGE, `wadeway-${name}`, `popup,width=${width},height=${height}`);
    if (!popup) {
      showBlocked(w, onClosed);
      return false;
    }
    hideBlocked();
    // A window of that name left from an earlier page of the game is loaded
    // afresh: its old document does not count as ready.
    const before = popup.document;
    entry = { popup, w, onClosed, ready: false, before };
    opened.set(name, entry);
    const poll = setInterval(() => {
      if (entry.popup.closed) {
        clearInterval(poll);
        closedByUser(entry);
        return;
      }
      let doc = null;
      try { doc = entry.popup.document; } catch (e) { return; }
      if (!entry.ready && doc !== entry.before && doc.readyState === 'complete' && doc.getElementById('view')) {
        entry.ready = true;
        entry.popup.addEventListener('resize', () => layout(entry.w));
        adopt(entry);
      }
    }, 100);
    return true;
  }

  function adopt(entry) {
    const doc = entry.popup.document;
    const note = doc.getElementById('game-ended');
    if (note) note.hidden = true;
    doc.getElementById('view').replaceChildren(entry.w.el);
    entry.w.el.style.display = 'flex';
    doc.title = entry.w.data.caption || 'Wadeway';
    layout(entry.w);
  }

  // The user closed the second window: the program closes the view as by its close box.
  function closedByUser(entry) {
    if (opened.get(entry.w.data.name) === entry) opened.delete(entry.w.data.name);
    if (!entry.removed && entry.onClosed) entry.onClosed();
  }

  // Lays the window out to fill the second window, at one scale: its own
  // title bar gives way to the browser's.
  function layout(w) {
    const entry = opened.get(w.data.name);
    if (!entry || !entry.ready || entry.popup.closed) return true;
    const win = entry.popup;
    const el = w.el;
    el.classList.add('second');
    const width = w.data.rect.w / 15;
    const height = w.data.rect.h / 15;
    // The page draws every window at the game tab's scale; the window is
    // zoomed from there to fit its own.
    const fit = Math.min(win.innerWidth / width, win.innerHeight / height);
    const drawn = Number(getComputedStyle(document.documentElement).getPropertyValue('--board-scale')) || 1;
    Object.assign(el.style, {
      left: '0px', top: '0px', width: Math.round(width * drawn) + 'px', height: Math.round(height * drawn) + 'px',
      zoom: String(fit / drawn),
    });
    w.titlebar.style.display = 'none';
    w.client.style.background = w.data.back;
    return true;
  }

  // The program took the window away (the game ended or starts again): the
  // second window stays and says so, until the view is asked for again.
  function removed(w) {
    const entry = opened.get(w.data.name);
    if (!entry || entry.w !== w) return;
    entry.removed = true;
    entry.onClosed = null;
    if (!entry.popup.closed && entry.ready) gameEnded(entry.popup.document);
  }

  // The game's tab goes: every second window hears it.
  function pageGone() {
    for (const entry of opened.values()) {
      if (!entry.popup.closed && entry.ready) gameEnded(entry.popup.document);
    }
  }

  // A blocked pop-up: the game's tab says how to allow it, with a button that
  // opens the window now (a click of the user's own, which a blocker lets through).
  function showBlocked(w, onClosed) {
    hideBlocked();
    const note = document.createElement('div');
    note.className = 'popup-blocked';
    note.setAttribute('role', 'alert');
    const text = document.createElement('p');
    text.textContent = tr('The quizmaster\'s view opens in a browser window of its own, and this browser ' +
      'blocked it. Allow pop-ups for this site (the icon at the end of the address bar, or the site\'s ' +
      'settings), or open it with the button below.');
    const open = document.createElement('button');
    open.type = 'button';
    open.textContent = tr('Open the quizmaster\'s view');
    open.addEventListener('click', () => { if (openFor(w, onClosed)) hideBlocked(); });
    const dismiss = document.createElement('button');
    dismiss.type = 'button';
    dismiss.textContent = tr('Not now');
    dismiss.addEventListener('click', () => {
      hideBlocked();
      if (onClosed) onClosed();
    });
    note.append(text, open, dismiss);
    document.body.appendChild(note);
    blockedNote = note;
    open.focus();
  }
  function hideBlocked() {
    if (blockedNote) blockedNote.remove();
    blockedNote = null;
  }

  window.addEventListener('pagehide', pageGone);

  return { openFor, layout, removed };
})();
