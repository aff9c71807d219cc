// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/dispatch.h"

namespace platform {

namespace {
// The user-interface thread is the only one; the depth is that thread's.
thread_local int dispatchDepth = 0;
}  // namespace

void dispatchEvent(const std::function<void()>& handler) {
    if (!handler) {
        return;
    }
    ++dispatchDepth;
    try {
        handler();
    } catch (const ProgramEnded&) {
        --dispatchDepth;
        if (dispatchDepth > 0) {
            throw;
        }
        return;
    } catch (...) {
        --dispatchDepth;
        throw;
    }
    --dispatchDepth;
}

bool insideEventHandler() {
    return dispatchDepth > 0;
}

}  // namespace platform
