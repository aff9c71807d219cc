// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace platform::qt {

// Splits a command line as programs on the system the command lines were
// written for split theirs: blanks and tabs part the arguments outside double
// quotes; inside an argument, 2n backslashes before a quote give n backslashes
// and the quote opens or closes a quoted part, 2n+1 give n backslashes and a
// literal quote, and "" inside a quoted part is a literal quote; other
// backslashes stand as they are. The program name (the first argument) ends at
// the first blank, or at its closing quote, and knows no backslash escapes.
std::vector<std::string> splitCommandLine(const std::string& commandLine);

// What follows the program name, as one argument: a text editor takes the
// rest of its command line as the name of the file to open, blanks included;
// quotes around all of it are dropped.
std::string fileArgumentOf(const std::string& commandLine);

}  // namespace platform::qt
