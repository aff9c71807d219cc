// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The question file as both programs read it: its limits, the rules by which
// its lines are told apart, and the one reader.
namespace quizfile {

// The line count is a 16-bit number: a file of more lines cannot be played.
inline constexpr std::size_t kMaxQuestionLines = 32767;
// Labels the set-up can hold (StoneLabels 0..50).
inline constexpr std::size_t kMaxStoneLabels = 51;

inline constexpr const char* kEndLine = "[EndOfFile]";
inline constexpr const char* kTrailerLine = "(Please do not delete the line above [EndOfFile])";

// Letter case is ignored by the platform's one rule: each line decoded as it
// is shown (UTF-8 where valid, Windows-1252 otherwise), then case folded.
bool equalsIgnoringCase(std::string_view a, std::string_view b);
// "key=" in any letter case at the start of the line.
bool isKeyLine(std::string_view line);
// "use=" in any letter case at the start of the line.
bool isUsageLine(std::string_view line);
// "[EndOfFile]" in any letter case, the whole line.
bool isEndLine(std::string_view line);

struct QuestionLoad {
    bool ok = false;
    std::vector<std::string> lines;
    std::string error;
};

// Reads every line of a question file, whole and unchanged. Fails when the
// file cannot be read, holds more than kMaxQuestionLines lines, or cannot be
// text in a single-byte code page at all (NUL bytes, a UTF-16 or UTF-32
// byte-order mark): such a file, written back at Quit, would be damaged.
QuestionLoad loadQuestionLines(const std::filesystem::path& path);

// What the set-up finds in a file's lines for the stones: the key lines and
// their labels.
struct KeyLabels {
    bool ok = false;
    // Every key line, empty labels included (the captions' numbering test).
    std::int16_t keyLineCount = 0;
    // The non-empty labels in file order.
    std::vector<std::string> labels;
    std::string error;
};

// Collects the labels of the key lines; fails past kMaxStoneLabels non-empty
// labels or kMaxQuestionLines lines.
KeyLabels collectKeyLabels(const std::vector<std::string>& lines);

}  // namespace quizfile
