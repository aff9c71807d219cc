// SPDX-License-Identifier: GPL-3.0-or-later
// The game in a browser: wires the game's windows to the web platform. The
// page has put the site's defaults under /defaults and the browser's own
// storage under /wadeway before this runs.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/board.h"
#include "game/module1.h"
#include "game/question_file.h"
#include "game/spash.h"
#include "game/wadewayfm.h"
#include "platform/component/component_runtime.h"
#include "platform/events/clock_random.h"
#include "platform/files/program_folder.h"
#include "platform/text/translation.h"
#include "platform/web/web_platform.h"

namespace {

// Where the page mounts the browser's storage: the program folder.
constexpr const char* kProgramFolder = "/wadeway";
// Where the page puts the site's own copies of the installed defaults.
constexpr const char* kDefaults = "/defaults";

// A fingerprint of the lines a save would write (FNV-1a over the lines and
// their ends).
std::uint64_t fingerprint(const wadeway::Wadewayfm& form) {
    std::uint64_t h = 14695981039346656037ull;
    const std::size_t count = wadeway::storedLineCount(form.QuestionLines, form.QuestionLineCount);
    for (std::size_t i = 0; i < count; ++i) {
        for (const char c : form.QuestionLines[i]) {
            h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        }
        h = (h ^ 0x0Au) * 1099511628211ull;
    }
    return h;
}

// A file kept in the browser's storage has no other copy that the game could
// write back to at Quit: its counters are written as they change, so that a
// tab closed in the middle of a game loses nothing.
class ProgressKeeper {
  public:
    ProgressKeeper(wadeway::Wadewayfm& form, platform::web::WebPlatform& web) : form_(form), web_(web) {}

    void afterEvent() {
        const std::string path = form_.LoadedQuestionFile.path;
        if (!std::string_view(path).starts_with(web_.keptFolder().string() + "/") ||
            form_.QuestionLineCount <= 0) {
            return;
        }
        const std::uint64_t now = fingerprint(form_);
        if (path != keptPath_) {
            // Just loaded: only a line that changes from here on is written.
            keptPath_ = path;
            kept_ = now;
            return;
        }
        if (now == kept_) {
            return;
        }
        if (wadeway::saveQuestionLines(path, form_.LoadedQuestionFile, form_.QuestionLines,
                                       form_.QuestionLineCount)
                .outcome == wadeway::SaveOutcome::Saved) {
            kept_ = now;
            web_.keepInStorage();
        }
    }

  private:
    wadeway::Wadewayfm& form_;
    platform::web::WebPlatform& web_;
    std::string keptPath_;
    std::uint64_t kept_ = 0;
};

}  // namespace

int main() {
    // The page puts the catalogue of the browser's language there and names it in LANGUAGE.
    platform::chooseLanguage({}, "/locale");
    platform::ProgramFolder folder(kProgramFolder);
    // A teacher's own settings and the counters of the sample files stay: only
    // what the storage lacks is filled in.
    folder.fillFrom(kDefaults);
    platform::web::WebPlatform webPlatform(folder);
    platform::ClockRandom random;
    // No manifest or registry names the control here: it is linked into the
    // program and found in the run time's table of linked libraries.
    platform::com::ComponentRuntime runtime({{}, folder.root() / "components.registry"});

    wadeway::Wadewayfm form(webPlatform, random, folder);
    std::string error;
    if (!form.CreateStones(wadeway::roundButtonStones(runtime), error)) {
        webPlatform.messageBox(
            {platform::tr("The game board cannot be built, because its stones cannot be created.") +
                 "\r\n\r\n" + error,
             "Wadeway", platform::MessageButtons::Ok, platform::MessageIcon::Stop});
        webPlatform.endProgram();
    }
    ProgressKeeper keeper(form, webPlatform);
    webPlatform.afterUserEvent = [&keeper] { keeper.afterEvent(); };
    wadeway::Spash spash(webPlatform);
    wadeway::Main(webPlatform, spash, form);
    // The first set-up ran inside Main: what it loaded is where changes count from.
    keeper.afterEvent();
    // The program's own event loop: it ends only with the program.
    for (;;) {
        webPlatform.processEvents();
    }
}
