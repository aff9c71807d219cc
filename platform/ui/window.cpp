// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/window.h"

#include <algorithm>
#include <utility>

namespace platform {

Window::Window(std::string name) : name_(std::move(name)) {}

Window::~Window() {
    // A window destroyed while it is on the screen: the backend lets go first,
    // while every control still exists.
    if (peer_ != nullptr) {
        // peer_ is cleared before the call, so any changed() or addControl reached while the
        // backend lets go finds no peer and does not call back into it.
        WindowPeer* peer = peer_;
        peer_ = nullptr;
        peer->windowDestroyed();
    }
}

// Each setter stores its value first and then notifies. With no peer attached, the change is only
// stored.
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

void Window::setDetached(bool v) {
    detached_ = v;
    changed();
}

void Window::setFullScreenKey(bool v) {
    fullScreenKey_ = v;
    changed();
}

void Window::addControl(std::unique_ptr<Control> control) {
    // The control learns its window before it is stored and before the peer hears of it, so the
    // peer always sees it attached.
    control->setWindow(this);
    controls_.push_back(std::move(control));
    if (peer_ != nullptr) {
        peer_->controlAdded(*controls_.back());
    }
}

MenuItem& Window::addMenu(std::unique_ptr<MenuItem> entry) {
    entry->setWindowOfTree(this);
    menus_.push_back(std::move(entry));
    if (peer_ != nullptr) {
        peer_->controlAdded(*menus_.back());
    }
    // The reference stays valid after later additions: the vector moves only the owning pointers,
    // not the items.
    return *menus_.back();
}

std::vector<Control*> Window::tabOrder() const {
    std::vector<Control*> order;
    for (const auto& c : controls_) {
        if (takesFocus(c->kind())) {
            order.push_back(c.get());
        }
    }
    // Controls with a tab index of 0 or more come first, in ascending order. Negative ones compare
    // equal, so stable_sort keeps them, and equal indices, in the order they were added. Example:
    // indices 2, -1, 0 become 0, 2, -1.
    std::stable_sort(order.begin(), order.end(), [](const Control* a, const Control* b) {
        const int ia = a->tabIndex();
        const int ib = b->tabIndex();
        if ((ia < 0) != (ib < 0)) {
            return ib < 0;
        }
        return ia >= 0 && ia < ib;
    });
    return order;
}

Control* Window::nextTabStop(const Control* from, bool forward,
                             const std::function<bool(const Control&)>& accepts) const {
    const std::vector<Control*> order = tabOrder();
    const auto n = static_cast<std::ptrdiff_t>(order.size());
    if (n == 0) {
        return nullptr;
    }
    const auto at = std::find(order.begin(), order.end(), from);
    // From outside the ring, TAB starts at the first control, Shift+TAB at the last.
    std::ptrdiff_t i = at != order.end() ? at - order.begin() : (forward ? n - 1 : 0);
    // There are exactly n steps, so each control is tried once and the last one tried is `from`
    // itself. If `from` is the only usable control, it gets the focus back.
    for (std::ptrdiff_t step = 0; step < n; ++step) {
        i = forward ? (i + 1) % n : (i + n - 1) % n;
        Control* candidate = order[static_cast<std::size_t>(i)];
        if (candidate->effectivelyUsable() && (!accepts || accepts(*candidate))) {
            return candidate;
        }
    }
    return nullptr;
}

void Window::setFocusedControl(Control* control) {
    focused_ = control;
    // Remembers whether the control was usable when it got the focus. controlUsabilityChanged
    // moves the focus only when a control goes from usable to unusable. A null control (focus on
    // the window) leaves any pending wait in place.
    focusedUsable_ = control != nullptr && control->effectivelyUsable();
    // The user has moved the focus: no earlier loss of it is waited on now.
    if (control != nullptr) {
        focusWaitsFor_.clear();
    }
}

void Window::setFocusSuccessors(const Control& control, std::vector<const Control*> successors) {
    for (auto& entry : focusSuccessors_) {
        if (entry.first == &control) {
            entry.second = std::move(successors);
            return;
        }
    }
    // Keyed by the control's address. A second call for the same control replaces its list, so
    // each control has at most one entry.
    focusSuccessors_.emplace_back(&control, std::move(successors));
}

Control* Window::firstReachable(const std::vector<const Control*>& candidates) const {
    for (const Control* wanted : candidates) {
        // A control with a negative index is taken as it stands. A member of an array (index 0 or
        // more) stands for the whole array: the usable, focusable member with the lowest index and
        // the same name wins. Example: if members 3 and 1 are usable, 1 is chosen.
        if (wanted->index() < 0) {
            if (wanted->effectivelyUsable() && takesFocus(wanted->kind())) {
                return const_cast<Control*>(wanted);
            }
            continue;
        }
        Control* first = nullptr;
        for (const auto& c : controls_) {
            if (c->name() == wanted->name() && c->index() >= 0 && c->effectivelyUsable() &&
                takesFocus(c->kind()) && (first == nullptr || c->index() < first->index())) {
                first = c.get();
            }
        }
        if (first != nullptr) {
            return first;
        }
    }
    return nullptr;
}

void Window::controlUsabilityChanged() {
    const bool usable = focused_ != nullptr && focused_->effectivelyUsable();
    // A control that the user reached while it could not be used (a won
    // stone, read but not played) keeps the focus until the user moves it.
    if (focused_ != nullptr && focusedUsable_ && !usable) {
        const Control* lost = focused_;
        const auto named = std::find_if(focusSuccessors_.begin(), focusSuccessors_.end(),
                                        [lost](const auto& entry) { return entry.first == lost; });
        if (named != focusSuccessors_.end()) {
            focusWaitsFor_ = named->second;
            // When no successor is reachable, focused_ becomes null and focusWaitsFor_ keeps the
            // list, so a later call can place the focus. On the tab-order path nothing waits.
            focused_ = firstReachable(focusWaitsFor_);
        } else {
            focusWaitsFor_.clear();
            focused_ = nextTabStop(lost);
        }
        if (focused_ != nullptr) {
            focusWaitsFor_.clear();
        }
        // Both lookups return only usable controls, so the new focus counts as usable exactly when
        // one was found.
        focusedUsable_ = focused_ != nullptr;
        if (peer_ != nullptr) {
            // The peer is told even when the target is null, which puts the focus on the window
            // itself.
            peer_->focusMoved(focused_);
        }
        return;
    }
    // Any other change only records usability. So a control that was focused while unusable keeps
    // the focus, and once it becomes usable, losing usability again moves the focus.
    focusedUsable_ = usable;
    // The focus is resting on the window, waiting: the first successor that has become reachable
    // takes it.
    if (focused_ == nullptr && !focusWaitsFor_.empty()) {
        if (Control* target = firstReachable(focusWaitsFor_)) {
            focused_ = target;
            focusedUsable_ = true;
            focusWaitsFor_.clear();
            if (peer_ != nullptr) {
                peer_->focusMoved(target);
            }
        }
    }
}

bool Window::pressEscape() {
    // Only the first usable Button with cancel set, in the order controls were added, is clicked.
    for (const auto& c : controls_) {
        if (c->kind() == ControlKind::Button && static_cast<Button*>(c.get())->cancel() &&
            c->effectivelyUsable()) {
            static_cast<Button*>(c.get())->click();
            return true;
        }
    }
    return false;
}

Control* Window::find(const std::string& name, int index) const {
    for (const auto& c : controls_) {
        if (c->name() == name && c->index() == index) {
            return c.get();
        }
    }
    // A control that fails to match by name and index falls back to the menu tree, which is
    // searched by name alone.
    return findMenu(name);
}

namespace {
// Searches depth first, each entry before its sub-items, and the first match in order wins.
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

bool unloadWindow(Window& window) {
    if (!window.loaded()) {
        return false;
    }
    bool cancel = false;
    if (window.onUnload) {
        window.onUnload(cancel);
    }
    // The handler may cancel, or unload the window itself through a nested call. In that case
    // loaded() is already false here, so the controls are not told a second time.
    if (cancel || !window.loaded()) {
        return false;
    }
    for (const auto& control : window.controls()) {
        // Each control is told while the window still reads as loaded and shown.
        control->windowUnloading();
    }
    window.setShown(false);
    window.loaded_ = false;
    // This stays set until setLoaded(true) clears it.
    window.unloaded_ = true;
    return true;
}

}  // namespace platform
