// SPDX-License-Identifier: GPL-3.0-or-later
// The end of the program, and leaving the page while it runs.
import { downloaded } from './files.js';
import { closeHelp } from './help.js';
import { closeMenus } from './menus.js';
import { stopAllSounds } from './sound.js';
import { fill, page, stage, tr, writerPage } from './state.js';
import { syncStorage, unsavedKept } from './storage.js';
import { stopAllTimers } from './timers.js';

export function endProgram() {
  page.ended = true;
  page.running = false;
  closeMenus();
  stopAllTimers();
  stopAllSounds();
  stage().style.display = 'none';
  closeHelp();
  const endPage = document.getElementById('ended');
  const note = endPage.querySelector('.downloads');
  note.textContent = '';
  if (downloaded.length && writerPage) {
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
  endPage.style.display = 'flex';
  document.title = writerPage ? tr('Quizscribe has ended') : tr('Wadeway has ended');
}
document.querySelector('#ended .again').addEventListener('click', () => location.reload());

window.addEventListener('beforeunload', (e) => {
  // The writer keeps what is typed in this browser's storage as it
  // changes and offers it back at its next start, so leaving it asks only
  // in the moment before the last change has reached the storage.
  if (writerPage && !page.ended && unsavedKept()) return undefined;
  if (writerPage && !page.ended) syncStorage();
  if (page.running && !page.ended) {
    // The browser asks its own question; the text is only a browser's old way of asking for it.
    e.preventDefault();
    e.returnValue = writerPage ? tr('Your entries are still being kept.') : tr('A game is running.');
    return e.returnValue;
  }
  return undefined;
});
// A tab closed or put away: what the program folder holds goes to the storage now.
window.addEventListener('pagehide', () => { if (!page.ended) syncStorage(); });
