// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdint>

#include "platform/component/component_server.h"
#include "roundbutton/my_properties.h"
#include "roundbutton/orbkey_server.h"

// The library's four entry points, the only symbols it exports. Each hands
// straight over to the run time's server module.

#define ORBKEY_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The one piece of state the library keeps for itself: the entry points take
// no context, so the count of live objects and the factories that answer
// them belong to the loaded library as a whole.
platform::com::ServerModule& serverModule() {
    static platform::com::ServerModule module(orbkey::serverClasses());
    return module;
}

}  // namespace

ORBKEY_EXPORT std::int32_t DllRegisterServer() {
    return serverModule().dllRegisterServer();
}

ORBKEY_EXPORT std::int32_t DllUnregisterServer() {
    return serverModule().dllUnregisterServer();
}

ORBKEY_EXPORT std::int32_t DllGetClassObject(const platform::com::Guid* classId,
                                             platform::com::ClassFactory** factory) {
    return serverModule().dllGetClassObject(classId, factory);
}

ORBKEY_EXPORT std::int32_t DllCanUnloadNow() {
    return serverModule().dllCanUnloadNow();
}
