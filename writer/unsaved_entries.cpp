// SPDX-License-Identifier: GPL-3.0-or-later
#include "writer/unsaved_entries.h"

#include <cstddef>
#include <cstdint>
#include <system_error>
#include <utility>

#include "platform/files/atomic_save.h"
#include "platform/files/line_reading.h"
#include "platform/text/translation.h"
#include "writer/form1.h"

namespace quizscribe {

namespace {

// readUnsavedEntries rejects any file whose first line is not exactly this heading, so offerBack
// removes a file this code did not write.
constexpr const char* kHeading = "Quizscribe unsaved entries 1";

// A box's text as one line of the file: a line break pasted into it would
// split the file's lines and lose the entries after it.
std::string oneLine(std::string text) {
    // Only the three box texts pass through here; each CR or LF becomes a space, so "a\r\nb" is
    // kept as "a  b".
    for (char& c : text) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return text;
}

}  // namespace

bool UnsavedEntries::empty() const {
    // Empty means no entry past slot 0 and all three boxes blank, the key box included.
    return keys.size() <= 1 && boxes[0].empty() && boxes[1].empty() && boxes[2].empty();
}

std::vector<std::string> unsavedEntryLines(const Form1& form) {
    std::vector<std::string> lines;
    // Four lines come first (the heading and three boxes), then three per entry: two entries make
    // 10 lines.
    const auto count = static_cast<std::size_t>(form.EntryCount);
    lines.reserve(4 + 3 * count);
    lines.emplace_back(kHeading);
    lines.push_back(oneLine(form.Text4.text()));
    lines.push_back(oneLine(form.Text1.text()));
    lines.push_back(oneLine(form.Text2.text()));
    // Entries sit in slots 1 to EntryCount; slot 0 is left out.
    for (std::size_t i = 1; i <= count; ++i) {
        lines.push_back(form.EntryKeys[i]);
        lines.push_back(form.EntryQuestions[i]);
        lines.push_back(form.EntryAnswers[i]);
    }
    return lines;
}

bool readUnsavedEntries(const std::vector<std::string>& lines, UnsavedEntries& kept) {
    // The shape check behind the line count: 10 lines give (10-4)/3 = 2 entries, while 9 lines
    // leave 5 % 3 = 2 and are refused, as is a count above kMaxEntries.
    if (lines.size() < 4 || lines[0] != kHeading || (lines.size() - 4) % 3 != 0 ||
        (lines.size() - 4) / 3 > static_cast<std::size_t>(kMaxEntries)) {
        return false;
    }
    // A fresh object starts with the empty slot 0, so the pushes below fill slots 1 to n, and
    // `kept` is changed only when the read succeeds.
    UnsavedEntries read;
    read.boxes = {lines[1], lines[2], lines[3]};
    for (std::size_t i = 4; i < lines.size(); i += 3) {
        read.keys.push_back(lines[i]);
        read.questions.push_back(lines[i + 1]);
        read.answers.push_back(lines[i + 2]);
    }
    kept = std::move(read);
    return true;
}

void restoreUnsavedEntries(const UnsavedEntries& kept, Form1& form) {
    form.EntryKeys = kept.keys;
    form.EntryQuestions = kept.questions;
    form.EntryAnswers = kept.answers;
    // Slot 0 is not an entry: three slots give an EntryCount of 2.
    form.EntryCount = static_cast<std::int16_t>(kept.keys.size() - 1);
    // Restored entries are in no question file yet, so the work counts as unsaved.
    form.WorkSaved = false;
    form.Text4.setText(kept.boxes[0]);
    form.Text1.setText(kept.boxes[1]);
    form.Text2.setText(kept.boxes[2]);
    // Filling the boxes is no typing: no reminder is due.
    form.DingArmed = false;
    form.Label1.setVisible(false);
}

std::string unsavedState(const Form1& form) {
    // Entry texts are left out: keep() compares this against what it last wrote, so a change in
    // count or in any box forces a write.
    return std::to_string(form.EntryCount) + '\n' + form.Text4.text() + '\n' + form.Text1.text() + '\n' +
           form.Text2.text();
}

bool holdsUnsavedWork(const Form1& form) {
    // The key box (Text4) is not checked.
    return form.EntryCount > 0 || !form.Text1.text().empty() || !form.Text2.text().empty();
}

EntryKeeper::EntryKeeper(Form1& form, platform::Platform& platform, std::filesystem::path file, KeptIn place)
    : form_(form), platform_(platform), file_(std::move(file)), place_(place) {
    // The tick turns the timer off before keeping, so it fires once per pause rather than
    // repeating.
    pause_ = std::make_unique<platform::Timer>("KeepTimer", platform_.timers(), kKeepAfterTypingMs);
    pause_->onTick = [this] {
        pause_->setEnabled(false);
        keep();
    };
}

EntryKeeper::~EntryKeeper() = default;

void EntryKeeper::offerBack() {
    const platform::TextReadResult read = platform::readTextLines(file_);
    if (!read.ok) {
        return;
    }
    UnsavedEntries kept;
    // A file that cannot be read is left alone, but one in the wrong form or holding nothing is
    // removed.
    if (!readUnsavedEntries(read.lines, kept) || kept.empty()) {
        forget();
        return;
    }
    const bool browser = place_ == KeptIn::ThisBrowser;
    // The count picks the wording: none speaks of typed text, one of a single entry, more of a
    // filled-in number.
    const std::size_t count = kept.keys.size() - 1;
    std::string what;
    if (count == 0) {
        what = browser ? platform::tr("Text you were typing in this browser was not saved the last time.")
                       : platform::tr("Text you were typing was not saved when the writer last closed.");
    } else if (count == 1) {
        what = browser ? platform::tr("One entry you typed in this browser was not saved the last time.")
                       : platform::tr("One entry you typed was not saved when the writer last closed.");
    } else {
        what = platform::fill(
            browser ? platform::tr("%1 entries you typed in this browser were not saved the last time.")
                    : platform::tr("%1 entries you typed were not saved when the writer last closed."),
            {std::to_string(count)});
    }
    const std::string answer =
        count > 1 ? platform::tr("Answer YES to take them back into the list, NO to throw them away.")
                  : platform::tr("Answer YES to take it back into the list, NO to throw it away.");
    const auto reply =
        platform_.messageBox({what + "\r\n\r\n" + answer, platform::tr("Wadeway Q&A File Generator"),
                              platform::MessageButtons::YesNo, platform::MessageIcon::Question});
    if (reply == platform::MessageResult::Yes) {
        restoreUnsavedEntries(kept, form_);
        // Writing at once records keptState_ for the restored work, so the next change compares
        // against it.
        keep();
    } else {
        forget();
    }
}

void EntryKeeper::changed() {
    // An added or removed entry (say keptCount_ 2, EntryCount 3) or a zero pause writes at once;
    // other changes restart the pause.
    if (static_cast<std::size_t>(form_.EntryCount) != keptCount_ || typingPauseMs <= 0) {
        keep();
    } else {
        // Restarts the pause: the boxes are kept once typing rests.
        pause_->setEnabled(false);
        pause_->setInterval(typingPauseMs);
        pause_->setEnabled(true);
    }
}

void EntryKeeper::flush() {
    // Writes only when a pause is pending; with nothing pending the file already matches.
    if (pause_->enabled()) {
        pause_->setEnabled(false);
        keep();
    }
}

void EntryKeeper::forget() {
    pause_->setEnabled(false);
    std::error_code ignored;
    // A failed or needless removal is ignored; a missing file is the wanted end.
    std::filesystem::remove(file_, ignored);
    // Clearing the kept state makes the next keep() write even if the boxes match what was written
    // before.
    keptState_.clear();
    keptCount_ = 0;
    if (onKept) {
        onKept();
    }
}

void EntryKeeper::keep() {
    pause_->setEnabled(false);
    if (!holdsUnsavedWork(form_)) {
        // The file is removed only when something may still be kept, so idle changes do not keep
        // removing.
        if (!keptState_.empty() || std::filesystem::exists(file_)) {
            forget();
        }
        return;
    }
    const std::string state = unsavedState(form_);
    if (state == keptState_) {
        return;
    }
    std::error_code ignored;
    std::filesystem::create_directories(file_.parent_path(), ignored);
    // A failure to keep is not the teacher's to answer in the middle of
    // typing: the list itself is untouched, and the next change tries again.
    if (!platform::replaceTextFile(file_, unsavedEntryLines(form_)).ok()) {
        return;
    }
    // Recorded only after a successful write, so a failed write is tried again at the next change.
    keptState_ = state;
    keptCount_ = static_cast<std::size_t>(form_.EntryCount);
    if (onKept) {
        onKept();
    }
}

}  // namespace quizscribe
