// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/types.h"
#include "platform/ui/window.h"

namespace platform::web {

// "#rrggbb" for a colour as the programs keep it; a system colour resolves to
// the classic system palette, as on the desktop.
std::string cssColor(Color color);

// A text of the programs (UTF-8 or Windows-1252 bytes) as a JSON string in
// UTF-8, quotes included.
std::string jsonText(const std::string& bytes);

// What the page needs to draw one control, as a JSON object: its kind, its
// place in twips (the page turns twips into pixels in one function), and the
// properties of its kind. A hosted control carries its surface's parts: the
// circle as it looks and the caption in its box.
// `readText` gives what the page shows of a text the user only reads (a
// read-only box's); without it the text goes as it stands.
using TextForReading = std::function<std::string(const std::string&)>;
std::string describeControl(const Control& control, int id, int containerId,
                            const TextForReading& readText = {});
// A menu entry and its items, recursively; `ids` gives each item its number.
std::string describeMenu(const MenuItem& item, const std::map<const Control*, int>& ids);
// `focusId` is the control that takes the focus when the window comes up
// (0 for none), as the desktop gives it to the first in the tab order.
std::string describeWindow(const Window& window, int id, int focusId = 0);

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
    void linkControl(Mirrored& mirrored, Control& control);
    void linkMenu(Mirrored& mirrored, MenuItem& item);

    std::map<int, std::unique_ptr<Mirrored>> windows_;
    std::map<int, Control*> controls_;
    std::map<const Control*, int> controlIds_;
    std::set<Link*> dirty_;
    std::set<Mirrored*> dirtyWindows_;
    std::set<Mirrored*> dirtyMenus_;
    int nextId_ = 1;
    TextForReading readText_;
};

}  // namespace platform::web
