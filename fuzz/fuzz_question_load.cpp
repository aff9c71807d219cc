// SPDX-License-Identifier: GPL-3.0-or-later
// Loads arbitrary bytes as a question file through the game's own load (the
// streaming reader with its line limit), then plays the set-up's label pass,
// lookups and resets on what was loaded. Checks that the streaming reader
// finds the same lines as the whole-buffer split, and that a file is refused
// when it holds more lines than the game can count or cannot be text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/question_play.h"
#include "game/question_file.h"
#include "platform/files/line_reading.h"
#include "platform/files/text_kind.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte steers the play; the rest is the file.
    const auto bytes = fuzz::asBytes(data + 1, size - 1);
    const auto file = fuzz::scratch().write("questions.txt", bytes);

    wadeway::QuestionLoad load = wadeway::loadQuestionLines(file);
    const auto expected = platform::splitLines(bytes);
    // The reader decides how lines end from the file's first part: a file
    // that passes the limit with lone LFs as line ends, up to the line its
    // first CR LF ends, stays refused, whatever it holds read as a whole.
    const bool refusedEarly =
        platform::splitLines(fuzz::upToFirstCrLf(bytes)).size() > wadeway::kMaxQuestionLines;
    if (expected.size() > wadeway::kMaxQuestionLines || refusedEarly) {
        fuzz::check(!load.ok && load.lines.empty() && !load.error.empty());
        return 0;
    }
    // A file that cannot be text (NUL bytes, a UTF-16 or UTF-32 mark) is
    // refused with the reason the platform gives for those very lines.
    if (const std::string notText = platform::whyNotSingleByteText(file, expected); !notText.empty()) {
        fuzz::check(!load.ok && load.lines.empty() && load.error == notText);
        return 0;
    }
    fuzz::check(load.ok && load.lines == expected);
    fuzz::playQuestionLines(std::move(load.lines), data[0]);
    return 0;
}
