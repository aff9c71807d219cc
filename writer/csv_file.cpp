// SPDX-License-Identifier: GPL-3.0-or-later
#include "writer/csv_file.h"

#include <utility>

#include "platform/text/encodings.h"

namespace quizscribe {

namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Commas and semicolons outside quotes in the first record.
std::pair<std::size_t, std::size_t> separatorsOfFirstRecord(std::string_view text) {
    std::size_t commas = 0;
    std::size_t semicolons = 0;
    bool quoted = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == '\r' || c == '\n')) {
            break;
        } else if (!quoted && c == ',') {
            ++commas;
        } else if (!quoted && c == ';') {
            ++semicolons;
        }
    }
    return {commas, semicolons};
}

std::vector<CsvRecord> parseRecords(std::string_view rest, char sep, std::size_t firstRow) {
    std::vector<CsvRecord> records;
    std::size_t row = firstRow;
    std::size_t i = 0;
    const std::size_t n = rest.size();
    while (i < n) {
        CsvRecord record;
        record.row = row++;
        std::string field;
        bool recordEnds = false;
        while (!recordEnds) {
            // One field, from its first character to the separator or the
            // record's end.
            field.clear();
            if (i < n && rest[i] == '"') {
                ++i;
                bool closed = false;
                while (i < n) {
                    if (rest[i] == '"') {
                        if (i + 1 < n && rest[i + 1] == '"') {
                            field.push_back('"');
                            i += 2;
                            continue;
                        }
                        ++i;
                        closed = true;
                        break;
                    }
                    field.push_back(rest[i++]);
                }
                if (!closed) {
                    record.openQuote = true;
                }
            }
            // Unquoted text, or whatever stands after a closing quote, as
            // spreadsheets keep it.
            while (i < n && rest[i] != sep && rest[i] != '\r' && rest[i] != '\n') {
                field.push_back(rest[i++]);
            }
            record.fields.push_back(field);
            if (i < n && rest[i] == sep) {
                ++i;
                continue;
            }
            recordEnds = true;
            if (i < n && rest[i] == '\r') {
                ++i;
                if (i < n && rest[i] == '\n') {
                    ++i;
                }
            } else if (i < n && rest[i] == '\n') {
                ++i;
            }
        }
        records.push_back(std::move(record));
    }
    return records;
}

// How many records have the three columns, trailing empty fields aside.
std::size_t threeColumnRecords(const std::vector<CsvRecord>& records) {
    std::size_t count = 0;
    for (const CsvRecord& record : records) {
        std::size_t used = record.fields.size();
        while (used > 0 && record.fields[used - 1].empty()) {
            --used;
        }
        count += used == 3 ? 1 : 0;
    }
    return count;
}

}  // namespace

CsvTable readCsv(std::string_view bytes) {
    CsvTable table;
    if (startsWith(bytes, "\xFF\xFE") || startsWith(bytes, "\xFE\xFF")) {
        table.encoding = CsvEncoding::Utf16;
        return table;
    }
    std::string text;
    if (startsWith(bytes, kUtf8Bom)) {
        table.encoding = CsvEncoding::Utf8Bom;
        bytes.remove_prefix(kUtf8Bom.size());
        // A file that says UTF-8 but is not is still read as the display
        // rule reads it, never passed on as broken bytes.
        text = platform::decodeForDisplay(bytes);
    } else {
        text = platform::decodeForDisplay(bytes);
        table.encoding = text == bytes ? CsvEncoding::Utf8 : CsvEncoding::Windows1252;
    }

    std::string_view rest = text;
    std::size_t row = 1;
    // "sep=;" on the first line names the separator, as spreadsheets write it.
    if (rest.size() >= 5 && startsWith(rest, "sep=") &&
        std::string_view("\r\n\"").find(rest[4]) == std::string_view::npos &&
        (rest.size() == 5 || rest[5] == '\r' || rest[5] == '\n')) {
        table.separator = rest[4];
        rest.remove_prefix(5);
        if (startsWith(rest, "\r\n")) {
            rest.remove_prefix(2);
        } else if (!rest.empty()) {
            rest.remove_prefix(1);
        }
        ++row;
    } else {
        // The separator that gives more records their three columns; where
        // both do equally (a first row "A;1,5;2,5" splits either way), the
        // one the first record holds more of, and a comma on a tie.
        std::vector<CsvRecord> byComma = parseRecords(rest, ',', row);
        std::vector<CsvRecord> bySemicolon = parseRecords(rest, ';', row);
        const std::size_t commaFits = threeColumnRecords(byComma);
        const std::size_t semicolonFits = threeColumnRecords(bySemicolon);
        const auto [commas, semicolons] = separatorsOfFirstRecord(rest);
        const bool semicolon = semicolonFits != commaFits ? semicolonFits > commaFits : semicolons > commas;
        table.separator = semicolon ? ';' : ',';
        table.records = semicolon ? std::move(bySemicolon) : std::move(byComma);
        return table;
    }
    table.records = parseRecords(rest, table.separator, row);
    return table;
}

std::string csvField(std::string_view text, char separator) {
    const bool quote =
        text.find_first_of(std::string{separator, '"', '\r', '\n'}) != std::string_view::npos ||
        (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quote) {
        return std::string(text);
    }
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') {
            out.push_back('"');
        }
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

std::string csvRecord(const std::vector<std::string>& fields, char separator) {
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            out.push_back(separator);
        }
        out += csvField(fields[i], separator);
    }
    return out;
}

}  // namespace quizscribe
