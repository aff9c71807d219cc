// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform::qt {

// What a program says about itself on its command line.
struct ProgramUsage {
    std::string command;          // the installed command, "wadeway"
    std::string version;          // "1.0.0"
    std::string synopsis;         // the usage lines after the command, one per form
    std::string summary;          // what the program is, a line or two
    std::size_t maxOperands = 0;  // arguments that are not options it takes
};

// The command line read before any window is made.
struct ProgramOptions {
    enum class Ask { Run, Help, Version, Refuse };
    Ask ask = Ask::Run;
    std::vector<std::string> operands;  // arguments that are not options, in order
    std::string refusal;                // why the command line was refused
};

ProgramOptions readProgramOptions(const std::vector<std::string>& arguments, std::size_t maxOperands);

std::string usageText(const ProgramUsage& usage);

// Answers --help, --version and a refused command line on the standard
// streams. Returns the exit status when the program should end now (0 for
// help and version, 2 for a refusal), or -1 when it should run.
int answerProgramOptions(const ProgramUsage& usage, const ProgramOptions& options);

// The line to print when no window can be shown because no display is
// reachable, or an empty text when there is one (or when the Qt platform was
// chosen explicitly, as the tests and the offscreen tools do). Qt itself
// would abort with a core dump instead of saying what is missing.
std::string missingDisplay(const std::string& command);

// Every program's first steps: reads the command line, answers it, and
// checks for a display. Returns the exit status to end with, or -1 to run.
int settleStart(const ProgramUsage& usage, int argc, char** argv, ProgramOptions& options);

}  // namespace platform::qt
