// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The calls between the program and the page's modules (site/page/). Only
// page_bridge.cpp knows they are JavaScript; everything else in the backend
// is plain C++. The texts are UTF-8; structured arguments are JSON.
namespace platform::web::page {

// --- Drawing.
void putWindow(int windowId, const std::string& json);
void putControls(int windowId, const std::string& jsonArray);
void putMenus(int windowId, const std::string& jsonArray);
void showWindow(int windowId, bool shown);
void removeWindow(int windowId);
// Puts the keyboard focus on a control (`controlId`), or on the window itself
// (0), where a key reaches no control.
void moveFocus(int windowId, int controlId);

// --- Events. The page keeps one queue of events, each a line of text.
// Suspends the program until the queue holds an event; the browser runs meanwhile.
void waitForEvent();
// Gives the browser one turn (paint, input, timers) and comes back at once after it.
void yieldTurn();
// The oldest event, or an empty text when there is none.
std::string takeEvent();

// --- Timers: each tick posts "tick <id> <generation>".
void startTimer(int timerId, unsigned generation, int intervalMs);
void stopTimer(int timerId);

// --- Dialogs: each answer posts "answer <id> <text>".
void openDialog(int dialogId, const std::string& json);

// --- Files. Writes back every file chosen on this computer that the program
// has changed, and keeps the program folder in the browser's storage. An
// empty text when all went well, else what failed and why.
std::string saveFiles(bool ending);
// Copies the program folder to the browser's storage soon, without waiting.
void keepProgress();

// --- Sound, one player per device id.
void soundOpen(int deviceId, const std::string& path);
void soundPlay(int deviceId);
void soundStop(int deviceId);
void soundClose(int deviceId);

// --- Help, and the end of the program.
void showHelp(const std::string& json);
void setGameRunning(bool running);
// Shows the page that says the game has ended; never comes back.
[[noreturn]] void endProgram();

}  // namespace platform::web::page
