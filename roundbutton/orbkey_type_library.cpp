// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>
#include <vector>

#include "roundbutton/orbkey_identity.h"

namespace orbkey {

using platform::com::ClassInfo;
using platform::com::InterfaceInfo;
using platform::com::MemberInfo;
using platform::com::MemberKind;
using platform::com::TypeLibraryInfo;
using platform::com::ValueType;

namespace {

// A property: its get, then its let (or its set by reference for an object).
void addProperty(std::vector<MemberInfo>& members, const char* name, DispatchId id, ValueType type,
                 const char* description, bool byReference = false) {
    // Both entries share one dispatch id. The get returns `type` and takes no parameters. The let,
    // or the set by reference, returns Void and takes one parameter named "New_" plus the
    // property's name, for example "New_Caption" of type Text.
    members.push_back({name, MemberKind::PropertyGet, id, type, {}, description});
    members.push_back({name,
                       byReference ? MemberKind::PropertySetRef : MemberKind::PropertyLet,
                       id,
                       ValueType::Void,
                       {{std::string("New_") + name, type}},
                       description});
}

// The interface has fifteen properties of two entries each plus the one Refresh method, so 31
// members in this order. Its ids come from orbkey_identity.h, and RoundButton answers to the same
// ids.
InterfaceInfo roundButtonInterface() {
    InterfaceInfo i{"_RoundButton", kRoundButtonInterfaceId, true, {}};
    auto& m = i.members;
    addProperty(m, "BackColor", dispid::BackColor, ValueType::Color,
                "Returns/sets the background color used to display text and graphics in an object.");
    addProperty(m, "ForeColor", dispid::ForeColor, ValueType::Color,
                "Returns/sets the foreground color used to display text and graphics in an object.");
    addProperty(
        m, "Enabled", dispid::Enabled, ValueType::Bool,
        "Returns/sets a value that determines whether an object can respond to user-generated events.");
    // Font is the only property added by reference, so its second entry is PropertySetRef. This
    // matches RoundButton, which refuses Font in putProperty and takes it only in putPropertyRef.
    addProperty(m, "Font", dispid::Font, ValueType::Font, "Returns a Font object.", true);
    // Refresh is a single Method entry with no parameters and no get or let pair.
    // RoundButton::invokeMethod likewise accepts it only with no arguments.
    m.push_back({"Refresh",
                 MemberKind::Method,
                 dispid::Refresh,
                 ValueType::Void,
                 {},
                 "Forces a complete repaint of a object."});
    addProperty(m, "AutoRedraw", dispid::AutoRedraw, ValueType::Bool,
                "Returns/sets the output from a graphics method to a persistent bitmap.");
    addProperty(m, "Caption", dispid::Caption, ValueType::Text,
                "Returns/sets the text displayed in an object's title bar or below an object's icon.");
    addProperty(m, "FillColor", dispid::FillColor, ValueType::Color,
                "Returns/sets the color used to fill in shapes, circles, and boxes.");
    addProperty(m, "FillStyle", dispid::FillStyle, ValueType::Int16,
                "Returns/sets the fill style of a shape.");
    addProperty(m, "FontSize", dispid::FontSize, ValueType::Single,
                "Specifies the size (in points) of the font that appears in each row for the given level.");
    addProperty(m, "ToolTipText", dispid::ToolTipText, ValueType::Text,
                "Returns/sets the text displayed when the mouse is paused over the control.");
    addProperty(m, "Dead", dispid::Dead, ValueType::Bool, "Is this finished with?");
    // Selected is published with an empty description.
    addProperty(m, "Selected", dispid::Selected, ValueType::Bool, "");
    addProperty(m, "TeamAWon", dispid::TeamAWon, ValueType::Bool, "Did team A win this one?");
    addProperty(m, "TeamBWon", dispid::TeamBWon, ValueType::Bool, "Did team B win this one?");
    addProperty(m, "Spare", dispid::Spare, ValueType::Int16, "Spare integer property");
    return i;
}

// These are the events RoundButton raises through its host by the eventid numbers. Click and
// DblClick share one description text.
InterfaceInfo roundButtonEvents() {
    InterfaceInfo i{"__RoundButton", kRoundButtonEventsId, false, {}};
    const char* click = "Occurs when the user presses and then releases a mouse button over an object.";
    i.members = {
        {"Click", MemberKind::Method, eventid::Click, ValueType::Void, {}, click},
        {"DblClick", MemberKind::Method, eventid::DblClick, ValueType::Void, {}, click},
        {"Hide",
         MemberKind::Method,
         eventid::Hide,
         ValueType::Void,
         {},
         "Occurs when the control's Visible property changes to False."},
        {"Resize",
         MemberKind::Method,
         eventid::Resize,
         ValueType::Void,
         {},
         "Occurs when a form is first displayed or the size of an object changes."},
    };
    return i;
}

}  // namespace

// A fresh description is built on every call. It holds two classes: RoundButton with its interface
// and events, and MyProperties with an empty _MyProperties interface and no events interface
// (nullopt). RoundButton::typeLibrary and MyProperties::typeLibrary both return it.
TypeLibraryInfo typeLibrary() {
    TypeLibraryInfo library{"Orbkey", kTypeLibraryId, 1, 0, "Orbkey", {}};
    library.classes.push_back(ClassInfo{"RoundButton", kRoundButtonClassId, kRoundButtonProgId,
                                        roundButtonInterface(), roundButtonEvents()});
    library.classes.push_back(ClassInfo{"MyProperties", kMyPropertiesClassId, kMyPropertiesProgId,
                                        InterfaceInfo{"_MyProperties", kMyPropertiesInterfaceId, true, {}},
                                        std::nullopt});
    return library;
}

}  // namespace orbkey
