// SPDX-License-Identifier: GPL-3.0-or-later
// The program's sound players on Web Audio: each tells the program when its
// sound has ended.
import { audioOutput, decode, decodedNow } from './audio.js';
import { post } from './events.js';
import { fetchLaterDefaults, laterDefault } from './program_folder.js';
import { moments } from './state.js';

const players = new Map(); // id -> { path, source, token }

// The sound of `path`; one that comes after the first screen is waited for,
// not taken for missing while it is on its way.
function soundOf(path) {
  const coming = FS.analyzePath(path).exists ? null : laterDefault(path);
  return coming ? coming.then((found) => (found ? decode(found) : null)) : decode(path);
}

function startSource(p, id, ctx, buffer, inputAt) {
  const src = ctx.createBufferSource();
  src.buffer = buffer;
  src.connect(ctx.destination);
  src.onended = () => { if (p.source === src) { p.source = null; post(`sound ${id}`); } };
  src.start(0);
  p.source = src;
  // From the user's input to the first sample leaving the browser.
  soundStarts.push(performance.now() - inputAt + ((ctx.baseLatency || 0) + (ctx.outputLatency || 0)) * 1000);
}

function stopSource(p) {
  p.token += 1;
  if (p.source) {
    try { p.source.stop(); } catch (e) { /* not started */ }
    p.source.onended = null;
    p.source = null;
  }
}
export const sound = {
  open(id, path) {
    const p = players.get(id) || { path: null, source: null, token: 0 };
    stopSource(p);
    p.path = path;
    players.set(id, p);
    soundOf(path);
  },
  play(id) {
    const p = players.get(id);
    if (!p || !p.path) { post(`sound ${id}`); return; }
    stopSource(p);
    const token = p.token;
    const inputAt = moments.lastInputAt;
    // A sound decoded ahead starts now, before the program goes on with the
    // rest of the click and the page draws it: the user hears the click as
    // the stone is pressed.
    const ctx = audioOutput();
    const now = ctx && decodedNow(p.path);
    if (now) { startSource(p, id, ctx, now, inputAt); return; }
    // A sound asked for before the sounds have come brings them now.
    if (ctx) fetchLaterDefaults();
    soundOf(p.path).then((buffer) => {
      // Before the user's first action the page may not sound: silent, as a player without a device.
      const ctx = audioOutput();
      if (p.token !== token) return;
      if (!buffer || !ctx) { post(`sound ${id}`); return; }
      startSource(p, id, ctx, buffer, inputAt);
    });
  },
  stop(id) { const p = players.get(id); if (p) stopSource(p); },
  close(id) { const p = players.get(id); if (p) { stopSource(p); p.path = null; } },
};
// From the user's input to each sound's first sample, for the measurements.
export const soundStarts = [];

export function stopAllSounds() {
  for (const p of players.values()) stopSource(p);
}

// Once the program runs and the sounds are in its folder, they are decoded
// ahead, so that the first stone already sounds at once.
export function decodeSoundsAhead() {
  try {
    const dir = '/wadeway/sound files';
    for (const name of FS.readdir(dir)) {
      if (/\.wav$/i.test(name)) decode(dir + '/' + name);
    }
  } catch (e) { /* no sounds */ }
}

