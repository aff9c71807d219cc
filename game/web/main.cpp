// The game in a browser: wires the game's windows to the web platform. The
// page has put the site's defaults under /defaults and the browser's own
// storage under /wadeway before this runs.
#include <string>

#include "game/board.h"
#include "game/module1.h"
#include "game/spash.h"
#include "game/wadewayfm.h"
#include "platform/clock_random.h"
#include "platform/component/component_runtime.h"
#include "platform/program_folder.h"
#include "platform/web/web_platform.h"

namespace {

// Where the page mounts the browser's storage: the program folder.
constexpr const char* kProgramFolder = "/wadeway";
// Where the page puts the site's own copies of the installed defaults.
constexpr const char* kDefaults = "/defaults";
// The component manifest the site carries, which names the control's class
// and the library linked into this program.
constexpr const char* kManifest = "/defaults/wadeway-components.manifest";

}  // namespace

int main() {
    platform::ProgramFolder folder(kProgramFolder);
    // A teacher's own settings and the counters of the sample files stay: only
    // what the storage lacks is filled in.
    folder.fillFrom(kDefaults);
    platform::web::WebPlatform webPlatform(folder);
    platform::ClockRandom random;
    platform::com::ComponentRuntime runtime(
        {kManifest, std::string(kProgramFolder) + "/components.registry"});

    wadeway::Wadewayfm form(webPlatform, random, folder);
    std::string error;
    if (!form.CreateStones(wadeway::roundButtonStones(runtime), error)) {
        webPlatform.messageBox(
            {"The game board cannot be built, because its stones cannot be created.\r\n\r\n" + error,
             "Wadeway", platform::MessageButtons::Ok, platform::MessageIcon::Stop});
        webPlatform.endProgram();
    }
    wadeway::Spash spash(webPlatform);
    wadeway::Main(webPlatform, spash, form);
    // The program's own event loop: it ends only with the program.
    for (;;) {
        webPlatform.processEvents();
    }
}
