// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/web/page_mirror.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/component/component_host_parts.h"
#include "platform/component/control_site.h"
#include "platform/sound/wave_player.h"
#include "platform/text/json_text.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/controls.h"
#include "platform/web/page_bridge.h"

namespace platform::web {

namespace {

// The classic system colours, by index (0x80000000 + index), as the desktop draws them.
constexpr std::array<std::uint32_t, 25> kSystemColors = {
    0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000,
    0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x0078D7, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D,
    0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000, 0xFFFFE1,
};

// A small JSON object writer: keys in order, values already formatted.
class Json {
  public:
    Json& text(const char* key, const std::string& bytes) { return raw(key, jsonText(bytes)); }
    Json& number(const char* key, double value) {
        char buffer[32];
        // Twips may be fractional; whole numbers stay whole.
        if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15) {
            std::snprintf(buffer, sizeof buffer, "%.0f", value);
        } else if (std::isfinite(value)) {
            std::snprintf(buffer, sizeof buffer, "%.4g", value);
        } else {
            std::snprintf(buffer, sizeof buffer, "0");
        }
        return raw(key, buffer);
    }
    Json& flag(const char* key, bool value) { return raw(key, value ? "true" : "false"); }
    Json& color(const char* key, Color c) { return raw(key, "\"" + cssColor(c) + "\""); }
    Json& rect(const char* key, const TwipsRect& r) {
        Json box;
        box.number("l", r.left).number("t", r.top).number("w", r.width).number("h", r.height);
        return raw(key, box.str());
    }
    Json& font(const char* key, const FontDesc& f) {
        Json desc;
        desc.text("name", f.name)
            .number("size", f.size)
            .number("weight", f.weight)
            .flag("italic", f.italic)
            .flag("underline", f.underline)
            .flag("strike", f.strikethrough);
        return raw(key, desc.str());
    }
    Json& raw(const char* key, const std::string& value) {
        body_ += body_.empty() ? "{" : ",";
        body_ += '"';
        body_ += key;
        body_ += "\":";
        body_ += value;
        return *this;
    }
    std::string str() const { return body_.empty() ? "{}" : body_ + "}"; }

  private:
    std::string body_;
};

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

void describeCaptioned(Json& json, const CaptionedControl& c) {
    json.text("caption", c.caption())
        .font("font", c.font())
        .color("fore", c.foreColor())
        .color("back", c.backColor());
}

// A hosted control as the desktop backend draws it: the circle inset by half
// its outline inside the square of its box, then the caption in its box.
void describeSite(Json& json, const ControlSite& site) {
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
    const com::HostLabel& label = site.label();
    Json caption;
    caption.rect("box", label.box()).text("text", label.caption()).color("fore", label.foreColor());
    if (label.font()) {
        caption.font("font", label.font()->value());
    }
    caption.text("toolTip", label.toolTip()).flag("upArrow", label.pointer() == com::MousePointer::UpArrow);
    json.raw("circle", circle.str()).raw("label", caption.str()).text("badge", site.badge());
}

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
    const AccessibleInfo info = platform::describeAccessibly(control);
    Json json;
    json.raw("role", std::string("\"") + roleName(info.role) + "\"")
        .text("name", info.name)
        .text("description", info.description)
        .flag("live", info.live)
        .flag("selected", info.selected);
    return json.str();
}

}  // namespace

std::string cssColor(Color color) {
    std::uint32_t rgbValue = 0;
    if (isSystemColor(color)) {
        const std::uint32_t index = color & 0xFFu;
        rgbValue = index < kSystemColors.size() ? kSystemColors[index] : 0;
    } else {
        rgbValue = (static_cast<std::uint32_t>(redOf(color)) << 16) |
                   (static_cast<std::uint32_t>(greenOf(color)) << 8) | blueOf(color);
    }
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%06x", static_cast<unsigned>(rgbValue));
    return buffer;
}

std::string jsonText(const std::string& bytes) {
    return jsonQuoted(bytes);
}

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
        case ControlKind::MenuItem:
        case ControlKind::Timer:
        case ControlKind::MultimediaControl:
            break;
    }
    return json.str();
}

std::string describeMenu(const MenuItem& item, const std::map<const Control*, int>& ids) {
    const auto found = ids.find(&item);
    Json json;
    json.number("id", found != ids.end() ? found->second : 0)
        .text("name", item.name())
        .text("caption", item.caption())
        .flag("visible", item.visible())
        .flag("enabled", item.enabled())
        .flag("checked", item.checked());
    std::string items = "[";
    for (const auto& child : item.items()) {
        if (items.size() > 1) {
            items += ',';
        }
        items += describeMenu(*child, ids);
    }
    json.raw("items", items + "]");
    return json.str();
}

std::string describeWindow(const Window& window, int id, int focusId) {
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

// ---------------------------------------------------------------- the mirror

struct PageMirror::Mirrored final : public WindowPeer {
    PageMirror* owner = nullptr;
    Window* window = nullptr;
    int id = 0;
    std::vector<std::unique_ptr<Link>> links;

    void windowChanged() override { owner->windowChanged(*this); }
    void controlAdded(Control& control) override { owner->controlAdded(*this, control); }
    // The page lets go of the window and its controls before any control
    // goes; this object goes with them, so nothing may follow the call.
    void windowDestroyed() override { owner->detach(*window); }
};

class PageMirror::Link final : public ControlSitePeer {
  public:
    Link(PageMirror& owner, PageMirror::Mirrored& window, Control& control, int id)
        : owner_(&owner), window_(&window), control_(&control), id_(id) {}

    void controlChanged() override {
        if (control_ != nullptr) {
            owner_->controlChanged(*this);
        }
    }
    // The page paints when the program next gives the browser a turn; the
    // change goes there now, so that it is in the very next frame.
    void refreshNow() override {
        controlChanged();
        owner_->flush();
    }
    void siteDestroyed() override { forget(); }

    void forget() {
        if (control_ != nullptr) {
            owner_->controls_.erase(id_);
            owner_->controlIds_.erase(control_);
            owner_->dirty_.erase(this);
        }
        control_ = nullptr;
    }

    void detach() {
        if (control_ == nullptr) {
            return;
        }
        if (control_->kind() == ControlKind::ControlSite) {
            static_cast<ControlSite*>(control_)->attachSitePeer(nullptr);
        } else if (control_->peer() == this) {
            control_->attachPeer(nullptr);
        }
        forget();
    }

    Control* control() const { return control_; }
    PageMirror::Mirrored& window() const { return *window_; }
    int id() const { return id_; }

  private:
    PageMirror* owner_;
    PageMirror::Mirrored* window_;
    Control* control_;
    int id_;
};

PageMirror::PageMirror(TextForReading readText) : readText_(std::move(readText)) {}

PageMirror::~PageMirror() {
    for (auto& [id, mirrored] : windows_) {
        for (auto& link : mirrored->links) {
            link->detach();
        }
        if (mirrored->window != nullptr) {
            mirrored->window->attachPeer(nullptr);
        }
    }
}

void PageMirror::attach(Window& window) {
    if (windowId(window) != 0) {
        return;
    }
    auto mirrored = std::make_unique<Mirrored>();
    mirrored->owner = this;
    mirrored->window = &window;
    mirrored->id = nextId_++;
    Mirrored& m = *mirrored;
    windows_[m.id] = std::move(mirrored);
    window.attachPeer(&m);
    for (const auto& control : window.controls()) {
        linkControl(m, *control);
    }
    for (const auto& entry : window.menus()) {
        linkMenu(m, *entry);
    }
    dirtyWindows_.insert(&m);
    dirtyMenus_.insert(&m);
    flush();
}

void PageMirror::linkControl(Mirrored& mirrored, Control& control) {
    if (control.kind() == ControlKind::Timer || control.kind() == ControlKind::MultimediaControl) {
        return;
    }
    const int id = nextId_++;
    auto link = std::make_unique<Link>(*this, mirrored, control, id);
    if (control.kind() == ControlKind::ControlSite) {
        static_cast<ControlSite&>(control).attachSitePeer(link.get());
    } else {
        control.attachPeer(link.get());
    }
    controls_[id] = &control;
    controlIds_[&control] = id;
    dirty_.insert(link.get());
    mirrored.links.push_back(std::move(link));
}

void PageMirror::linkMenu(Mirrored& mirrored, MenuItem& item) {
    const int id = nextId_++;
    auto link = std::make_unique<Link>(*this, mirrored, item, id);
    item.attachPeer(link.get());
    controls_[id] = &item;
    controlIds_[&item] = id;
    mirrored.links.push_back(std::move(link));
    for (const auto& child : item.items()) {
        linkMenu(mirrored, *child);
    }
}

void PageMirror::controlChanged(Link& link) {
    if (link.control() != nullptr && link.control()->kind() == ControlKind::MenuItem) {
        // An entry may have gained items: every one gets its number first.
        auto& item = static_cast<MenuItem&>(*link.control());
        for (const auto& child : item.items()) {
            if (controlIds_.find(child.get()) == controlIds_.end()) {
                linkMenu(link.window(), *child);
            }
        }
        dirtyMenus_.insert(&link.window());
        return;
    }
    dirty_.insert(&link);
    // A frame's change (moved, hidden) changes what its controls show.
    if (link.control() != nullptr && link.control()->kind() == ControlKind::Frame) {
        for (auto& other : link.window().links) {
            if (other->control() != nullptr && other->control()->container() == link.control()) {
                dirty_.insert(other.get());
            }
        }
    }
}

void PageMirror::windowChanged(Mirrored& mirrored) {
    dirtyWindows_.insert(&mirrored);
}

void PageMirror::controlAdded(Mirrored& mirrored, Control& control) {
    if (control.kind() == ControlKind::MenuItem) {
        linkMenu(mirrored, static_cast<MenuItem&>(control));
        dirtyMenus_.insert(&mirrored);
        return;
    }
    linkControl(mirrored, control);
}

void PageMirror::show(Window& window) {
    const int id = windowId(window);
    if (id != 0) {
        // The window comes up with the focus where the desktop puts it.
        dirtyWindows_.insert(windows_.at(id).get());
    }
    flush();
    if (id != 0) {
        page::showWindow(id, true);
    }
}

void PageMirror::hide(Window& window) {
    if (const int id = windowId(window); id != 0) {
        page::showWindow(id, false);
    }
}

void PageMirror::detach(Window& window) {
    const int id = windowId(window);
    if (id == 0) {
        return;
    }
    auto it = windows_.find(id);
    Mirrored& m = *it->second;
    for (auto& link : m.links) {
        link->detach();
    }
    dirtyWindows_.erase(&m);
    dirtyMenus_.erase(&m);
    if (window.peer() == &m) {
        window.attachPeer(nullptr);
    }
    page::removeWindow(id);
    windows_.erase(it);
}

Window* PageMirror::window(int id) const {
    auto it = windows_.find(id);
    return it != windows_.end() ? it->second->window : nullptr;
}

Control* PageMirror::control(int id) const {
    auto it = controls_.find(id);
    return it != controls_.end() ? it->second : nullptr;
}

int PageMirror::windowId(const Window& window) const {
    for (const auto& [id, mirrored] : windows_) {
        if (mirrored->window == &window) {
            return id;
        }
    }
    return 0;
}

void PageMirror::flush() {
    for (Mirrored* m : dirtyWindows_) {
        const Control* first = m->window->nextTabStop(nullptr);
        const auto focus = first != nullptr ? controlIds_.find(first) : controlIds_.end();
        page::putWindow(m->id,
                        describeWindow(*m->window, m->id, focus != controlIds_.end() ? focus->second : 0));
    }
    dirtyWindows_.clear();
    if (!dirty_.empty()) {
        // One call per window, the controls in drawing order.
        std::map<int, std::string> batches;
        for (const auto& [id, mirrored] : windows_) {
            for (const auto& link : mirrored->links) {
                if (dirty_.count(link.get()) == 0 || link->control() == nullptr) {
                    continue;
                }
                const Control* container = link->control()->container();
                const auto containerId =
                    container != nullptr ? controlIds_.find(container) : controlIds_.end();
                std::string& batch = batches[id];
                batch += batch.empty() ? "[" : ",";
                batch +=
                    describeControl(*link->control(), link->id(),
                                    containerId != controlIds_.end() ? containerId->second : 0, readText_);
            }
        }
        dirty_.clear();
        for (auto& [id, batch] : batches) {
            page::putControls(id, batch + "]");
        }
    }
    for (Mirrored* m : dirtyMenus_) {
        std::string menus = "[";
        for (const auto& entry : m->window->menus()) {
            if (menus.size() > 1) {
                menus += ',';
            }
            menus += describeMenu(*entry, controlIds_);
        }
        page::putMenus(m->id, menus + "]");
    }
    dirtyMenus_.clear();
}

}  // namespace platform::web
