// SPDX-License-Identifier: GPL-3.0-or-later
// The queue of events on their way to the program: what the user does, the
// ticks of its timers, the answers of its dialogs and the ends of its sounds.
// The program waits for them (suspended) and takes them one by one.
import { unlockAudio } from './audio.js';
import { page } from './state.js';

const queue = [];
let wake = null;
const queuedTicks = new Set();

export function post(event) {
  queue.push(event);
  if (wake) {
    const w = wake;
    wake = null;
    w();
  }
}
// A tick that the program has not taken yet is not queued twice.
export function postTick(id, generation) {
  if (queuedTicks.has(id)) return;
  queuedTicks.add(id);
  post(`tick ${id} ${generation}`);
}
// Whether something the user did has not reached the program yet: a text
// typed a moment ago is in no file until the program has taken it.
export function userEventsWaiting() {
  return queue.some((e) => !e.startsWith('tick '));
}
// A user's action: refused while a modal box is up, as the desktop's
// modal boxes keep the windows under them from input.
export function postUser(event) {
  if (page.modal || page.ended) return;
  unlockAudio();
  post(event);
}

export function waitForEvent() {
  if (queue.length) return Promise.resolve();
  return new Promise((resolve) => { wake = resolve; });
}

// The fastest way to give the browser a turn and come back.
const channel = new MessageChannel();
const turnWaiters = [];
channel.port1.onmessage = () => { const w = turnWaiters.shift(); if (w) w(); };

export function yieldTurn() {
  return new Promise((resolve) => { turnWaiters.push(resolve); channel.port2.postMessage(0); });
}

export function takeEvent() {
  const e = queue.shift();
  if (e === undefined) return null;
  if (e.startsWith('tick ')) queuedTicks.delete(Number(e.split(' ')[1]));
  return e;
}
