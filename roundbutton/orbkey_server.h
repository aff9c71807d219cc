// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "platform/component/component_object.h"

// The library's four entry points (orbkey_server.cpp): exported from
// libOrbkey.so on the desktop, linked into the program in the browser.
extern "C" {
std::int32_t DllRegisterServer();
std::int32_t DllUnregisterServer();
std::int32_t DllGetClassObject(const platform::com::Guid* classId, platform::com::ClassFactory** factory);
std::int32_t DllCanUnloadNow();
}
