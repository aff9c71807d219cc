// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/component/linked_servers.h"

#include <algorithm>
#include <list>

namespace platform::com {

namespace {

// Filled by the linked code's start-up, before main: the one table of the
// process, as the loader's table of loaded libraries is on the desktop. A
// list keeps each entry where it is while others come and go.
std::list<LinkedServer>& table() {
    static std::list<LinkedServer> servers;
    return servers;
}

}  // namespace

bool linkServer(LinkedServer server) {
    for (ClassEntry& entry : server.classes) {
        entry.library = server.library;
    }
    unlinkServer(server.library);
    table().push_back(std::move(server));
    return true;
}

void unlinkServer(std::string_view library) {
    table().remove_if([&](const LinkedServer& s) { return s.library == library; });
}

const LinkedServer* linkedServer(const std::filesystem::path& library) {
    for (const LinkedServer& server : table()) {
        if (library == std::filesystem::path(server.library)) {
            return &server;
        }
    }
    return nullptr;
}

std::optional<ClassEntry> linkedClass(const Guid& classId) {
    for (const LinkedServer& server : table()) {
        const auto it = std::find_if(server.classes.begin(), server.classes.end(),
                                     [&](const ClassEntry& e) { return e.classId == classId; });
        if (it != server.classes.end()) {
            return *it;
        }
    }
    return std::nullopt;
}

std::optional<ClassEntry> linkedClass(std::string_view progId) {
    for (const LinkedServer& server : table()) {
        const auto it = std::find_if(server.classes.begin(), server.classes.end(),
                                     [&](const ClassEntry& e) { return e.progId == progId; });
        if (it != server.classes.end()) {
            return *it;
        }
    }
    return std::nullopt;
}

}  // namespace platform::com
