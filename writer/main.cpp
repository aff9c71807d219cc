// Quizscribe: the question-file writer on Qt. Wires the platform, the program
// folder and the entry window together, then runs the event loop.
#include <QApplication>
#include <QIcon>
#include <filesystem>
#include <system_error>

#include "platform/program_folder.h"
#include "platform/qt/qt_platform.h"
#include "writer/form1.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    app.setApplicationName("Quizscribe");
    // The installed menu entry and its icon name the window for the desktop's
    // task bar and window list.
    app.setDesktopFileName("quizscribe");
    app.setWindowIcon(QIcon::fromTheme("quizscribe"));
    platform::ProgramFolder folder(platform::ProgramFolder::defaultRoot());
    folder.fillFrom(
        platform::ProgramFolder::findDefaults(QCoreApplication::applicationDirPath().toStdString(),
                                              WADEWAY_SOURCE_DATA_DIR, WADEWAY_INSTALLED_DATA_DIR));
    platform::qt::QtPlatform qtPlatform(folder);
    quizscribe::Form1 form1(qtPlatform, folder, quizscribe::KeyOrder(quizscribe::KeyOrder::userLocale()));
    qtPlatform.show(form1);
    return app.exec();
}
