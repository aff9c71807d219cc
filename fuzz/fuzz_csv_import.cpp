// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the spreadsheet import as a CSV file's contents:
// the encoding and separator guesses, the record reader and the row checks.
// Every entry it takes must be one a question file can hold, and writing the
// entries out as CSV and reading them in again must give the same entries.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "writer/spreadsheet.h"

namespace {

void check(bool ok) {
    if (!ok) {
        __builtin_trap();
    }
}

bool oneLine(const std::string& text) {
    return text.find_first_of("\r\n") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const quizscribe::SpreadsheetImport first = quizscribe::importSpreadsheet(bytes);
    if (!first.ok) {
        check(first.entries.empty());
        return 0;
    }
    for (const quizscribe::Entry& e : first.entries) {
        check(!e.key.empty() && !e.answer.empty());
        check(oneLine(e.key) && oneLine(e.question) && oneLine(e.answer));
    }
    for (const quizscribe::SkippedRow& row : first.skipped) {
        check(row.row >= 1 && !row.reason.empty());
    }

    std::string csv;
    for (const std::string& record : quizscribe::exportSpreadsheet(first.entries)) {
        csv += record;
        csv += "\r\n";
    }
    const quizscribe::SpreadsheetImport again = quizscribe::importSpreadsheet(csv);
    check(again.ok && again.skipped.empty() && again.headerSkipped);
    check(again.entries == first.entries);
    return 0;
}
