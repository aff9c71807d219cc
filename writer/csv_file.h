// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quizscribe {

// Comma-separated values as spreadsheets write and read them: fields split by
// a comma or a semicolon, a field in double quotes may hold the separator,
// line breaks and doubled quotes, and a record ends at CR LF, LF or CR.

enum class CsvEncoding {
    Utf8,         // valid UTF-8 without a byte-order mark
    Utf8Bom,      // UTF-8 after a byte-order mark
    Windows1252,  // anything that is not valid UTF-8
    Utf16,        // a UTF-16 byte-order mark: "Unicode text", which is not read
};

struct CsvRecord {
    // The record's number as a spreadsheet shows its row, from 1.
    std::size_t row = 0;
    // The fields as UTF-8 text, line breaks inside quotes kept as they stood.
    std::vector<std::string> fields;
    // A quote opened in this record is never closed: the record runs to the
    // end of the file.
    bool openQuote = false;
};

struct CsvTable {
    CsvEncoding encoding = CsvEncoding::Utf8;
    char separator = ',';
    std::vector<CsvRecord> records;
};

// Reads a whole file's bytes. The encoding is decided for the whole file (a
// byte-order mark, else UTF-8 where every byte sequence is valid, else
// Windows-1252); the separator from a leading "sep=" line as spreadsheets
// write it, else the one of comma and semicolon that gives more records
// three columns (on a tie, the one the first record holds more of outside
// quotes, a comma where even that ties).
CsvTable readCsv(std::string_view bytes);

// One field for a record: quoted when it holds the separator, a quote or a
// line break, or begins or ends with a blank, with its quotes doubled.
std::string csvField(std::string_view text, char separator = ',');

// One record's fields joined by the separator, without a line end.
std::string csvRecord(const std::vector<std::string>& fields, char separator = ',');

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

}  // namespace quizscribe
