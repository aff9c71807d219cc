// SPDX-License-Identifier: GPL-3.0-or-later
#include <filesystem>
#include <new>
#include <string>
#include <utility>

#include "platform/files/atomic_save.h"
#include "platform/files/line_reading.h"
#include "platform/files/text_kind.h"
#include "platform/text/translation.h"
#include "writer/form1.h"

namespace quizscribe {

namespace {

// Each title, filter and question is only marked for translation here; every use passes it through
// platform::tr, so it shows in the language chosen at start.
const char* const kSavingTitle = platform::trNoop("Saving Data");
const char* const kReadingTitle = platform::trNoop("Open an existing file. Get original data to add to");
const char* const kWritingTitle = platform::trNoop("Open the OUTPUT file to store the new and original data");
const char* const kFilter = platform::trNoop("Q and A files (*.txt)|*.txt|All files (*.*)|*.*");

const char* const kSaveQuestion = platform::trNoop(
    "Please answer YES if you want to INSERT the NEW data into an EXISTING file"
    "\r\n"
    " and answer NO if you want to start a brand NEW file. Click CANCEL if you "
    "\r\n"
    " don't want to save the data now (you will be returned to the program");

}  // namespace

// Yes inserts the typed entries into an existing file, and No writes a new one. Either way the
// form's lists are cleared only after a successful write.
void Form1::btnFiles_Click() {
    const auto reply =
        platform_.messageBox({platform::tr(kSaveQuestion), platform::tr(kSavingTitle),
                              platform::MessageButtons::YesNoCancel, platform::MessageIcon::None});
    // Cancel, or any other reply such as closing the box, saves nothing and says so.
    if (reply != platform::MessageResult::Yes && reply != platform::MessageResult::No) {
        returnedToProgram();
        return;
    }
    // The save works on a copy, so the typed entries stay in the list whatever
    // happens to it, running out of memory included.
    try {
        // The copy keeps slot 0, the empty placeholder the lists always start with, which
        // questionFileLines skips by starting at slot 1.
        SaveWork work{EntryKeys, EntryQuestions, EntryAnswers};
        if (reply == platform::MessageResult::Yes) {
            Insert(work);
        } else {
            Write(work);
        }
    } catch (const std::bad_alloc&) {
        saveFailed(platform::tr("Could not save the file"), platform::tr("There is not enough memory."));
    }
}

// Reads the chosen file's entries, appends them after the typed ones in the copy, and hands
// everything to Write, which sorts it. Cancelling this dialog, or a read failure, ends the save
// with a message.
void Form1::Insert(SaveWork& work) {
    if (!chooseFile(platform::tr(kReadingTitle), platform::FileAccess::Read)) {
        returnedToProgram();
        return;
    }
    const std::string& path = CommonDialog1.fileName;
    // A file that is not text (a program, UTF-16) is refused as unreadable:
    // its lines, written back as a question file, would be garbled.
    const platform::TextReadResult read =
        platform::readSingleByteTextLines(std::filesystem::path(path), kMaxInsertLines);
    if (!read.ok) {
        saveFailed(platform::tr("Could not read the file") + "\r\n" + path, read.error);
        return;
    }
    // The file's leading lines that come before any key line take the last typed key, so they sort
    // with that key's entries.
    std::vector<Entry> entries = entriesOfFile(read.lines, work.keys.back());
    // Minus one for the placeholder slot. For example, 32000 typed entries give keys.size() 32001;
    // a file of 800 entries makes 32800, which is more than 32767, so nothing is written.
    if (work.keys.size() - 1 + entries.size() > static_cast<std::size_t>(kMaxEntries)) {
        platform_.messageBox(
            {platform::fill(platform::tr("The list is full: the entries of the file\r\n%1\r\nand "
                                         "the ones you typed are more than %2, the most the list "
                                         "can take.\r\nYour data HAS NOT BEEN SAVED"),
                            {path, std::to_string(kMaxEntries)}),
             platform::tr(kSavingTitle), platform::MessageButtons::Ok, platform::MessageIcon::Exclamation});
        return;
    }
    // Moved into the copy only, so a later cancel or failure leaves the list as typed.
    for (Entry& entry : entries) {
        work.keys.push_back(std::move(entry.key));
        work.questions.push_back(std::move(entry.question));
        work.answers.push_back(std::move(entry.answer));
    }
    Write(work);
}

// Sorts before asking for the file, so Insert's appended entries interleave by key with the typed
// ones. On success it empties the list and marks the work saved. On cancel or failure it leaves
// the list as it was.
void Form1::Write(SaveWork& work) {
    sortEntries(work.keys, work.questions, work.answers, keyOrder_);
    if (!chooseFile(platform::tr(kWritingTitle), platform::FileAccess::Write)) {
        returnedToProgram();
        return;
    }
    const std::string& path = CommonDialog1.fileName;
    // Replaced as a whole: a failure leaves the file as it was, never empty.
    const platform::Result<void> written = platform::replaceTextFile(
        std::filesystem::path(path), questionFileLines(work.keys, work.questions, work.answers));
    if (!written.ok()) {
        saveFailed(platform::tr("Could not write the file") + "\r\n" + path, written.error());
        return;
    }
    // Back to the single empty slot 0, so the next Insert's back() has an element and the next
    // write still starts at slot 1.
    EntryKeys.assign(1, std::string());
    EntryQuestions.assign(1, std::string());
    EntryAnswers.assign(1, std::string());
    EntryCount = 0;
    WorkSaved = true;
    workChanged();
}

bool Form1::chooseFile(const std::string& title, platform::FileAccess access) {
    CommonDialog1.title = title;
    CommonDialog1.access = access;
    CommonDialog1.filter = platform::tr(kFilter);
    // Ask before a file that does not exist is named (in a folder that must
    // exist), and leave out the read-only box.
    CommonDialog1.createPrompt = true;
    CommonDialog1.pathMustExist = true;
    CommonDialog1.hideReadOnly = true;
    CommonDialog1.filterIndex = 1;
    // The most Insert reads; the output dialog's file is only written.
    CommonDialog1.largestFile = std::uintmax_t{kMaxInsertLines} * platform::kMaxAverageLineBytes;
    // The dialog settings are kept in CommonDialog1, and the chosen name is kept there too: Insert
    // and Write read the path back from CommonDialog1.fileName.
    platform::OpenDialogResult chosen = platform_.showOpen(CommonDialog1);
    if (chosen.cancelled) {
        return false;
    }
    CommonDialog1.fileName = std::move(chosen.fileName);
    return true;
}

void Form1::returnedToProgram() {
    platform_.messageBox({platform::tr("You have been returned to the program, your data HAS NOT BEEN SAVED"),
                          platform::tr(kSavingTitle), platform::MessageButtons::Ok,
                          platform::MessageIcon::Exclamation});
}

// Builds what failed, the error, then a blank line and the not-saved warning, under the saving
// title.
void Form1::saveFailed(const std::string& what, const std::string& error) {
    platform_.messageBox({what + "\r\n" + error + "\r\n\r\n" + platform::tr("Your data HAS NOT BEEN SAVED"),
                          platform::tr(kSavingTitle), platform::MessageButtons::Ok,
                          platform::MessageIcon::Exclamation});
}

}  // namespace quizscribe
