// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component/component_typeinfo.h"
#include "platform/component/component_types.h"
#include "platform/types.h"

// The design-time side of a component: property pages and the property sheet
// that shows them. A page describes its fields as data and the host makes
// them, as a control describes its parts; the page then reaches its fields,
// the selected controls and its changed flag only through its site, so that a
// page served by a library never runs the host's code of another module.
namespace platform::com {

// The host's own standard pages, which a control names among its pages by these ids.
inline constexpr Guid kStandardColorPageId = guid("{5973258C-4438-4807-B81A-2C9F7B1A5FCA}");
inline constexpr Guid kStandardFontPageId = guid("{9313822E-FC71-4B70-B118-B9DD9288A781}");

enum class PageFieldKind {
    Label,     // a caption
    TextBox,   // text(): the text typed
    CheckBox,  // value(): 0 unchecked, 1 checked
    ListBox,   // items(); value(): the chosen item's index, -1 for none
    ColorBox,  // value(): a colour, which the user picks with the host's colour chooser
};

struct PageFieldDesign {
    std::string name;
    PageFieldKind kind = PageFieldKind::Label;
    std::string caption;  // of a label or check box
    TwipsRect box;        // on the page, in twips
};

struct PageDesign {
    std::string title;
    Twips width = 0;
    Twips height = 0;
    std::vector<PageFieldDesign> fields;  // in tab order
};

// One field as the host made it. A change of its text or value, by the user
// or by the page itself, is reported to the page's fieldChanged; setting the
// value it already has reports nothing.
class PageField {
  public:
    virtual std::string text() const = 0;
    virtual void setText(std::string text) = 0;
    virtual std::int32_t value() const = 0;
    virtual void setValue(std::int32_t value) = 0;
    virtual std::vector<std::string> items() const = 0;
    virtual void setItems(std::vector<std::string> items) = 0;

  protected:
    virtual ~PageField() = default;
};

// What the host offers a page.
class PropertyPageSite {
  public:
    // SelectedControls: how many, in the order they were selected.
    virtual std::size_t selectedControlCount() = 0;
    // A property of the selected control `control` by its name, letter case ignored.
    virtual Result<Variant> getProperty(std::size_t control, std::string_view name) = 0;
    // A property let (a font is set by reference); the control converts the value to the property's type.
    virtual Status setProperty(std::size_t control, std::string_view name, const Variant& value) = 0;
    // The control's properties of one type, in its interface's order (for the standard pages).
    virtual std::vector<std::string> propertiesOfType(std::size_t control, ValueType type) = 0;
    // The page's changed flag; the host shows it by enabling Apply.
    virtual bool changed() = 0;
    virtual void setChanged(bool changed) = 0;
    // A field of the page's design by name, or null.
    virtual PageField* field(std::string_view name) = 0;

  protected:
    virtual ~PropertyPageSite() = default;
};

class PropertyPage {
  public:
    virtual PageDesign design() = 0;
    // Gives the page its site (null to take it away); every call below needs one.
    virtual void attach(PropertyPageSite* site) = 0;
    // A field changed its text or value.
    virtual void fieldChanged(std::string_view field) = 0;
    // The page is shown, or the selection changed: load the fields.
    virtual void selectionChanged() = 0;
    // The user applies the page: write the fields back. A failing set ends it there.
    virtual Status applyChanges() = 0;
    // The user asked to edit this property from the host's property list.
    virtual void editProperty(std::string_view name) = 0;

  protected:
    virtual ~PropertyPage() = default;
};

}  // namespace platform::com
