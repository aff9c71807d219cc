// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/event_loop.h"

namespace wadeway {

// The line count is a 16-bit number: a file of more lines cannot be played.
inline constexpr std::size_t kMaxQuestionLines = 32767;
// Labels the set-up can hold (StoneLabels 0..50).
inline constexpr std::size_t kMaxStoneLabels = 51;

inline constexpr const char* kNoQuestion = "No questions for this stone ";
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

// The lines a lookup, reset or save works on: the first `lineCount` of
// `lines`, and never more than `lines` holds.
std::size_t storedLineCount(const std::vector<std::string>& lines, std::int16_t lineCount);

struct QuestionLoad {
    bool ok = false;
    std::vector<std::string> lines;
    std::string error;
};

// Reads every line of a question file, whole and unchanged. Fails when the
// file cannot be read or holds more than kMaxQuestionLines lines.
QuestionLoad loadQuestionLines(const std::filesystem::path& path);

// What the set-up's first pass over a file finds: the key lines and their
// labels.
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

// The question lookup behind a stone click. Finds the first key line that
// reads "Key=" + `key` ignoring letter case (letting `events` handle pending
// events on its time slice between comparisons), steps the group's usage counter, and sets
// `question` and `answer`. True when a question was found; otherwise
// `question` is kNoQuestion and `answer` is empty.
//
// A counter n from 1 to the group's number of pairs shows pair n and moves
// the counter to n + 1, or back to 1 after the last pair. A counter outside
// that range shows no question and becomes "Use=1", so a malformed group
// never shows a key line, the end line or another group's lines. A group
// whose key line is not followed by a usage line has no counter: nothing is
// shown and no line is rewritten, so no question of the teacher's is lost.
//
// The store is checked again after each round of events, since a handler
// run in between (Another Game, Quit) may replace it.
bool lookUpQuestion(std::vector<std::string>& lines, const std::int16_t& lineCount, const std::string& key,
                    platform::EventLoop& events, std::string& question, std::string& answer);

// Sets every usage line of the store to "Use=1"; other lines stay as they are.
void resetUsageCounters(std::vector<std::string>& lines, std::int16_t lineCount);

enum class SaveOutcome {
    Saved,
    Skipped,  // the lines were not loaded from this path: the file is left alone
    Failed,   // the file could not be replaced; the old one is whole
};

// Writes the store back to `path`, replacing the file atomically, but only
// when the lines were loaded from that very path (`loadedFrom`). Silent: the
// caller shows nothing either way.
SaveOutcome saveQuestionLines(const std::string& path, const std::string& loadedFrom,
                              const std::vector<std::string>& lines, std::int16_t lineCount);

}  // namespace wadeway
