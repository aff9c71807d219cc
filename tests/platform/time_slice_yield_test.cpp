// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/events/event_loop.h"
#include "platform/headless/headless_platform.h"

using namespace std::chrono_literals;

namespace {

// Records at which items of a loop the pending events were let through.
class RecordingLoop final : public platform::EventLoop {
  public:
    // The pace is the only thing handed in; the test sets item before each call, so a yield
    // records where it happened.
    explicit RecordingLoop(platform::YieldPace pace) : pace_(pace) {}
    // Both entry points land in processPendingEvents, so a yield is recorded whichever of the two
    // the yielder calls.
    void processEvents() override { processPendingEvents(); }
    void processPendingEvents() override { yieldedAt.push_back(item); }
    platform::YieldPace yieldPace() const override { return pace_; }

    int item = 0;
    std::vector<int> yieldedAt;

  private:
    platform::YieldPace pace_;
};

}  // namespace

TEST(TimeSliceYield, YieldsOnlyAtTheChecksOfItsPaceAndOnlyOnceTheSliceIsOver) {
    struct Case {
        const char* what;
        platform::YieldPace pace;
        std::vector<int> yieldedAt;
    };
    // A slice of 0ns is always over at a check, so the check count alone decides: with 4, the
    // fourth and eighth calls yield, at items 3 and 7, and the tenth call is no check.
    const Case cases[] = {
        {"every item", {0ns, 1}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"every fourth item", {0ns, 4}, {3, 7}},
        {"a check count of zero counts as one", {0ns, 0}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        // Ten items take far less than an hour: the clock is read, and no
        // round of events is spent.
        {"a slice not yet over", {1h, 1}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingLoop loop(c.pace);
        platform::TimeSliceYield yield(loop);
        std::vector<int> returnedTrue;
        for (loop.item = 0; loop.item < 10; ++loop.item) {
            // yield() returns whether it let events through, and its result is kept apart from
            // what the loop recorded.
            if (yield()) {
                returnedTrue.push_back(loop.item);
            }
        }
        EXPECT_EQ(loop.yieldedAt, c.yieldedAt);
        EXPECT_EQ(returnedTrue, c.yieldedAt) << "true exactly when handlers may have run";
    }
}

TEST(TimeSliceYield, TheHeadlessLoopRunsAUsersActionAtTheFirstItem) {
    platform::headless::HeadlessPlatform events;
    int ranAt = -1;
    int item = 0;
    // The action is expected to run in the first yield, while item is still 0.
    events.at(0, [&] { ranAt = item; });
    platform::TimeSliceYield yield(events);
    for (; item < 3; ++item) {
        yield();
    }
    EXPECT_EQ(ranAt, 0);
}
