// SPDX-License-Identifier: GPL-3.0-or-later
// The game program: wires the game's windows to the Qt platform.
#include <QApplication>
#include <QAudioDevice>
#include <QGuiApplication>
#include <QIcon>
#include <QMediaDevices>
#include <QScreen>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "game/board.h"
#include "game/module1.h"
#include "game/spash.h"
#include "game/wadewayfm.h"
#include "platform/component/component_runtime.h"
#include "platform/events/clock_random.h"
#include "platform/files/program_folder.h"
#include "platform/qt/program_options.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_translations.h"
#include "platform/qt/twips.h"
#include "platform/text/translation.h"

int main(int argc, char** argv) {
    const std::string language = platform::chooseLanguage({}, WADEWAY_INSTALLED_LOCALE_DIR);
    const platform::qt::ProgramUsage usage{
        .command = "wadeway",
        .version = WADEWAY_VERSION,
        .synopsis = "",
        .summary =
            platform::tr("Wadeway, a classroom quiz game for two teams: the quizmaster runs it on one PC\n"
                         "while the class plays on the projected board of 23 round stones."),
    };
    platform::qt::ProgramOptions options;
    if (const int status = platform::qt::settleStart(usage, argc, argv, options); status >= 0) {
        return status;
    }
    QApplication app(argc, argv);
    platform::qt::installQtTranslations(app, language);
    app.setApplicationName("Wadeway");
    // The installed menu entry and its icon name the window for the desktop's
    // task bar and window list.
    app.setDesktopFileName("wadeway");

    // The board is laid out for a 1024 x 768 screen. On a larger one (a
    // projector) every window of the game is drawn larger by one factor, so
    // the board fills the screen the class looks at instead of one corner.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        const double factor = std::min(area.width() / 1024.0, area.height() / 768.0);
        if (factor > 1.0) {
            platform::qt::TwipsScale::setScaleFactor(factor);
        }
    }

    const platform::ProgramFolder folder(platform::ProgramFolder::userPlaces(
        platform::ProgramFolder::findDefaults(QCoreApplication::applicationDirPath().toStdString(),
                                              WADEWAY_SOURCE_DATA_DIR, WADEWAY_INSTALLED_DATA_DIR)));
    for (const std::string& note : folder.settle()) {
        std::fprintf(stderr, "%s: %s\n", "wadeway", note.c_str());
    }
    platform::qt::QtPlatform qtPlatform(folder);
    // The splash's pictures are decoded beside the rest of the start.
    qtPlatform.readPicturesAhead(wadeway::Spash::pictureNames());
    // The icon theme is searched once the splash is up and the Open dialog
    // over it: the first windows then take the icon with the others.
    qtPlatform.whenFirstWindowIsUp([&app] { app.setWindowIcon(QIcon::fromTheme("wadeway")); });
    // The game plays on without sound, as it does with sounds switched off;
    // the quizmaster is told once why nothing is heard.
    if (QMediaDevices::audioOutputs().isEmpty()) {
        std::fprintf(
            stderr, "wadeway: %s\n",
            platform::tr("no sound output device was found (is a PulseAudio or PipeWire sound server "
                         "running?); the game plays without sound")
                .c_str());
    }
    platform::ClockRandom random;
    platform::com::ComponentRuntime runtime;

    wadeway::Wadewayfm form(qtPlatform, random, folder);
    std::string error;
    if (!form.CreateStones(wadeway::roundButtonStones(runtime), error)) {
        qtPlatform.messageBox(
            {platform::tr("The game board cannot be built, because its stones cannot be created.") +
                 "\r\n\r\n" + error,
             "Wadeway", platform::MessageButtons::Ok, platform::MessageIcon::Stop});
        return 1;
    }
    wadeway::Spash spash(qtPlatform);
    wadeway::Main(qtPlatform, spash, form);
    return app.exec();
}
