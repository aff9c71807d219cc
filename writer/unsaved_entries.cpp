// SPDX-License-Identifier: GPL-3.0-or-later
#include "writer/unsaved_entries.h"

#include <cstddef>
#include <cstdint>
#include <utility>

#include "writer/form1.h"

namespace quizscribe {

namespace {

constexpr const char* kHeading = "Quizscribe unsaved entries 1";

// A box's text as one line of the file: a line break pasted into it would
// split the file's lines and lose the entries after it.
std::string oneLine(std::string text) {
    for (char& c : text) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return text;
}

}  // namespace

bool UnsavedEntries::empty() const {
    return keys.size() <= 1 && boxes[0].empty() && boxes[1].empty() && boxes[2].empty();
}

std::vector<std::string> unsavedEntryLines(const Form1& form) {
    std::vector<std::string> lines;
    const auto count = static_cast<std::size_t>(form.EntryCount);
    lines.reserve(4 + 3 * count);
    lines.emplace_back(kHeading);
    lines.push_back(oneLine(form.Text4.text()));
    lines.push_back(oneLine(form.Text1.text()));
    lines.push_back(oneLine(form.Text2.text()));
    for (std::size_t i = 1; i <= count; ++i) {
        lines.push_back(form.EntryKeys[i]);
        lines.push_back(form.EntryQuestions[i]);
        lines.push_back(form.EntryAnswers[i]);
    }
    return lines;
}

bool readUnsavedEntries(const std::vector<std::string>& lines, UnsavedEntries& kept) {
    if (lines.size() < 4 || lines[0] != kHeading || (lines.size() - 4) % 3 != 0 ||
        (lines.size() - 4) / 3 > static_cast<std::size_t>(kMaxEntries)) {
        return false;
    }
    UnsavedEntries read;
    read.boxes = {lines[1], lines[2], lines[3]};
    for (std::size_t i = 4; i < lines.size(); i += 3) {
        read.keys.push_back(lines[i]);
        read.questions.push_back(lines[i + 1]);
        read.answers.push_back(lines[i + 2]);
    }
    kept = std::move(read);
    return true;
}

void restoreUnsavedEntries(const UnsavedEntries& kept, Form1& form) {
    form.EntryKeys = kept.keys;
    form.EntryQuestions = kept.questions;
    form.EntryAnswers = kept.answers;
    form.EntryCount = static_cast<std::int16_t>(kept.keys.size() - 1);
    form.WorkSaved = false;
    form.Text4.setText(kept.boxes[0]);
    form.Text1.setText(kept.boxes[1]);
    form.Text2.setText(kept.boxes[2]);
    // Filling the boxes is no typing: no reminder is due.
    form.DingArmed = false;
    form.Label1.setVisible(false);
}

std::string unsavedState(const Form1& form) {
    return std::to_string(form.EntryCount) + '\n' + form.Text4.text() + '\n' + form.Text1.text() + '\n' +
           form.Text2.text();
}

}  // namespace quizscribe
