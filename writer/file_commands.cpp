// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of the writer's File menu: checking a question or settings
// file as the game will read it, and trading entries with a spreadsheet.
#include <filesystem>
#include <string>
#include <utility>

#include "platform/files/atomic_save.h"
#include "platform/files/file_bytes.h"
#include "platform/files/line_reading.h"
#include "platform/files/text_kind.h"
#include "platform/text/encodings.h"
#include "platform/text/translation.h"
#include "quizfile/file_check.h"
#include "quizfile/question_file.h"
#include "writer/form1.h"
#include "writer/report_window.h"
#include "writer/spreadsheet.h"

namespace quizscribe {

namespace {

// TRANSLATORS: descriptions and patterns alternate between the "|"; keep the patterns.
const char* const kQuestionFilter = platform::trNoop("Q and A files (*.txt)|*.txt|All files (*.*)|*.*");
const char* const kCheckFilter =
    platform::trNoop("Q and A files (*.txt)|*.txt|Settings file (*.ini)|*.ini|All files (*.*)|*.*");
const char* const kCsvFilter = platform::trNoop("Spreadsheet files (*.csv)|*.csv|All files (*.*)|*.*");
const char* const kImportTitle = platform::trNoop("Import from a spreadsheet");
// The game's and the writer's files live in the program folder.
const char* const kProgramFolder = "c:\\program files\\wadeway";
const char* const kExportTitle = platform::trNoop("Export to a spreadsheet");

// A spreadsheet of the most entries the list can hold stays far below this.
constexpr std::size_t kMaxCsvBytes = std::size_t{64} << 20;
// What the game's reader, and so the check, takes of a question file.
constexpr std::uintmax_t kLargestQuestionFile =
    std::uintmax_t{quizfile::kMaxQuestionLines} * platform::kMaxAverageLineBytes;

std::string fileNameOf(const std::string& path) {
    return platform::decodeForDisplay(std::filesystem::path(path).filename().string());
}

}  // namespace

std::string Form1::chooseFor(platform::OpenDialogRequest& request, const std::string& title,
                             const std::string& filter, const char* defaultExt, std::uintmax_t largestFile) {
    request.title = title;
    request.largestFile = largestFile;
    request.filter = filter;
    request.defaultExt = defaultExt;
    request.hideReadOnly = true;
    request.fileMustExist = true;
    // The first time in the program folder, then where the last file was.
    if (request.fileName.empty()) {
        request.initialDir = kProgramFolder;
    }
    platform::OpenDialogResult chosen = platform_.showOpen(request);
    if (chosen.cancelled || chosen.fileName.empty()) {
        return {};
    }
    request.fileName = chosen.fileName;
    return chosen.fileName;
}

void Form1::mnuCheck_Click() {
    // A settings file is far smaller than the largest question file the game reads.
    const std::string path = chooseFor(checkDialog_, platform::tr("Check a question file"),
                                       platform::tr(kCheckFilter), "txt", kLargestQuestionFile);
    if (path.empty()) {
        return;
    }
    const quizfile::FileCheck check = quizfile::checkFile(std::filesystem::path(path));
    report_->showReport(platform::fill(platform::tr("Check - %1"), {fileNameOf(path)}), check.report());
}

void Form1::mnuImport_Click() {
    const std::string path = chooseFor(
        importDialog_, platform::tr("Import questions from a spreadsheet (CSV: Key, Question, Answer)"),
        platform::tr(kCsvFilter), "csv", kMaxCsvBytes);
    if (path.empty()) {
        return;
    }
    const platform::Result<std::string> read = platform::readFileBytes(std::filesystem::path(path), kMaxCsvBytes);
    SpreadsheetImport result;
    if (!read.ok()) {
        result.error = platform::fill(platform::tr("The file cannot be read: %1"),
                                      {platform::decodeForDisplay(read.error())});
    } else {
        result = importSpreadsheet(*read);
    }
    // Each row becomes an entry as if typed and entered; rows past the most
    // the list can hold are left out and reported like any other.
    const std::size_t room = static_cast<std::size_t>(kMaxEntries - EntryCount);
    if (result.entries.size() > room) {
        result.skipped.push_back(
            {result.entryRows[room],
             platform::fill(
                 platform::tr("this row and %1 more after it were not taken: the list is full (%2 "
                              "entries); save, then import them"),
                 {std::to_string(result.entries.size() - room - 1), std::to_string(kMaxEntries)})});
        result.entries.resize(room);
    }
    for (const Entry& entry : result.entries) {
        storeEntry({platform::encodeForFile(entry.key), platform::encodeForFile(entry.question),
                    platform::encodeForFile(entry.answer)});
    }
    workChanged();
    report_->showReport(platform::tr(kImportTitle) + " - " + fileNameOf(path), importReport(path, result));
}

void Form1::mnuExport_Click() {
    const std::string source = chooseFor(
        exportDialog_, platform::tr("Export a question file to a spreadsheet"), platform::tr(kQuestionFilter),
        "txt", std::uintmax_t{kMaxInsertLines} * platform::kMaxAverageLineBytes);
    if (source.empty()) {
        return;
    }
    const platform::TextReadResult read =
        platform::readSingleByteTextLines(std::filesystem::path(source), kMaxInsertLines);
    if (!read.ok) {
        platform_.messageBox({platform::tr("Could not read the file") + "\r\n" + source + "\r\n" + read.error,
                              platform::tr(kExportTitle), platform::MessageButtons::Ok,
                              platform::MessageIcon::Exclamation});
        return;
    }
    // The entries exactly as Save reads a file to add to; those without a
    // key, which Save leaves out, are left out here too.
    std::vector<Entry> entries;
    std::size_t keyless = 0;
    for (Entry& entry : entriesOfFile(read.lines, std::string())) {
        if (entry.key.empty()) {
            ++keyless;
        } else {
            entries.push_back(std::move(entry));
        }
    }

    platform::OpenDialogRequest output;
    output.title = platform::tr("Save the spreadsheet (CSV) as");
    output.filter = platform::tr(kCsvFilter);
    output.defaultExt = "csv";
    output.hideReadOnly = true;
    output.pathMustExist = true;
    output.createPrompt = true;
    output.access = platform::FileAccess::Write;
    output.fileName = std::filesystem::path(source).replace_extension(".csv").string();
    const platform::OpenDialogResult chosen = platform_.showOpen(output);
    if (chosen.cancelled || chosen.fileName.empty()) {
        return;
    }
    const platform::Result<void> written =
        platform::replaceTextFile(std::filesystem::path(chosen.fileName), exportSpreadsheet(entries));
    if (!written.ok()) {
        platform_.messageBox(
            {platform::tr("Could not write the file") + "\r\n" + chosen.fileName + "\r\n" + written.error(),
             platform::tr(kExportTitle), platform::MessageButtons::Ok, platform::MessageIcon::Exclamation});
        return;
    }
    std::string text =
        platform::fill(entries.size() == 1 ? platform::tr("%1 entry of\r\n%2\r\nwritten to\r\n%3")
                                           : platform::tr("%1 entries of\r\n%2\r\nwritten to\r\n%3"),
                       {std::to_string(entries.size()), source, chosen.fileName});
    if (keyless > 0) {
        text += "\r\n\r\n" + platform::fill(keyless == 1
                                                ? platform::tr("%1 question stands before the first key line "
                                                               "and has no key; it was left out, as Save "
                                                               "leaves it out.")
                                                : platform::tr("%1 questions stand before the first key line "
                                                               "and have no key; they were left out, as "
                                                               "Save leaves them out."),
                                            {std::to_string(keyless)});
    }
    platform_.messageBox(
        {text, platform::tr(kExportTitle), platform::MessageButtons::Ok, platform::MessageIcon::Information});
}

}  // namespace quizscribe
