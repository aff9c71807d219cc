// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>
#include <vector>

#include "platform/component/component_object.h"
#include "platform/component/component_page.h"
#include "platform/component/component_server.h"
#include "roundbutton/orbkey_identity.h"

namespace orbkey {

// The round button's own property page: ten of its properties in text boxes
// and check boxes, loaded from and applied to the first selected control by
// name through the page's site. The fields are its only state; it keeps no
// copy of the values and checks nothing itself, so a value the control
// refuses comes back from applyChanges as the control's error.
class MyProperties final : public platform::com::ComponentObject,
                           public platform::com::Dispatch,
                           public platform::com::PropertyPage {
  public:
    explicit MyProperties(platform::com::ServerModule& module) : token_(module) {}

    // --- ComponentObject
    void release() override;
    platform::com::Dispatch& dispatch() override { return *this; }
    platform::com::ComponentControl* control() override { return nullptr; }
    platform::com::PropertyPage* propertyPage() override { return this; }

    // --- PropertyPage
    platform::com::PageDesign design() override;
    void attach(platform::com::PropertyPageSite* site) override { site_ = site; }
    void fieldChanged(std::string_view field) override;
    void selectionChanged() override;
    platform::com::Status applyChanges() override;
    // The host shows the page; there is no single field to go to.
    void editProperty(std::string_view) override {}

    // --- Dispatch: the page's interface has no members.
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
    platform::com::PropertyPageSite* site_ = nullptr;
    platform::com::ServerModule::ObjectToken token_;
};

// The classes that the library serves, for its server module.
std::vector<platform::com::ServerModule::ClassDef> serverClasses();

}  // namespace orbkey
