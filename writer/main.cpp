// Quizscribe: the question-file writer on Qt. Wires the platform, the program
// folder and the entry window together, then runs the event loop.
#include <QApplication>
#include <filesystem>
#include <system_error>

#include "platform/program_folder.h"
#include "platform/qt/qt_platform.h"
#include "writer/form1.h"

namespace {

// The installed defaults, or the source tree's data folder when the program
// runs from a build tree that was never installed.
std::filesystem::path defaultsFolder() {
    std::error_code ec;
    const std::filesystem::path installed(WADEWAY_INSTALLED_DATA_DIR);
    if (std::filesystem::is_directory(installed, ec)) {
        return installed;
    }
    return std::filesystem::path(WADEWAY_SOURCE_DATA_DIR);
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    app.setApplicationName("Quizscribe");
    platform::ProgramFolder folder(platform::ProgramFolder::defaultRoot());
    folder.fillFrom(defaultsFolder());
    platform::qt::QtPlatform qtPlatform(folder);
    quizscribe::Form1 form1(qtPlatform, folder, quizscribe::KeyOrder(quizscribe::KeyOrder::userLocale()));
    qtPlatform.show(form1);
    return app.exec();
}
