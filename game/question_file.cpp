// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/question_file.h"

#include <algorithm>

#include "game/settings_file.h"
#include "game/wadewayfm.h"
#include "platform/text_compare.h"
#include "platform/text_file.h"

namespace wadeway {

namespace {

// A line that marks structure, never a question or an answer.
bool isStructureLine(std::string_view line) {
    return isKeyLine(line) || isEndLine(line);
}

}  // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return platform::equalsIgnoringCase(a, b);
}

bool isKeyLine(std::string_view line) {
    return platform::startsWithIgnoringCase(line, "key=");
}
bool isUsageLine(std::string_view line) {
    return platform::startsWithIgnoringCase(line, "use=");
}
bool isEndLine(std::string_view line) {
    return equalsIgnoringCase(line, kEndLine);
}

std::size_t storedLineCount(const std::vector<std::string>& lines, std::int16_t lineCount) {
    return std::min(static_cast<std::size_t>(std::max<std::int16_t>(lineCount, 0)), lines.size());
}

QuestionLoad loadQuestionLines(const std::filesystem::path& path) {
    QuestionLoad load;
    // The limit is passed to the reader, so that a wrong file of any size is
    // refused at its line 32768 instead of after it was read whole.
    auto read = platform::readTextLines(path, kMaxQuestionLines);
    if (!read.ok) {
        load.error = std::move(read.error);
        return load;
    }
    load.lines = std::move(read.lines);
    load.ok = true;
    return load;
}

KeyLabels collectKeyLabels(const std::vector<std::string>& lines) {
    KeyLabels scan;
    if (lines.size() > kMaxQuestionLines) {
        scan.error = "more than " + std::to_string(kMaxQuestionLines) + " lines";
        return scan;
    }
    for (const auto& line : lines) {
        if (!isKeyLine(line)) {
            continue;
        }
        ++scan.keyLineCount;
        if (line.size() == 4) {
            continue;
        }
        if (scan.labels.size() == kMaxStoneLabels) {
            scan.error = "more than " + std::to_string(kMaxStoneLabels) + " key labels";
            scan.labels.clear();
            return scan;
        }
        scan.labels.push_back(line.substr(4));
    }
    scan.ok = true;
    return scan;
}

bool lookUpQuestion(std::vector<std::string>& lines, const std::int16_t& lineCount, const std::string& key,
                    platform::EventLoop& events, std::string& question, std::string& answer) {
    question = kNoQuestion;
    answer.clear();

    const std::string search = "Key=" + key;
    std::size_t keyIndex = 0;
    bool matched = false;
    platform::TimeSliceYield yield(events);
    for (std::size_t i = 0; i < storedLineCount(lines, lineCount); ++i) {
        yield();
        if (i < storedLineCount(lines, lineCount) && equalsIgnoringCase(lines[i], search)) {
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

SaveOutcome saveQuestionLines(const std::string& path, const std::string& loadedFrom,
                              const std::vector<std::string>& lines, std::int16_t lineCount) {
    if (loadedFrom.empty() || path != loadedFrom) {
        return SaveOutcome::Skipped;
    }
    const std::size_t size = storedLineCount(lines, lineCount);
    const auto written =
        size == lines.size()
            ? platform::replaceTextFile(path, lines)
            : platform::replaceTextFile(path, std::vector<std::string>(lines.begin(), lines.begin() + size));
    return written.ok ? SaveOutcome::Saved : SaveOutcome::Failed;
}

// --- The main window's operations on its question file.

bool Wadewayfm::LoadQuestionFile() {
    // Lines in memory belong to a file only once they have been read from it:
    // until this load succeeds, no save may write them anywhere.
    LoadedQuestionFilePath.clear();
    auto load = loadQuestionLines(QuestionFilePath);
    if (!load.ok) {
        return false;
    }
    QuestionLines = std::move(load.lines);
    QuestionLineCount = static_cast<std::int16_t>(QuestionLines.size());
    LoadedQuestionFilePath = QuestionFilePath;
    return true;
}

namespace {

// The window's event loop as the lookup sees it: once a set-up chosen in
// between has replaced the store, the lookup is shown an empty one and stops,
// so it never steps a counter of the new game's file.
class LookupEvents final : public platform::EventLoop {
  public:
    LookupEvents(platform::EventLoop& events, const std::uint64_t& generation, std::int16_t& lineCount)
        : events_(events), generation_(generation), started_(generation), lineCount_(lineCount) {}
    void processEvents() override { after(&platform::EventLoop::processEvents); }
    void processPendingEvents() override { after(&platform::EventLoop::processPendingEvents); }
    platform::YieldPace yieldPace() const override { return events_.yieldPace(); }

  private:
    void after(void (platform::EventLoop::*run)()) {
        (events_.*run)();
        if (generation_ != started_) {
            lineCount_ = 0;
        }
    }
    platform::EventLoop& events_;
    const std::uint64_t& generation_;
    const std::uint64_t started_;
    std::int16_t& lineCount_;
};

}  // namespace

bool Wadewayfm::LookUpQuestion(const std::string& key) {
    std::int16_t lineCount = QuestionLineCount;
    LookupEvents events(platform_.events(), SetUpGeneration, lineCount);
    return lookUpQuestion(QuestionLines, lineCount, key, events, CurrentQuestion, CurrentAnswer);
}

void Wadewayfm::ResetUsageCounters() {
    resetUsageCounters(QuestionLines, QuestionLineCount);
}

void Wadewayfm::SaveQuestionFile() {
    saveQuestionLines(QuestionFilePath, LoadedQuestionFilePath, QuestionLines, QuestionLineCount);
}

}  // namespace wadeway
