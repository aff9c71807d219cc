// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/program_folder.h"
#include "platform/platform.h"

namespace platform::headless {

// Virtual time in milliseconds since the platform was created.
using VirtualMs = std::int64_t;

// One setting or command given to a wave player, as recorded for tests.
struct WaveRecord {
    std::string player;  // the name the device was created under ("" if unnamed)
    std::string what;    // "Notify", "Wait", "Shareable", "DeviceType", "FileName" or "Command"
    std::string value;   // "True"/"False", the text, or the command's name
    VirtualMs at = 0;
    friend bool operator==(const WaveRecord&, const WaveRecord&) = default;
};

struct HelpRecord {
    std::string file;
    // Where `file` lies on this machine: resolved in the program folder given
    // to setProgramFolder, or `file` as it stands without one.
    std::string resolvedFile;
    const Window* owner = nullptr;
    int command = 0;
    std::intptr_t data = 0;
};

// An in-memory platform with a virtual clock. Nothing is drawn and nothing
// sounds; every dialog is answered from a script and recorded.
class HeadlessPlatform final : public Platform, public EventLoop, public TimerService {
  public:
    HeadlessPlatform();
    ~HeadlessPlatform() override;

    // --- Platform
    EventLoop& events() override { return *this; }
    TimerService& timers() override { return *this; }
    void show(Window& window) override;
    void hide(Window& window) override;
    void unload(Window& window) override;
    MessageResult messageBox(const MessageBoxRequest& request) override;
    std::string inputBox(const InputBoxRequest& request) override;
    OpenDialogResult showOpen(const OpenDialogRequest& request) override;
    std::unique_ptr<WaveDevice> createWaveDevice(const std::string& playerName) override;
    void showHelp(Window* owner, const std::string& file, int command, std::intptr_t data) override;
    StartResult startProgram(const std::string& commandLine) override;
    [[noreturn]] void endProgram() override;

    // --- EventLoop: runs what is due now; processEvents() with nothing due
    // advances the clock to the next due timer or scheduled action. A wait
    // with nothing armed and nothing scheduled could never end: it throws
    // std::logic_error, so the test fails instead of hanging.
    void processEvents() override;
    void processPendingEvents() override;
    // A long loop yields at every item here, so a test can put a user's
    // action between any two of them.
    YieldPace yieldPace() const override { return {std::chrono::nanoseconds::zero(), 1}; }

    // --- TimerService
    std::unique_ptr<TimerHandle> createTimer(std::function<void()> tick) override;

    // --- The virtual clock.
    VirtualMs now() const { return now_; }
    // Runs `action` (as a user's event) when the clock reaches `at`.
    void at(VirtualMs at, std::function<void()> action);
    // Advances the clock by `ms`, running every tick and action that falls due.
    void advance(VirtualMs ms);
    // The intervals that timers were started with, in order.
    const std::vector<std::int32_t>& timerStarts() const { return timerStarts_; }

    // --- Scripted answers. Each dialog takes the next answer of its kind;
    // with none left it answers as a user pressing the default (OK, Cancel).
    void answerMessage(MessageResult result) { messageAnswers_.push_back(result); }
    void answerInput(std::string text) { inputAnswers_.push_back(std::move(text)); }
    // A path, or std::nullopt-like empty string with cancelled = true.
    void answerOpen(OpenDialogResult result) { openAnswers_.push_back(std::move(result)); }
    // Runs while a message box is up, before it is answered (to act "during" it).
    std::function<void(const MessageBoxRequest&)> whileMessageShown;
    // Runs while an Open dialog is up, before it is answered (to change a file
    // on disk while the user is choosing it).
    std::function<void(const OpenDialogRequest&)> whileOpenShown;
    // Resolves the fixed program paths of help requests, as the real platform does.
    void setProgramFolder(const ProgramFolder* folder) { programFolder_ = folder; }
    // What startProgram answers.
    StartResult nextStartResult{true, {}};

    // --- Records.
    const std::vector<MessageBoxRequest>& messages() const { return messages_; }
    const std::vector<InputBoxRequest>& inputs() const { return inputs_; }
    const std::vector<OpenDialogRequest>& openDialogs() const { return openDialogs_; }
    const std::vector<WaveRecord>& waveRecords() const { return waveRecords_; }
    std::vector<WaveRecord> waveRecordsOf(const std::string& player) const;
    const std::vector<HelpRecord>& helpRequests() const { return helpRequests_; }
    const std::vector<std::string>& startedPrograms() const { return startedPrograms_; }
    // Window events in order: "show Spash", "load Wadewayfm", "hide Form1", "unload Spash".
    const std::vector<std::string>& windowEvents() const { return windowEvents_; }
    bool programEnded() const { return programEnded_; }
    void clearRecords();

    void recordWave(WaveRecord record);

    // Internal: timer bookkeeping used by the handles.
    struct TimerEntry;
    void startTimer(TimerEntry* t, std::int32_t interval);
    void stopTimer(TimerEntry* t);
    void forgetTimer(TimerEntry* t);

  private:
    bool runNextDue(bool mayAdvance, VirtualMs limit);

    VirtualMs now_ = 0;
    std::uint64_t sequence_ = 0;
    std::vector<TimerEntry*> timers_;
    struct Scheduled {
        VirtualMs at;
        std::uint64_t seq;
        std::function<void()> action;
    };
    std::vector<Scheduled> scheduled_;
    std::vector<std::int32_t> timerStarts_;

    std::deque<MessageResult> messageAnswers_;
    std::deque<std::string> inputAnswers_;
    std::deque<OpenDialogResult> openAnswers_;

    std::vector<MessageBoxRequest> messages_;
    std::vector<InputBoxRequest> inputs_;
    std::vector<OpenDialogRequest> openDialogs_;
    std::vector<WaveRecord> waveRecords_;
    std::vector<HelpRecord> helpRequests_;
    std::vector<std::string> startedPrograms_;
    std::vector<std::string> windowEvents_;
    bool programEnded_ = false;
    const ProgramFolder* programFolder_ = nullptr;
};

// A scripted random sequence for tests: returns the given values in turn,
// then repeats the last one.
class ScriptedRandom final : public RandomSource {
  public:
    explicit ScriptedRandom(std::vector<double> values) : values_(std::move(values)) {}
    double next() override;
    void push(double v) { values_.push_back(v); }

  private:
    std::vector<double> values_;
    std::size_t pos_ = 0;
};

}  // namespace platform::headless
