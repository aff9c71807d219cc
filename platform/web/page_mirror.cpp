// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/web/page_mirror.h"

#include <utility>

#include "platform/component/control_site.h"
#include "platform/ui/controls.h"
#include "platform/web/page_bridge.h"

namespace platform::web {

// Receives the window's notifications and passes each one, tagged with this record, to the owning
// mirror. links owns one Link for every linked control and menu item of the window.
struct PageMirror::Mirrored final : public WindowPeer {
    PageMirror* owner = nullptr;
    Window* window = nullptr;
    int id = 0;
    std::vector<std::unique_ptr<Link>> links;

    void windowChanged() override { owner->windowChanged(*this); }
    void controlAdded(Control& control) override { owner->controlAdded(*this, control); }
    void focusMoved(Control* target) override { owner->focusMoved(*this, target); }
    // The page lets go of the window and its controls before any control
    // goes; this object goes with them, so nothing may follow the call.
    void windowDestroyed() override { owner->detach(*window); }
};

// Receives one control's notifications. Once forget() has run, control_ is null and later
// notifications are ignored, though the Link itself lives on in the window's links until the
// window goes.
class PageMirror::Link final : public ControlSitePeer {
  public:
    Link(PageMirror& owner, PageMirror::Mirrored& window, Control& control, int id)
        : owner_(&owner), window_(&window), control_(&control), id_(id) {}

    // A forgotten link is not marked dirty again, so flush never describes a destroyed control.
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
    // The site is being destroyed, so only the mirror's maps are cleared; its peer pointer is not
    // touched.
    void siteDestroyed() override { forget(); }

    // Removes the id both ways and drops any pending send. Running it a second time does nothing,
    // because control_ is already null.
    void forget() {
        if (control_ != nullptr) {
            owner_->controls_.erase(id_);
            owner_->controlIds_.erase(control_);
            owner_->dirty_.erase(this);
        }
        control_ = nullptr;
    }

    // A site's peer slot is separate from the ordinary peer slot. Another control's peer is
    // cleared only while it is still this link, so a peer attached since then stays.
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

// Every linked control and window is unhooked, so nothing calls back into a mirror that is gone.
// The page itself is not told to remove anything here.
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

// A window that is already mirrored is left alone. Ids start at 1, so windowId's 0 always means
// the window is not mirrored.
void PageMirror::attach(Window& window) {
    if (windowId(window) != 0) {
        return;
    }
    auto mirrored = std::make_unique<Mirrored>();
    mirrored->owner = this;
    mirrored->window = &window;
    mirrored->id = nextId_++;
    Mirrored& m = *mirrored;
    // The record goes into windows_ before attachPeer, so any notification fired during linking
    // finds a known window.
    windows_[m.id] = std::move(mirrored);
    window.attachPeer(&m);
    for (const auto& control : window.controls()) {
        linkControl(m, *control);
    }
    for (const auto& entry : window.menus()) {
        linkMenu(m, *entry);
    }
    // The controls were marked dirty as they were linked. The window and its menu bar are marked
    // here, so a single flush builds the whole window in the page.
    dirtyWindows_.insert(&m);
    dirtyMenus_.insert(&m);
    flush();
}

void PageMirror::linkControl(Mirrored& mirrored, Control& control) {
    // Timers and players are never given an id or a peer, so the page never learns of them and
    // control() cannot return them.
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

// Parents get their id before their children, depth-first. An entry with two items takes ids n,
// n+1 and n+2. Menu links never go into dirty_, because menus are always sent as a whole bar.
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

// Menu changes resend the window's whole bar. New child items are linked first, so that
// describeMenu does not give them id 0. Only direct children are checked, but linkMenu numbers
// anything below a new child.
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

// A null or unlinked target is recorded as 0. Only the latest move per window is kept until flush.
void PageMirror::focusMoved(Mirrored& mirrored, Control* target) {
    const auto found = target != nullptr ? controlIds_.find(target) : controlIds_.end();
    focusMoves_[&mirrored] = found != controlIds_.end() ? found->second : 0;
}

// Marking the window makes flush recompute its first tab stop. The flush also runs before the
// window is shown, so it appears already up to date.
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

// Reached from windowDestroyed as well. The dirty sets and pending focus moves are cleared of this
// record before it is freed, so a later flush never reads it.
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
    focusMoves_.erase(&m);
    if (window.peer() == &m) {
        window.attachPeer(nullptr);
    }
    page::removeWindow(id);
    // Erasing the record destroys it and its links; after this the caller's Mirrored reference is
    // no longer valid.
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

// Looks through every mirrored window in turn, because windows are keyed by id and not by address.
int PageMirror::windowId(const Window& window) const {
    for (const auto& [id, mirrored] : windows_) {
        if (mirrored->window == &window) {
            return id;
        }
    }
    return 0;
}

// The order is windows, then controls, then menus, then focus. The page gets the focus move only
// once the target control is in the state it will have.
void PageMirror::flush() {
    for (Mirrored* m : dirtyWindows_) {
        // The first tab stop is sent as the window's focus, or 0 when there is none or it is not
        // mirrored.
        const Control* first = m->window->nextTabStop(nullptr);
        const auto focus = first != nullptr ? controlIds_.find(first) : controlIds_.end();
        page::putWindow(m->id,
                        describeWindow(*m->window, m->id, focus != controlIds_.end() ? focus->second : 0));
    }
    dirtyWindows_.clear();
    if (!dirty_.empty()) {
        // One call per window, the controls in drawing order.
        std::map<int, std::string> batches;
        // Controls go out in the order of each window's links, which is the order they were
        // linked. A window with no dirty control gets no call.
        for (const auto& [id, mirrored] : windows_) {
            for (const auto& link : mirrored->links) {
                if (dirty_.count(link.get()) == 0 || link->control() == nullptr) {
                    continue;
                }
                const Control* container = link->control()->container();
                // A container that is missing or not linked is sent as 0, which puts the control
                // on the window itself.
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
    // The control the focus goes to is shown and enabled in the page by now.
    std::map<Mirrored*, int> moves;
    // The moves are swapped out before sending, so a focus move recorded during a send waits for
    // the next flush and does not change the map being walked.
    moves.swap(focusMoves_);
    for (const auto& [m, controlId] : moves) {
        page::moveFocus(m->id, controlId);
    }
}

}  // namespace platform::web
