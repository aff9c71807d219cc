// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/text_kind.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace platform {

namespace {

// Holds a mark's leading bytes and the encoding name used in the message.
struct ByteOrderMark {
    std::string_view bytes;
    const char* name;
};

// UTF-32 first: its little-endian mark begins with UTF-16's.
constexpr ByteOrderMark kWideMarks[] = {
    {std::string_view("\xFF\xFE\0\0", 4), "UTF-32"},
    {std::string_view("\0\0\xFE\xFF", 4), "UTF-32"},
    {std::string_view("\xFF\xFE", 2), "UTF-16"},
    {std::string_view("\xFE\xFF", 2), "UTF-16"},
};

}  // namespace

// Only the start of the first line is checked for a mark. The marks are tried in table order, so a
// UTF-32 mark is reported as UTF-32 even where a UTF-16 mark also matches its start. With no lines
// and no NUL, the result is empty.
std::string whyNotSingleByteText(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    const std::string named = "\"" + path.string() + "\" is not a plain text file: ";
    if (!lines.empty()) {
        for (const ByteOrderMark& mark : kWideMarks) {
            if (std::string_view(lines.front()).starts_with(mark.bytes)) {
                return named + "it is written in " + mark.name + " (save it as UTF-8 or ANSI text)";
            }
        }
    }
    const bool nul = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return std::memchr(line.data(), '\0', line.size()) != nullptr;
    });
    return nul ? named + "it holds NUL bytes" : std::string();
}

// A failed read, including a refusal for too many lines, is passed on unchanged. Only a successful
// read is checked.
TextReadResult readSingleByteTextLines(const std::filesystem::path& path, std::size_t maxLines) {
    TextReadResult read = readTextLines(path, maxLines);
    if (read.ok) {
        if (std::string why = whyNotSingleByteText(path, read.lines); !why.empty()) {
            read.ok = false;
            // Moving in an empty vector drops the lines' storage along with them, not just their
            // count.
            read.lines = std::vector<std::string>();
            read.error = std::move(why);
        }
    }
    return read;
}

}  // namespace platform
