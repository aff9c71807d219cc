// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/types.h"
#include "platform/ui/controls.h"

namespace platform {

enum class WindowState { Normal, Minimized, Maximized };

// What a backend attaches to a window to mirror it on screen.
class WindowPeer {
  public:
    virtual ~WindowPeer() = default;
    // A window property changed (caption, colour, state).
    virtual void windowChanged() = 0;
    // A control or menu item was added after the peer was attached.
    virtual void controlAdded(Control& control) = 0;
    // The window is being destroyed, before any of its controls: the backend
    // takes it off the screen and lets go of it and every control now, so
    // that nothing it does while the controls go (a focus move) reaches one.
    virtual void windowDestroyed() = 0;
    // The window moved the keyboard focus to `target`, or, for null, onto
    // itself, where a key reaches no control.
    virtual void focusMoved(Control* target) { (void)target; }
};

// A window (form): a plain object that owns its controls. Controls are kept
// in the order they were added, which is the order they are drawn in (later
// ones on top) and, among controls without a tab index, the tab order.
class Window {
  public:
    explicit Window(std::string name);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    const std::string& name() const { return name_; }

    const std::string& caption() const { return caption_; }
    void setCaption(std::string text);
    Color backColor() const { return backColor_; }
    void setBackColor(Color c);
    WindowState windowState() const { return state_; }
    void setWindowState(WindowState s);
    // The client area's size when the window is not maximized, and where it
    // stands on the screen (left, top), in twips.
    const TwipsRect& designRect() const { return designRect_; }
    void setDesignRect(TwipsRect r);
    // Whether the user may resize the window and it has minimize/maximize boxes.
    bool sizable() const { return sizable_; }
    void setSizable(bool v);
    bool centred() const { return centred_; }
    void setCentred(bool v);
    // A window that follows another and belongs on a screen of its own (the
    // quizmaster's view beside the projected board). A backend that draws
    // every window inside one page gives it a browser window of its own; a
    // desktop's windows stand apart already.
    bool detached() const { return detached_; }
    void setDetached(bool v);
    // F11 puts the window full screen and back, so that a projector shows it alone.
    bool fullScreenKey() const { return fullScreenKey_; }
    void setFullScreenKey(bool v);

    // Adds a control; the window owns it. Returns it for the caller to keep.
    template <class T>
    T& add(std::unique_ptr<T> control) {
        T& ref = *control;
        addControl(std::move(control));
        return ref;
    }
    // Adds a top-level menu entry.
    MenuItem& addMenu(std::unique_ptr<MenuItem> entry);

    const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }
    const std::vector<std::unique_ptr<MenuItem>>& menus() const { return menus_; }

    // The controls that TAB visits, in its order: those with a tab index by
    // that index, the others after them in the order they were added.
    std::vector<Control*> tabOrder() const;
    // The control that TAB (`forward`) or Shift+TAB moves to from `from`:
    // the next one in the tab order that the user can reach. The order is a
    // ring, so TAB from the last comes round to the first. `accepts` may
    // pass over controls that cannot take the focus on a backend. Null when
    // no control can take it; a `from` outside the order starts the ring.
    Control* nextTabStop(const Control* from, bool forward = true,
                         const std::function<bool(const Control&)>& accepts = {}) const;

    // The control that has the keyboard focus, as the backend reports the
    // user's moves (TAB, a click); null while the focus is on the window itself.
    Control* focusedControl() const { return focused_; }
    void setFocusedControl(Control* control);
    // Where the focus goes when `control` has it and is hidden or disabled:
    // to the first of `successors` that the user can reach (a member of a
    // control array stands for the array's first reachable member). While
    // none can take it yet, the focus rests on the window, where a key does
    // nothing, and goes to the first of them that becomes reachable. So a
    // control that hides itself never hands its focus to whatever follows it
    // in the tab order (a Quit button), as a second key would then press
    // that. A control without successors passes it on along the tab order.
    void setFocusSuccessors(const Control& control, std::vector<const Control*> successors);
    // A control was shown, hidden, enabled or disabled.
    void controlUsabilityChanged();

    // ESC pressed in the window: clicks its Cancel button, when it has one
    // the user can reach. False when none took the key.
    bool pressEscape();

    // The control with this name (and index, for a control array), or null.
    Control* find(const std::string& name, int index = -1) const;
    // A menu item anywhere in the menu tree, or null.
    MenuItem* findMenu(const std::string& name) const;

    // Handlers. Load runs when the platform loads the window, before it is
    // first shown; Unload when it is closed by its close box or unloaded
    // (set `cancel` to keep it).
    std::function<void()> onLoad;
    std::function<void(bool& cancel)> onUnload;
    // Told after a property of one of the window's controls or menu items
    // changed, once the backend has been: lets another window follow this
    // one's state as it changes, without a copy of its handlers.
    std::function<void(Control& control)> onControlChanged;

    // Lifecycle state, kept by the platform.
    bool loaded() const { return loaded_; }
    bool shown() const { return shown_; }
    // True from an unload until the window is loaded again. Meanwhile its
    // timers are stopped, its controls take no events and its players are
    // silent, so nothing of a closed window goes on behind the user's back.
    bool unloaded() const { return unloaded_; }
    void setLoaded(bool v) {
        loaded_ = v;
        unloaded_ = unloaded_ && !v;
    }
    void setShown(bool v) { shown_ = v; }

    void attachPeer(WindowPeer* peer) { peer_ = peer; }
    WindowPeer* peer() const { return peer_; }

  private:
    void addControl(std::unique_ptr<Control> control);
    void changed();

    std::string name_;
    std::string caption_;
    Color backColor_ = kSystemButtonFace;
    WindowState state_ = WindowState::Normal;
    TwipsRect designRect_{0, 0, 4800, 3600};
    bool sizable_ = true;
    bool centred_ = false;
    bool detached_ = false;
    bool fullScreenKey_ = false;
    std::vector<std::unique_ptr<Control>> controls_;
    std::vector<std::unique_ptr<MenuItem>> menus_;
    bool loaded_ = false;
    bool shown_ = false;
    bool unloaded_ = false;
    WindowPeer* peer_ = nullptr;
    Control* focused_ = nullptr;
    bool focusedUsable_ = false;
    std::vector<std::pair<const Control*, std::vector<const Control*>>> focusSuccessors_;
    // Where the focus goes once one of them can take it; empty when it waits for none.
    std::vector<const Control*> focusWaitsFor_;
    Control* firstReachable(const std::vector<const Control*>& candidates) const;

    friend bool unloadWindow(Window& window);
};

// What every backend's unload does before it takes the window off the
// screen: runs the unload handler, which may cancel (or unload the window
// itself), then stops every timer of the window, which ends every wait on
// one of them, closes the window's wave players, which ends their sound, and
// marks the window unloaded: neither shown nor loaded, its controls deaf and
// its players silent until it is loaded again. False when the window stays,
// or was not loaded.
bool unloadWindow(Window& window);

}  // namespace platform
