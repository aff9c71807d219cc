// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/headless/headless_platform.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "platform/ui/dispatch.h"

namespace platform::headless {

// The state of one timer, shared by raw pointer between its HeadlessTimer and the platform's
// timers_ list. `due` is the virtual time of the next tick. Among items with the same `due`, the
// lower `seq` runs first. `seq` is renewed at each start and each tick.
struct HeadlessPlatform::TimerEntry {
    HeadlessPlatform* owner = nullptr;
    std::function<void()> tick;
    bool running = false;
    std::int32_t interval = 0;
    VirtualMs due = 0;
    std::uint64_t seq = 0;
};

namespace {

// Holds its entry in place, so the pointer kept in timers_ stays valid while the handle lives. The
// entry joins that list at its first start and leaves it in the destructor.
class HeadlessTimer final : public TimerHandle {
  public:
    HeadlessTimer(HeadlessPlatform& owner, std::function<void()> tick) {
        entry_.owner = &owner;
        entry_.tick = std::move(tick);
    }
    ~HeadlessTimer() override { entry_.owner->forgetTimer(&entry_); }
    void start(std::int32_t intervalMs) override { entry_.owner->startTimer(&entry_, intervalMs); }
    void stop() override { entry_.owner->stopTimer(&entry_); }

  private:
    HeadlessPlatform::TimerEntry entry_;
};

const char* truth(bool on) {
    return on ? "True" : "False";
}

// Turns each setting and command into one WaveRecord that carries the player name, what was set,
// the value and the virtual time. waveRecordsOf filters these by player.
class RecordingWaveDevice final : public WaveDevice {
  public:
    RecordingWaveDevice(HeadlessPlatform& owner, std::string name) : owner_(owner), name_(std::move(name)) {}
    void setNotify(bool on) override { record("Notify", truth(on)); }
    void setWait(bool on) override { record("Wait", truth(on)); }
    void setShareable(bool on) override { record("Shareable", truth(on)); }
    void setDeviceType(const std::string& type) override { record("DeviceType", type); }
    void setFileName(const std::string& path) override { record("FileName", path); }
    void command(const std::string& name) override { record("Command", name); }

  private:
    void record(const char* what, std::string value) {
        owner_.recordWave({name_, what, std::move(value), owner_.now()});
    }
    HeadlessPlatform& owner_;
    std::string name_;
};

}  // namespace

HeadlessPlatform::HeadlessPlatform() = default;

// Entries of timers still registered lose their owner when the platform goes.
HeadlessPlatform::~HeadlessPlatform() {
    for (TimerEntry* t : timers_) {
        t->owner = nullptr;
    }
}

// The first show of an unloaded window also loads it. The events then read "load X", the work of
// onLoad, then "show X". Later shows record only "show".
void HeadlessPlatform::show(Window& window) {
    if (!window.loaded()) {
        window.setLoaded(true);
        windowEvents_.push_back("load " + window.name());
        if (window.onLoad) {
            window.onLoad();
        }
        // The load handler may have unloaded the window or ended the program.
        if (!window.loaded()) {
            return;
        }
    }
    window.setShown(true);
    windowEvents_.push_back("show " + window.name());
}

void HeadlessPlatform::hide(Window& window) {
    window.setShown(false);
    windowEvents_.push_back("hide " + window.name());
}

void HeadlessPlatform::unload(Window& window) {
    // The unload is recorded only when unloadWindow returns true.
    if (!unloadWindow(window)) {
        return;
    }
    windowEvents_.push_back("unload " + window.name());
}

// The request is recorded, then the whileMessageShown hook runs as if the box were open. The
// answer is the next queued answer in order. With the queue empty, the answer depends on the
// buttons: Ok for Ok and OkCancel, Cancel for YesNoCancel and RetryCancel, No for YesNo.
MessageResult HeadlessPlatform::messageBox(const MessageBoxRequest& request) {
    messages_.push_back(request);
    if (whileMessageShown) {
        whileMessageShown(request);
    }
    if (!messageAnswers_.empty()) {
        MessageResult r = messageAnswers_.front();
        messageAnswers_.pop_front();
        return r;
    }
    switch (request.buttons) {
        case MessageButtons::Ok:
        case MessageButtons::OkCancel:
            return MessageResult::Ok;
        case MessageButtons::YesNoCancel:
        case MessageButtons::RetryCancel:
            return MessageResult::Cancel;
        case MessageButtons::YesNo:
            return MessageResult::No;
    }
    // Reached only for a buttons value outside the listed cases.
    return MessageResult::Ok;
}

std::string HeadlessPlatform::inputBox(const InputBoxRequest& request) {
    inputs_.push_back(request);
    if (!inputAnswers_.empty()) {
        std::string r = std::move(inputAnswers_.front());
        inputAnswers_.pop_front();
        return r;
    }
    // With no queued answer the result is an empty string, the same as a user who typed nothing.
    return {};
}

OpenDialogResult HeadlessPlatform::showOpen(const OpenDialogRequest& request) {
    openDialogs_.push_back(request);
    if (whileOpenShown) {
        whileOpenShown(request);
    }
    if (!openAnswers_.empty()) {
        OpenDialogResult r = std::move(openAnswers_.front());
        openAnswers_.pop_front();
        return r;
    }
    return OpenDialogResult{true, {}};
}

std::unique_ptr<WaveDevice> HeadlessPlatform::createWaveDevice(const std::string& playerName) {
    return std::make_unique<RecordingWaveDevice>(*this, playerName);
}

void HeadlessPlatform::showHelp(Window* owner, const std::string& file, int command, std::intptr_t data) {
    // Keeps both the path as given and the path the program folder maps it to. With no program
    // folder set, the two are the same.
    const std::string resolved = programFolder_ != nullptr ? programFolder_->resolve(file).string() : file;
    helpRequests_.push_back({file, resolved, owner, command, data});
}

StartResult HeadlessPlatform::startProgram(const std::string& commandLine) {
    startedPrograms_.push_back(commandLine);
    return nextStartResult;
}

// The flag is set before the throw, so every later processEvents or processPendingEvents throws
// again and runNextDue runs nothing.
void HeadlessPlatform::endProgram() {
    programEnded_ = true;
    throw ProgramEnded{};
}

void HeadlessPlatform::recordWave(WaveRecord record) {
    waveRecords_.push_back(std::move(record));
}

std::vector<WaveRecord> HeadlessPlatform::waveRecordsOf(const std::string& player) const {
    std::vector<WaveRecord> out;
    std::copy_if(waveRecords_.begin(), waveRecords_.end(), std::back_inserter(out),
                 [&](const WaveRecord& r) { return r.player == player; });
    return out;
}

// Only the logs are cleared. Queued answers, timers, scheduled actions and the clock stay as they
// are.
void HeadlessPlatform::clearRecords() {
    messages_.clear();
    inputs_.clear();
    openDialogs_.clear();
    waveRecords_.clear();
    helpRequests_.clear();
    startedPrograms_.clear();
    windowEvents_.clear();
    timerStarts_.clear();
}

std::unique_ptr<TimerHandle> HeadlessPlatform::createTimer(std::function<void()> tick) {
    auto handle = std::make_unique<HeadlessTimer>(*this, std::move(tick));
    return handle;
}

// A timer joins the list only once. Each start sets `due` to now plus the interval: now 100 with
// start(50) gives due 150. It also takes a fresh seq, so the timer runs after anything already due
// at that same time. Each start's interval is recorded.
void HeadlessPlatform::startTimer(TimerEntry* t, std::int32_t interval) {
    if (std::find(timers_.begin(), timers_.end(), t) == timers_.end()) {
        timers_.push_back(t);
    }
    t->running = true;
    t->interval = interval;
    t->due = now_ + interval;
    t->seq = ++sequence_;
    timerStarts_.push_back(interval);
}

void HeadlessPlatform::stopTimer(TimerEntry* t) {
    // A stopped timer stays in the list, and runNextDue skips it until it is started again.
    t->running = false;
}

void HeadlessPlatform::forgetTimer(TimerEntry* t) {
    timers_.erase(std::remove(timers_.begin(), timers_.end(), t), timers_.end());
}

void HeadlessPlatform::at(VirtualMs when, std::function<void()> action) {
    // The action draws its seq from the same counter as the timers. So on a tie between a timer
    // and an action, the one armed first runs first.
    scheduled_.push_back({when, ++sequence_, std::move(action)});
}

// Runs the earliest item that is due by `limit` (timers and scheduled actions
// in the order they fell due; ties in the order they were armed). With
// `mayAdvance` the clock moves forward to it; otherwise only items due now run.
bool HeadlessPlatform::runNextDue(bool mayAdvance, VirtualMs limit) {
    if (programEnded_) {
        return false;
    }
    // Without mayAdvance, only items due at or before the current time may run.
    const VirtualMs horizon = mayAdvance ? limit : now_;
    TimerEntry* bestTimer = nullptr;
    std::size_t bestAction = scheduled_.size();
    VirtualMs bestAt = std::numeric_limits<VirtualMs>::max();
    std::uint64_t bestSeq = std::numeric_limits<std::uint64_t>::max();
    for (TimerEntry* t : timers_) {
        if (t->running && t->due <= horizon && (t->due < bestAt || (t->due == bestAt && t->seq < bestSeq))) {
            bestTimer = t;
            bestAt = t->due;
            bestSeq = t->seq;
        }
    }
    for (std::size_t i = 0; i < scheduled_.size(); ++i) {
        const Scheduled& s = scheduled_[i];
        // A scheduled action that is earlier, or ties with an earlier seq, replaces the timer
        // chosen so far.
        if (s.at <= horizon && (s.at < bestAt || (s.at == bestAt && s.seq < bestSeq))) {
            bestTimer = nullptr;
            bestAction = i;
            bestAt = s.at;
            bestSeq = s.seq;
        }
    }
    if (bestTimer == nullptr && bestAction == scheduled_.size()) {
        return false;
    }
    // max keeps the clock from running back when an overdue item runs. For example, an action set
    // for 10 that runs at 50 leaves the clock at 50.
    now_ = std::max(now_, bestAt);
    if (bestTimer != nullptr) {
        // The next tick is due one interval after this one, as on a real timer.
        bestTimer->due = bestAt + bestTimer->interval;
        // The next due time is counted from the due time, not the clock. A 50 ms timer due at 150
        // is next due at 200 even if it ran late. The fresh seq puts it after others armed for the
        // same time.
        bestTimer->seq = ++sequence_;
        // The function is copied first because a tick may destroy its own timer, and the entry
        // with it.
        auto tick = bestTimer->tick;
        tick();
    } else {
        // The action is taken out and erased before it runs. An action that schedules more work
        // therefore cannot shift the index in use.
        auto action = std::move(scheduled_[bestAction].action);
        scheduled_.erase(scheduled_.begin() + static_cast<std::ptrdiff_t>(bestAction));
        dispatchEvent(action);
    }
    return true;
}

// Stands for waiting on one event. An item due now runs first. If there is none, the clock jumps
// to the earliest item. If nothing is armed or scheduled at all, the wait could never end, so it
// throws logic_error.
void HeadlessPlatform::processEvents() {
    if (programEnded_) {
        throw ProgramEnded{};
    }
    if (runNextDue(false, now_)) {
        return;
    }
    if (!runNextDue(true, std::numeric_limits<VirtualMs>::max())) {
        throw std::logic_error(
            "headless platform: waiting for an event, but no timer is armed and no action is scheduled");
    }
}

void HeadlessPlatform::processPendingEvents() {
    if (programEnded_) {
        throw ProgramEnded{};
    }
    // Runs everything due now, including items that the runs make due, without moving the clock.
    while (runNextDue(false, now_)) {
    }
}

// Each item due up to now plus `ms` runs in order, with the clock stepping to it. The clock then
// ends at the target. For example, from 0 with a 30 ms timer, advance(100) ticks at 30, 60 and 90
// and ends at 100. After endProgram the clock stays where it stopped.
void HeadlessPlatform::advance(VirtualMs ms) {
    const VirtualMs target = now_ + ms;
    while (runNextDue(true, target)) {
    }
    if (!programEnded_) {
        now_ = std::max(now_, target);
    }
}

// Returns the given values in order and then the last one again on every later call. With values
// 0.2 and 0.7 the calls give 0.2, 0.7, 0.7 and so on. With no values it gives 0.0.
double ScriptedRandom::next() {
    if (values_.empty()) {
        return 0.0;
    }
    double v = values_[std::min(pos_, values_.size() - 1)];
    if (pos_ < values_.size()) {
        ++pos_;
    }
    return v;
}

}  // namespace platform::headless
