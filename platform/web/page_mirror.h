// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/window.h"
#include "platform/web/page_description.h"

namespace platform::web {

// Mirrors the program's windows into the page. Every window and control gets
// a number the page knows it by; a change marks the control, and flush()
// sends what changed in one call, before the browser next paints.
class PageMirror {
  public:
    explicit PageMirror(TextForReading readText = {});
    ~PageMirror();
    PageMirror(const PageMirror&) = delete;
    PageMirror& operator=(const PageMirror&) = delete;

    // Builds the window in the page (hidden) and follows its changes.
    void attach(Window& window);
    void show(Window& window);
    void hide(Window& window);
    // Takes the window out of the page and lets go of it and its controls.
    void detach(Window& window);

    // The window or control the page means by a number, or null when it is gone.
    Window* window(int id) const;
    Control* control(int id) const;
    int windowId(const Window& window) const;
    // Whether no window is mirrored any more: every one has been unloaded.
    bool empty() const { return windows_.empty(); }

    // Sends every changed control, window and menu bar to the page.
    void flush();

  private:
    class Link;
    struct Mirrored;
    friend class Link;

    void controlChanged(Link& link);
    void windowChanged(Mirrored& mirrored);
    void controlAdded(Mirrored& mirrored, Control& control);
    void focusMoved(Mirrored& mirrored, Control* target);
    void linkControl(Mirrored& mirrored, Control& control);
    void linkMenu(Mirrored& mirrored, MenuItem& item);

    std::map<int, std::unique_ptr<Mirrored>> windows_;
    std::map<int, Control*> controls_;
    std::map<const Control*, int> controlIds_;
    std::set<Link*> dirty_;
    std::set<Mirrored*> dirtyWindows_;
    std::set<Mirrored*> dirtyMenus_;
    // Where the window has moved the focus since the last flush (0: onto
    // itself), sent once the page has the controls as they are now.
    std::map<Mirrored*, int> focusMoves_;
    int nextId_ = 1;
    TextForReading readText_;
};

}  // namespace platform::web
