#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Question and settings files are bytes in a single-byte code page. Lines are
// kept as byte strings and written back unchanged, so a round trip alters
// nothing a teacher wrote; text is decoded only for display.

// Splits bytes into lines. A line ends at CR LF, a lone CR or a lone LF (as
// editors on Linux write); a last line without an end still counts, an empty
// input has no lines.
std::vector<std::string> splitLines(std::string_view bytes);

struct TextReadResult {
    bool ok = false;
    std::vector<std::string> lines;
    std::string error;  // why the file could not be read, for a message
};

TextReadResult readTextLines(const std::filesystem::path& path);

struct TextWriteResult {
    bool ok = false;
    std::string error;
};

// Writes every line followed by CR LF. The file is replaced atomically: the
// lines go to a sibling in the same folder, which is flushed to disk and then
// renamed over the file, keeping an existing file's permissions. On any
// failure the old file stays whole and the sibling is removed.
TextWriteResult replaceTextFile(const std::filesystem::path& path, const std::vector<std::string>& lines);

// Text for display (UTF-8): the bytes as they stand where they are valid
// UTF-8, decoded from Windows-1252 otherwise.
std::string decodeForDisplay(std::string_view bytes);

// Bytes for a file from typed text (UTF-8): Windows-1252 where every
// character fits, UTF-8 as it stands where one does not, so nothing is lost.
std::string encodeForFile(std::string_view utf8);

}  // namespace platform
