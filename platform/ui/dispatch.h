// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace platform {

// Thrown by the headless platform's endProgram() so that a test sees the
// program end "at once": it unwinds every nested wait back to the outermost
// event dispatch, which swallows it. The Qt platform ends the process instead
// and never throws.
struct ProgramEnded {};

// Runs an event handler on behalf of the user (a click, a tick, a key). At the
// outermost level it swallows ProgramEnded; nested inside another handler's
// wait it lets it through, so the whole chain of handlers unwinds.
void dispatchEvent(const std::function<void()>& handler);

// True while an event handler runs (nested waits included).
bool insideEventHandler();

}  // namespace platform
