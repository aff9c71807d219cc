// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Question and settings files are bytes in a single-byte code page. Lines are
// kept as byte strings and written back unchanged, so a round trip alters
// nothing a teacher wrote; text is decoded only for display.

// How lines end is decided per file. A file that holds a CR LF anywhere is a
// file in the code page's own form: a line ends at CR LF or at a lone CR, and a
// lone LF is a character of its line. A file without any CR LF (as editors on
// Linux write it) ends a line at a lone LF or a lone CR. A last line without
// an end still counts; an empty input has no lines.
std::vector<std::string> splitLines(std::string_view bytes);

// Receives a file's lines as the reader finds them, so that a reader can
// refuse a file as soon as a limit of its format is passed, with no more of
// the file in memory than the lines it has taken.
class LineSink {
  public:
    virtual ~LineSink() = default;
    // The next bytes of the current line; `ends` when the line ends after
    // them. A line longer than the read buffer comes in several pieces, the
    // last with `ends`. Returns false to stop: the file is refused.
    virtual bool take(std::string_view piece, bool ends) = 0;
    // The line ends of the file were decided wrongly from its first part (a
    // lone LF came before the first CR LF): forget every line taken so far,
    // the read starts again from the first byte. A file that is refused
    // before its first CR LF stays refused.
    virtual void restart() = 0;
};

enum class TextReadOutcome {
    Read,     // every line went to the sink
    Refused,  // the sink stopped the read, or a line or the file passed the reader's limits
    Failed,   // the file could not be opened or read
};

struct TextStreamResult {
    TextReadOutcome outcome = TextReadOutcome::Failed;
    // Why the file could not be read, or which byte limit it passed, for a
    // message; empty when the sink itself refused the file.
    std::string error;
};

// The longest line the reader takes from a file. A question, an answer or a
// key of 64 KiB is some twenty pages of text, a hundred times what the
// game's panels can show, and a settings item is a word or a path; a file
// with a longer line is not one of ours (a picture, a program, a document of
// a word processor, or text with no line ends at all), and refusing it at its
// first 64 KiB keeps the memory of a wrong choice small whatever its size.
inline constexpr std::size_t kMaxLineBytes = std::size_t{1} << 16;

// What a line of a file at its line limit may hold on average: 512 bytes, a
// long paragraph for every question and every answer of the largest file the
// format allows, where a teacher's lines hold some 40. A file read with a
// line limit is refused once it is larger than that many lines of this size
// (16 MB for the game's 32,767 lines), before more of it is read.
inline constexpr std::size_t kMaxAverageLineBytes = 512;

inline constexpr std::uintmax_t kNoByteLimit = static_cast<std::uintmax_t>(-1);

struct TextLimits {
    std::size_t lineBytes = kMaxLineBytes;
    std::uintmax_t fileBytes = kNoByteLimit;
};

// The reader takes a file in blocks of this size: large enough that a read
// costs little next to the splitting, small enough to stay in the cache.
inline constexpr std::size_t kTextReadBlock = std::size_t{1} << 17;

// Streams the lines of the file at `path` to `sink`, reading it in blocks.
// Only a regular file is read: a folder, a named pipe, a socket or a device
// is refused before it is opened or could block. A line or a file past
// `limits` ends the read as refused, with the limit named in the error. An
// allocation failure in the sink ends the read as a failure, never the
// program.
TextStreamResult streamTextLines(const std::filesystem::path& path, LineSink& sink,
                                 const TextLimits& limits = {});
// The same over bytes in memory.
TextReadOutcome streamTextLines(std::string_view bytes, LineSink& sink);

inline constexpr std::size_t kNoLineLimit = static_cast<std::size_t>(-1);

struct TextReadResult {
    bool ok = false;
    std::vector<std::string> lines;
    // The file holds more lines than the limit: nothing of it is kept.
    bool tooManyLines = false;
    std::string error;  // why the file could not be read, for a message
};

// Reads every line of a file, whole and unchanged. With `maxLines`, a file of
// more lines is refused as soon as its line `maxLines + 1` is seen, a file
// larger than `maxLines` lines of kMaxAverageLineBytes before it is read, and
// a file with a line longer than kMaxLineBytes at that line.
TextReadResult readTextLines(const std::filesystem::path& path, std::size_t maxLines = kNoLineLimit);

}  // namespace platform
