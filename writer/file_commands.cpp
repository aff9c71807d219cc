// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of the writer's File menu: checking a question or settings
// file as the game will read it, and trading entries with a spreadsheet.
#include <filesystem>
#include <string>
#include <utility>

#include "platform/file_bytes.h"
#include "platform/text_file.h"
#include "platform/text_kind.h"
#include "quizfile/file_check.h"
#include "quizfile/question_file.h"
#include "writer/form1.h"
#include "writer/report_window.h"
#include "writer/spreadsheet.h"

namespace quizscribe {

namespace {

const char* const kQuestionFilter = "Q and A files (*.txt)|*.txt|All files (*.*)|*.*";
const char* const kCheckFilter =
    "Q and A files (*.txt)|*.txt|Settings file (*.ini)|*.ini|All files (*.*)|*.*";
const char* const kCsvFilter = "Spreadsheet files (*.csv)|*.csv|All files (*.*)|*.*";
const char* const kImportTitle = "Import from a spreadsheet";
// The game's and the writer's files live in the program folder.
const char* const kProgramFolder = "c:\\program files\\wadeway";
const char* const kExportTitle = "Export to a spreadsheet";

// A spreadsheet of the most entries the list can hold stays far below this.
constexpr std::size_t kMaxCsvBytes = std::size_t{64} << 20;
// What the game's reader, and so the check, takes of a question file.
constexpr std::uintmax_t kLargestQuestionFile =
    std::uintmax_t{quizfile::kMaxQuestionLines} * platform::kMaxAverageLineBytes;

std::string fileNameOf(const std::string& path) {
    return platform::decodeForDisplay(std::filesystem::path(path).filename().string());
}

}  // namespace

std::string Form1::chooseFor(platform::OpenDialogRequest& request, const char* title, const char* filter,
                             const char* defaultExt, std::uintmax_t largestFile) {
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
    const std::string path =
        chooseFor(checkDialog_, "Check a question file", kCheckFilter, "txt", kLargestQuestionFile);
    if (path.empty()) {
        return;
    }
    const quizfile::FileCheck check = quizfile::checkFile(std::filesystem::path(path));
    report_->showReport("Check - " + fileNameOf(path), check.report());
}

void Form1::mnuImport_Click() {
    const std::string path =
        chooseFor(importDialog_, "Import questions from a spreadsheet (CSV: Key, Question, Answer)",
                  kCsvFilter, "csv", kMaxCsvBytes);
    if (path.empty()) {
        return;
    }
    const platform::FileBytes read = platform::readFileBytes(std::filesystem::path(path), kMaxCsvBytes);
    SpreadsheetImport result;
    if (!read.ok) {
        result.error = "The file cannot be read: " + platform::decodeForDisplay(read.error);
    } else {
        result = importSpreadsheet(read.bytes);
    }
    // Each row becomes an entry as if typed and entered; rows past the most
    // the list can hold are left out and reported like any other.
    const std::size_t room = static_cast<std::size_t>(kMaxEntries - EntryCount);
    if (result.entries.size() > room) {
        result.skipped.push_back(
            {result.entryRows[room], "this row and " + std::to_string(result.entries.size() - room - 1) +
                                         " more after it were not taken: the list is full (" +
                                         std::to_string(kMaxEntries) + " entries); save, then import them"});
        result.entries.resize(room);
    }
    for (const Entry& entry : result.entries) {
        storeEntry({platform::encodeForFile(entry.key), platform::encodeForFile(entry.question),
                    platform::encodeForFile(entry.answer)});
    }
    report_->showReport(std::string(kImportTitle) + " - " + fileNameOf(path), importReport(path, result));
}

void Form1::mnuExport_Click() {
    const std::string source =
        chooseFor(exportDialog_, "Export a question file to a spreadsheet", kQuestionFilter, "txt",
                  std::uintmax_t{kMaxInsertLines} * platform::kMaxAverageLineBytes);
    if (source.empty()) {
        return;
    }
    const platform::TextReadResult read =
        platform::readSingleByteTextLines(std::filesystem::path(source), kMaxInsertLines);
    if (!read.ok) {
        platform_.messageBox({"Could not read the file\r\n" + source + "\r\n" + read.error, kExportTitle,
                              platform::MessageButtons::Ok, platform::MessageIcon::Exclamation});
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
    output.title = "Save the spreadsheet (CSV) as";
    output.filter = kCsvFilter;
    output.defaultExt = "csv";
    output.hideReadOnly = true;
    output.pathMustExist = true;
    output.createPrompt = true;
    output.fileName = std::filesystem::path(source).replace_extension(".csv").string();
    const platform::OpenDialogResult chosen = platform_.showOpen(output);
    if (chosen.cancelled || chosen.fileName.empty()) {
        return;
    }
    const platform::TextWriteResult written =
        platform::replaceTextFile(std::filesystem::path(chosen.fileName), exportSpreadsheet(entries));
    if (!written.ok) {
        platform_.messageBox({"Could not write the file\r\n" + chosen.fileName + "\r\n" + written.error,
                              kExportTitle, platform::MessageButtons::Ok,
                              platform::MessageIcon::Exclamation});
        return;
    }
    std::string text = std::to_string(entries.size()) + (entries.size() == 1 ? " entry" : " entries") +
                       " of\r\n" + source + "\r\nwritten to\r\n" + chosen.fileName;
    if (keyless > 0) {
        text += "\r\n\r\n" + std::to_string(keyless) +
                (keyless == 1 ? " question stands" : " questions stand") +
                " before the first key line and has no key; it was left out, as Save leaves it out.";
    }
    platform_.messageBox(
        {text, kExportTitle, platform::MessageButtons::Ok, platform::MessageIcon::Information});
}

}  // namespace quizscribe
