// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/web/page_bridge.h"

#include <emscripten.h>

#include <cstddef>
#include <cstdlib>

// Every call goes to the page's script object `Wadeway` (page/start.js), which
// the page sets up before the program starts.

// clang-format off
EM_JS(void, wadeway_put_window, (int id, const char* json), {
    Wadeway.putWindow(id, JSON.parse(UTF8ToString(json)));
});
EM_JS(void, wadeway_put_controls, (int id, const char* json), {
    Wadeway.putControls(id, JSON.parse(UTF8ToString(json)));
});
EM_JS(void, wadeway_put_menus, (int id, const char* json), {
    Wadeway.putMenus(id, JSON.parse(UTF8ToString(json)));
});
EM_JS(void, wadeway_show_window, (int id, int shown), { Wadeway.showWindow(id, shown !== 0); });
EM_JS(void, wadeway_remove_window, (int id), { Wadeway.removeWindow(id); });
EM_JS(void, wadeway_move_focus, (int id, int control), { Wadeway.moveFocus(id, control); });
EM_ASYNC_JS(void, wadeway_wait_for_event, (), { await Wadeway.waitForEvent(); });
EM_ASYNC_JS(void, wadeway_yield_turn, (), { await Wadeway.yieldTurn(); });
// A text from the page crosses in two steps: its length in UTF-8, then its
// bytes into a string the program made that long. The program's own
// allocation fails as any other does, never by writing through a null
// pointer, and a NUL in the text is carried like any other character.
EM_JS(int, wadeway_next_event_length, (), {
    if (Wadeway.bridgeText === null) {
        const event = Wadeway.takeEvent();
        if (event === null) {
            return -1;
        }
        Wadeway.bridgeText = event;
    }
    return lengthBytesUTF8(Wadeway.bridgeText);
});
EM_JS(void, wadeway_take_bridge_text, (char* into, int size), {
    stringToUTF8(Wadeway.bridgeText, into, size + 1);
    Wadeway.bridgeText = null;
});
EM_JS(void, wadeway_start_timer, (int id, unsigned generation, int interval), {
    Wadeway.startTimer(id, generation >>> 0, interval);
});
EM_JS(void, wadeway_stop_timer, (int id), { Wadeway.stopTimer(id); });
EM_JS(void, wadeway_open_dialog, (int id, const char* json), {
    Wadeway.openDialog(id, JSON.parse(UTF8ToString(json)));
});
EM_ASYNC_JS(int, wadeway_save_files, (int ending), {
    const problem = await Wadeway.saveFiles(ending !== 0);
    if (!problem) {
        return -1;
    }
    Wadeway.bridgeText = problem;
    return lengthBytesUTF8(problem);
});
EM_JS(void, wadeway_keep_progress, (), { Wadeway.keepProgress(); });
EM_JS(void, wadeway_sound_open, (int id, const char* path), { Wadeway.sound.open(id, UTF8ToString(path)); });
EM_JS(void, wadeway_sound_play, (int id), { Wadeway.sound.play(id); });
EM_JS(void, wadeway_sound_stop, (int id), { Wadeway.sound.stop(id); });
EM_JS(void, wadeway_sound_close, (int id), { Wadeway.sound.close(id); });
EM_JS(void, wadeway_show_help, (const char* json), { Wadeway.showHelp(JSON.parse(UTF8ToString(json))); });
EM_JS(void, wadeway_set_game_running, (int running), { Wadeway.setGameRunning(running !== 0); });
// Never resumes: the program's stack stays suspended for good, which is as
// good as the process ending, and the page shows that the game has ended.
EM_ASYNC_JS(void, wadeway_end_program, (), {
    Wadeway.endProgram();
    await new Promise(() => {});
});
// clang-format on

namespace platform::web::page {

namespace {

// The text the page holds for the program, `length` bytes of UTF-8 (none
// when negative).
std::string takeText(int length) {
    if (length < 0) {
        return {};
    }
    std::string out(static_cast<std::size_t>(length), '\0');
    wadeway_take_bridge_text(out.data(), length);
    return out;
}

}  // namespace

void putWindow(int windowId, const std::string& json) {
    wadeway_put_window(windowId, json.c_str());
}

void putControls(int windowId, const std::string& jsonArray) {
    wadeway_put_controls(windowId, jsonArray.c_str());
}

void putMenus(int windowId, const std::string& jsonArray) {
    wadeway_put_menus(windowId, jsonArray.c_str());
}

void showWindow(int windowId, bool shown) {
    wadeway_show_window(windowId, shown ? 1 : 0);
}

void removeWindow(int windowId) {
    wadeway_remove_window(windowId);
}

void moveFocus(int windowId, int controlId) {
    wadeway_move_focus(windowId, controlId);
}

void waitForEvent() {
    wadeway_wait_for_event();
}

void yieldTurn() {
    wadeway_yield_turn();
}

std::string takeEvent() {
    return takeText(wadeway_next_event_length());
}

void startTimer(int timerId, unsigned generation, int intervalMs) {
    wadeway_start_timer(timerId, generation, intervalMs);
}

void stopTimer(int timerId) {
    wadeway_stop_timer(timerId);
}

void openDialog(int dialogId, const std::string& json) {
    wadeway_open_dialog(dialogId, json.c_str());
}

std::string saveFiles(bool ending) {
    return takeText(wadeway_save_files(ending ? 1 : 0));
}

void keepProgress() {
    wadeway_keep_progress();
}

void soundOpen(int deviceId, const std::string& path) {
    wadeway_sound_open(deviceId, path.c_str());
}

void soundPlay(int deviceId) {
    wadeway_sound_play(deviceId);
}

void soundStop(int deviceId) {
    wadeway_sound_stop(deviceId);
}

void soundClose(int deviceId) {
    wadeway_sound_close(deviceId);
}

void showHelp(const std::string& json) {
    wadeway_show_help(json.c_str());
}

void setGameRunning(bool running) {
    wadeway_set_game_running(running ? 1 : 0);
}

void endProgram() {
    wadeway_end_program();
    // Not reached: the call above never resumes.
    std::abort();
}

}  // namespace platform::web::page
