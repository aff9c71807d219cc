// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/web/page_description.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/component/component_host_parts.h"
#include "platform/component/control_site.h"
#include "platform/text/json_text.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/colors.h"
#include "platform/ui/controls.h"
#include "platform/ui/font_stand_ins.h"

namespace platform::web {

namespace {

// A small JSON object writer: keys in order, values already formatted.
class Json {
  public:
    // The bytes are quoted and escaped by jsonText, so a caption with quotes or control characters
    // still gives a valid JSON string.
    Json& text(const char* key, const std::string& bytes) { return raw(key, jsonText(bytes)); }
    // Adds a number without quotes; every numeric field of the page goes through here, and ids and
    // counts are written the same way as twips.
    Json& number(const char* key, double value) {
        char buffer[32];
        // Twips may be fractional; whole numbers stay whole.
        if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15) {
            std::snprintf(buffer, sizeof buffer, "%.0f", value);
        } else if (std::isfinite(value)) {
            // Fractions keep four significant digits: 7.5 gives "7.5", but 1234.56 gives "1235"
            // and 12345.6 gives "1.235e+04".
            std::snprintf(buffer, sizeof buffer, "%.4g", value);
        } else {
            // NaN and infinity have no JSON form, so they are written as 0 to keep the object
            // parseable.
            std::snprintf(buffer, sizeof buffer, "0");
        }
        return raw(key, buffer);
    }
    Json& flag(const char* key, bool value) { return raw(key, value ? "true" : "false"); }
    Json& color(const char* key, Color c) { return raw(key, "\"" + cssColor(c) + "\""); }
    // A rectangle becomes a nested object with the short keys l, t, w and h; the page reads those
    // keys.
    Json& rect(const char* key, const TwipsRect& r) {
        Json box;
        box.number("l", r.left).number("t", r.top).number("w", r.width).number("h", r.height);
        return raw(key, box.str());
    }
    // The page draws with the faces and the weight the platform picks for
    // every backend, stand-ins included.
    Json& font(const char* key, const FontDesc& f) {
        Json desc;
        desc.text("name", f.name)
            .raw("faces", jsonQuotedList(facesFor(f)))
            .number("size", f.size)
            .number("weight", drawnWeight(f))
            .flag("italic", f.italic)
            .flag("underline", f.underline)
            .flag("strike", f.strikethrough);
        return raw(key, desc.str());
    }
    // Appends `"key":value` with value inserted verbatim, so callers must pass text that is
    // already JSON: quoted strings, numbers, literals or nested objects. The first call opens the
    // brace and later calls add a comma.
    Json& raw(const char* key, const std::string& value) {
        body_ += body_.empty() ? "{" : ",";
        body_ += '"';
        body_ += key;
        body_ += "\":";
        body_ += value;
        return *this;
    }
    // Nothing written yet gives "{}"; otherwise the brace opened by the first raw() is closed
    // here.
    std::string str() const { return body_.empty() ? "{}" : body_ + "}"; }

  private:
    std::string body_;
};

// Returns the bare word, without quotes; describeControl adds the quotes. A value outside the
// enumerators gives "none".
const char* kindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::Label:
            return "label";
        case ControlKind::Button:
            return "button";
        case ControlKind::Shape:
            return "shape";
        case ControlKind::Frame:
            return "frame";
        case ControlKind::TextBox:
            return "textbox";
        case ControlKind::CheckBox:
            return "checkbox";
        case ControlKind::PictureBox:
            return "picture";
        case ControlKind::MenuItem:
            return "menu";
        case ControlKind::Timer:
            return "timer";
        case ControlKind::MultimediaControl:
            return "player";
        case ControlKind::ControlSite:
            return "site";
    }
    return "none";
}

// Unlike kindName, this returns a quoted JSON string, because the result is passed straight to
// raw(). Unknown values fall back to "rectangle".
const char* shapeName(ShapeKind kind) {
    switch (kind) {
        case ShapeKind::Rectangle:
            return "\"rectangle\"";
        case ShapeKind::Square:
            return "\"square\"";
        case ShapeKind::Oval:
            return "\"oval\"";
        case ShapeKind::Circle:
            return "\"circle\"";
        case ShapeKind::RoundedRectangle:
            return "\"roundedRectangle\"";
        case ShapeKind::RoundedSquare:
            return "\"roundedSquare\"";
    }
    return "\"rectangle\"";
}

// Also quoted for raw(); an unknown alignment is described as left.
const char* alignmentName(Alignment a) {
    switch (a) {
        case Alignment::Left:
            return "\"left\"";
        case Alignment::Right:
            return "\"right\"";
        case Alignment::Center:
            return "\"center\"";
    }
    return "\"left\"";
}

// Caption, font and colours are shared by labels, buttons, frames and check boxes, and all of them
// go through this helper.
void describeCaptioned(Json& json, const CaptionedControl& c) {
    json.text("caption", c.caption())
        .font("font", c.font())
        .color("fore", c.foreColor())
        .color("back", c.backColor());
}

// A hosted control as the desktop backend draws it: the circle inset by half
// its outline inside the square of its box, then the caption in its box.
void describeSite(Json& json, const ControlSite& site) {
    // The look is computed once, and its optional parts decide which keys appear. background and
    // fill are written only when set, so the page must treat missing keys as absent paint.
    const com::CircleLook look = com::circleLook(site.circle());
    Json circle;
    circle.rect("box", site.circle().box());
    if (look.background) {
        circle.color("background", *look.background);
    }
    if (look.fill) {
        circle.color("fill", *look.fill);
    }
    circle.number("pattern", look.pattern)
        .color("outline", look.outline)
        .number("outlineWidth", look.outlineWidth);
    // The label's font is optional too; without one, the "font" key is left out and the page falls
    // back to its own default.
    const com::HostLabel& label = site.label();
    Json caption;
    caption.rect("box", label.box()).text("text", label.caption()).color("fore", label.foreColor());
    if (label.font()) {
        caption.font("font", label.font()->value());
    }
    // The page gets only a flag for the up-arrow pointer; other pointer shapes are not told apart.
    caption.text("toolTip", label.toolTip()).flag("upArrow", label.pointer() == com::MousePointer::UpArrow);
    // The badge text sits beside the two nested parts, at the top level of the control's object.
    json.raw("circle", circle.str()).raw("label", caption.str()).text("badge", site.badge());
}

// Bare names, which ariaOf wraps in quotes. Default and None both become "none", as does any
// unknown value.
const char* roleName(AccessibleRole role) {
    switch (role) {
        case AccessibleRole::Label:
            return "label";
        case AccessibleRole::Button:
            return "button";
        case AccessibleRole::Group:
            return "group";
        case AccessibleRole::TextBox:
            return "textbox";
        case AccessibleRole::CheckBox:
            return "checkbox";
        case AccessibleRole::Picture:
            return "img";
        case AccessibleRole::MenuItem:
            return "menuitem";
        case AccessibleRole::Graphic:
            return "graphic";
        case AccessibleRole::Status:
            return "status";
        case AccessibleRole::Default:
        case AccessibleRole::None:
            break;
    }
    return "none";
}

// What the page tells assistive technology through ARIA, as the platform
// derives it for every backend.
std::string ariaOf(const Control& control) {
    // Every field comes from the shared accessibility description, so the page and the other
    // backends agree on role, name and state.
    const AccessibleInfo info = platform::describeAccessibly(control);
    Json json;
    json.raw("role", std::string("\"") + roleName(info.role) + "\"")
        .text("name", info.name)
        .text("description", info.description)
        .flag("live", info.live)
        .flag("selected", info.selected)
        .flag("focusable", info.focusable)
        .flag("checkable", info.checkable)
        .flag("checked", info.checked)
        .flag("readOnly", info.readOnly)
        // The page says an announcement once, when the count has grown since
        // it last looked: the same words twice are two announcements.
        .text("announcement", info.announcement)
        .number("announcements", info.announcementCount);
    return json.str();
}

}  // namespace

// The colour is padded to six hex digits, so pure blue (0x0000ff) gives "#0000ff" and not "#ff".
std::string cssColor(Color color) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%06x", static_cast<unsigned>(paintedRgb(color)));
    return buffer;
}

// Kept as a named entry point so every string in the page's JSON goes through a single quoting
// rule.
std::string jsonText(const std::string& bytes) {
    return jsonQuoted(bytes);
}

// The common fields come first, then the fields of the control's kind. containerId is 0 when the
// control sits directly on the window.
std::string describeControl(const Control& control, int id, int containerId, const TextForReading& readText) {
    Json json;
    json.number("id", id)
        .raw("kind", std::string("\"") + kindName(control.kind()) + "\"")
        .text("name", control.name())
        .number("index", control.index())
        .number("container", containerId)
        .rect("rect", control.rect())
        .flag("visible", control.visible())
        .flag("enabled", control.enabled())
        .flag("usable", control.effectivelyUsable())
        .number("tabIndex", control.tabIndex())
        .text("toolTip", control.toolTip())
        .raw("a11y", ariaOf(control));
    // Each static_cast relies on kind() matching the control's real class.
    switch (control.kind()) {
        case ControlKind::Label: {
            const auto& label = static_cast<const Label&>(control);
            describeCaptioned(json, label);
            json.flag("transparent", label.transparent())
                .raw("align", alignmentName(label.alignment()))
                .flag("border", label.border())
                .flag("wordWrap", label.wordWrap());
            break;
        }
        case ControlKind::Button: {
            const auto& button = static_cast<const Button&>(control);
            describeCaptioned(json, button);
            json.flag("graphical", button.graphical()).flag("cancel", button.cancel());
            break;
        }
        case ControlKind::Frame:
            describeCaptioned(json, static_cast<const Frame&>(control));
            break;
        case ControlKind::CheckBox: {
            const auto& box = static_cast<const CheckBox&>(control);
            describeCaptioned(json, box);
            json.number("value", box.value());
            break;
        }
        case ControlKind::Shape: {
            const auto& shape = static_cast<const Shape&>(control);
            json.raw("shape", shapeName(shape.shape()))
                .color("fill", shape.fillColor())
                .number("fillStyle", shape.fillStyle())
                .color("back", shape.backColor())
                .flag("backOpaque", shape.backOpaque())
                .color("border", shape.borderColor())
                .number("borderWidth", shape.borderWidth());
            break;
        }
        case ControlKind::TextBox: {
            const auto& box = static_cast<const TextBox&>(control);
            // The readText hook applies only to read-only boxes, and only when a hook was given.
            // Editable text goes unchanged, so the page edits the program's own bytes.
            json.text("text", box.readOnly() && readText ? readText(box.text()) : box.text())
                .font("font", box.font())
                .flag("multiLine", box.multiLine())
                .flag("readOnly", box.readOnly())
                .color("fore", box.foreColor())
                .color("back", box.backColor());
            break;
        }
        case ControlKind::PictureBox: {
            const auto& picture = static_cast<const PictureBox&>(control);
            json.text("picture", picture.picture())
                .color("back", picture.backColor())
                .flag("border", picture.border());
            break;
        }
        case ControlKind::ControlSite:
            describeSite(json, static_cast<const ControlSite&>(control));
            break;
        // Menu items are described through describeMenu. Timers and players have nothing to draw,
        // so only the common fields go out for them.
        case ControlKind::MenuItem:
        case ControlKind::Timer:
        case ControlKind::MultimediaControl:
            break;
    }
    return json.str();
}

// An item missing from ids gets id 0. Children are described depth-first in their stored order,
// and an item with no children still gets "items":[].
std::string describeMenu(const MenuItem& item, const std::map<const Control*, int>& ids) {
    const auto found = ids.find(&item);
    Json json;
    json.number("id", found != ids.end() ? found->second : 0)
        .text("name", item.name())
        .text("caption", item.caption())
        .flag("visible", item.visible())
        .flag("enabled", item.enabled())
        .flag("checked", item.checked())
        .raw("a11y", ariaOf(item));
    std::string items = "[";
    for (const auto& child : item.items()) {
        // More than the opening bracket means an item is already there, so a comma comes before
        // the next one.
        if (items.size() > 1) {
            items += ',';
        }
        items += describeMenu(*child, ids);
    }
    json.raw("items", items + "]");
    return json.str();
}

std::string describeWindow(const Window& window, int id, int focusId) {
    // Any state other than maximized or minimized is sent as "normal".
    const char* state = window.windowState() == WindowState::Maximized   ? "\"maximized\""
                        : window.windowState() == WindowState::Minimized ? "\"minimized\""
                                                                         : "\"normal\"";
    Json json;
    json.number("id", id)
        .text("name", window.name())
        .text("caption", window.caption())
        .color("back", window.backColor())
        .rect("rect", window.designRect())
        .raw("state", state)
        .flag("sizable", window.sizable())
        .flag("centred", window.centred())
        .flag("detached", window.detached())
        .number("focus", focusId);
    return json.str();
}

}  // namespace platform::web
