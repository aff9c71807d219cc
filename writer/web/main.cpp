// SPDX-License-Identifier: GPL-3.0-or-later
// Quizscribe in a browser: the writer's windows on the web platform. The page
// has put the site's defaults under /defaults and the browser's own storage
// under /wadeway before this runs.
#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/program_folder.h"
#include "platform/text_file.h"
#include "platform/translation.h"
#include "platform/web/web_platform.h"
#include "writer/form1.h"
#include "writer/unsaved_entries.h"

namespace {

constexpr const char* kProgramFolder = "/wadeway";
constexpr const char* kDefaults = "/defaults";
constexpr const char* kTitle = platform::trNoop("Wadeway Q&A File Generator");

// A tab closed or a browser that crashes takes nothing typed with it: the
// list and the boxes go to the browser's storage as they change, and the
// next start offers them back.
class EntryKeeper {
  public:
    EntryKeeper(quizscribe::Form1& form, platform::web::WebPlatform& web, std::filesystem::path file)
        : form_(form), web_(web), file_(std::move(file)) {}

    void offerBack() {
        const platform::TextReadResult read = platform::readTextLines(file_);
        if (!read.ok) {
            return;
        }
        quizscribe::UnsavedEntries kept;
        if (!quizscribe::readUnsavedEntries(read.lines, kept) || kept.empty()) {
            std::error_code ignored;
            std::filesystem::remove(file_, ignored);
            return;
        }
        const std::size_t count = kept.keys.size() - 1;
        const std::string what =
            count == 0 ? platform::tr("Text you were typing in this browser was not saved the last time.")
            : count == 1
                ? platform::tr("One entry you typed in this browser was not saved the last time.")
                : platform::fill(platform::tr("%1 entries you typed in this browser were not saved the last "
                                              "time."),
                                 {std::to_string(count)});
        const std::string answer =
            count > 1 ? platform::tr("Answer YES to take them back into the list, NO to throw them away.")
                      : platform::tr("Answer YES to take it back into the list, NO to throw it away.");
        const auto reply = web_.messageBox({what + "\r\n\r\n" + answer, platform::tr(kTitle),
                                            platform::MessageButtons::YesNo, platform::MessageIcon::Question});
        if (reply == platform::MessageResult::Yes) {
            quizscribe::restoreUnsavedEntries(kept, form_);
        } else {
            std::error_code ignored;
            std::filesystem::remove(file_, ignored);
            web_.keepInStorage();
        }
        state_ = quizscribe::unsavedState(form_);
    }

    void afterEvent() {
        const std::string now = quizscribe::unsavedState(form_);
        if (now == state_) {
            return;
        }
        state_ = now;
        if (form_.EntryCount == 0 && form_.Text4.text().empty() && form_.Text1.text().empty() &&
            form_.Text2.text().empty()) {
            std::error_code ignored;
            std::filesystem::remove(file_, ignored);
        } else {
            platform::replaceTextFile(file_, quizscribe::unsavedEntryLines(form_));
        }
        web_.keepInStorage();
    }

  private:
    quizscribe::Form1& form_;
    platform::web::WebPlatform& web_;
    std::filesystem::path file_;
    std::string state_;
};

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
    EntryKeeper keeper(form1, webPlatform, unsavedEntriesFile(folder.root()));
    webPlatform.keepInStorage();
    webPlatform.afterUserEvent = [&] {
        keeper.afterEvent();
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
