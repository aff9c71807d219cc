// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/web/recording_page.h"

#include <stdexcept>
#include <utility>

#include "platform/ui/dispatch.h"
#include "platform/web/page_bridge.h"

namespace web_test {

namespace {
// The one page shared by page(), resetPage() and every bridge function below. It stays null until
// a page is first asked for.
RecordingPage* current = nullptr;
}

// Scans the calls in the order they were recorded, so the result keeps the program's order. An
// empty prefix matches every call.
std::vector<std::string> RecordingPage::callsStartingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& c : calls) {
        if (c.starts_with(prefix)) {
            found.push_back(c);
        }
    }
    return found;
}

// Builds the page on first use, so bridge calls made before any reset still have a page to record
// on.
RecordingPage& page() {
    if (current == nullptr) {
        current = new RecordingPage();
    }
    return *current;
}

// Deletes the old page and builds a fresh one. Calls, queued events, idle actions, the dialog
// answer and saveProblem from one test therefore never reach the next. A reference taken from
// page() before the reset dangles afterwards.
void resetPage() {
    delete current;
    current = new RecordingPage();
}

}  // namespace web_test

// The bridge's calls, answered by the recording page.
namespace platform::web::page {

using web_test::page;

// Each bridge function below appends one line to calls: its own name, then its arguments separated
// by spaces. Tests match these lines by prefix or cut them at fixed offsets.
void putWindow(int windowId, const std::string& json) {
    page().calls.push_back("putWindow " + std::to_string(windowId) + " " + json);
}
void putControls(int windowId, const std::string& jsonArray) {
    page().calls.push_back("putControls " + std::to_string(windowId) + " " + jsonArray);
}
void putMenus(int windowId, const std::string& jsonArray) {
    page().calls.push_back("putMenus " + std::to_string(windowId) + " " + jsonArray);
}
void showWindow(int windowId, bool shown) {
    page().calls.push_back("showWindow " + std::to_string(windowId) + (shown ? " true" : " false"));
}
void removeWindow(int windowId) {
    page().calls.push_back("removeWindow " + std::to_string(windowId));
}
void moveFocus(int windowId, int controlId) {
    page().calls.push_back("moveFocus " + std::to_string(windowId) + " " + std::to_string(controlId));
}
// Counts the wait, then returns at once if an event is queued. Otherwise it runs the next idle
// action, which is expected to post an event. If no event and no action is left, it throws, so a
// test fails instead of hanging.
void waitForEvent() {
    ++page().waits;
    if (!page().events.empty()) {
        return;
    }
    if (page().whenIdle.empty()) {
        throw std::logic_error("the program waits for an event that the test never posts");
    }
    // The action is moved out and popped before it runs. It may then push further idle actions
    // without disturbing the one that is running.
    auto next = std::move(page().whenIdle.front());
    page().whenIdle.pop_front();
    next();
}
void yieldTurn() {
    page().calls.push_back("yieldTurn");
}
// An empty string means the queue held no event.
std::string takeEvent() {
    if (page().events.empty()) {
        return {};
    }
    std::string e = std::move(page().events.front());
    page().events.pop_front();
    return e;
}
void startTimer(int timerId, unsigned generation, int intervalMs) {
    page().calls.push_back("startTimer " + std::to_string(timerId) + " " + std::to_string(generation) + " " +
                           std::to_string(intervalMs));
}
void stopTimer(int timerId) {
    page().calls.push_back("stopTimer " + std::to_string(timerId));
}
// If answer is set, its word is posted as "answer <dialogId> <word>" straight after the call is
// recorded, so the program finds it on its next event read. If answer is unset, nothing is posted
// and the program must get its event elsewhere.
void openDialog(int dialogId, const std::string& json) {
    page().calls.push_back("openDialog " + std::to_string(dialogId) + " " + json);
    if (page().answer) {
        page().post("answer " + std::to_string(dialogId) + " " + page().answer(json));
    }
}
// Reports saveProblem as it stands. Tests set it to a message to make a save fail and leave it
// empty for success. The "ending" form marks the save made as the program ends.
std::string saveFiles(bool ending) {
    page().calls.push_back(ending ? "saveFiles ending" : "saveFiles");
    return page().saveProblem;
}
void keepProgress() {
    page().calls.push_back("keepProgress");
}
void soundOpen(int deviceId, const std::string& path) {
    page().calls.push_back("soundOpen " + std::to_string(deviceId) + " " + path);
}
void soundPlay(int deviceId) {
    page().calls.push_back("soundPlay " + std::to_string(deviceId));
}
void soundStop(int deviceId) {
    page().calls.push_back("soundStop " + std::to_string(deviceId));
}
void soundClose(int deviceId) {
    page().calls.push_back("soundClose " + std::to_string(deviceId));
}
void showHelp(const std::string& json) {
    page().calls.push_back("showHelp " + json);
}
void setGameRunning(bool running) {
    page().calls.push_back(running ? "setGameRunning true" : "setGameRunning false");
}
// The call is recorded before the throw, so tests can still check where endProgram fell in the
// call order.
void endProgram() {
    page().calls.push_back("endProgram");
    // As the headless platform ends a program: the whole chain of handlers unwinds.
    throw platform::ProgramEnded{};
}

}  // namespace platform::web::page
