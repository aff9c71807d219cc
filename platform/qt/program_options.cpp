// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/program_options.h"

#include <cstdio>
#include <cstdlib>
#include "platform/text/translation.h"

namespace platform::qt {

namespace {

// An empty variable counts as unset.
bool hasValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

// Walks the arguments once. After "--", every argument is an operand, even one starting with "-".
// A lone "-" is also an operand, because only arguments longer than one character can be options.
// For example, with maxOperands 1, the arguments ["a", "b"] give operands ["a"] and a refusal
// "unexpected argument b".
ProgramOptions readProgramOptions(const std::vector<std::string>& arguments, std::size_t maxOperands) {
    ProgramOptions options;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (argument == "--help" || argument == "-h")) {
            // Help wins over everything else on the line, as it says how to fix it.
            options.ask = ProgramOptions::Ask::Help;
            return options;
        } else if (!optionsEnded && argument == "--version") {
            options.ask = ProgramOptions::Ask::Version;
        } else if (!optionsEnded && argument.size() > 1 && argument.front() == '-') {
            // While the line stands refused, a further unknown option keeps the earlier reason.
            if (options.ask != ProgramOptions::Ask::Refuse) {
                options.refusal = platform::fill(platform::tr("unknown option %1"), {argument});
            }
            options.ask = ProgramOptions::Ask::Refuse;
        } else if (options.operands.size() < maxOperands) {
            options.operands.push_back(argument);
        } else if (options.ask != ProgramOptions::Ask::Refuse) {
            options.ask = ProgramOptions::Ask::Refuse;
            options.refusal = platform::fill(platform::tr("unexpected argument %1"), {argument});
        }
    }
    return options;
}

// Each synopsis line becomes its own line with the command. Only the first line starts with
// "Usage:". The others are indented by that word's width plus one, so the commands line up. For
// example, command "cmd" with synopsis "FILE\n--list" gives "Usage: cmd FILE" and then seven
// spaces before "cmd --list". An empty synopsis gives just "Usage: cmd".
std::string usageText(const ProgramUsage& usage) {
    const std::string usageWord = platform::tr("Usage:");
    std::string text = usageWord;
    std::string line;
    // The added "\n" flushes the last synopsis line, which has no newline of its own.
    for (char c : usage.synopsis + "\n") {
        if (c != '\n') {
            line += c;
            continue;
        }
        // `text` equals the bare word only before the first synopsis line has been added.
        text += (text == usageWord ? " " : std::string(usageWord.size() + 1, ' ')) + usage.command +
                (line.empty() ? "" : " " + line) + "\n";
        line.clear();
    }
    text += "\n" + usage.summary + "\n\n";
    text += "  -h, --help     " + platform::tr("print this help and exit") + "\n";
    text += "      --version  " + platform::tr("print the version and exit") + "\n";
    return text;
}

int answerProgramOptions(const ProgramUsage& usage, const ProgramOptions& options) {
    switch (options.ask) {
        case ProgramOptions::Ask::Help:
            std::fputs(usageText(usage).c_str(), stdout);
            return 0;
        case ProgramOptions::Ask::Version:
            std::printf("%s %s\n", usage.command.c_str(), usage.version.c_str());
            return 0;
        case ProgramOptions::Ask::Refuse:
            std::fprintf(stderr, "%s: %s\n", usage.command.c_str(), options.refusal.c_str());
            std::fputs(usageText(usage).c_str(), stderr);
            return 2;
        case ProgramOptions::Ask::Run:
            break;
    }
    // Run, and any value outside the listed cases, means the program goes on.
    return -1;
}

std::string missingDisplay(const std::string& command) {
    // Any one of these variables set to a non-empty value counts as a display.
    if (hasValue("QT_QPA_PLATFORM") || hasValue("DISPLAY") || hasValue("WAYLAND_DISPLAY")) {
        return {};
    }
    return command + ": " +
           platform::tr(
               "no display: start it in an X11 or Wayland desktop session (DISPLAY or WAYLAND_DISPLAY "
               "is not set)");
}

// argv[0] is skipped. The options are filled in even when a status is returned. Help and version
// are answered before the display check, so they work without a display.
int settleStart(const ProgramUsage& usage, int argc, char** argv, ProgramOptions& options) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    options = readProgramOptions(arguments, usage.maxOperands);
    if (const int status = answerProgramOptions(usage, options); status >= 0) {
        return status;
    }
    if (const std::string line = missingDisplay(usage.command); !line.empty()) {
        std::fprintf(stderr, "%s\n", line.c_str());
        // Status 1 tells a missing display apart from a refused command line, which gives 2.
        return 1;
    }
    return -1;
}

}  // namespace platform::qt
