// SPDX-License-Identifier: GPL-3.0-or-later
#include <vector>

#include "platform/component/linked_servers.h"
#include "roundbutton/my_properties.h"
#include "roundbutton/orbkey_server.h"

// Linking this file into a program (the browser build, where nothing can be
// loaded at run time) enters the control's classes in the run time's table of
// linked libraries as the program starts, so that the program still creates
// its stones by class id. The desktop loads libOrbkey.so instead.

namespace {

std::vector<platform::com::ClassEntry> linkedClasses() {
    std::vector<platform::com::ClassEntry> classes;
    for (const platform::com::ServerModule::ClassDef& def : orbkey::serverClasses()) {
        classes.push_back({def.classId, def.progId, {}});
    }
    return classes;
}

[[maybe_unused]] const bool kLinked =
    platform::com::linkServer({"Orbkey", linkedClasses(), &DllGetClassObject, &DllCanUnloadNow});

}  // namespace
