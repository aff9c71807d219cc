// SPDX-License-Identifier: GPL-3.0-or-later
// The page's sound output and the decoding of sound files.

let audio = null;
let decoder = null;
const decoded = new Map(); // path -> Promise<AudioBuffer|null>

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
export function decode(path) {
  if (!decoded.has(path)) {
    let bytes = null;
    try { bytes = FS.readFile(path); } catch (e) { bytes = null; }
    const ctx = decoderContext();
    decoded.set(path, !bytes || !ctx ? Promise.resolve(null)
      : ctx.decodeAudioData(bytes.slice().buffer).catch(() => null));
  }
  return decoded.get(path);
}
