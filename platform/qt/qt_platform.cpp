// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_platform.h"

#include <QApplication>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/component/control_site.h"
#include "platform/qt/accessible_controls.h"
#include "platform/qt/control_site_widget.h"
#include "platform/qt/event_guard.h"
#include "platform/qt/help_viewer.h"
#include "platform/qt/message_box.h"
#include "platform/qt/open_dialog.h"
#include "platform/qt/program_starter.h"
#include "platform/qt/qt_conversions.h"
#include "platform/qt/wave_device_qt.h"
#include "platform/qt/window_widget.h"
#include "platform/ui/dispatch.h"

namespace platform::qt {

namespace {

class QtTimerHandle final : public TimerHandle {
  public:
    explicit QtTimerHandle(std::function<void()> tick) {
        // The countdown and the sound pacing want their interval, not Qt's
        // coarse 5 % leeway.
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, &timer_,
                         [tick = std::move(tick)] { runUserEvent(tick); });
    }
    void start(std::int32_t intervalMs) override { timer_.start(std::max<std::int32_t>(intervalMs, 0)); }
    void stop() override { timer_.stop(); }

  private:
    QTimer timer_;
};

// A hosted component control draws itself; the window only places it.
QWidget* controlSiteWidget(Control& control, QWidget* parent) {
    return createControlSiteWidget(static_cast<ControlSite&>(control), parent);
}

}  // namespace

QtPlatform::QtPlatform(const ProgramFolder& folder)
    : folder_(folder), help_(std::make_unique<HelpViewer>()), waveCache_(std::make_shared<WaveCache>()) {
    installAccessibleControls();
    installFontSubstitutions();
    // The platform decides when the program ends: a window hidden or a splash
    // unloaded while the next window loads must not end it.
    QApplication::setQuitOnLastWindowClosed(false);
}

QtPlatform::~QtPlatform() {
    help_.reset();
    // Whatever is still loaded goes now; its windows may be gone already, so
    // nothing of theirs is touched.
    for (auto& [window, widget] : windows_) {
        delete widget.data();
    }
}

WindowWidget* QtPlatform::widgetOf(const Window& window) const {
    auto it = windows_.find(&window);
    return it != windows_.end() ? it->second.data() : nullptr;
}

QWidget* QtPlatform::windowWidget(const Window& window) {
    if (WindowWidget* widget = widgetOf(window)) {
        return widget;
    }
    const auto loading = std::find(loading_.begin(), loading_.end(), &window);
    return loading != loading_.end() && window.loaded() ? buildWidget(**loading) : nullptr;
}

QWidget* QtPlatform::helpWindow() const {
    return help_ ? help_->window() : nullptr;
}

QWidget* QtPlatform::dialogParent() const {
    if (QWidget* active = QApplication::activeWindow()) {
        return active;
    }
    if (!lastPresented_.isNull() && lastPresented_->isVisible()) {
        return lastPresented_;
    }
    for (const auto& [window, widget] : windows_) {
        if (!widget.isNull() && widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}

// A window destroyed while loaded has let go of its widget, which goes by
// itself; its entry must not keep the program alive or stand for a new window
// made in its place.
void QtPlatform::forgetDestroyedWindows() {
    std::erase_if(windows_, [](const auto& entry) {
        const QPointer<WindowWidget>& widget = entry.second;
        return widget.isNull() || widget->model() == nullptr;
    });
}

void QtPlatform::show(Window& window) {
    forgetDestroyedWindows();
    if (!window.loaded()) {
        window.setLoaded(true);
        // The widgets wait for the load handler: it may first ask for a file
        // (the game's set-up does, over the splash), and that dialog comes up
        // sooner without the window behind it (the board) built first.
        loading_.push_back(&window);
        if (window.onLoad) {
            window.onLoad();
        }
        std::erase(loading_, &window);
        // The load handler may have unloaded the window.
        if (!window.loaded()) {
            return;
        }
    }
    window.setShown(true);
    WindowWidget* widget = widgetOf(window);
    if (widget == nullptr) {
        widget = buildWidget(window);
    }
    widget->present();
    lastPresented_ = widget;
    if (!presentedAny_) {
        presentedAny_ = true;
        putOnScreenNow(*widget);
    }
}

WindowWidget* QtPlatform::buildWidget(Window& window) {
    Window* target = &window;
    auto* widget = new WindowWidget(
        window, controlSiteWidget, [this](const std::string& name) { return pictures_.picture(name); },
        [this, target] { dispatchEvent([this, target] { unload(*target); }); });
    windows_[target] = widget;
    return widget;
}

// A loading window's widgets are built as soon as the user has answered the
// dialog its load handler asked for: the splash still covers the build.
void QtPlatform::buildLoadingWidgets() {
    for (Window* window : loading_) {
        if (window->loaded() && widgetOf(*window) == nullptr) {
            buildWidget(*window);
        }
    }
}

// The program's first window (the splash) goes on the screen as it is shown,
// not when the program next waits for events: the next window's load (the
// game's set-up) may take a while, and the splash is there to cover it. The
// user's input waits; the program has no timer running yet.
void QtPlatform::putOnScreenNow(QWidget& widget) {
    // Until the window system has put the window up (a window manager may
    // take a while to frame it) the program sleeps rather than asking again
    // and again, which would take the processor from the window manager and
    // the display server it waits for; the limit wakes it at the latest.
    QTimer limit;
    limit.setSingleShot(true);
    limit.start(250);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    while (widget.windowHandle() != nullptr && !widget.windowHandle()->isExposed() && limit.isActive()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    }
    // Painted now, rather than by an update request that waits for the loop,
    // and the picture sent to the window system.
    widget.repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // A zero-time timer runs when the program next handles its events: in
    // the loop of the dialog that the next window's load handler opens, once
    // that dialog is up.
    for (auto& work : std::exchange(afterFirstWindow_, {})) {
        QTimer::singleShot(0, qApp, std::move(work));
    }
}

void QtPlatform::whenFirstWindowIsUp(std::function<void()> work) {
    if (!presentedAny_) {
        afterFirstWindow_.push_back(std::move(work));
        return;
    }
    QTimer::singleShot(0, qApp, std::move(work));
}

void QtPlatform::hide(Window& window) {
    window.setShown(false);
    if (WindowWidget* widget = widgetOf(window)) {
        widget->hide();
    }
}

void QtPlatform::unload(Window& window) {
    if (!unloadWindow(window)) {
        return;
    }
    std::erase(loading_, &window);
    auto it = windows_.find(&window);
    if (it != windows_.end()) {
        QPointer<WindowWidget> widget = it->second;
        windows_.erase(it);
        if (!widget.isNull()) {
            widget->takeDown();
            // The user's click that unloads a window may still be running in one of its widgets.
            widget->deleteLater();
        }
    }
    forgetDestroyedWindows();
    if (windows_.empty() && loading_.empty()) {
        // With the last window gone the program ends, once control is back in
        // the application's loop (queued, so it also holds before that loop runs).
        help_->close();
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
    }
}

MessageResult QtPlatform::messageBox(const MessageBoxRequest& request) {
    return showMessageBox(request, dialogParent());
}

std::string QtPlatform::inputBox(const InputBoxRequest& request) {
    return showInputBox(request, dialogParent());
}

OpenDialogResult QtPlatform::showOpen(const OpenDialogRequest& request) {
    OpenDialogResult result = runOpenDialog(request, folder_, dialogParent());
    buildLoadingWidgets();
    return result;
}

std::unique_ptr<WaveDevice> QtPlatform::createWaveDevice(const std::string& playerName) {
    return createQtWaveDevice(folder_, playerName, waveCache_);
}

void QtPlatform::showHelp(Window* owner, const std::string& file, int /*command*/, std::intptr_t /*data*/) {
    // The game only ever asks for the file's default page (command 0), which is
    // what the viewer opens on.
    WindowWidget* ownerWidget = owner != nullptr ? widgetOf(*owner) : nullptr;
    help_->show(folder_.resolve(file), ownerWidget != nullptr ? ownerWidget : dialogParent());
}

StartResult QtPlatform::startProgram(const std::string& commandLine) {
    return launch(planLaunch(commandLine, folder_));
}

void QtPlatform::endProgram() {
    // At once: no unload handler, no destructor; what was written is flushed.
    std::fflush(nullptr);
    std::_Exit(0);
}

void QtPlatform::processEvents() {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void QtPlatform::processPendingEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

std::unique_ptr<TimerHandle> QtPlatform::createTimer(std::function<void()> tick) {
    return std::make_unique<QtTimerHandle>(std::move(tick));
}

}  // namespace platform::qt
