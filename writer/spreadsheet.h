// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "writer/question_writer.h"

namespace quizscribe {

// Questions traded with a spreadsheet as a CSV file with the columns Key,
// Question and Answer.

// A row left out of an import, and why, in words for a teacher.
struct SkippedRow {
    std::size_t row = 0;
    std::string reason;
};

struct SpreadsheetImport {
    // False when the file cannot be read as CSV at all (`error` says why).
    bool ok = false;
    std::string error;
    // The rows that make entries, as typed text (UTF-8), in file order.
    std::vector<Entry> entries;
    // The row of each entry.
    std::vector<std::size_t> entryRows;
    std::vector<SkippedRow> skipped;
    bool headerSkipped = false;
};

// Turns the bytes of a CSV file into entries. A header row (the three column
// names in any letter case, in any order) is skipped and sets the columns;
// without one they are Key, Question, Answer. Rows whose fields are all blank
// are not data and are passed over. A row that cannot make an entry (no key,
// no answer, a line break inside a field, a text that the question file would
// read as a key line or its end line, a value beyond the third column, an
// unclosed quote) is left out and listed in `skipped`.
SpreadsheetImport importSpreadsheet(std::string_view csvBytes);

// The records of a CSV file for `entries` (file bytes, decoded as they are
// shown), each to be ended by CR LF: the header Key,Question,Answer behind a
// UTF-8 byte-order mark, so that spreadsheets take the text as UTF-8, then
// one record per entry, each cell marked against formulas.
std::vector<std::string> exportSpreadsheet(const std::vector<Entry>& entries);

// A question file shared by someone else must not plant formulas in the
// spreadsheet it is exported to ("=1+1", "@SUM(A1)", "-2+3", or a command a
// spreadsheet may run): a cell that a spreadsheet would read as a formula is
// written behind an apostrophe, which spreadsheets show as text. A plain
// number such as "-5" stays as it is. Import takes exactly that mark off
// again, so a file exported and imported again comes back byte for byte.
std::string markedAgainstFormula(std::string text);
std::string withoutFormulaMark(std::string text);

// What the import report says: how many entries were taken and every row
// left out with its number.
std::vector<std::string> importReport(const std::string& path, const SpreadsheetImport& result);

}  // namespace quizscribe
