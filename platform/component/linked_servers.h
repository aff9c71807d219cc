// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component/component_object.h"
#include "platform/component/component_registry.h"

namespace platform::com {

// A component library linked into the program instead of loaded from a file.
// The browser has no dynamic loading: there the control's code is linked in
// and enters its classes here as the program starts. The run time looks a
// class up here by class id or prog id when neither the manifest nor the
// registry lists it, and calls the same entry points a loaded library exports.
struct LinkedServer {
    // The name the library goes by in class entries and messages; it names
    // no file, and a class entry with this exact library is served from here.
    std::string library;
    std::vector<ClassEntry> classes;
    ComponentGetClassObjectFn* getClassObject = nullptr;
    ComponentCanUnloadNowFn* canUnloadNow = nullptr;
};

// Enters a linked library; one of the same name is replaced, and each class
// entry's library is set to the server's name. Returns true, so that a
// namespace-scope constant in the linked code can run it at start.
bool linkServer(LinkedServer server);
void unlinkServer(std::string_view library);

// The linked library of exactly this name, or null.
const LinkedServer* linkedServer(const std::filesystem::path& library);
std::optional<ClassEntry> linkedClass(const Guid& classId);
std::optional<ClassEntry> linkedClass(std::string_view progId);

}  // namespace platform::com
