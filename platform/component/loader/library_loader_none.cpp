// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/component/library_loader.h"

// The browser build: no dynamic loading (the C library's dlopen there ends
// the program), so every file is refused with a reason the run time passes on.
namespace platform::com {

void* openLibrary(const std::filesystem::path&, std::string& why) {
    why = "this program cannot load libraries; its components are linked in";
    return nullptr;
}

void* librarySymbol(void*, const char*) {
    return nullptr;
}

void closeLibrary(void*) {}

std::filesystem::path libraryHolding(const void*) {
    return {};
}

}  // namespace platform::com
