// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/events/event_loop.h"

#include <algorithm>

namespace platform {

TimeSliceYield::TimeSliceYield(EventLoop& events)
    : events_(events),
      pace_(events.yieldPace()),
      untilCheck_(std::max<std::uint32_t>(pace_.checkEvery, 1)),
      lastYield_(std::chrono::steady_clock::now()) {
    pace_.checkEvery = untilCheck_;
}

bool TimeSliceYield::yieldIfSliceIsOver() {
    untilCheck_ = pace_.checkEvery;
    // A zero slice yields at every check without reading the clock.
    if (pace_.slice > std::chrono::nanoseconds::zero()) {
        if (std::chrono::steady_clock::now() - lastYield_ < pace_.slice) {
            return false;
        }
    }
    events_.processPendingEvents();
    // The slice counts the loop's own work, not the time its handlers took.
    if (pace_.slice > std::chrono::nanoseconds::zero()) {
        lastYield_ = std::chrono::steady_clock::now();
    }
    return true;
}

}  // namespace platform
