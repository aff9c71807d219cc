// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/question_file.h"

#include <algorithm>

#include "game/settings_file.h"
#include "game/wadewayfm.h"
#include "platform/files/atomic_save.h"
#include "platform/text/encodings.h"
#include "platform/text/text_compare.h"
#include "platform/text/translation.h"

namespace wadeway {

namespace {

// A line that marks structure, never a question or an answer.
bool isStructureLine(std::string_view line) {
    return isKeyLine(line) || isEndLine(line);
}

}  // namespace

std::size_t storedLineCount(const std::vector<std::string>& lines, std::int16_t lineCount) {
    return std::min(static_cast<std::size_t>(std::max<std::int16_t>(lineCount, 0)), lines.size());
}

bool lookUpQuestion(std::vector<std::string>& lines, const std::int16_t& lineCount, const std::string& key,
                    platform::EventLoop& events, std::string& question, std::string& answer) {
    question = platform::tr(kNoQuestion);
    answer.clear();

    const std::string search = "Key=" + key;
    const platform::FoldedText searched(search);  // folded once, not at every line
    std::size_t keyIndex = 0;
    bool matched = false;
    platform::TimeSliceYield yield(events);
    for (std::size_t i = 0; i < storedLineCount(lines, lineCount); ++i) {
        yield();
        if (i < storedLineCount(lines, lineCount) && searched.matches(lines[i])) {
            keyIndex = i;
            matched = true;
            break;
        }
    }
    const std::size_t size = storedLineCount(lines, lineCount);
    if (!matched || keyIndex >= size) {
        return false;
    }
    const std::size_t usage = keyIndex + 1;
    if (usage >= size || !isUsageLine(lines[usage])) {
        return false;
    }

    // The group's pairs run from the line after the usage line to the next
    // key line, the end line or the end of the store; a question left without
    // its answer there is not a pair.
    const std::size_t first = usage + 1;
    std::size_t end = first;
    while (end < size && !isStructureLine(lines[end])) {
        ++end;
    }
    const std::int64_t pairs = static_cast<std::int64_t>((end - first) / 2);

    const std::int64_t n = readLeadingNumber(std::string_view(lines[usage]).substr(4));
    if (n < 1 || n > pairs) {
        lines[usage] = "Use=1";
        return false;
    }
    const std::int64_t next = n < pairs ? n + 1 : 1;
    lines[usage] = "Use=" + std::to_string(next);
    const std::size_t at = keyIndex + 2 * static_cast<std::size_t>(n);
    question = lines[at];
    answer = lines[at + 1];
    return true;
}

void resetUsageCounters(std::vector<std::string>& lines, std::int16_t lineCount) {
    const std::size_t size = storedLineCount(lines, lineCount);
    for (std::size_t i = 0; i < size; ++i) {
        if (isUsageLine(lines[i])) {
            lines[i] = "Use=1";
        }
    }
}

QuestionFileOrigin QuestionFileOrigin::of(const std::string& path, const std::vector<std::string>& lines) {
    QuestionFileOrigin origin;
    origin.path = path;
    origin.lineCount = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (isUsageLine(lines[i])) {
            origin.usageLines.emplace_back(i, lines[i]);
        }
    }
    return origin;
}

bool QuestionFileOrigin::changedIn(const std::vector<std::string>& lines) const {
    return std::any_of(usageLines.begin(), usageLines.end(), [&](const auto& usage) {
        return usage.first >= lines.size() || lines[usage.first] != usage.second;
    });
}

QuestionSave saveQuestionLines(const std::string& path, QuestionFileOrigin& origin,
                               const std::vector<std::string>& lines, std::int16_t lineCount) {
    QuestionSave save;
    const bool asManyAsRead = lines.size() == origin.lineCount && lineCount >= 0 &&
                              static_cast<std::size_t>(lineCount) == origin.lineCount;
    if (origin.path.empty() || path != origin.path || !asManyAsRead) {
        save.outcome = SaveOutcome::Skipped;
        return save;
    }
    // A game in which no question was shown leaves the file as the teacher
    // wrote it, line ends and all.
    if (!origin.changedIn(lines)) {
        save.outcome = SaveOutcome::Unchanged;
        return save;
    }
    const auto written = platform::replaceTextFile(path, lines);
    if (!written.ok()) {
        save.outcome = SaveOutcome::Failed;
        save.error = written.error();
        return save;
    }
    origin = QuestionFileOrigin::of(path, lines);
    save.outcome = SaveOutcome::Saved;
    return save;
}

// --- The main window's operations on its question file.

bool Wadewayfm::LoadQuestionFile() {
    // Lines in memory belong to a file only once they have been read from it
    // whole: until this read succeeds, no save may write them anywhere.
    LoadedQuestionFile = {};
    QuestionLoad load = loadQuestionLines(QuestionFilePath);
    if (!load.ok) {
        return false;
    }
    const KeyLabels keys = collectKeyLabels(load.lines);
    if (!keys.ok) {
        return false;
    }
    // The labels and the lines the lookup plays from come from this one read;
    // the store and its count change only now that it has succeeded.
    StoneLabels.fill(std::string());
    std::copy(keys.labels.begin(), keys.labels.end(), StoneLabels.begin());
    LoopIndex = static_cast<std::int16_t>(keys.labels.size());
    KeyLineCount = keys.keyLineCount;
    QuestionLines = std::move(load.lines);
    QuestionLineCount = static_cast<std::int16_t>(QuestionLines.size());
    LoadedQuestionFile = QuestionFileOrigin::of(QuestionFilePath, QuestionLines);
    return true;
}

namespace {

// The window's event loop as the lookup sees it: once a set-up chosen in
// between has replaced the store, or the window was closed, the lookup is
// shown an empty one and stops, so it never steps a counter of the new game's
// file, nor one of a game that is over.
class LookupEvents final : public platform::EventLoop {
  public:
    LookupEvents(platform::EventLoop& events, const platform::Window& window, const std::uint64_t& generation,
                 std::int16_t& lineCount)
        : events_(events),
          window_(window),
          generation_(generation),
          started_(generation),
          lineCount_(lineCount) {}
    void processEvents() override { after(&platform::EventLoop::processEvents); }
    void processPendingEvents() override { after(&platform::EventLoop::processPendingEvents); }
    platform::YieldPace yieldPace() const override { return events_.yieldPace(); }

  private:
    void after(void (platform::EventLoop::*run)()) {
        (events_.*run)();
        if (generation_ != started_ || window_.unloaded()) {
            lineCount_ = 0;
        }
    }
    platform::EventLoop& events_;
    const platform::Window& window_;
    const std::uint64_t& generation_;
    const std::uint64_t started_;
    std::int16_t& lineCount_;
};

}  // namespace

bool Wadewayfm::LookUpQuestion(const std::string& key) {
    std::int16_t lineCount = QuestionLineCount;
    LookupEvents events(platform_.events(), *this, SetUpGeneration, lineCount);
    return lookUpQuestion(QuestionLines, lineCount, key, events, CurrentQuestion, CurrentAnswer);
}

void Wadewayfm::ResetUsageCounters() {
    resetUsageCounters(QuestionLines, QuestionLineCount);
}

void Wadewayfm::SaveQuestionFile() {
    // A save that fails is never passed over: the quizmaster hears which file
    // and why, and may try again (once the disk has room, say) or go on
    // without it, the file then keeping what it held before.
    for (;;) {
        const QuestionSave save =
            saveQuestionLines(QuestionFilePath, LoadedQuestionFile, QuestionLines, QuestionLineCount);
        if (save.outcome != SaveOutcome::Failed) {
            return;
        }
        const platform::MessageResult reply = platform_.messageBox(
            {platform::fill(
                 platform::tr("The data file could not be saved, so the progress of this game is not in "
                              "it:\r\n%1\r\n\r\nRetry tries again. Cancel goes on without saving, "
                              "and the file stays as it was."),
                 {platform::decodeForDisplay(save.error)}),
             "Wadeway", platform::MessageButtons::RetryCancel, platform::MessageIcon::Exclamation});
        if (reply != platform::MessageResult::Retry) {
            return;
        }
    }
}

}  // namespace wadeway
