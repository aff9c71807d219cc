/*
 * Keeps a window's name, its look (caption, colour, state, design rectangle, sizing, centring),
 * its controls and its tree of menus. Every setter stores the value and then calls changed(), and
 * adding a control or menu tells the peer with controlAdded(). With no peer attached, values are
 * only stored. Lookup by name tries the controls first, matching both name and index, and then the
 * menus, matching by name alone.
 */
#include "platform/window.h"

#include <utility>

namespace platform {

Window::Window(std::string name) : name_(std::move(name)) {}

Window::~Window() = default;

// Each property setter ends here, so the peer hears of every change, even one that sets the same
// value again.
void Window::changed() {
    if (peer_ != nullptr) {
        peer_->windowChanged();
    }
}

void Window::setCaption(std::string text) {
    caption_ = std::move(text);
    changed();
}

void Window::setBackColor(Color c) {
    backColor_ = c;
    changed();
}

void Window::setWindowState(WindowState s) {
    state_ = s;
    changed();
}

void Window::setDesignRect(TwipsRect r) {
    designRect_ = r;
    changed();
}

void Window::setSizable(bool v) {
    sizable_ = v;
    changed();
}

void Window::setCentred(bool v) {
    centred_ = v;
    changed();
}

void Window::addControl(std::unique_ptr<Control> control) {
    controls_.push_back(std::move(control));
    if (peer_ != nullptr) {
        peer_->controlAdded(*controls_.back());
    }
}

// The returned reference points into menus_ and stays valid while the window owns the entry.
MenuItem& Window::addMenu(std::unique_ptr<MenuItem> entry) {
    menus_.push_back(std::move(entry));
    if (peer_ != nullptr) {
        peer_->controlAdded(*menus_.back());
    }
    return *menus_.back();
}

// A control whose name matches but whose index differs is skipped. Menus ignore `index`, so any
// index finds a menu of that name when no control matches.
Control* Window::find(const std::string& name, int index) const {
    for (const auto& c : controls_) {
        if (c->name() == name && c->index() == index) {
            return c.get();
        }
    }
    return findMenu(name);
}

namespace {
// Depth-first: each item is tested before its own sub-items and before its later siblings, and the
// first match wins.
MenuItem* findIn(const std::vector<std::unique_ptr<MenuItem>>& items, const std::string& name) {
    for (const auto& m : items) {
        if (m->name() == name) {
            return m.get();
        }
        if (MenuItem* found = findIn(m->items(), name)) {
            return found;
        }
    }
    return nullptr;
}
}  // namespace

MenuItem* Window::findMenu(const std::string& name) const {
    return findIn(menus_, name);
}

}  // namespace platform
