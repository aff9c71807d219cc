// SPDX-License-Identifier: GPL-3.0-or-later
// The page's sound output and the decoding of sound files.

let audio = null;
let decoder = null;
const decoded = new Map(); // path -> Promise<AudioBuffer|null>
const ready = new Map(); // path -> AudioBuffer, once decoded

function audioContext() {
  if (!audio) {
    const Ctx = window.AudioContext || window.webkitAudioContext;
    if (Ctx) audio = new Ctx({ latencyHint: 'interactive' });
  }
  return audio;
}
// The output, once the user's first click or key has made it; null before.
export function audioOutput() {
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
export function unlockAudio() {
  const ctx = audioContext();
  if (ctx && ctx.state === 'suspended') ctx.resume();
}
// The sound of `path`, decoded once and kept; null for a file that cannot
// be decoded, and for one that is not there (yet: it is looked for again at
// the next call).
export function decode(path) {
  if (!decoded.has(path)) {
    let bytes = null;
    try { bytes = FS.readFile(path); } catch (e) { return Promise.resolve(null); }
    const ctx = decoderContext();
    const decoding = !ctx ? Promise.resolve(null) : ctx.decodeAudioData(bytes.buffer).catch(() => null);
    decoding.then((buffer) => { if (buffer) ready.set(path, buffer); });
    decoded.set(path, decoding);
  }
  return decoded.get(path);
}
// The sound of `path` if it has been decoded already, else null: a player
// starts it at once, in the same turn as the program's command.
export function decodedNow(path) {
  return ready.get(path) || null;
}
