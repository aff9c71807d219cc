// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "bench/anchored.h"
#include "game/question_file.h"

namespace bench {

// The lines of the largest file: the game's limit, or a few hundred in the
// smoke run (still every key with its pairs).
inline std::size_t questionLines() {
    return size(wadeway::kMaxQuestionLines, 200);
}

// 23 keys (one per stone) whose pairs fill a question file to the line limit:
// the end line, the trailer and a note after it close it. The last key's
// lookup is the slowest a stone click can meet. `letter` goes into every key,
// question and answer after its first word, and `opening` in front of every
// question: bytes beyond ASCII there make each comparison of the lookup take
// the way of Unicode or Windows-1252.
inline std::vector<std::string> largestPlayableFile(const std::string& letter = "",
                                                    const std::string& opening = "") {
    constexpr std::size_t keys = 23;
    const std::size_t pairLines = questionLines() - 3 - 2 * keys;
    const std::size_t pairs = pairLines / 2;
    std::vector<std::string> lines;
    lines.reserve(questionLines());
    for (std::size_t k = 0; k < keys; ++k) {
        lines.push_back("Key=K" + letter + std::to_string(k));
        lines.push_back("Use=1");
        const std::size_t inGroup = pairs / keys + (k == keys - 1 ? pairs % keys : 0);
        for (std::size_t p = 0; p < inGroup; ++p) {
            lines.push_back(opening + "Question " + letter + std::to_string(p + 1) + " of key K" + letter +
                            std::to_string(k) + "?");
            lines.push_back("Answer " + letter + std::to_string(p + 1));
        }
    }
    lines.push_back(wadeway::kEndLine);
    lines.push_back(wadeway::kTrailerLine);
    while (lines.size() < questionLines()) {
        lines.push_back("a note after the trailer");
    }
    return lines;
}

inline constexpr const char* kLastKey = "K22";

// The last key of largestPlayableFile(letter), with its letter.
inline std::string lastKey(const std::string& letter) {
    return "K" + letter + "22";
}

}  // namespace bench
