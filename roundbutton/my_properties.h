#pragma once

#include <string_view>
#include <vector>

#include "platform/component/component_object.h"
#include "platform/component/component_server.h"
#include "roundbutton/orbkey_identity.h"

namespace orbkey {

// The round button's design-time property page. Hosts can create it by its
// class id; it has no members yet.
class MyProperties final : public platform::com::ComponentObject, public platform::com::Dispatch {
  public:
    explicit MyProperties(platform::com::ServerModule& module) : token_(module) {}

    void release() override;
    platform::com::Dispatch& dispatch() override { return *this; }
    platform::com::ComponentControl* control() override { return nullptr; }

    platform::com::Result<platform::com::Variant> getProperty(DispatchId id) override;
    platform::com::Status putProperty(DispatchId id, const platform::com::Variant& value) override;
    platform::com::Status putPropertyRef(DispatchId id, const platform::com::Variant& value) override;
    platform::com::Result<platform::com::Variant> invokeMethod(
        DispatchId id, const std::vector<platform::com::Variant>& arguments) override;
    platform::com::Result<DispatchId> idOfName(std::string_view name) override;
    platform::com::TypeLibraryInfo typeLibrary() override { return orbkey::typeLibrary(); }
    platform::com::Guid classId() override { return kMyPropertiesClassId; }

    static platform::com::ComponentObject* create(platform::com::ServerModule& module);

  private:
    platform::com::ServerModule::ObjectToken token_;
};

// The classes that the library serves, for its server module.
std::vector<platform::com::ServerModule::ClassDef> serverClasses();

}  // namespace orbkey
