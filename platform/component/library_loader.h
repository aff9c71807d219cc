// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>

namespace platform::com {

// How this build loads shared libraries: the C library's dynamic loader on
// the desktop; none at all in the browser, where a component library can only
// be linked in (linked_servers.h) and loading a file fails with a reason
// instead of ending the program. One implementation per build, chosen by the
// build (component/loader/).

// The library's handle, or null with `why` saying what went wrong.
void* openLibrary(const std::filesystem::path& file, std::string& why);
// The address of an exported symbol, or null.
void* librarySymbol(void* handle, const char* name);
void closeLibrary(void* handle);
// The file of the loaded library whose code or data holds `address`; empty
// when it is not in one that the loader knows.
std::filesystem::path libraryHolding(const void* address);

}  // namespace platform::com
