#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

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
