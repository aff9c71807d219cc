// The game program: wires the game's windows to the Qt platform.
#include <QApplication>
#include <filesystem>
#include <string>

#include "game/board.h"
#include "game/module1.h"
#include "game/spash.h"
#include "game/wadewayfm.h"
#include "platform/clock_random.h"
#include "platform/component_runtime.h"
#include "platform/program_folder.h"
#include "platform/qt/qt_platform.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName("Wadeway");

    platform::ProgramFolder folder(platform::ProgramFolder::defaultRoot());
    folder.fillFrom(
        platform::ProgramFolder::findDefaults(QCoreApplication::applicationDirPath().toStdString(),
                                              WADEWAY_SOURCE_DATA_DIR, WADEWAY_INSTALLED_DATA_DIR));
    platform::qt::QtPlatform qtPlatform(folder);
    platform::ClockRandom random;
    platform::com::ComponentRuntime runtime;

    wadeway::Wadewayfm form(qtPlatform, random, folder);
    std::string error;
    if (!form.CreateStones(wadeway::roundButtonStones(runtime), error)) {
        qtPlatform.messageBox(
            {"The game board cannot be built, because its stones cannot be created.\r\n\r\n" + error,
             "Wadeway", platform::MessageButtons::Ok, platform::MessageIcon::Stop});
        return 1;
    }
    wadeway::Spash spash(qtPlatform);
    wadeway::Main(qtPlatform, spash, form);
    return app.exec();
}
