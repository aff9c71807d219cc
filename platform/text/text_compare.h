// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Letter case is ignored by this one rule wherever the programs compare
// text: the game's key match, the recognition of the question file's
// structure lines, and the writer's sort. Each text is first decoded as it is
// shown on screen (UTF-8 as it stands where its bytes are valid UTF-8,
// Windows-1252 otherwise), then folded with Unicode's full case folding. So
// "É" in either encoding matches "é" in either, while letters that merely
// share a byte, such as Cyrillic "Њ" and "К" in UTF-8, stay apart.

// The text in UTF-8 with its letter case folded: two texts that compare equal
// without regard to letter case have the same folded text.
std::string foldCase(std::string_view bytes);

bool equalsIgnoringCase(std::string_view a, std::string_view b);

// One text compared with many under the same rule, as a search line is with
// every line of a file: the text is folded once, and a line is folded only
// where its ASCII bytes leave the comparison open, so a line that differs
// early or in length is passed over at the cost of a few byte compares.
class FoldedText {
  public:
    explicit FoldedText(std::string_view text);
    // equalsIgnoringCase(text, line).
    bool matches(std::string_view line) const;

  private:
    std::string folded_;
};

// True when the first prefix.size() bytes of `text` equal `prefix` without
// regard to letter case. The prefix is counted in bytes, as the file's
// structure words ("key=", "use=") are counted in characters of the
// single-byte code page: what follows them is the rest of the line's bytes.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix);

}  // namespace platform
