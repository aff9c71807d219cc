// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

// The page's script as the tests see it: every call of the program into the
// page is recorded, events are posted into the page's queue by the test, and
// a dialog is answered by `answer` as soon as the program opens it.
namespace web_test {

struct RecordingPage {
    // "putWindow 1 {...}", "showWindow 1 true", "startTimer 3 1 1000", ...
    std::vector<std::string> calls;
    std::deque<std::string> events;
    // Runs when the program waits and no event is queued: posts what the
    // user does next. Unset, a wait with nothing queued is the test's error.
    std::deque<std::function<void()>> whenIdle;
    // The answer word for each dialog the program opens, given its JSON.
    std::function<std::string(const std::string& json)> answer;
    // What saveFiles reports.
    std::string saveProblem;
    int waits = 0;

    void post(std::string event) { events.push_back(std::move(event)); }
    // The calls whose text starts with `prefix`.
    std::vector<std::string> callsStartingWith(const std::string& prefix) const;
    void clear() { calls.clear(); }
};

// The one page of the test binary, reset by each test's fixture.
RecordingPage& page();
void resetPage();

}  // namespace web_test
