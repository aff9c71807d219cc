// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <vector>

namespace quizscribe {

class Form1;

// What a writer holds that no file has yet: the entries of its list and the
// texts in its three boxes. A writer in a browser keeps them in the
// browser's storage as they change, so that a closed tab loses nothing.
struct UnsavedEntries {
    // As in the writer's lists: slot 0 is never filled.
    std::vector<std::string> keys = std::vector<std::string>(1);
    std::vector<std::string> questions = std::vector<std::string>(1);
    std::vector<std::string> answers = std::vector<std::string>(1);
    // The key, question and answer boxes, as typed (UTF-8).
    std::array<std::string, 3> boxes;

    bool empty() const;
};

// The lines that keep `form`'s unsaved work: a heading, the three boxes, then
// each entry's key, question and answer.
std::vector<std::string> unsavedEntryLines(const Form1& form);
// Reads lines written by unsavedEntryLines. False for lines it did not
// write (cut short, another file, more entries than a list holds).
bool readUnsavedEntries(const std::vector<std::string>& lines, UnsavedEntries& kept);
// Puts kept work back into the writer, in place of its list and boxes.
void restoreUnsavedEntries(const UnsavedEntries& kept, Form1& form);
// A short text that changes whenever the unsaved work may have changed: the
// number of entries and the boxes.
std::string unsavedState(const Form1& form);

}  // namespace quizscribe
