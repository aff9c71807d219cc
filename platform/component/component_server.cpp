// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/component/component_server.h"

#include "platform/component/library_loader.h"

#include <new>

namespace platform::com {

// There is one factory per ClassDef. It holds references to the module and to an element of
// classes_, so both must outlive it.
class ServerModule::Factory final : public ClassFactory {
  public:
    Factory(ServerModule& module, const ClassDef& def) : module_(module), def_(def) {}

    Status createInstance(ObjectPtr& object) override {
        // The out-parameter is cleared first, so every failure path leaves it null.
        object.reset();
        if (def_.create == nullptr) {
            return Status::error(StatusCode::ClassNotAvailable, "the class has no constructor");
        }
        // No exception gets back to the host: bad_alloc and any other throw from the constructor
        // become a Failed status.
        try {
            ComponentObject* made = def_.create(module_);
            if (made == nullptr) {
                return Status::error(StatusCode::Failed, "the class made no object");
            }
            // Ownership passes to the ObjectPtr, whose deleter calls release() on the object.
            object.reset(made);
        } catch (const std::bad_alloc&) {
            return Status::error(StatusCode::Failed, "out of memory");
        } catch (...) {
            return Status::error(StatusCode::Failed, "the object could not be made");
        }
        return Status::success();
    }

    void lockServer(bool lock) override {
        if (lock) {
            ++module_.locks_;
        } else if (module_.locks_ > 0) {
            --module_.locks_;
        }
    }

    const Guid& classId() const { return def_.classId; }

  private:
    ServerModule& module_;
    const ClassDef& def_;
};

// factories_ is built only after classes_ has its final contents. Each Factory refers to an
// element of classes_, and the shown code never changes classes_ afterwards.
ServerModule::ServerModule(std::vector<ClassDef> classes) : classes_(std::move(classes)) {
    for (const ClassDef& def : classes_) {
        factories_.push_back(std::make_unique<Factory>(*this, def));
    }
}

ServerModule::~ServerModule() = default;

ServerModule::ObjectToken::ObjectToken(ServerModule& module) : module_(&module) {
    // Each live token adds one to objects_, and its destructor takes that one away.
    ++module_->objects_;
}

ServerModule::ObjectToken::~ObjectToken() {
    if (module_ != nullptr) {
        --module_->objects_;
    }
}

// The moved-from token gives up its module, so only one of the two tokens decrements the count.
ServerModule::ObjectToken::ObjectToken(ObjectToken&& other) noexcept : module_(other.module_) {
    other.module_ = nullptr;
}

ServerModule::ObjectToken& ServerModule::ObjectToken::operator=(ObjectToken&& other) noexcept {
    if (this != &other) {
        // A token that takes over another's count first drops the one it held, so the total stays
        // at one per live token.
        if (module_ != nullptr) {
            --module_->objects_;
        }
        module_ = other.module_;
        other.module_ = nullptr;
    }
    return *this;
}

ClassFactory* ServerModule::classObject(const Guid& classId) {
    for (const auto& factory : factories_) {
        // A linear search; a class id not among this module's classes gives null.
        if (factory->classId() == classId) {
            return factory.get();
        }
    }
    return nullptr;
}

Status ServerModule::registerServer(const std::filesystem::path& library,
                                    const ComponentRegistry& registry) const {
    std::vector<ClassEntry> entries;
    for (const ClassDef& def : classes_) {
        // Every class is entered with the same library path, which points the registry at this
        // file.
        entries.push_back({def.classId, def.progId, library});
    }
    return registry.add(entries);
}

Status ServerModule::unregisterServer(const ComponentRegistry& registry) const {
    std::vector<Guid> ids;
    for (const ClassDef& def : classes_) {
        ids.push_back(def.classId);
    }
    return registry.remove(ids);
}

std::filesystem::path ServerModule::libraryPath() const {
    // The module object lives in the library's own data, so the loader can
    // tell which file it came from.
    const std::filesystem::path file = libraryHolding(static_cast<const void*>(this));
    // An empty path means the loader could not name the file, and dllRegisterServer then reports
    // RegistryFailed.
    if (file.empty()) {
        return {};
    }
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::weakly_canonical(file, ec);
    return ec ? file : path;
}

std::int32_t ServerModule::dllGetClassObject(const Guid* classId, ClassFactory** factory) noexcept {
    // The factory pointer is cleared before classId is checked, so a caller that passed somewhere
    // to write always gets null on failure.
    if (factory == nullptr) {
        return static_cast<std::int32_t>(StatusCode::Failed);
    }
    *factory = nullptr;
    if (classId == nullptr) {
        return static_cast<std::int32_t>(StatusCode::Failed);
    }
    *factory = classObject(*classId);
    return static_cast<std::int32_t>(*factory != nullptr ? StatusCode::Ok : StatusCode::ClassNotAvailable);
}

std::int32_t ServerModule::dllCanUnloadNow() const noexcept {
    return static_cast<std::int32_t>(canUnloadNow() ? StatusCode::Ok : StatusCode::NotNow);
}

// Registration always goes to the user's default registry file. Only the Status's code is
// returned; its message is dropped.
std::int32_t ServerModule::dllRegisterServer() noexcept {
    try {
        const std::filesystem::path library = libraryPath();
        if (library.empty()) {
            return static_cast<std::int32_t>(StatusCode::RegistryFailed);
        }
        return static_cast<std::int32_t>(
            registerServer(library, ComponentRegistry(ComponentRegistry::defaultFile())).code);
    } catch (...) {
        return static_cast<std::int32_t>(StatusCode::RegistryFailed);
    }
}

std::int32_t ServerModule::dllUnregisterServer() noexcept {
    try {
        return static_cast<std::int32_t>(
            unregisterServer(ComponentRegistry(ComponentRegistry::defaultFile())).code);
    } catch (...) {
        return static_cast<std::int32_t>(StatusCode::RegistryFailed);
    }
}

}  // namespace platform::com
