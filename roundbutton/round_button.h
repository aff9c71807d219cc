// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component/component_host.h"
#include "platform/component/component_object.h"
#include "platform/component/component_server.h"
#include "roundbutton/orbkey_identity.h"

namespace orbkey {

// A clickable round button: a circle with a caption centred over it. It maps
// its properties straight onto the host's circle and label parts (keeping no
// copy), lays them out when the surface is resized, turns a click on the
// caption into DblClick then Click, and carries five plain values that hosts
// use as per-instance state. Every call comes on the host's one thread.
class RoundButton final : public platform::com::ComponentObject,
                          public platform::com::ComponentControl,
                          public platform::com::Dispatch {
  public:
    explicit RoundButton(platform::com::ServerModule& module);
    ~RoundButton() override;

    // --- ComponentObject
    void release() override;
    platform::com::Dispatch& dispatch() override { return *this; }
    platform::com::ComponentControl* control() override { return this; }
    platform::com::PropertyPage* propertyPage() override { return nullptr; }

    // --- ComponentControl
    platform::com::ControlDesign design() override;
    void attach(platform::com::ControlHost* host) override { host_ = host; }
    void initProperties() override;
    platform::com::Status readProperties(platform::com::PropertyBag& bag) override;
    platform::com::Status writeProperties(platform::com::PropertyBag& bag) override;
    void surfaceResized() override;
    void surfaceHidden() override;
    void labelClicked() override;
    std::vector<platform::com::Guid> propertyPages() override;

    // --- Dispatch
    platform::com::Result<platform::com::Variant> getProperty(DispatchId id) override;
    platform::com::Status putProperty(DispatchId id, const platform::com::Variant& value) override;
    platform::com::Status putPropertyRef(DispatchId id, const platform::com::Variant& value) override;
    platform::com::Result<platform::com::Variant> invokeMethod(
        DispatchId id, const std::vector<platform::com::Variant>& arguments) override;
    platform::com::Result<DispatchId> idOfName(std::string_view name) override;
    platform::com::TypeLibraryInfo typeLibrary() override;
    platform::com::Guid classId() override { return kRoundButtonClassId; }

    // Makes one for a class factory.
    static platform::com::ComponentObject* create(platform::com::ServerModule& module);

  private:
    // Centres the label on the surface and makes the circle fill it, in
    // single precision and without rounding.
    void layout();
    // The property-changed notification that follows every successful set.
    platform::com::Status notify(std::string_view name);
    platform::com::Status setFont(const platform::com::Variant& value);
    platform::com::Status setFontSize(float points);

    platform::com::ControlHost* host_ = nullptr;
    platform::Bool16 dead_ = platform::kFalse;
    platform::Bool16 selected_ = platform::kFalse;
    platform::Bool16 teamAWon_ = platform::kFalse;
    platform::Bool16 teamBWon_ = platform::kFalse;
    std::int16_t spare_ = 0;
    platform::com::ServerModule::ObjectToken token_;
};

}  // namespace orbkey
