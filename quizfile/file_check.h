// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace quizfile {

// A check of a question or settings file before the lesson: how the game
// will read it, by the game's own reader and rules, in words a teacher
// understands. Texts are UTF-8, for the screen and the terminal.
struct FileCheck {
    // What the file holds and how the game will use it.
    std::vector<std::string> summary;
    // Each thing that goes wrong in class, with its line number where it has
    // one, in the order of the file.
    std::vector<std::string> problems;

    bool clean() const { return problems.empty(); }
    // The whole report: the summary, then the problems or the word that the
    // file is ready.
    std::vector<std::string> report() const;
};

// Checks the lines of a question file as the game loads them.
FileCheck checkQuestionLines(const std::vector<std::string>& lines);
// Checks the lines of a settings file: its 25 items.
FileCheck checkSettingsLines(const std::vector<std::string>& lines);

// A file named *.ini is a settings file; any other is a question file.
bool isSettingsFileName(const std::filesystem::path& path);

// Reads the file with the game's reader and checks it as its name says.
FileCheck checkFile(const std::filesystem::path& path);

}  // namespace quizfile
