// SPDX-License-Identifier: GPL-3.0-or-later
// Treats arbitrary bytes as the lines of a question file, split in memory,
// and plays lookups and resets on them. The file-level target
// (fuzz_question_load) goes through the real reader; this one reaches the
// play faster on small inputs.
#include <cstddef>
#include <cstdint>

#include "fuzz/question_play.h"
#include "platform/files/line_reading.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    auto lines = platform::splitLines(fuzz::asBytes(data + 1, size - 1));
    if (lines.size() > wadeway::kMaxQuestionLines) {
        return 0;  // the load refuses such a file
    }
    fuzz::playQuestionLines(std::move(lines), data[0]);
    return 0;
}
