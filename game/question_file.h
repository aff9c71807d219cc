// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/events/event_loop.h"
#include "platform/text/translation.h"
#include "quizfile/question_file.h"

namespace wadeway {

// The format's limits, rules and reader, under the game's own names.
using quizfile::collectKeyLabels;
using quizfile::equalsIgnoringCase;
using quizfile::isEndLine;
using quizfile::isKeyLine;
using quizfile::isUsageLine;
using quizfile::kEndLine;
using quizfile::KeyLabels;
using quizfile::kMaxQuestionLines;
using quizfile::kMaxStoneLabels;
using quizfile::kTrailerLine;
using quizfile::loadQuestionLines;
using quizfile::QuestionLoad;

// Shown through tr() in the question panel.
inline constexpr const char* kNoQuestion = platform::trNoop("No questions for this stone ");
// The lines a lookup, reset or save works on: the first `lineCount` of
// `lines`, and never more than `lines` holds.
std::size_t storedLineCount(const std::vector<std::string>& lines, std::int16_t lineCount);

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

// What a save has to know of the lines in memory: the file they were read
// from and what they were when read. Only the usage lines can change in
// memory (a play or a reset rewrites nothing else), so they are all that is
// kept to tell a changed store from the file's own lines.
struct QuestionFileOrigin {
    // Empty when the lines in memory belong to no file: nothing may be saved.
    std::string path;
    std::size_t lineCount = 0;
    std::vector<std::pair<std::size_t, std::string>> usageLines;

    static QuestionFileOrigin of(const std::string& path, const std::vector<std::string>& lines);
    // True when a line of `lines` differs from the file as it was read.
    bool changedIn(const std::vector<std::string>& lines) const;
};

enum class SaveOutcome {
    Saved,
    Unchanged,  // every line is as it was read: the file's bytes are left as they are
    Skipped,    // the lines were not read from this path, or not as many: the file is left alone
    Failed,     // the file could not be replaced; the old one is whole
};

struct QuestionSave {
    SaveOutcome outcome = SaveOutcome::Skipped;
    std::string error;  // why the file could not be written, naming it
};

// Writes the store back to `path`, replacing the file atomically, but only
// the lines read from that very path (`origin`), only as many as were read,
// and only when one of them has changed since. After a save, `origin` holds
// the lines as written.
QuestionSave saveQuestionLines(const std::string& path, QuestionFileOrigin& origin,
                               const std::vector<std::string>& lines, std::int16_t lineCount);

}  // namespace wadeway
