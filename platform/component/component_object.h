// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/component/component_typeinfo.h"
#include "platform/component/component_types.h"

// The objects that a component library hands to its host. They are made and
// destroyed by the library's own code and reached only through these
// interfaces, so a host never runs code of another module's copy of a class.
namespace platform::com {

// Members by dispatch id, as a host that does not link the library calls them.
class Dispatch {
  public:
    virtual Result<Variant> getProperty(DispatchId id) = 0;
    // A property let: the value is converted to the property's type.
    virtual Status putProperty(DispatchId id, const Variant& value) = 0;
    // A property set by reference (an object such as a font): the object itself is kept.
    virtual Status putPropertyRef(DispatchId id, const Variant& value) = 0;
    virtual Result<Variant> invokeMethod(DispatchId id, const std::vector<Variant>& arguments) = 0;
    // The id of a member by its name, letter case ignored.
    virtual Result<DispatchId> idOfName(std::string_view name) = 0;
    virtual TypeLibraryInfo typeLibrary() = 0;
    virtual Guid classId() = 0;

  protected:
    virtual ~Dispatch() = default;
};

class ComponentControl;
class PropertyPage;

// An object made by a class factory. release() destroys it in the library
// that made it.
class ComponentObject {
  public:
    virtual void release() = 0;
    virtual Dispatch& dispatch() = 0;
    // The visual control behind the object, or null for one that is not a control.
    virtual ComponentControl* control() = 0;
    // The property page behind the object, or null for one that is not a page.
    virtual PropertyPage* propertyPage() = 0;

  protected:
    virtual ~ComponentObject() = default;
};

struct ObjectReleaser {
    void operator()(ComponentObject* object) const noexcept {
        if (object != nullptr) {
            object->release();
        }
    }
};

// Sole ownership of a component object; the library's object count drops
// when it goes.
using ObjectPtr = std::unique_ptr<ComponentObject, ObjectReleaser>;

// Makes the objects of one class. Lives as long as its library is loaded.
class ClassFactory {
  public:
    virtual Status createInstance(ObjectPtr& object) = 0;
    // A lock keeps the library loaded while no object of it lives.
    virtual void lockServer(bool lock) = 0;

  protected:
    virtual ~ClassFactory() = default;
};

}  // namespace platform::com

// The four entry points of an in-process component library, looked up by
// name. Each returns a StatusCode as a 32-bit number.
extern "C" {
using ComponentGetClassObjectFn = std::int32_t(const platform::com::Guid* classId,
                                               platform::com::ClassFactory** factory);
// StatusCode::Ok when no object of the library lives and no factory is locked, NotNow otherwise.
using ComponentCanUnloadNowFn = std::int32_t();
// Enter or remove the library's classes in the user's component registry.
using ComponentRegisterServerFn = std::int32_t();
using ComponentUnregisterServerFn = std::int32_t();
}
