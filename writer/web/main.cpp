// SPDX-License-Identifier: GPL-3.0-or-later
// Quizscribe in a browser: the writer's windows on the web platform. The page
// has put the site's defaults under /defaults and the browser's own storage
// under /wadeway before this runs.
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/files/program_folder.h"
#include "platform/text/translation.h"
#include "platform/web/web_platform.h"
#include "writer/form1.h"

namespace {

constexpr const char* kProgramFolder = "/wadeway";
constexpr const char* kDefaults = "/defaults";
constexpr const char* kTitle = platform::trNoop("Wadeway Q&A File Generator");

// The writer keeps what it holds unsaved in a folder of its own, apart from
// the question files, so that no dialog offers it as one. An earlier version
// kept it among them: it is moved over once.
std::filesystem::path unsavedEntriesFile(const std::filesystem::path& root) {
    const std::filesystem::path file = root / "Quizscribe" / "unsaved entries.txt";
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    const std::filesystem::path earlier = root / file.filename();
    if (std::filesystem::exists(earlier, ignored) && !std::filesystem::exists(file, ignored)) {
        std::filesystem::rename(earlier, file, ignored);
    }
    return file;
}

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
        form1.keepUnsavedWorkIn(unsavedEntriesFile(folder.root()), quizscribe::KeptIn::ThisBrowser);
    keeper.typingPauseMs = 0;
    keeper.onKept = [&webPlatform] { webPlatform.keepInStorage(); };
    // An earlier version's file, moved into the writer's folder, is kept there now.
    webPlatform.keepInStorage();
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
