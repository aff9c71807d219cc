// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component/component_host_parts.h"
#include "platform/component/component_object.h"
#include "platform/component/component_runtime.h"
#include "platform/ui/controls.h"

namespace platform {

class ControlSite;

// What a backend attaches to a control site: besides the changes that every
// control reports, a site asks for an immediate repaint (the control's
// Refresh) and says when it goes, so the backend can let go of it.
class ControlSitePeer : public ControlPeer {
  public:
    virtual void refreshNow() = 0;
    virtual void siteDestroyed() = 0;
};

// A control on a window that hosts one component control instance, as a
// control container does. The site owns the instance, the instance's surface
// and its parts (a circle and a label), and wraps the instance in the
// container's own properties: Left, Top, Width, Height, Visible, Tag and the
// index within a control array come from Control; Enabled forwards to the
// control's own Enabled.
//
// Typical use (the game's stones):
//
//   auto site = ControlSite::create(runtime, classId, "RoundButton1", index, rect);
//   if (!site.ok()) { show site.status().message; }
//   (*site)->load(storedBag);            // restores the instance and lays it out
//   (*site)->onClick = [&] { RoundButton1_Click((*site)->index()); };
//   window.add(std::move(*site));
//
// The instance's code lives in the library the run time loaded, so the run
// time must outlive the site.
class ControlSite final : public Control {
  public:
    // Creates an instance of `classId` through the run time and hosts it. On
    // failure the status's message says which class, which library and why.
    static com::Result<std::unique_ptr<ControlSite>> create(com::ComponentRuntime& runtime,
                                                            const com::Guid& classId, std::string name,
                                                            int index, TwipsRect rect);

    // Hosts an instance made elsewhere; it must be a visual control.
    ControlSite(std::string name, int index, TwipsRect rect, com::ObjectPtr instance);
    ~ControlSite() override;

    // --- Bringing the instance to life: one of initNew or load, once.

    // A new instance: InitProperties, then the surface gets its size (layout).
    void initNew();
    // A restored instance: ReadProperties from `bag`, then the surface gets
    // its size (layout), also when the read failed part way. A bag holding
    // "_extentx" and "_extenty" (0.01 mm) sizes the site. Returns the read's
    // status: a failing key ends the read there.
    com::Status load(com::PropertyBag& bag);
    // Stores "_extentx" and "_extenty", then WriteProperties.
    com::Status save(com::PropertyBag& bag);

    // --- The container's properties.

    // Forwards to the control's Enabled (dispatch id -514).
    void setEnabled(bool enabled) override;
    // Hiding the site reports the surface hidden to the control.
    void setVisible(bool visible) override;
    // A new size resizes the surface, which runs the control's layout.
    void move(TwipsRect rect) override;

    // The container's font, which the control reads as its ambient font.
    const FontDesc& ambientFont() const { return ambientFont_; }
    void setAmbientFont(FontDesc font) { ambientFont_ = std::move(font); }

    // --- The control's members by dispatch id.
    com::Result<com::Variant> getProperty(com::DispatchId id);
    com::Status setProperty(com::DispatchId id, const com::Variant& value);
    com::Status setPropertyRef(com::DispatchId id, const com::Variant& value);
    com::Result<com::Variant> invoke(com::DispatchId id, const std::vector<com::Variant>& arguments = {});
    com::Dispatch& dispatch() { return instance_->dispatch(); }
    // The property pages the control names for its sheet.
    std::vector<com::Guid> propertyPages() const;

    // Typed shortcuts over the members the game uses; a getter answers the
    // type's zero value should the control refuse.
    std::string caption();
    com::Status setCaption(const std::string& text);
    Color fillColor();
    com::Status setFillColor(Color color);
    float fontSize();
    com::Status setFontSize(float points);
    bool selected();
    com::Status setSelected(bool value);
    bool teamAWon();
    com::Status setTeamAWon(bool value);
    bool teamBWon();
    com::Status setTeamBWon(bool value);
    std::int16_t spare();
    com::Status setSpare(std::int16_t value);

    // --- Events of the control. onEvent gets every event by its number
    // (1 Click, 2 DblClick, 3 Hide, 4 Resize); onClick just the clicks. A
    // handler of a control array reads the index from index().
    std::function<void(int eventNumber)> onEvent;
    std::function<void()> onClick;

    // The container's answer to the control's property-changed notification;
    // unset, every notification is accepted. A refusal reaches the caller of
    // the property as its error.
    std::function<com::Status(std::string_view name)> onPropertyChanged;

    // A click by the user at a point of the surface (twips from its top left):
    // it reaches the control only inside the label's box, while the site can
    // be used. Runs as a user's event.
    void clickAt(Twips x, Twips y);

    // The tooltip for a point of the surface (twips from its top left): the
    // label's own tooltip inside the label's box, as the control gives its
    // tooltip to the caption only; elsewhere, and where the label has none,
    // the container's tooltip of the site.
    std::string toolTipAt(Twips x, Twips y) const;

    // A short mark the container draws over the control, apart from what the
    // control draws itself (the letter of the team that won a stone); empty
    // for none. The control never sees it.
    const std::string& badge() const { return badge_; }
    void setBadge(std::string text);

    // --- What a backend draws.
    const com::HostSurface& surface() const { return surface_; }
    const com::HostShape& circle() const { return circle_; }
    const com::HostLabel& label() const { return label_; }
    com::HostLabel& label() { return label_; }
    // The label's caption, as the site shows it.
    std::string shownCaption() const override { return label_.caption(); }

    void attachSitePeer(ControlSitePeer* peer);

  private:
    class Host;

    ControlSite(std::string name, int index, TwipsRect rect, com::ObjectPtr&& instance,
                const com::ControlDesign& design);
    void sizeSurface();
    void raised(int eventNumber);

    std::unique_ptr<Host> host_;
    com::HostSurface surface_;
    com::HostShape circle_;
    com::HostLabel label_;
    com::ObjectPtr instance_;
    com::ComponentControl* control_ = nullptr;
    FontDesc ambientFont_;
    bool live_ = false;
    std::string badge_;
    ControlSitePeer* sitePeer_ = nullptr;
};

}  // namespace platform
