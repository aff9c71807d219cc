// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/component/linked_servers.h"

namespace wadeway_test {

// Whether the round button control is linked into this test program (the
// browser build, which cannot load libraries) rather than loaded from the
// libOrbkey.so that the build put beside it.
inline bool controlIsLinkedIn() {
    return platform::com::linkedServer("Orbkey") != nullptr;
}

// What the tests of loading, registering and failing to find the library
// file print when they are skipped for that reason.
inline constexpr const char* kNoLibraryFile =
    "the control is linked into this program: there is no library file to load, register or miss";

}  // namespace wadeway_test
