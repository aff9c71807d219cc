// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/component/component_object.h"
#include "platform/component/component_registry.h"

namespace platform::com {

// The run time's side inside a component library: the classes it serves,
// their factories, and the count of live objects and factory locks that
// decides whether the library may be unloaded. The library's four entry
// points hand straight over to one of these.
class ServerModule {
  public:
    struct ClassDef {
        Guid classId;
        std::string progId;
        // Makes one object; the object holds an ObjectToken of `module`.
        ComponentObject* (*create)(ServerModule& module) = nullptr;
    };

    explicit ServerModule(std::vector<ClassDef> classes);
    ~ServerModule();
    ServerModule(const ServerModule&) = delete;
    ServerModule& operator=(const ServerModule&) = delete;

    // Counts one live object for as long as it exists.
    class ObjectToken {
      public:
        ObjectToken() = default;
        explicit ObjectToken(ServerModule& module);
        ~ObjectToken();
        ObjectToken(ObjectToken&& other) noexcept;
        ObjectToken& operator=(ObjectToken&& other) noexcept;

      private:
        ServerModule* module_ = nullptr;
    };

    const std::vector<ClassDef>& classes() const { return classes_; }
    // The factory of a class, or null when this library does not serve it.
    ClassFactory* classObject(const Guid& classId);
    int locks() const { return locks_; }
    bool canUnloadNow() const { return objects_ == 0 && locks_ == 0; }

    // Enters or removes this module's classes, served from `library`.
    Status registerServer(const std::filesystem::path& library, const ComponentRegistry& registry) const;
    Status unregisterServer(const ComponentRegistry& registry) const;
    // The shared library this module's code runs from.
    std::filesystem::path libraryPath() const;

    // The bodies of the entry points; they never throw.
    std::int32_t dllGetClassObject(const Guid* classId, ClassFactory** factory) noexcept;
    std::int32_t dllCanUnloadNow() const noexcept;
    // Use the user's default registry and this module's own library.
    std::int32_t dllRegisterServer() noexcept;
    std::int32_t dllUnregisterServer() noexcept;

  private:
    class Factory;

    std::vector<ClassDef> classes_;
    std::vector<std::unique_ptr<Factory>> factories_;
    int objects_ = 0;
    int locks_ = 0;
};

}  // namespace platform::com
