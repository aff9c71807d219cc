// SPDX-License-Identifier: GPL-3.0-or-later
#include "roundbutton/my_properties.h"

#include <array>
#include <string>

#include "roundbutton/round_button.h"

namespace orbkey {

using platform::Bool16;
using platform::com::PageFieldKind;
using platform::com::Result;
using platform::com::Status;
using platform::com::StatusCode;
using platform::com::Variant;

namespace {

// Every Dispatch member of the page answers with this, whatever id or name it is given, because
// typeLibrary() publishes _MyProperties with an empty member list.
Status noMembers() {
    return Status::error(StatusCode::MemberNotFound, "the property page has no members");
}

// Only applyChanges returns this; it is the state before attach() has given the page a site, or
// after attach(nullptr).
Status detached() {
    return Status::error(StatusCode::NotAttached, "the property page has no site");
}

// Truth fields are check boxes read and written through value(); Text fields are text boxes read
// and written through text().
enum class Edit { Truth, Text };

// A property the page edits and the field that shows it.
struct Edited {
    // `property` is the name passed to the site's getProperty and setProperty; `field` must match
    // a field name in design(), or selectionChanged skips the pair and applyChanges fails on it.
    const char* property;
    const char* field;
    Edit edit;
};

// In the order in which the page loads and applies them: the reverse of the
// fields' tab order.
constexpr std::array<Edited, 10> kEdited = {{
    {"Spare", "txtSpare", Edit::Text},
    {"TeamBWon", "chkTeamBWon", Edit::Truth},
    {"TeamAWon", "chkTeamAWon", Edit::Truth},
    {"Dead", "chkDead", Edit::Truth},
    {"ToolTipText", "txtToolTipText", Edit::Text},
    {"FontSize", "txtFontSize", Edit::Text},
    {"FillStyle", "txtFillStyle", Edit::Text},
    {"Caption", "txtCaption", Edit::Text},
    {"AutoRedraw", "chkAutoRedraw", Edit::Truth},
    {"Enabled", "chkEnabled", Edit::Truth},
}};

}  // namespace

// The page is freed here and must not be touched afterwards; token_ goes with it.
void MyProperties::release() {
    delete this;
}

// The factory that serverClasses() hands to the server module; the caller owns the new page and
// frees it through release().
platform::com::ComponentObject* MyProperties::create(platform::com::ServerModule& module) {
    return new MyProperties(module);
}

// The fields form two columns, with a left edge of 90 on the left and 3000 on the right (2985 for
// txtSpare); each text box sits 250 below its label. For example, lblCaption is at 1420 and
// txtCaption at 1670.
platform::com::PageDesign MyProperties::design() {
    constexpr auto check = PageFieldKind::CheckBox;
    constexpr auto label = PageFieldKind::Label;
    constexpr auto text = PageFieldKind::TextBox;
    return {"MyProperties",
            6255,
            5565,
            {
                {"chkEnabled", check, "Enabled", {90, 120, 2700, 285}},
                {"chkAutoRedraw", check, "AutoRedraw", {90, 770, 2700, 285}},
                {"lblCaption", label, "Caption:", {90, 1420, 2700, 240}},
                {"txtCaption", text, "", {90, 1670, 2700, 330}},
                {"lblFillStyle", label, "FillStyle:", {90, 2070, 2700, 240}},
                {"txtFillStyle", text, "", {90, 2320, 2700, 330}},
                {"lblFontSize", label, "FontSize:", {90, 2720, 2700, 240}},
                {"txtFontSize", text, "", {90, 2970, 2700, 330}},
                {"lblToolTipText", label, "ToolTipText:", {3000, 120, 2700, 240}},
                {"txtToolTipText", text, "", {3000, 370, 2700, 330}},
                {"chkDead", check, "Dead", {3000, 770, 2700, 285}},
                {"chkTeamAWon", check, "TeamAWon", {3000, 1420, 2700, 285}},
                {"chkTeamBWon", check, "TeamBWon", {3000, 2070, 2700, 285}},
                {"lblSpare", label, "Spare:", {3000, 2720, 2700, 240}},
                {"txtSpare", text, "", {2985, 3000, 2700, 330}},
            }};
}

// Any edit in any field marks the whole page as changed, so the host later calls applyChanges;
// before attach() the edit is not reported.
void MyProperties::fieldChanged(std::string_view) {
    if (site_ != nullptr) {
        site_->setChanged(true);
    }
}

// Values come from control 0, the first selected one. When nothing is selected, or a field or
// property cannot be read, that field keeps whatever it showed before.
void MyProperties::selectionChanged() {
    if (site_ == nullptr || site_->selectedControlCount() == 0) {
        return;
    }
    for (const Edited& e : kEdited) {
        platform::com::PageField* field = site_->field(e.field);
        const Result<Variant> value = site_->getProperty(0, e.property);
        if (field == nullptr || !value.ok()) {
            continue;
        }
        if (e.edit == Edit::Truth) {
            // A truth value of -1 shows as a check mark (1); any value keeps only its low bit.
            const auto truth = value->toBool();
            field->setValue(truth.ok() ? truth->value & 1 : 0);
        } else {
            // A value that cannot be turned into text empties the box.
            field->setText(value->toText().valueOr(std::string()));
        }
    }
}

// Writes every field, in kEdited order, to control 0 and stops at the first field that is missing
// or value the control refuses. Properties written before that point stay set. With nothing
// selected, it succeeds without writing anything.
Status MyProperties::applyChanges() {
    if (site_ == nullptr) {
        return detached();
    }
    if (site_->selectedControlCount() == 0) {
        return Status::success();
    }
    for (const Edited& e : kEdited) {
        platform::com::PageField* field = site_->field(e.field);
        if (field == nullptr) {
            return Status::error(StatusCode::Failed, std::string("the page has no field ") + e.field);
        }
        // Numbers go over as the field's text: the control converts them to its own type.
        const Variant value =
            e.edit == Edit::Truth ? Variant(Bool16::of(field->value() == 1)) : Variant(field->text());
        // A check box goes over as true only when its value is exactly 1, so any other state sets
        // false.
        if (Status s = site_->setProperty(0, e.property, value); !s.ok()) {
            return s;
        }
    }
    return Status::success();
}

// This and the four members below refuse every id and name alike.
Result<Variant> MyProperties::getProperty(DispatchId) {
    return noMembers();
}
Status MyProperties::putProperty(DispatchId, const Variant&) {
    return noMembers();
}
Status MyProperties::putPropertyRef(DispatchId, const Variant&) {
    return noMembers();
}
Result<Variant> MyProperties::invokeMethod(DispatchId, const std::vector<Variant>&) {
    return noMembers();
}
Result<DispatchId> MyProperties::idOfName(std::string_view) {
    return noMembers();
}

// Both serverModule() in orbkey_server.cpp and linkedClasses() in orbkey_linked.cpp build from
// this list, so a class entered here is served from the loaded library and from the linked build
// alike.
std::vector<platform::com::ServerModule::ClassDef> serverClasses() {
    return {
        {kRoundButtonClassId, kRoundButtonProgId, &RoundButton::create},
        {kMyPropertiesClassId, kMyPropertiesProgId, &MyProperties::create},
    };
}

}  // namespace orbkey
