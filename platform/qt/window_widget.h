// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/control_widgets.h"
#include "platform/ui/window.h"

class QMenu;
class QMenuBar;

namespace platform::qt {

class MenuMirror;

// Builds the widget of a control that another part of the backend provides
// (a hosted component control) on `parent`; null when it cannot.
using ForeignWidgetFactory = std::function<QWidget*(Control& control, QWidget* parent)>;
// Reads a picture box's picture by the name the box gives it; null when it cannot.
using PictureSource = std::function<QImage(const std::string& name)>;

// The on-screen form of a Window: a top-level widget whose client area holds
// a widget for every control, at the control's place in twips, and a menu bar
// for the window's menus. The window is never laid out again when it is
// resized: the controls keep their places.
class WindowWidget final : public QMainWindow, public WindowPeer, public ControlHost {
  public:
    // Builds every widget and attaches itself and a mirror to the window and
    // each control. `closeRequested` runs when the user closes the window by
    // its close box; the window itself stays until the platform unloads it.
    WindowWidget(Window& window, ForeignWidgetFactory foreignFactory, PictureSource pictures,
                 std::function<void()> closeRequested);
    ~WindowWidget() override;

    void windowChanged() override;
    void controlAdded(Control& control) override;
    QWidget* containerWidget(const Control* container) override;
    void focusTargetChanged() override { applyTabOrder(); }
    QImage picture(const std::string& name) override { return pictures_(name); }
    void windowDestroyed() override;
    void focusMoved(Control* target) override;
    QWidget* widgetOf(const Control* control) override;

    // Shows the window as its state says: maximized, minimized, or at its
    // design place and size.
    void present();
    // Full screen and back, for a window that takes F11.
    void toggleFullScreen();
    // Lets go of the window and its controls: after this nothing here touches them.
    void detach();
    // What an unload or the window's end does on the screen: lets go of the
    // window, closes the windows it owns (the help viewer) and hides it.
    void takeDown();

    Window* model() const { return window_; }
    QWidget* clientArea() const { return client_; }
    // The client area's size as designed, in pixels.
    QSize designClientSize() const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool isArrayEntry(const Control& control, const Control* from) const;

  private:
    void addControlWidget(Control& control);
    void buildMenus();
    void addMenuEntry(QMenuBar& bar, MenuItem& entry);
    void addMenuItem(QMenu& menu, MenuItem& item);
    void mirrorMenu(MenuItem& item, QAction& action, QMenu* submenu);
    void rebuildMenusLater();
    void applyTabOrder();
    ControlMirror* mirrorOf(const Control* control) const;
    void applyWindowProperties();
    void applyFlags();
    void fitToDesign();

    friend class MenuMirror;

    Window* window_ = nullptr;
    ForeignWidgetFactory foreignFactory_;
    PictureSource pictures_;
    std::function<void()> closeRequested_;
    QWidget* client_ = nullptr;
    std::vector<ControlMirror*> mirrors_;
    std::map<const Control*, QWidget*> frames_;
    std::vector<std::unique_ptr<MenuMirror>> menuMirrors_;
    // The controls that take the focus, in TAB order.
    std::vector<ControlMirror*> tabChain_;
    bool menuRebuildPending_ = false;
    bool flagsApplied_ = false;
    bool sizableApplied_ = true;
    // Placed on the screen once; later shows keep where the user left it.
    bool placed_ = false;
};

}  // namespace platform::qt
