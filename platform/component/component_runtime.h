// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component/component_object.h"
#include "platform/component/component_registry.h"

namespace platform::com {

// The host's component run time: finds the library that serves a class,
// loads it (or takes the entry points of one linked into the program, see
// linked_servers.h), and asks its class factory for an object. Every failure comes
// back as a Status whose message says which class, which library and why.
//
// The run time must outlive the objects it made: their code lives in the
// libraries it loaded. A library is unloaded only when it says it may be,
// so an object that outlives the run time keeps its library loaded.
class ComponentRuntime {
  public:
    struct Locations {
        std::filesystem::path manifest;  // consulted first
        std::filesystem::path registry;
    };
    // The manifest beside the running program and the user's registry.
    static Locations defaultLocations();

    explicit ComponentRuntime(Locations where = defaultLocations());
    ~ComponentRuntime();
    ComponentRuntime(const ComponentRuntime&) = delete;
    ComponentRuntime& operator=(const ComponentRuntime&) = delete;

    Result<ClassEntry> findClass(const Guid& classId) const;
    Result<Guid> classIdOf(std::string_view progId) const;

    // Loads the class's library (once) and returns its factory.
    Result<ClassFactory*> classFactory(const Guid& classId);
    Result<ObjectPtr> createInstance(const Guid& classId);

    // Loads a library and runs its own registration, which enters (or
    // removes) its classes in the user's registry.
    Status registerServer(const std::filesystem::path& library);
    Status unregisterServer(const std::filesystem::path& library);

    // Whether a loaded library says it may be unloaded now.
    Result<bool> canUnloadNow(const std::filesystem::path& library) const;
    // Unloads every loaded library that says it may go.
    void freeUnusedLibraries();
    bool isLoaded(const std::filesystem::path& library) const;

  private:
    struct Library {
        std::filesystem::path file;
        void* handle = nullptr;  // null for a library linked into the program
        ComponentGetClassObjectFn* getClassObject = nullptr;
        ComponentCanUnloadNowFn* canUnloadNow = nullptr;
    };

    Result<Library*> load(const std::filesystem::path& file, std::string_view who);
    const Library* loaded(const std::filesystem::path& file) const;
    std::string describe(const ClassEntry& entry) const;

    Locations where_;
    std::vector<Library> libraries_;
};

}  // namespace platform::com
