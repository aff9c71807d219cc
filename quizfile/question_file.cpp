// SPDX-License-Identifier: GPL-3.0-or-later
#include "quizfile/question_file.h"

#include "platform/files/text_kind.h"
#include "platform/text/text_compare.h"
#include "platform/text/translation.h"

namespace quizfile {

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

// On a failed read only the error is set: ok stays false and lines stays empty.
QuestionLoad loadQuestionLines(const std::filesystem::path& path) {
    QuestionLoad load;
    // The limit is passed to the reader, so that a wrong file of any size is
    // refused at its line 32768 instead of after it was read whole.
    auto read = platform::readSingleByteTextLines(path, kMaxQuestionLines);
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
    // The whole file is refused before any line is scanned, and this bound also keeps the 16-bit
    // keyLineCount from overflowing.
    if (lines.size() > kMaxQuestionLines) {
        scan.error = platform::fill(platform::tr("more than %1 lines"), {std::to_string(kMaxQuestionLines)});
        return scan;
    }
    for (const auto& line : lines) {
        if (!isKeyLine(line)) {
            continue;
        }
        ++scan.keyLineCount;
        // A bare "key=" in any letter case counts as a key line but gives no label.
        if (line.size() == 4) {
            continue;
        }
        // The test comes before the push, so 51 labels pass and the 52nd fails, leaving no labels.
        if (scan.labels.size() == kMaxStoneLabels) {
            scan.error =
                platform::fill(platform::tr("more than %1 key labels"), {std::to_string(kMaxStoneLabels)});
            scan.labels.clear();
            return scan;
        }
        // The label is the rest of the line as written, its spaces and letter case kept.
        scan.labels.push_back(line.substr(4));
    }
    scan.ok = true;
    return scan;
}

}  // namespace quizfile
