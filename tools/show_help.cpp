// SPDX-License-Identifier: GPL-3.0-or-later
// Opens a compiled help file in the game's help viewer, as the game's Help
// command does: for looking at the pages after tools/make_help.sh.
// Usage: show_help [file]; by default the help file in the source tree.
#include <QApplication>
#include <filesystem>

#include "platform/files/program_folder.h"
#include "platform/qt/qt_platform.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName("Wadeway");
    const std::filesystem::path file =
        argc > 1 ? std::filesystem::path(argv[1])
                 : std::filesystem::path(WADEWAY_SOURCE_DIR) / "data" / "help files" / "Help.chm";
    const platform::ProgramFolder folder(std::filesystem::absolute(file).parent_path());
    platform::qt::QtPlatform qt(folder);
    qt.showHelp(nullptr, std::filesystem::absolute(file).string(), 0, 0);
    return app.exec();
}
