// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/events/event_loop.h"
#include "platform/events/random_source.h"
#include "platform/sound/wave_player.h"
#include "platform/ui/message_buttons.h"
#include "platform/ui/window.h"

namespace platform {

struct InputBoxRequest {
    std::string prompt;
    std::string title;
    std::string defaultText;
};

// What the program does with the file an Open dialog names: reads it,
// reads it and writes it back (the game's question file and its counters),
// or writes it (a save). The desktop's dialog is the same for all three; a
// browser names its button by it, and asks the user's leave to write only
// where the program writes.
enum class FileAccess { Read, ReadWrite, Write };

// An Open dialog. The filter is "description|pattern|description|pattern";
// `filterIndex` counts from 1.
struct OpenDialogRequest {
    std::string title;
    std::string filter;
    int filterIndex = 1;
    std::string initialDir;  // may be a fixed program path, resolved by the platform
    std::string defaultExt;  // appended (with its dot) to a name typed without one
    std::string fileName;    // initial file name
    bool hideReadOnly = false;
    bool fileMustExist = false;
    bool pathMustExist = false;
    bool createPrompt = false;  // ask before naming a file that does not exist
    FileAccess access = FileAccess::Read;
    // The largest file the caller will read, in bytes (0: no limit set). A
    // browser never takes a larger file into its memory: the caller refuses
    // it by its size alone.
    std::uintmax_t largestFile = 0;
};

struct OpenDialogResult {
    bool cancelled = true;
    std::string fileName;  // a path the program can open as it stands
};

// Starting another program without waiting for it.
struct StartResult {
    bool started = false;
    std::string error;  // why it did not start
};

// The services of the outside world that a window's handlers use. One object
// per program, created in main() and passed to the windows.
class Platform {
  public:
    virtual ~Platform() = default;

    virtual EventLoop& events() = 0;
    virtual TimerService& timers() = 0;

    // Loads the window if it is not loaded (its load handler runs to its end
    // first), then shows it. Never modal: returns at once.
    virtual void show(Window& window) = 0;
    virtual void hide(Window& window) = 0;
    // Closes the window as its close box would: the unload handler runs and
    // may cancel; then the window is gone from the screen.
    virtual void unload(Window& window) = 0;

    virtual MessageResult messageBox(const MessageBoxRequest& request) = 0;
    // Returns the text, or an empty text when the user cancels.
    virtual std::string inputBox(const InputBoxRequest& request) = 0;
    virtual OpenDialogResult showOpen(const OpenDialogRequest& request) = 0;

    // A device for the wave player of that name (the name serves records and messages).
    virtual std::unique_ptr<WaveDevice> createWaveDevice(const std::string& playerName) = 0;

    // Shows a help file; any failure is the help viewer's to report.
    virtual void showHelp(Window* owner, const std::string& file, int command, std::intptr_t data) = 0;
    // Starts another program from a command line, without waiting for it.
    virtual StartResult startProgram(const std::string& commandLine) = 0;

    // Ends the program at once: no unload handler runs.
    [[noreturn]] virtual void endProgram() = 0;
};

}  // namespace platform
