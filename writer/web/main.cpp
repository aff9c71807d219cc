// SPDX-License-Identifier: GPL-3.0-or-later
// Quizscribe in a browser: the writer's windows on the web platform. The page
// has put the site's defaults under /defaults and the browser's own storage
// under /wadeway before this runs.
#include <filesystem>
#include <string>

#include "platform/files/program_folder.h"
#include "platform/text/translation.h"
#include "platform/web/web_platform.h"
#include "writer/form1.h"

namespace {

constexpr const char* kProgramFolder = "/wadeway";
constexpr const char* kDefaults = "/defaults";
constexpr const char* kTitle = platform::trNoop("Wadeway Q&A File Generator");

}  // namespace

int main() {
    // The page puts the catalogue of the browser's language there and names it in LANGUAGE.
    platform::chooseLanguage({}, "/locale");
    platform::ProgramFolder folder(kProgramFolder);
    folder.fillFrom(kDefaults);
    platform::web::WebPlatform webPlatform(folder);
    quizscribe::Form1 form1(webPlatform, folder, quizscribe::KeyOrder(quizscribe::KeyOrder::userLocale()));
    // A tab closed or a browser that crashes takes nothing typed with it: the
    // list and the boxes go to the browser's storage as they change.
    quizscribe::EntryKeeper& keeper =
        form1.keepUnsavedWorkIn(folder.root() / "unsaved entries.txt", quizscribe::KeptIn::ThisBrowser);
    keeper.typingPauseMs = 0;
    keeper.onKept = [&webPlatform] { webPlatform.keepInStorage(); };
    webPlatform.afterUserEvent = [&] {
        // A save, an export: what was written goes back to the computer now,
        // not only when the page closes.
        webPlatform.sendBackFiles(platform::tr(kTitle));
    };
    webPlatform.show(form1);
    keeper.offerBack();
    for (;;) {
        webPlatform.processEvents();
    }
}
