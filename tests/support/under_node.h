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

}  // namespace wadeway_test
