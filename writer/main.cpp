// SPDX-License-Identifier: GPL-3.0-or-later
// Quizscribe: the question-file writer on Qt. Wires the platform, the program
// folder and the entry window together, then runs the event loop.
//
// `quizscribe --check FILE...` checks question and settings files as the game
// will read them and prints the reports, without a window (and so without a
// display): the exit status is 1 when any file has a problem, 0 when all are
// ready.
#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/files/program_folder.h"
#include "platform/qt/program_options.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_translations.h"
#include "platform/text/translation.h"
#include "quizfile/file_check.h"
#include "writer/form1.h"

namespace {

int checkFiles(int count, char* files[]) {
    if (count == 0) {
        std::fprintf(stderr, "%s quizscribe --check FILE...\n", platform::tr("Usage:").c_str());
        return 2;
    }
    bool problems = false;
    for (int i = 0; i < count; ++i) {
        const quizfile::FileCheck check = quizfile::checkFile(std::filesystem::path(files[i]));
        problems = problems || !check.clean();
        if (i > 0) {
            std::fputs("\n", stdout);
        }
        for (const std::string& line : check.report()) {
            std::fputs(line.c_str(), stdout);
            std::fputs("\n", stdout);
        }
    }
    return problems ? 1 : 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::string language = platform::chooseLanguage({}, WADEWAY_INSTALLED_LOCALE_DIR);
    if (argc >= 2 && std::strcmp(argv[1], "--check") == 0) {
        return checkFiles(argc - 2, argv + 2);
    }
    const platform::qt::ProgramUsage usage{
        .command = "quizscribe",
        .version = WADEWAY_VERSION,
        .synopsis = "\n--check FILE...",
        .summary = platform::tr(
            "Quizscribe writes the question files the Wadeway quiz game plays from.\n"
            "With --check it reads question and settings files as the game will and prints\n"
            "a report of each, without a window; the exit status is 1 when any file has a problem."),
    };
    platform::qt::ProgramOptions options;
    if (const int status = platform::qt::settleStart(usage, argc, argv, options); status >= 0) {
        return status;
    }
    QApplication app(argc, argv);
    platform::qt::installQtTranslations(app, language);
    app.setApplicationName("Quizscribe");
    // The installed menu entry and its icon name the window for the desktop's
    // task bar and window list.
    app.setDesktopFileName("quizscribe");
    const platform::ProgramFolder folder(platform::ProgramFolder::userPlaces(
        platform::ProgramFolder::findDefaults(QCoreApplication::applicationDirPath().toStdString(),
                                              WADEWAY_SOURCE_DATA_DIR, WADEWAY_INSTALLED_DATA_DIR)));
    for (const std::string& note : folder.settle()) {
        std::fprintf(stderr, "%s: %s\n", "quizscribe", note.c_str());
    }
    platform::qt::QtPlatform qtPlatform(folder);
    // The icon theme is searched once the window is up: it then takes the icon.
    qtPlatform.whenFirstWindowIsUp([&app] { app.setWindowIcon(QIcon::fromTheme("quizscribe")); });
    quizscribe::Form1 form1(qtPlatform, folder, quizscribe::KeyOrder(quizscribe::KeyOrder::userLocale()));
    // A crash, a power cut or the close box loses nothing typed: the work goes
    // to a file of its own as it changes and is offered back at the next start.
    quizscribe::EntryKeeper& keeper = form1.keepUnsavedWorkIn(
        platform::ProgramFolder::stateFolder() / "unsaved entries.txt", quizscribe::KeptIn::ThisComputer);
    qtPlatform.show(form1);
    keeper.offerBack();
    return app.exec();
}
