// SPDX-License-Identifier: GPL-3.0-or-later
#include "roundbutton/round_button.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/component/component_page.h"

namespace orbkey {

using platform::Bool16;
using platform::Color;
using platform::com::Result;
using platform::com::Status;
using platform::com::StatusCode;
using platform::com::Variant;

namespace {

// The id appears in decimal, so Spare's 0x68030000 would read as 1745027072.
Status noSuchMember(DispatchId id) {
    return Status::error(StatusCode::MemberNotFound, "the round button has no member " + std::to_string(id));
}

// Every dispatch member returns this first while host_ is null, before the host has attached the
// control.
Status detached() {
    return Status::error(StatusCode::NotAttached, "the round button has no host");
}

// The property's name as the notification and error messages give it.
const char* nameOf(DispatchId id) {
    switch (id) {
        case dispid::BackColor:
            return "BackColor";
        case dispid::ForeColor:
            return "ForeColor";
        case dispid::Enabled:
            return "Enabled";
        case dispid::Font:
            return "Font";
        case dispid::Refresh:
            return "Refresh";
        case dispid::AutoRedraw:
            return "AutoRedraw";
        case dispid::Caption:
            return "Caption";
        case dispid::FillColor:
            return "FillColor";
        case dispid::FillStyle:
            return "FillStyle";
        case dispid::FontSize:
            return "FontSize";
        case dispid::ToolTipText:
            return "ToolTipText";
        case dispid::Dead:
            return "Dead";
        case dispid::Selected:
            return "Selected";
        case dispid::TeamAWon:
            return "TeamAWon";
        case dispid::TeamBWon:
            return "TeamBWon";
        case dispid::Spare:
            return "Spare";
        default:
            return nullptr;
    }
}

}  // namespace

RoundButton::RoundButton(platform::com::ServerModule& module) : token_(module) {}

RoundButton::~RoundButton() = default;

// The button is freed here; token_ goes with it.
void RoundButton::release() {
    delete this;
}

// The factory that serverClasses() registers; the caller owns the new button and frees it through
// release().
platform::com::ComponentObject* RoundButton::create(platform::com::ServerModule& module) {
    return new RoundButton(module);
}

// The initial look the host builds: a 2790 by 2820 surface, a 2700-square shape at 45,45, and a
// transparent label captioned "M" in 27.75-point bold Arial Black. layout() later refits the shape
// and re-centres the label whenever the surface is resized.
platform::com::ControlDesign RoundButton::design() {
    platform::com::ControlDesign d;
    d.surface.backColor = platform::kSystemWindowBackground;
    d.surface.width = 2790;
    d.surface.height = 2820;
    d.surface.enabled = true;
    d.surface.autoRedraw = true;
    d.shape.box = {45, 45, 2700, 2700};
    d.shape.backColor = 0x00FF0000;
    d.shape.backOpaque = true;
    d.shape.fillColor = 0;
    d.shape.fillStyle = 1;
    d.shape.outlineColor = platform::kSystemWindowText;
    d.shape.outlineWidth = 1;
    d.label.box = {465, 870, 1875, 1395};
    d.label.caption = "M";
    d.label.font = platform::font("Arial Black", 27.75f, true);
    d.label.foreColor = platform::kSystemWindowText;
    d.label.transparent = true;
    d.label.pointer = platform::com::MousePointer::UpArrow;
    return d;
}

// host_ must be non-null; every caller has checked it. The shape is stretched to the surface's
// inner size and the label is centred at its own size. For example, an inner size of 2700 by 2700
// with a 1875 by 1395 label puts the label at 412.5, 652.5.
void RoundButton::layout() {
    auto& surface = host_->surface();
    const float w = surface.innerWidth();
    const float h = surface.innerHeight();
    host_->shape().move({0, 0, w, h});
    auto& label = host_->label();
    label.move((w - label.width()) / 2.0f, (h - label.height()) / 2.0f);
}

void RoundButton::surfaceResized() {
    if (host_ != nullptr) {
        layout();
    }
}

// Hiding the surface is reported to the host as the Hide event.
void RoundButton::surfaceHidden() {
    if (host_ != nullptr) {
        host_->raiseEvent(eventid::Hide);
    }
}

// One click on the label raises both events, DblClick first and Click second.
void RoundButton::labelClicked() {
    if (host_ != nullptr) {
        host_->raiseEvent(eventid::DblClick);
        host_->raiseEvent(eventid::Click);
    }
}

// The standard colour and font pages come first, then the control's own MyProperties page.
std::vector<platform::com::Guid> RoundButton::propertyPages() {
    return {platform::com::kStandardColorPageId, platform::com::kStandardFontPageId, kMyPropertiesClassId};
}

// Callers must have checked host_. The host's status becomes the put's result, so a refused
// notification reports failure even though the new value is already in place.
Status RoundButton::notify(std::string_view name) {
    return host_->propertyChanged(name);
}

// Most values are read straight from the host's surface, shape and label; only Dead, Selected,
// TeamAWon, TeamBWon and Spare are held by the button itself. FontSize is the size of the label's
// current font.
Result<Variant> RoundButton::getProperty(DispatchId id) {
    if (host_ == nullptr) {
        return detached();
    }
    auto& surface = host_->surface();
    auto& shape = host_->shape();
    auto& label = host_->label();
    switch (id) {
        case dispid::BackColor:
            return Variant::color(shape.backColor());
        case dispid::ForeColor:
            return Variant::color(label.foreColor());
        case dispid::Enabled:
            return Variant(Bool16::of(surface.enabled()));
        case dispid::Font:
            return Variant(label.font());
        case dispid::AutoRedraw:
            return Variant(Bool16::of(surface.autoRedraw()));
        case dispid::Caption:
            return Variant(label.caption());
        case dispid::FillColor:
            return Variant::color(shape.fillColor());
        case dispid::FillStyle:
            return Variant(shape.fillStyle());
        case dispid::FontSize:
            return Variant(label.font()->value().size);
        case dispid::ToolTipText:
            return Variant(label.toolTip());
        case dispid::Dead:
            return Variant(dead_);
        case dispid::Selected:
            return Variant(selected_);
        case dispid::TeamAWon:
            return Variant(teamAWon_);
        case dispid::TeamBWon:
            return Variant(teamBWon_);
        case dispid::Spare:
            return Variant(spare_);
        case dispid::Refresh:
            // Refresh is known but answers WrongAccess rather than MemberNotFound, so a caller can
            // tell a misused member from an unknown one.
            return Status::error(StatusCode::WrongAccess, "Refresh is a method, not a property");
        default:
            return noSuchMember(id);
    }
}

// The checks run in this order: attached host, then known name, then refusal of Font (which is set
// only by reference) and of Refresh. Then each case converts, applies and notifies. A failed
// conversion returns the conversion's status tagged with the property name.
Status RoundButton::putProperty(DispatchId id, const Variant& value) {
    if (host_ == nullptr) {
        return detached();
    }
    const char* name = nameOf(id);
    if (name == nullptr) {
        return noSuchMember(id);
    }
    if (id == dispid::Font) {
        return Status::error(StatusCode::WrongAccess, "Font is an object: it is set by reference");
    }
    if (id == dispid::Refresh) {
        return Status::error(StatusCode::WrongAccess, "Refresh is a method, not a property");
    }
    auto& surface = host_->surface();
    auto& shape = host_->shape();
    auto& label = host_->label();

    // Convert first: a value of the wrong type changes nothing.
    const auto colorThen = [&](auto apply) -> Status {
        const auto c = value.toColor();
        if (!c.ok()) {
            return c.status().within(name);
        }
        apply(*c);
        // The host is told only after the change is applied, so it observes the new value.
        return notify(name);
    };
    const auto truthThen = [&](auto apply) -> Status {
        const auto b = value.toBool();
        if (!b.ok()) {
            return b.status().within(name);
        }
        apply(*b);
        return notify(name);
    };
    const auto textThen = [&](auto apply) -> Status {
        auto t = value.toText();
        if (!t.ok()) {
            return t.status().within(name);
        }
        apply(std::move(*t));
        return notify(name);
    };

    switch (id) {
        case dispid::BackColor:
            return colorThen([&](Color c) { shape.setBackColor(c); });
        case dispid::ForeColor:
            return colorThen([&](Color c) { label.setForeColor(c); });
        case dispid::FillColor:
            return colorThen([&](Color c) { shape.setFillColor(c); });
        case dispid::Enabled:
            // Enabled and AutoRedraw hand the surface a plain bool through isTrue(). The four
            // flags below keep the converted Bool16 exactly as given, and getProperty returns that
            // same value.
            return truthThen([&](Bool16 b) { surface.setEnabled(b.isTrue()); });
        case dispid::AutoRedraw:
            return truthThen([&](Bool16 b) { surface.setAutoRedraw(b.isTrue()); });
        case dispid::Dead:
            return truthThen([&](Bool16 b) { dead_ = b; });
        case dispid::Selected:
            return truthThen([&](Bool16 b) { selected_ = b; });
        case dispid::TeamAWon:
            return truthThen([&](Bool16 b) { teamAWon_ = b; });
        case dispid::TeamBWon:
            return truthThen([&](Bool16 b) { teamBWon_ = b; });
        case dispid::Caption:
            return textThen([&](std::string t) { label.setCaption(std::move(t)); });
        case dispid::ToolTipText:
            return textThen([&](std::string t) { label.setToolTip(std::move(t)); });
        // The shape may refuse a style. Its status comes back tagged "FillStyle" and the host is
        // not notified.
        case dispid::FillStyle: {
            const auto style = value.toInt16();
            if (!style.ok()) {
                return style.status().within(name);
            }
            if (Status refused = shape.setFillStyle(*style); !refused.ok()) {
                return refused.within(name);
            }
            return notify(name);
        }
        // setFontSize both notifies the host and lays the control out again, because the label's
        // size can change with its font.
        case dispid::FontSize: {
            const auto points = value.toSingle();
            if (!points.ok()) {
                return points.status().within(name);
            }
            return setFontSize(*points);
        }
        // Any value that converts to a 16-bit integer is stored unchecked.
        case dispid::Spare: {
            const auto n = value.toInt16();
            if (!n.ok()) {
                return n.status().within(name);
            }
            spare_ = *n;
            return notify(name);
        }
        default:
            return noSuchMember(id);
    }
}

// Only called with host_ set. If the notification fails, layout() is skipped, though the new size
// is already on the font.
Status RoundButton::setFontSize(float points) {
    // The size of whatever font the label has now, even one shared with others.
    host_->label().font()->setSize(points);
    if (Status s = notify("FontSize"); !s.ok()) {
        return s;
    }
    layout();
    return Status::success();
}

// The label may refuse the font. Either refusal is tagged "Font" and leaves the label's font as it
// was.
Status RoundButton::setFont(const Variant& value) {
    const auto font = value.toFont();
    if (!font.ok()) {
        return font.status().within("Font");
    }
    if (Status refused = host_->label().setFont(*font); !refused.ok()) {
        return refused.within("Font");
    }
    return notify("Font");
}

// Only Font is taken by reference. Every other known name, Refresh included, gets WrongAccess; for
// example, Caption yields "Caption is not an object: it is let by value".
Status RoundButton::putPropertyRef(DispatchId id, const Variant& value) {
    if (host_ == nullptr) {
        return detached();
    }
    if (id == dispid::Font) {
        return setFont(value);
    }
    if (nameOf(id) == nullptr) {
        return noSuchMember(id);
    }
    return Status::error(StatusCode::WrongAccess,
                         std::string(nameOf(id)) + " is not an object: it is let by value");
}

// Refresh is the only method. Known properties get WrongAccess and unknown ids get MemberNotFound.
// Any argument is refused before the repaint, and success returns an empty Variant.
Result<Variant> RoundButton::invokeMethod(DispatchId id, const std::vector<Variant>& arguments) {
    if (host_ == nullptr) {
        return detached();
    }
    if (id != dispid::Refresh) {
        if (nameOf(id) != nullptr) {
            return Status::error(StatusCode::WrongAccess,
                                 std::string(nameOf(id)) + " is a property, not a method");
        }
        return noSuchMember(id);
    }
    if (!arguments.empty()) {
        return Status::error(StatusCode::BadArgumentCount, "Refresh takes no arguments");
    }
    host_->surface().refresh();
    return Variant();
}

// Matching ignores case byte by byte, so "caption" and "CAPTION" both give dispid::Caption. The
// ids are tried in the order listed and the first match wins. An unknown name is reported as it
// was given, not lower-cased.
Result<DispatchId> RoundButton::idOfName(std::string_view name) {
    const auto lower = [](std::string_view s) {
        std::string out(s);
        std::transform(out.begin(), out.end(), out.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return out;
    };
    const std::string wanted = lower(name);
    for (DispatchId id : {dispid::BackColor, dispid::ForeColor, dispid::Enabled, dispid::Font,
                          dispid::Refresh, dispid::AutoRedraw, dispid::Caption, dispid::FillColor,
                          dispid::FillStyle, dispid::FontSize, dispid::ToolTipText, dispid::Dead,
                          dispid::Selected, dispid::TeamAWon, dispid::TeamBWon, dispid::Spare}) {
        if (lower(nameOf(id)) == wanted) {
            return id;
        }
    }
    return Status::error(StatusCode::MemberNotFound, "the round button has no member " + std::string(name));
}

// This is the same description that the MyProperties page publishes.
platform::com::TypeLibraryInfo RoundButton::typeLibrary() {
    return orbkey::typeLibrary();
}

}  // namespace orbkey
