// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/component/component_runtime.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <type_traits>

#include "platform/component/library_loader.h"
#include "platform/component/linked_servers.h"

namespace platform::com {

namespace fs = std::filesystem;

namespace {

// weakly_canonical resolves symlinks and ".." for the part of the path that exists. If it fails,
// the lexically normal form is used so that a key can still be made.
fs::path canonicalOrAsIs(const fs::path& p) {
    std::error_code ec;
    fs::path c = fs::weakly_canonical(p, ec);
    return ec ? p.lexically_normal() : c;
}

// A loaded library is known by its canonical file; a linked one by its name.
fs::path libraryKey(const fs::path& library) {
    // linkedServer is asked with the path as given. Only a path it does not know is canonicalised,
    // so two spellings of one file on disk share one key.
    return linkedServer(library) != nullptr ? library : canonicalOrAsIs(library);
}

template <class Fn>
Fn* entryPoint(void* handle, const char* name) {
    // The symbol's address is cast to the entry point's function type. Callers treat a null result
    // as a missing entry point.
    return reinterpret_cast<Fn*>(librarySymbol(handle, name));
}

// Loads `library` just for the call of its registration entry point `entry`
// (both entry points take nothing and return a status code) and unloads it
// again; `doing` and `what` word the messages ("Registering", "enter its
// classes in").
Status callServerEntry(const fs::path& library, const std::string& doing, const char* entry,
                       const std::string& what) {
    // One function pointer type serves both registration entry points, which this assertion
    // checks.
    static_assert(std::is_same_v<ComponentRegisterServerFn, ComponentUnregisterServerFn>);
    const std::string who = doing + " " + library.string();
    std::string why;
    // This handle is opened and closed within the call, so registration leaves libraries_
    // unchanged.
    void* handle = openLibrary(canonicalOrAsIs(library), why);
    if (handle == nullptr) {
        return Status::error(StatusCode::LibraryNotLoaded, who + ": the library could not be loaded: " + why);
    }
    auto* call = entryPoint<ComponentRegisterServerFn>(handle, entry);
    // A missing symbol is folded into EntryPointMissing so that one check below reports it.
    // Otherwise the entry point's own code is kept.
    const auto code = call != nullptr ? static_cast<StatusCode>(call()) : StatusCode::EntryPointMissing;
    // The library is closed before its result is examined, whatever the call returned.
    closeLibrary(handle);
    if (code == StatusCode::EntryPointMissing) {
        return Status::error(code, who + ": the library has no entry point " + entry + ".");
    }
    if (code != StatusCode::Ok) {
        // For example, doing "Registering" and what "enter its classes in" give "Registering
        // /x/lib.so: the library could not enter its classes in the registry (code N)."
        return Status::error(code, who + ": the library could not " + what + " the registry (code " +
                                       std::to_string(static_cast<int>(code)) + ").");
    }
    return Status::success();
}

}  // namespace

ComponentRuntime::Locations ComponentRuntime::defaultLocations() {
    return {defaultManifestFile(), ComponentRegistry::defaultFile()};
}

ComponentRuntime::ComponentRuntime(Locations where) : where_(std::move(where)) {}

ComponentRuntime::~ComponentRuntime() {
    // A library that still has live objects stays loaded for good: unloading
    // it would leave those objects without their code.
    freeUnusedLibraries();
}

Result<ClassEntry> ComponentRuntime::findClass(const Guid& classId) const {
    // The manifest is searched before the registry, so a class listed in both uses the manifest's
    // library. Linked classes are tried only when neither file lists the id. Both files are reread
    // on every call, so registry changes count without a restart.
    for (const fs::path& file : {where_.manifest, where_.registry}) {
        for (ClassEntry& entry : readClassList(file)) {
            if (entry.classId == classId) {
                return std::move(entry);
            }
        }
    }
    if (std::optional<ClassEntry> linked = linkedClass(classId)) {
        return std::move(*linked);
    }
    return Status::error(
        StatusCode::ClassNotRegistered,
        "Class " + classId.toString() + " is not registered: neither the component manifest " +
            where_.manifest.string() + " nor the registry " + where_.registry.string() + " lists it.");
}

Result<Guid> ComponentRuntime::classIdOf(std::string_view progId) const {
    for (const fs::path& file : {where_.manifest, where_.registry}) {
        for (const ClassEntry& entry : readClassList(file)) {
            // The programmatic id must match exactly, letter case included, and the first match in
            // file order wins.
            if (entry.progId == progId) {
                return entry.classId;
            }
        }
    }
    if (const std::optional<ClassEntry> linked = linkedClass(progId)) {
        return linked->classId;
    }
    return Status::error(
        StatusCode::ClassNotRegistered,
        "Class " + std::string(progId) + " is not registered: neither the component manifest " +
            where_.manifest.string() + " nor the registry " + where_.registry.string() + " lists it.");
}

// This text prefixes the error messages. For example, it gives "Class {id} (My.Prog)", or only the
// class part when the prog id is empty.
std::string ComponentRuntime::describe(const ClassEntry& entry) const {
    std::string text = "Class " + entry.classId.toString();
    if (!entry.progId.empty()) {
        text += " (" + entry.progId + ")";
    }
    return text;
}

const ComponentRuntime::Library* ComponentRuntime::loaded(const fs::path& file) const {
    // The lookup uses the same key as load(), so any spelling of a loaded file finds it.
    const fs::path key = libraryKey(file);
    const auto it =
        std::find_if(libraries_.begin(), libraries_.end(), [&](const Library& l) { return l.file == key; });
    return it == libraries_.end() ? nullptr : &*it;
}

Result<ComponentRuntime::Library*> ComponentRuntime::load(const fs::path& file, std::string_view who) {
    const fs::path key = libraryKey(file);
    // A library already in the list is returned as it is, so each file is opened at most once per
    // run time.
    for (Library& library : libraries_) {
        if (library.file == key) {
            return &library;
        }
    }
    // A linked server is recorded with no handle, so freeUnusedLibraries later drops it without
    // closing anything.
    if (const LinkedServer* linked = linkedServer(key)) {
        libraries_.push_back({key, nullptr, linked->getClassObject, linked->canUnloadNow});
        return &libraries_.back();
    }
    const std::string prefix = std::string(who) + ": the library " + key.string();
    std::string why;
    void* handle = openLibrary(key, why);
    if (handle == nullptr) {
        return Status::error(StatusCode::LibraryNotLoaded, prefix + " could not be loaded: " + why);
    }
    Library library;
    library.file = key;
    library.handle = handle;
    library.getClassObject = entryPoint<ComponentGetClassObjectFn>(handle, "DllGetClassObject");
    library.canUnloadNow = entryPoint<ComponentCanUnloadNowFn>(handle, "DllCanUnloadNow");
    // Both entry points must exist. Otherwise the library is closed and not recorded, so a later
    // request tries the load again. When both are missing, the message names DllGetClassObject.
    if (library.getClassObject == nullptr || library.canUnloadNow == nullptr) {
        const char* missing = library.getClassObject == nullptr ? "DllGetClassObject" : "DllCanUnloadNow";
        closeLibrary(handle);
        return Status::error(StatusCode::EntryPointMissing,
                             prefix + " is not a component library: it has no entry point " + missing + ".");
    }
    libraries_.push_back(library);
    return &libraries_.back();
}

Result<ClassFactory*> ComponentRuntime::classFactory(const Guid& classId) {
    Result<ClassEntry> entry = findClass(classId);
    if (!entry.ok()) {
        return entry.status();
    }
    const std::string who = describe(*entry);
    Result<Library*> library = load(entry->library, who);
    if (!library.ok()) {
        return library.status();
    }
    ClassFactory* factory = nullptr;
    // The factory is fetched on every call. A non-Ok code and a null factory both count as the
    // class not being served.
    const auto code = static_cast<StatusCode>((*library)->getClassObject(&classId, &factory));
    if (code != StatusCode::Ok || factory == nullptr) {
        return Status::error(StatusCode::ClassNotAvailable,
                             who + ": the library " + (*library)->file.string() +
                                 " does not serve this class (code " +
                                 std::to_string(static_cast<int>(code)) + ").");
    }
    return factory;
}

Result<ObjectPtr> ComponentRuntime::createInstance(const Guid& classId) {
    Result<ClassFactory*> factory = classFactory(classId);
    if (!factory.ok()) {
        return factory.status();
    }
    ObjectPtr object;
    const Status made = (*factory)->createInstance(object);
    // Success with no object is reported as Failed. A failing status keeps the factory's own code
    // and message. The class entry is looked up again only to word the message.
    if (!made.ok() || object == nullptr) {
        const Result<ClassEntry> entry = findClass(classId);
        return Status::error(
            made.ok() ? StatusCode::Failed : made.code,
            describe(*entry) + ": the library " + entry->library.string() +
                " could not create the object: " + (made.ok() ? "it made none" : made.message) + ".");
    }
    return object;
}

Status ComponentRuntime::registerServer(const fs::path& library) {
    return callServerEntry(library, "Registering", "DllRegisterServer", "enter its classes in");
}

Status ComponentRuntime::unregisterServer(const fs::path& library) {
    return callServerEntry(library, "Unregistering", "DllUnregisterServer", "remove its classes from");
}

Result<bool> ComponentRuntime::canUnloadNow(const fs::path& library) const {
    const Library* l = loaded(library);
    if (l == nullptr) {
        return Status::error(StatusCode::LibraryNotLoaded,
                             "the library " + library.string() + " is not loaded");
    }
    // Only StatusCode::Ok means yes; NotNow or any other code means the library stays.
    return static_cast<StatusCode>(l->canUnloadNow()) == StatusCode::Ok;
}

void ComponentRuntime::freeUnusedLibraries() {
    std::erase_if(libraries_, [](const Library& l) {
        // A library that does not answer Ok stays loaded. Every other one is closed (a linked one
        // just dropped) and removed from the list.
        if (static_cast<StatusCode>(l.canUnloadNow()) != StatusCode::Ok) {
            return false;
        }
        if (l.handle != nullptr) {
            closeLibrary(l.handle);
        }
        return true;
    });
}

bool ComponentRuntime::isLoaded(const fs::path& library) const {
    return loaded(library) != nullptr;
}

}  // namespace platform::com
