// SPDX-License-Identifier: GPL-3.0-or-later
#include "writer/spreadsheet.h"

#include <array>
#include <optional>

#include "platform/text/encodings.h"
#include "platform/text/text_compare.h"
#include "platform/text/translation.h"
#include "writer/csv_file.h"

namespace quizscribe {

namespace {

constexpr std::array<std::string_view, 3> kColumns = {"Key", "Question", "Answer"};

bool blank(std::string_view text) {
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The columns of Key, Question and Answer when `fields` is a header row.
std::optional<std::array<std::size_t, 3>> headerColumns(const std::vector<std::string>& fields) {
    std::array<std::size_t, 3> at{};
    std::array<bool, 3> seen{};
    std::size_t named = 0;
    for (std::size_t f = 0; f < fields.size(); ++f) {
        const std::string_view word = trimmed(fields[f]);
        if (word.empty()) {
            continue;
        }
        bool known = false;
        for (std::size_t c = 0; c < kColumns.size(); ++c) {
            if (!seen[c] && platform::equalsIgnoringCase(word, kColumns[c])) {
                at[c] = f;
                seen[c] = true;
                known = true;
                ++named;
                break;
            }
        }
        if (!known) {
            return std::nullopt;
        }
    }
    if (named != kColumns.size()) {
        return std::nullopt;
    }
    return at;
}

// Why the row cannot be an entry, or nothing when it can.
std::optional<std::string> whyNotAnEntry(const CsvRecord& record, const std::array<std::size_t, 3>& at,
                                         const std::array<std::string, 3>& text) {
    if (record.openQuote) {
        return platform::tr("a quote is opened and never closed, so the rest of the file is one field");
    }
    for (std::size_t f = 0; f < record.fields.size(); ++f) {
        if (f != at[0] && f != at[1] && f != at[2] && !blank(record.fields[f])) {
            return platform::fill(
                platform::tr("it has a value beyond the three columns Key, Question and Answer (column %1)"),
                {std::to_string(f + 1)});
        }
    }
    if (text[0].empty()) {
        return platform::tr("it has no key");
    }
    if (text[2].empty()) {
        return platform::tr("it has no answer");
    }
    // The same rule as for a typed entry, on the bytes the file would get.
    std::string problem = entryProblem({platform::encodeForFile(text[0]), platform::encodeForFile(text[1]),
                                        platform::encodeForFile(text[2])});
    if (!problem.empty()) {
        if (problem.back() == '.') {
            problem.pop_back();
        }
        return problem;
    }
    return std::nullopt;
}

// A plain number such as "-5", "+3" or "-2.5": a spreadsheet reads it as the
// number it is, never as a formula, so it needs no mark.
bool plainNumber(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        ++i;
    }
    const auto digits = [&text, &i] {
        const std::size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i;
        }
        return i > from;
    };
    if (!digits()) {
        return false;
    }
    if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
        ++i;
        if (!digits()) {
            return false;
        }
    }
    return i == text.size();
}

// A cell a spreadsheet would take as a formula: one that begins with "=",
// "+", "-" or "@", or with a tab or a carriage return before one.
bool formulaLike(std::string_view text) {
    return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos &&
           !plainNumber(text);
}

// Whether a cell needs the mark: it reads as a formula once any apostrophes
// in front of it are taken off. A text that already begins with apostrophes
// before such a start gets one more, so that taking exactly one off on the
// way back gives the text as it was.
bool needsFormulaMark(std::string_view text) {
    const std::size_t first = text.find_first_not_of('\'');
    return first != std::string_view::npos && formulaLike(text.substr(first));
}

constexpr char kFormulaMark = '\'';

}  // namespace

std::string markedAgainstFormula(std::string text) {
    if (needsFormulaMark(text)) {
        text.insert(text.begin(), kFormulaMark);
    }
    return text;
}

std::string withoutFormulaMark(std::string text) {
    if (!text.empty() && text.front() == kFormulaMark && needsFormulaMark(std::string_view(text).substr(1))) {
        text.erase(text.begin());
    }
    return text;
}

SpreadsheetImport importSpreadsheet(std::string_view csvBytes) {
    SpreadsheetImport result;
    const CsvTable table = readCsv(csvBytes);
    if (table.encoding == CsvEncoding::Utf16) {
        result.error = platform::tr(
            "The file is saved as Unicode text (UTF-16). Save it from the spreadsheet as "
            "\"CSV UTF-8\" or \"CSV\" and import that file.");
        return result;
    }
    // No text holds a NUL byte: a program, a picture or a word processor's
    // document would otherwise come in as rows of garbage, some of them with
    // enough commas to make entries.
    if (csvBytes.find('\0') != std::string_view::npos) {
        result.error = platform::tr(
            "The file is not text: it holds NUL bytes, as a program, a picture or a word processor's "
            "document does. Save the table from the spreadsheet as \"CSV UTF-8\" or \"CSV\" and import "
            "that file.");
        return result;
    }
    result.ok = true;
    std::array<std::size_t, 3> at = {0, 1, 2};
    bool firstData = true;
    for (const CsvRecord& record : table.records) {
        bool empty = !record.openQuote;
        for (const std::string& field : record.fields) {
            empty = empty && blank(field);
        }
        if (empty) {
            continue;
        }
        if (firstData) {
            firstData = false;
            if (auto header = headerColumns(record.fields)) {
                at = *header;
                result.headerSkipped = true;
                continue;
            }
        }
        std::array<std::string, 3> text;
        for (std::size_t c = 0; c < text.size(); ++c) {
            if (at[c] < record.fields.size()) {
                text[c] = withoutFormulaMark(record.fields[at[c]]);
            }
        }
        if (auto why = whyNotAnEntry(record, at, text)) {
            result.skipped.push_back({record.row, std::move(*why)});
            continue;
        }
        result.entries.push_back({std::move(text[0]), std::move(text[1]), std::move(text[2])});
        result.entryRows.push_back(record.row);
    }
    return result;
}

std::vector<std::string> exportSpreadsheet(const std::vector<Entry>& entries) {
    std::vector<std::string> records;
    records.reserve(entries.size() + 1);
    records.push_back(std::string(kUtf8Bom) + "Key,Question,Answer");
    for (const Entry& entry : entries) {
        records.push_back(csvRecord({markedAgainstFormula(platform::decodeForDisplay(entry.key)),
                                     markedAgainstFormula(platform::decodeForDisplay(entry.question)),
                                     markedAgainstFormula(platform::decodeForDisplay(entry.answer))}));
    }
    return records;
}

std::vector<std::string> importReport(const std::string& path, const SpreadsheetImport& result) {
    std::vector<std::string> lines;
    lines.push_back(platform::fill(platform::tr("Imported from: %1"), {path}));
    if (!result.ok) {
        lines.push_back(result.error);
        lines.push_back(platform::tr("Nothing was imported."));
        return lines;
    }
    const std::size_t taken = result.entries.size();
    lines.push_back(platform::fill(
        taken == 1
            ? platform::tr("%1 entry was added to the list. Save writes them into a question file as usual.")
            : platform::tr(
                  "%1 entries were added to the list. Save writes them into a question file as usual."),
        {std::to_string(taken)}));
    if (result.skipped.empty()) {
        lines.push_back(platform::tr("Every row of the file was taken."));
        return lines;
    }
    lines.emplace_back("");
    lines.push_back(platform::fill(
        result.skipped.size() == 1
            ? platform::tr(
                  "%1 row was left out. Correct them in the spreadsheet and import those rows again:")
            : platform::tr(
                  "%1 rows were left out. Correct them in the spreadsheet and import those rows again:"),
        {std::to_string(result.skipped.size())}));
    for (const SkippedRow& row : result.skipped) {
        lines.push_back("  " +
                        platform::fill(platform::tr("Row %1: %2."), {std::to_string(row.row), row.reason}));
    }
    return lines;
}

}  // namespace quizscribe
