// SPDX-License-Identifier: GPL-3.0-or-later
// The program's timers: each tick goes into the event queue.
import { postTick } from './events.js';

const timers = new Map();
// How late each tick came, for the measurements.
export const tickLate = [];

export function startTimer(id, generation, interval) {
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
      postTick(id, generation);
      due();
    }, Math.max(0, at - performance.now()));
  };
  due();
  timers.set(id, t);
}
export function stopTimer(id) {
  const t = timers.get(id);
  if (t) clearTimeout(t.handle);
  timers.delete(id);
}
export function stopAllTimers() {
  for (const id of [...timers.keys()]) stopTimer(id);
}
