// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/command_line.h"

#include <cstddef>

namespace platform::qt {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::size_t skipBlanks(const std::string& s, std::size_t i) {
    while (i < s.size() && isBlank(s[i])) {
        ++i;
    }
    return i;
}

// Reads the program name from `i`; returns where it ends.
std::size_t readProgram(const std::string& s, std::size_t i, std::string& program) {
    // A quoted program name runs to the next quote with no escapes, and an unclosed quote takes
    // the rest of the line. Example: "C:\My App\x.exe" /f gives C:\My App\x.exe and resumes after
    // the closing quote.
    if (i < s.size() && s[i] == '"') {
        const std::size_t close = s.find('"', i + 1);
        if (close == std::string::npos) {
            program = s.substr(i + 1);
            return s.size();
        }
        program = s.substr(i + 1, close - i - 1);
        return close + 1;
    }
    std::size_t end = i;
    while (end < s.size() && !isBlank(s[end])) {
        ++end;
    }
    program = s.substr(i, end - i);
    return end;
}

}  // namespace

std::vector<std::string> splitCommandLine(const std::string& commandLine) {
    std::vector<std::string> args;
    std::size_t i = skipBlanks(commandLine, 0);
    // An empty or all-blank line gives no arguments, not an empty program name.
    if (i >= commandLine.size()) {
        return args;
    }
    std::string program;
    i = readProgram(commandLine, i, program);
    args.push_back(std::move(program));

    const std::string& s = commandLine;
    while (true) {
        i = skipBlanks(s, i);
        if (i >= s.size()) {
            break;
        }
        std::string arg;
        bool quoted = false;
        // Blanks end an argument only outside quotes. Quoting can open and close several times
        // within one argument: a"b c"d gives ab cd.
        while (i < s.size() && (quoted || !isBlank(s[i]))) {
            if (s[i] == '\\') {
                std::size_t run = 0;
                while (i < s.size() && s[i] == '\\') {
                    ++run;
                    ++i;
                }
                // Example: three backslashes then a quote give one backslash and a literal quote
                // (3/2 = 1, and 3 is odd). Four give two backslashes, and the quote then toggles
                // quoting.
                if (i < s.size() && s[i] == '"') {
                    arg.append(run / 2, '\\');
                    if (run % 2 == 1) {
                        arg.push_back('"');
                        ++i;
                    }
                } else {
                    arg.append(run, '\\');
                }
                continue;
            }
            if (s[i] == '"') {
                // Inside quotes, a doubled quote yields one literal quote and quoting stays on.
                if (quoted && i + 1 < s.size() && s[i + 1] == '"') {
                    arg.push_back('"');
                    i += 2;
                    continue;
                }
                quoted = !quoted;
                ++i;
                continue;
            }
            arg.push_back(s[i]);
            ++i;
        }
        args.push_back(std::move(arg));
    }
    return args;
}

// Cuts the program name with readProgram(), as splitCommandLine() does, then takes the rest as
// written, with the outer blanks trimmed.
std::string fileArgumentOf(const std::string& commandLine) {
    std::string program;
    std::size_t i = skipBlanks(commandLine, 0);
    i = readProgram(commandLine, i, program);
    i = skipBlanks(commandLine, i);
    std::size_t end = commandLine.size();
    while (end > i && isBlank(commandLine[end - 1])) {
        --end;
    }
    std::string rest = commandLine.substr(i, end - i);
    // Outer quotes are dropped only when the closing quote is the only other quote. For "a" "b"
    // the first inner quote is at index 2, not the last, so the quotes stay.
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"' &&
        rest.find('"', 1) == rest.size() - 1) {
        rest = rest.substr(1, rest.size() - 2);
    }
    return rest;
}

}  // namespace platform::qt
