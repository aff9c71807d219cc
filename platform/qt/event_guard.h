// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace platform::qt {

// Runs what a user's event (a click, a key, a tick, a close box) sets off, on
// behalf of Qt's event loop. Nothing may throw across that loop: a failure
// that escapes a handler ends in a message box and the program goes on.
void runUserEvent(const std::function<void()>& event);

}  // namespace platform::qt
