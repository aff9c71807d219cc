// SPDX-License-Identifier: GPL-3.0-or-later
// The program's sound players on Web Audio: each tells the program when its
// sound has ended.
import { audioOutput, decode } from './audio.js';
import { post } from './events.js';
import { moments } from './state.js';

const players = new Map(); // id -> { path, source, token }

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
    decode(path);
  },
  play(id) {
    const p = players.get(id);
    if (!p || !p.path) { post(`sound ${id}`); return; }
    stopSource(p);
    const token = p.token;
    const inputAt = moments.lastInputAt;
    decode(p.path).then((buffer) => {
      // Before the user's first action the page may not sound: silent, as a player without a device.
      const ctx = audioOutput();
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
// From the user's input to each sound's first sample, for the measurements.
export const soundStarts = [];

export function stopAllSounds() {
  for (const p of players.values()) stopSource(p);
}

// After the program has filled the storage, the sounds are decoded ahead,
// so that the first stone already sounds at once.
export function decodeSoundsAhead() {
  try {
    const dir = '/wadeway/sound files';
    for (const name of FS.readdir(dir)) {
      if (/\.wav$/i.test(name)) decode(dir + '/' + name);
    }
  } catch (e) { /* no sounds */ }
}

