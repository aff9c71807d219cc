// SPDX-License-Identifier: GPL-3.0-or-later
#include <dlfcn.h>

#include "platform/component/library_loader.h"

namespace platform::com {

void* openLibrary(const std::filesystem::path& file, std::string& why) {
    // Clears any earlier error first, so that the dlerror read below reports only this dlopen.
    dlerror();
    // RTLD_NOW resolves every symbol at load time, so a library with an unresolved name fails here
    // and not at a later call.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* error = dlerror();
        why = error != nullptr ? std::string(error) : std::string("unknown reason");
    }
    return handle;
}

void* librarySymbol(void* handle, const char* name) {
    // Clears the error state, so that a dlerror read after this lookup reflects only this call.
    dlerror();
    return dlsym(handle, name);
}

void closeLibrary(void* handle) {
    dlclose(handle);
}

std::filesystem::path libraryHolding(const void* address) {
    Dl_info info{};
    // An address in no loaded object, or in one without a file name, gives an empty path.
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) {
        return {};
    }
    return info.dli_fname;
}

}  // namespace platform::com
