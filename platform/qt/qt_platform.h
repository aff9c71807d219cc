// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/program_folder.h"
#include "platform/platform.h"
#include "platform/qt/picture_reader.h"

class QWidget;

namespace platform::qt {

class HelpViewer;
class WaveCache;
class WindowWidget;

// The platform of the real programs, on Qt Widgets: windows and their
// controls, the event loop and timers, the dialogs, the wave players, the
// help viewer and the program starter.
//
// main() sets it up in this order, so that everything goes in the reverse one:
//
//     QApplication app(argc, argv);
//     app.setApplicationName("Wadeway");           // titles the help viewer and error boxes
//     platform::ProgramFolder folder(platform::ProgramFolder::userPlaces(installedDefaults));
//     folder.settle();                              // settings and question files where the user looks
//     platform::qt::QtPlatform qtPlatform(folder);  // registers the font stand-ins too
//     SomeWindow window(qtPlatform, ...);           // the windows, after the platform
//     qtPlatform.show(window);                      // loads it (its load handler runs), then shows it
//     return app.exec();                            // ends when the last window is unloaded
//
// The windows must be destroyed before the platform, and the platform before
// the application object. A window destroyed while it is loaded takes its
// widget off the screen first and is forgotten, as if it had been unloaded
// (without its unload handler). endProgram() ends the process at once and
// skips all of it.
class QtPlatform final : public Platform, public EventLoop, public TimerService {
  public:
    // `folder` resolves the fixed program paths given to the dialogs, the help
    // viewer, the program starter and the wave players; it must outlive the platform.
    explicit QtPlatform(const ProgramFolder& folder);
    ~QtPlatform() override;
    QtPlatform(const QtPlatform&) = delete;
    QtPlatform& operator=(const QtPlatform&) = delete;

    // --- Platform
    EventLoop& events() override { return *this; }
    TimerService& timers() override { return *this; }
    void show(Window& window) override;
    void hide(Window& window) override;
    void unload(Window& window) override;
    MessageResult messageBox(const MessageBoxRequest& request) override;
    std::string inputBox(const InputBoxRequest& request) override;
    OpenDialogResult showOpen(const OpenDialogRequest& request) override;
    std::unique_ptr<WaveDevice> createWaveDevice(const std::string& playerName) override;
    void showHelp(Window* owner, const std::string& file, int command, std::intptr_t data) override;
    StartResult startProgram(const std::string& commandLine) override;
    [[noreturn]] void endProgram() override;

    // --- EventLoop: Qt's own loop. processEvents() handles what is pending
    // or waits for the next event; processPendingEvents() never waits.
    void processEvents() override;
    void processPendingEvents() override;

    // --- TimerService: precise Qt timers.
    std::unique_ptr<TimerHandle> createTimer(std::function<void()> tick) override;

    // The top-level widget of a loaded window, or null (for tests and tools).
    // A window's widgets are built once its load handler is through, when the
    // handler's first dialog is answered, or when they are asked for here.
    QWidget* windowWidget(const Window& window);
    // The help viewer's window while it is open, or null.
    QWidget* helpWindow() const;

    // Starts reading the pictures of the first window the program will show
    // (named as its picture boxes name them) on a thread of their own, so
    // that they are decoded by the time the window is built.
    void readPicturesAhead(const std::vector<std::string>& names) { pictures_.readAhead(names); }
    // Work that the first window need not wait for (the program's icon from
    // the desktop's icon theme): it runs once that window is on the screen,
    // the next time the program handles its events, after what the first
    // window's load handler shows at once (the game's Open dialog).
    void whenFirstWindowIsUp(std::function<void()> work);

  private:
    WindowWidget* widgetOf(const Window& window) const;
    // Where a dialog goes: over the active window, or the one shown last.
    QWidget* dialogParent() const;
    void putOnScreenNow(QWidget& widget);
    void forgetDestroyedWindows();
    // Builds the widgets of a loaded window that has none yet.
    WindowWidget* buildWidget(Window& window);
    void buildLoadingWidgets();

    const ProgramFolder& folder_;
    std::map<const Window*, QPointer<WindowWidget>> windows_;
    // Windows whose load handler runs and whose widgets are not built yet.
    std::vector<Window*> loading_;
    QPointer<QWidget> lastPresented_;
    bool presentedAny_ = false;
    std::vector<std::function<void()>> afterFirstWindow_;
    PictureReader pictures_;
    std::unique_ptr<HelpViewer> help_;
    std::shared_ptr<WaveCache> waveCache_;
};

}  // namespace platform::qt
