// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/files/program_folder.h"
#include "platform/platform.h"
#include "platform/web/web_dialogs.h"

namespace platform::web {

class PageMirror;

// The platform of the game in a browser: windows and controls are mirrored
// into the page, timers are the browser's, dialogs are in-page modal boxes,
// the wave players play on Web Audio, help opens in a sandboxed frame.
//
// The page delivers everything the user does, and every timer tick, as an
// event in one queue. A handler's wait (`while (!flag) events.processEvents();`)
// keeps its shape: when the queue is empty, processEvents() suspends the whole
// call stack (ASYNCIFY) until the page posts the next event, and the browser
// paints and takes input meanwhile. main() never returns: after set-up it
// runs processEvents() for ever, the outermost loop of the program.
class WebPlatform final : public Platform, public EventLoop, public TimerService {
  public:
    // `folder` resolves the fixed program paths; it lives in the browser's
    // storage and must outlive the platform.
    explicit WebPlatform(const ProgramFolder& folder);
    ~WebPlatform() override;
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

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

    // --- EventLoop
    void processEvents() override;
    void processPendingEvents() override;
    // A round of events means giving the browser a turn, which costs far more
    // than on a desktop loop: long loops yield less often, still within a frame.
    YieldPace yieldPace() const override;

    // --- TimerService: the browser's timers, each tick an event in the queue.
    std::unique_ptr<TimerHandle> createTimer(std::function<void()> tick) override;

    // Runs after every event from the user has been handled: the web main
    // keeps the game's progress in the browser's storage from here.
    std::function<void()> afterUserEvent;

    // The program folder lives in the browser's storage: what was written
    // to it is copied there soon, without holding the program.
    void keepInStorage();

    // Sends every chosen file the program has written back where it came
    // from: to the file on the computer, or as a download of the new bytes.
    // A failure is said in a message box with `title`.
    void sendBackFiles(const std::string& title);

    // Where the page keeps the files a teacher keeps in this browser: a file
    // chosen on a computer whose browser cannot write back to it, and a new
    // file named in a dialog.
    std::filesystem::path keptFolder() const { return paths_.kept; }

    // Holds the caller until the page says that the sound of the player
    // `deviceId` has ended (or could not start): a play under the wait setting.
    void waitForSoundEnd(int deviceId);

  private:
    friend class WebTimer;
    struct TimerSlot {
        std::function<void()> tick;
        // Counts the (re)arms; a tick queued by an earlier arm is stale.
        std::uint32_t generation = 0;
        bool running = false;
    };

    // Handles one event the page posted ("kind arguments..."). False when
    // there was none.
    bool handleNextEvent();
    void dispatch(const std::string& event);
    // Waits until the page answers the dialog `id`; the answer's text.
    std::string waitForAnswer(int id);

    const ProgramFolder& folder_;
    const PagePaths paths_;
    std::unique_ptr<PageMirror> mirror_;
    std::map<int, TimerSlot> timers_;
    int nextTimerId_ = 1;
    int nextDialogId_ = 1;
    std::map<int, std::string> answers_;
    std::set<int> endedSounds_;
    int nextDeviceId_ = 1;
};

}  // namespace platform::web
