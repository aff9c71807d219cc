// SPDX-License-Identifier: GPL-3.0-or-later
// Splits arbitrary bytes as the command line of a program to start, into its
// arguments and into the file argument a text editor takes. Checks that a
// line without quotes splits at its blanks and tabs and nowhere else, with
// every backslash kept.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/qt/command_line.h"

namespace {

std::vector<std::string> splitAtBlanks(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : line) {
        if (c == ' ' || c == '\t') {
            if (!word.empty()) {
                words.push_back(std::move(word));
                word.clear();
            }
        } else {
            word += c;
        }
    }
    if (!word.empty()) {
        words.push_back(std::move(word));
    }
    return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string line(fuzz::asBytes(data, size));
    const auto arguments = platform::qt::splitCommandLine(line);
    const std::string file = platform::qt::fileArgumentOf(line);
    fuzz::check(file.size() <= line.size());
    if (line.find('"') == std::string::npos) {
        fuzz::check(arguments == splitAtBlanks(line));
    }
    return 0;
}
