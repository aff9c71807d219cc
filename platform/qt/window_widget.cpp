// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/window_widget.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "platform/qt/event_guard.h"
#include "platform/qt/qt_conversions.h"
#include "platform/qt/twips.h"
#include "platform/ui/accessibility.h"

namespace platform::qt {

// Mirrors one menu entry on its action: caption, visibility, enabled state
// and check mark. A change in the entry's list of items rebuilds the menu bar.
class MenuMirror final : public ControlPeer {
  public:
    MenuMirror(WindowWidget& owner, MenuItem& item, QAction& action, QMenu* submenu)
        : owner_(&owner), item_(&item), action_(&action), builtItems_(item.items().size()) {
        if (submenu != nullptr) {
            // Opening a menu is a click on its entry, which may set check marks first.
            connection_ = QObject::connect(submenu, &QMenu::aboutToShow, submenu, [this] { chosen(); });
        } else {
            connection_ = QObject::connect(&action, &QAction::triggered, &action, [this] { chosen(); });
        }
        item.attachPeer(this);
        sync();
    }
    // The action may outlive its mirror (an old menu bar goes later).
    ~MenuMirror() override { QObject::disconnect(connection_); }
    MenuMirror(const MenuMirror&) = delete;
    MenuMirror& operator=(const MenuMirror&) = delete;

    void controlChanged() override {
        if (item_ == nullptr) {
            return;
        }
        if (item_->items().size() != builtItems_) {
            owner_->rebuildMenusLater();
            return;
        }
        sync();
    }

    void detach() {
        if (item_ != nullptr && item_->peer() == this) {
            item_->attachPeer(nullptr);
        }
        item_ = nullptr;
    }

  private:
    void chosen() {
        if (item_ == nullptr) {
            return;
        }
        runUserEvent([this] {
            if (item_ != nullptr) {
                item_->click();
            }
        });
        // The entry's check mark is the program's to set; Qt's own toggle is undone.
        if (item_ != nullptr) {
            sync();
        }
    }

    void sync() {
        const AccessibleInfo info = describeAccessibly(*item_);
        if (!action_->isSeparator()) {
            action_->setText(toQString(item_->caption()));
        }
        action_->setVisible(item_->visible());
        action_->setEnabled(item_->enabled());
        // A toggle is one whether it is on or off, for the eye and the ear alike.
        action_->setCheckable(info.checkable);
        action_->setChecked(item_->checked());
    }

    WindowWidget* owner_ = nullptr;
    MenuItem* item_ = nullptr;
    QAction* action_ = nullptr;
    std::size_t builtItems_ = 0;
    QMetaObject::Connection connection_;
};

// The caption of a menu-bar entry that only spaces the others, drawn as the
// entries' captions are; it takes neither the focus nor a click.
class MenuSpacer final : public QWidget {
  public:
    explicit MenuSpacer(QString caption) : caption_(std::move(caption)) {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        return {metrics.horizontalAdvance(caption_) + 8, metrics.height() + 4};
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(palette().color(QPalette::Active, QPalette::ButtonText));
        p.drawText(rect().adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, caption_);
    }

  private:
    QString caption_;
};

WindowWidget::WindowWidget(Window& window, ForeignWidgetFactory foreignFactory, PictureSource pictures,
                           std::function<void()> closeRequested)
    : window_(&window),
      foreignFactory_(std::move(foreignFactory)),
      pictures_(std::move(pictures)),
      closeRequested_(std::move(closeRequested)) {
    setObjectName(toQString(window.name()));
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("clientArea"));
    client_->setAutoFillBackground(true);
    setCentralWidget(client_);

    window.attachPeer(this);
    for (const auto& control : window.controls()) {
        addControlWidget(*control);
    }
    // A control may name a frame that was added after it: now every frame exists.
    for (ControlMirror* m : mirrors_) {
        if (m->control() != nullptr && m->control()->container() != nullptr) {
            m->controlChanged();
        }
    }
    buildMenus();
    applyTabOrder();
    applyWindowProperties();
    // The window keeps which of its controls has the focus, so that it can
    // send the focus on when that control is hidden or disabled.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (window_ == nullptr || now == nullptr || !isAncestorOf(now)) {
            return;
        }
        Control* focused = nullptr;
        for (ControlMirror* m : tabChain_) {
            if (m->control() != nullptr && (m->widget() == now || m->widget()->isAncestorOf(now))) {
                focused = m->control();
                break;
            }
        }
        window_->setFocusedControl(focused);
    });
}

WindowWidget::~WindowWidget() {
    // A window still attached is alive (a window that goes detaches its
    // widget first): it must not keep a peer that is about to be freed.
    detach();
    // The menu mirrors go first: the menu bar's actions they point at go with the widget.
    menuMirrors_.clear();
}

QSize WindowWidget::designClientSize() const {
    const TwipsRect& design = window_ != nullptr ? window_->designRect() : TwipsRect{};
    return QSize(TwipsScale::toPixelsRounded(design.width), TwipsScale::toPixelsRounded(design.height));
}

void WindowWidget::windowChanged() {
    if (window_ == nullptr) {
        return;
    }
    applyWindowProperties();
    // Full screen is the user's choice (F11), which a change of the window's
    // other properties leaves standing.
    if (isVisible() && !isFullScreen()) {
        switch (window_->windowState()) {
            case WindowState::Maximized:
                if (!isMaximized()) {
                    showMaximized();
                }
                break;
            case WindowState::Minimized:
                if (!isMinimized()) {
                    showMinimized();
                }
                break;
            case WindowState::Normal:
                if (isMaximized() || isMinimized()) {
                    showNormal();
                }
                break;
        }
    }
}

void WindowWidget::controlAdded(Control& control) {
    if (window_ == nullptr) {
        return;
    }
    if (control.kind() == ControlKind::MenuItem) {
        rebuildMenusLater();
        return;
    }
    addControlWidget(control);
    if (control.kind() == ControlKind::Frame) {
        for (ControlMirror* m : mirrors_) {
            if (m->control() != nullptr && m->control()->container() == &control) {
                m->controlChanged();
            }
        }
    }
    applyTabOrder();
}

QWidget* WindowWidget::containerWidget(const Control* container) {
    if (container != nullptr) {
        auto it = frames_.find(container);
        if (it != frames_.end()) {
            return it->second;
        }
    }
    return client_;
}

void WindowWidget::addControlWidget(Control& control) {
    ControlMirror* mirror = createControlMirror(control, *this);
    if (mirror == nullptr && control.kind() == ControlKind::ControlSite && foreignFactory_) {
        if (QWidget* w = foreignFactory_(control, containerWidget(control.container()))) {
            mirror = createForeignMirror(control, *w, *this);
        }
    }
    if (mirror == nullptr) {
        return;
    }
    mirrors_.push_back(mirror);
    if (control.kind() == ControlKind::Frame) {
        frames_[&control] = mirror->widget();
    }
}

void WindowWidget::buildMenus() {
    menuRebuildPending_ = false;
    for (auto& m : menuMirrors_) {
        m->detach();
    }
    menuMirrors_.clear();
    if (window_ == nullptr || window_->menus().empty()) {
        return;
    }
    auto* bar = new QMenuBar(this);
    for (const auto& entry : window_->menus()) {
        addMenuEntry(*bar, *entry);
    }
    // Any earlier bar is deleted later by the main window, never under a running handler.
    setMenuBar(bar);
}

void WindowWidget::addMenuEntry(QMenuBar& bar, MenuItem& entry) {
    if (entry.items().empty() && describeAccessibly(entry).role == AccessibleRole::None) {
        // Drawn in the bar's corner before the entries: no entry of the bar,
        // so neither the keyboard nor assistive technology comes to it.
        bar.setCornerWidget(new MenuSpacer(toQString(entry.caption())), Qt::TopLeftCorner);
        return;
    }
    if (entry.items().empty()) {
        // A top-level entry without items is clicked like an item.
        mirrorMenu(entry, *bar.addAction(toQString(entry.caption())), nullptr);
        return;
    }
    QMenu* menu = bar.addMenu(toQString(entry.caption()));
    mirrorMenu(entry, *menu->menuAction(), menu);
    for (const auto& item : entry.items()) {
        addMenuItem(*menu, *item);
    }
}

void WindowWidget::addMenuItem(QMenu& menu, MenuItem& item) {
    if (item.caption() == "-") {
        mirrorMenu(item, *menu.addSeparator(), nullptr);
        return;
    }
    if (item.items().empty()) {
        mirrorMenu(item, *menu.addAction(toQString(item.caption())), nullptr);
        return;
    }
    QMenu* submenu = menu.addMenu(toQString(item.caption()));
    mirrorMenu(item, *submenu->menuAction(), submenu);
    for (const auto& child : item.items()) {
        addMenuItem(*submenu, *child);
    }
}

void WindowWidget::mirrorMenu(MenuItem& item, QAction& action, QMenu* submenu) {
    action.setObjectName(toQString(item.name()));
    menuMirrors_.push_back(std::make_unique<MenuMirror>(*this, item, action, submenu));
}

void WindowWidget::rebuildMenusLater() {
    // The change may come from inside a menu's own handler, whose action must
    // outlive it: the bar is rebuilt once control is back in the event loop.
    if (menuRebuildPending_) {
        return;
    }
    menuRebuildPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (menuRebuildPending_) {
                buildMenus();
            }
        },
        Qt::QueuedConnection);
}

ControlMirror* WindowWidget::mirrorOf(const Control* control) const {
    for (ControlMirror* m : mirrors_) {
        if (control != nullptr && m->control() == control) {
            return m;
        }
    }
    return nullptr;
}

void WindowWidget::applyTabOrder() {
    // The window's own tab order, of the controls that have a widget here.
    std::vector<ControlMirror*> chain;
    if (window_ != nullptr) {
        for (Control* control : window_->tabOrder()) {
            if (ControlMirror* m = mirrorOf(control)) {
                chain.push_back(m);
            }
        }
    }
    // Ordered by the widgets that take the focus themselves: Qt does not
    // reliably move a widget whose focus goes to a child of its own.
    for (std::size_t i = 1; i < chain.size(); ++i) {
        QWidget::setTabOrder(focusTarget(chain[i - 1]->widget()), focusTarget(chain[i]->widget()));
    }
    tabChain_ = std::move(chain);
}

// A control array of hosted controls (the board's stones) is one stop of the
// ring: TAB enters it at its first usable member and leaves it from any, and
// the arrows move within it.
bool WindowWidget::isArrayEntry(const Control& control, const Control* from) const {
    if (control.kind() != ControlKind::ControlSite || control.index() < 0) {
        return true;
    }
    if (from != nullptr && from->kind() == ControlKind::ControlSite && from->name() == control.name()) {
        return false;
    }
    for (const auto& c : window_->controls()) {
        if (c->name() == control.name() && c->index() >= 0 && c->index() < control.index() &&
            c->effectivelyUsable()) {
            return false;
        }
    }
    return true;
}

QWidget* WindowWidget::widgetOf(const Control* control) {
    ControlMirror* m = mirrorOf(control);
    return m != nullptr ? m->widget() : nullptr;
}

void WindowWidget::focusMoved(Control* target) {
    ControlMirror* m = mirrorOf(target);
    if (m != nullptr) {
        focusTarget(m->widget())->setFocus(Qt::OtherFocusReason);
    } else {
        // The focus rests on the window itself, where a key presses nothing.
        client_->setFocus(Qt::OtherFocusReason);
    }
}

bool WindowWidget::focusNextPrevChild(bool next) {
    if (window_ == nullptr) {
        return QMainWindow::focusNextPrevChild(next);
    }
    // TAB follows the window's ring, not Qt's chain of every widget, which
    // would leave the ring after its last control.
    const Control* current = nullptr;
    if (QWidget* focused = focusWidget()) {
        // Qt passes the focus on when its widget is hidden or disabled; the
        // window decides where it goes then (focusMoved), not the tab order.
        if (!focused->isVisible() || !focused->isEnabled()) {
            return true;
        }
        for (ControlMirror* m : tabChain_) {
            if (m->control() != nullptr && (m->widget() == focused || m->widget()->isAncestorOf(focused))) {
                current = m->control();
                break;
            }
        }
    }

    Control* target = window_->nextTabStop(current, next, [this, current](const Control& control) {
        ControlMirror* m = mirrorOf(&control);
        return m != nullptr && (focusTarget(m->widget())->focusPolicy() & Qt::TabFocus) != 0 &&
               isArrayEntry(control, current);
    });
    if (target == nullptr) {
        return false;
    }
    focusTarget(mirrorOf(target)->widget())->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void WindowWidget::applyFlags() {
    const bool sizable = window_->sizable();
    if (flagsApplied_ && sizable == sizableApplied_) {
        return;
    }
    flagsApplied_ = true;
    sizableApplied_ = sizable;
    const bool wasVisible = isVisible();
    if (sizable) {
        setWindowFlags(Qt::Window);
    } else {
        // A fixed window: a title and a close box, no minimize or maximize box.
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint);
    }
    if (wasVisible) {
        show();
    }
}

void WindowWidget::applyWindowProperties() {
    setWindowTitle(toQString(window_->caption()));
    QPalette p = client_->palette();
    p.setColor(QPalette::Window, toQColor(window_->backColor()));
    client_->setPalette(p);
    applyFlags();
    if (!isVisible() || window_->windowState() == WindowState::Normal) {
        fitToDesign();
    }
}

void WindowWidget::fitToDesign() {
    const QSize client = designClientSize();
    const int menuHeight = menuWidget() != nullptr ? menuWidget()->sizeHint().height() : 0;
    const QSize total(client.width(), client.height() + menuHeight);
    if (window_->sizable()) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        if (!placed_) {
            resize(total);
        }
    } else {
        setFixedSize(total);
    }
}

void WindowWidget::present() {
    if (window_ == nullptr) {
        return;
    }
    applyWindowProperties();
    if (!placed_) {
        placed_ = true;
        QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
        const TwipsRect& design = window_->designRect();
        if (window_->centred() && screen != nullptr) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        } else if (design.left != 0 || design.top != 0) {
            // A window designed at (0, 0) goes where the window system puts new windows.
            move(TwipsScale::toPixelsRounded(design.left), TwipsScale::toPixelsRounded(design.top));
        }
    } else if (QWindow* handle = windowHandle()) {
        // Shown again after a hide: where it was, not wherever the window
        // manager puts a window that is mapped anew. A position given to the
        // window itself (the client area's, as the window's static gravity
        // wants it) goes to the window manager as the program's placement.
        handle->setPosition(geometry().topLeft());
    }
    switch (window_->windowState()) {
        case WindowState::Maximized:
            // Without a window manager nobody else would make it fill the screen.
            if (QScreen* screen = this->screen()) {
                setGeometry(screen->availableGeometry());
            }
            showMaximized();
            break;
        case WindowState::Minimized:
            showMinimized();
            break;
        case WindowState::Normal:
            show();
            break;
    }
    activateWindow();
    if (client_->focusWidget() == nullptr) {
        for (ControlMirror* m : tabChain_) {
            if (m->control() != nullptr && m->control()->effectivelyUsable()) {
                m->widget()->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
}

void WindowWidget::detach() {
    for (ControlMirror* m : mirrors_) {
        m->detach();
    }
    for (auto& m : menuMirrors_) {
        m->detach();
    }
    menuRebuildPending_ = false;
    tabChain_.clear();
    if (window_ != nullptr && window_->peer() == this) {
        window_->attachPeer(nullptr);
    }
    window_ = nullptr;
    closeRequested_ = nullptr;
    foreignFactory_ = nullptr;
}

void WindowWidget::takeDown() {
    // Let go first: whatever hiding sets off (a focus move) finds no window
    // and no control to walk.
    detach();
    // A window it owns (the help viewer) goes with it, now rather than when
    // this widget is deleted. A modal dialog is left to its own loop.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() && !child->isModal()) {
            child->close();
        }
    }
    hide();
}

void WindowWidget::windowDestroyed() {
    takeDown();
    // A handler of one of these widgets may be what destroys the window.
    deleteLater();
}

void WindowWidget::keyPressEvent(QKeyEvent* event) {
    // F11 puts the window full screen and back. The controls keep their
    // places and the one scale of every window: the screen gains room
    // around them, nothing is stretched.
    if (event->key() == Qt::Key_F11 && event->modifiers() == Qt::NoModifier && window_ != nullptr &&
        window_->fullScreenKey()) {
        toggleFullScreen();
        event->accept();
        return;
    }
    // ESC that no control took goes to the window's Cancel button.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && window_ != nullptr) {
        bool taken = false;
        runUserEvent([this, &taken] { taken = window_ != nullptr && window_->pressEscape(); });
        if (taken) {
            event->accept();
            return;
        }
    }
    QMainWindow::keyPressEvent(event);
}

void WindowWidget::toggleFullScreen() {
    if (!isFullScreen()) {
        showFullScreen();
        return;
    }
    // Back to the state the program gave the window.
    switch (window_->windowState()) {
        case WindowState::Maximized:
            showMaximized();
            break;
        case WindowState::Minimized:
        case WindowState::Normal:
            showNormal();
            break;
    }
}

void WindowWidget::closeEvent(QCloseEvent* event) {
    // The platform decides: the unload handler may keep the window, and an
    // unloaded window is taken down by the platform, not here.
    event->ignore();
    if (closeRequested_) {
        const std::function<void()> request = closeRequested_;
        runUserEvent(request);
    }
}

}  // namespace platform::qt
