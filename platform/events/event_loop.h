// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

// How often a long loop lets pending events through: it reads the clock every
// `checkEvery` items and yields once `slice` has passed since its last yield.
struct YieldPace {
    std::chrono::nanoseconds slice = std::chrono::milliseconds(1);
    std::uint32_t checkEvery = 256;
};

// The user-interface thread's event loop, as seen from inside a handler.
class EventLoop {
  public:
    virtual ~EventLoop() = default;

    // Handles the events that are pending; when none is pending, waits for the
    // next one (a timer tick, a click) and handles it. This is the body of every
    // wait on a flag that a tick sets: `while (!SoundTick) events.processEvents();`
    virtual void processEvents() = 0;

    // Handles the events that are pending now and returns at once, never
    // waiting: the yield that long loops make so that clicks still get through.
    virtual void processPendingEvents() = 0;

    // The pace at which TimeSliceYield lets a long loop's pending events
    // through. On a real loop a round of events costs microseconds, so a loop
    // yields about once a millisecond: the window never waits longer than
    // that, and a scan of thousands of lines costs next to nothing.
    virtual YieldPace yieldPace() const { return {}; }
};

// The yield of a long loop (a scan, a shuffle) that must keep the window
// usable: call it once per item of work. It lets pending events through at
// the pace of the loop and returns true when it did, so the caller checks
// again whatever a handler run in between may have changed.
class TimeSliceYield {
  public:
    explicit TimeSliceYield(EventLoop& events);

    bool operator()() {
        if (--untilCheck_ != 0) {
            return false;
        }
        return yieldIfSliceIsOver();
    }

  private:
    bool yieldIfSliceIsOver();

    EventLoop& events_;
    YieldPace pace_;
    std::uint32_t untilCheck_ = 1;
    std::chrono::steady_clock::time_point lastYield_;
};

// A periodic timer of the user-interface thread. The owner sets the interval
// and the enabled switch; the service calls `tick` on the user-interface thread.
class TimerHandle {
  public:
    virtual ~TimerHandle() = default;
    // (Re)arms the timer: the first tick comes one interval after this call.
    virtual void start(std::int32_t intervalMs) = 0;
    virtual void stop() = 0;
};

class TimerService {
  public:
    virtual ~TimerService() = default;
    virtual std::unique_ptr<TimerHandle> createTimer(std::function<void()> tick) = 0;
};

}  // namespace platform
