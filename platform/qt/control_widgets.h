// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWidget>
#include <string>

#include "platform/qt/accessible_controls.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/controls.h"

namespace platform::qt {

// What a control's widget needs from the window that holds it.
class ControlHost {
  public:
    virtual ~ControlHost() = default;
    // The widget that a control inside `container` lies on: the frame's
    // widget, or the window's client area for null (or a frame not shown).
    virtual QWidget* containerWidget(const Control* container) = 0;
    // A control's widget now takes the focus through another widget (a text
    // box that changed between one and many lines): TAB must reach the new one.
    virtual void focusTargetChanged() = 0;
    // A picture box's picture, named as the box names it (a resource such as
    // ":/pictures/banner.jpg", or a file); null when it cannot be read.
    virtual QImage picture(const std::string& name) = 0;
    // The widget that shows `control` in the same window, or null.
    virtual QWidget* widgetOf(const Control* control) = 0;
};

// Mirrors one control on its widget. Attached as the control's peer, it
// re-reads the control after every change: place, size, visibility, enabled
// state and tip, then what the kind shows. Detached, it never touches the
// control again, so the control may go before the widget does.
class ControlMirror : public ControlPeer, public AccessibleControlSource {
  public:
    ControlMirror(Control& control, ControlHost& host);
    ~ControlMirror() override;
    ControlMirror(const ControlMirror&) = delete;
    ControlMirror& operator=(const ControlMirror&) = delete;

    void controlChanged() final;
    void detach();
    Control* control() const { return control_; }
    virtual QWidget* widget() = 0;
    Control* accessibleControl() const override { return control_; }

  protected:
    // Shows the kind's own properties; only called while attached.
    virtual void syncContent() = 0;
    // Whether this mirror keeps the widget's place, size, visibility and state.
    virtual bool placesWidget() const { return true; }
    // Called once before the mirror lets go of the control.
    virtual void detaching() {}
    ControlHost& host() const { return *host_; }

    // Whether the widget is served whole by the platform's accessibility
    // interface, rather than by its Qt class's own with the control's name.
    virtual bool servedAccessibly() const { return false; }

  private:
    void syncPlacement();
    void syncAccessible();

    Control* control_ = nullptr;
    ControlHost* host_ = nullptr;
    AccessibleInfo told_;
    bool toldOnce_ = false;
};

// Builds the widget that mirrors `control` (on its container's widget),
// shows the control's state on it and attaches it as the control's peer. The
// widget belongs to its parent widget. Null for a control without a widget
// (timers, wave players, menu items, which the window's menu bar shows).
ControlMirror* createControlMirror(Control& control, ControlHost& host);

// Keeps a widget that another part of the backend builds for a control (a
// hosted component control) in the window's books: TAB order and letting go
// at unload. That widget is its control's peer itself and follows every
// change on its own; the mirror owns nothing and changes nothing on it.
ControlMirror* createForeignMirror(Control& control, QWidget& widget, ControlHost& host);

// The widget that really takes the focus for `widget` (the editor inside a text box).
QWidget* focusTarget(QWidget* widget);

}  // namespace platform::qt
