// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace wadeway_test {

// True in the browser build's tests, which node runs on the machine's file
// system through emscripten: one process, no other user, no resource limits.
// A test that needs one of those says which and is skipped there.
inline constexpr bool kUnderNode =
#ifdef __EMSCRIPTEN__
    true;
#else
    false;
#endif

// The reasons printed by the tests that node cannot run.
inline constexpr const char* kNoThreads =
    "the build for node has no threads: nothing can feed a named pipe while the reader reads it";
inline constexpr const char* kNoOtherUser =
    "under node the test cannot act as another user (no seteuid), and root writes anywhere";

}  // namespace wadeway_test
