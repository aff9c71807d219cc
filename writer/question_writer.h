// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <locale>
#include <string>
#include <string_view>
#include <vector>

namespace quizscribe {

// The most entries the writer holds: its count is a 16-bit signed number.
inline constexpr std::int16_t kMaxEntries = 32767;

// The most lines a file can hold whose entries the list could still take: a
// file of the most entries the list holds, each in a group of its own (key,
// usage, question, answer), and the end line and trailer. A longer file is
// refused while it is read, before it can fill the memory.
inline constexpr std::size_t kMaxInsertLines = 4 * static_cast<std::size_t>(kMaxEntries) + 2;

inline constexpr std::string_view kEndLine = "[EndOfFile]";
inline constexpr std::string_view kTrailerLine = "(Please do not delete the line above [EndOfFile])";

// One key, question and answer, as bytes for the file.
struct Entry {
    std::string key;
    std::string question;
    std::string answer;
    friend bool operator==(const Entry&, const Entry&) = default;
};

// The order in which keys are written: ascending in the text order of a
// locale, without regard to letter case. Keys are bytes (Windows-1252 or
// UTF-8): each is folded by the platform's one case rule, which decodes it
// first, and turned into the locale's collation key. Keys that the game takes
// for the same key (equal when folded) get equal sort keys, so the stable
// sort keeps them together in typed order; keys it tells apart never tie,
// even where the locale's collation gives them equal weights, so the entries
// of two keys are never interleaved. Holding no Qt, this is what keeps the
// writer's order the same on every backend.
class KeyOrder {
  public:
    explicit KeyOrder(const std::locale& locale);

    // The user's locale (from the environment), or the classic one when the
    // environment names a locale this machine does not have.
    static std::locale userLocale();

    // The locale's collation key of the folded text, then the folded text
    // itself. The empty key gets the empty sort key, so it sorts before every
    // other.
    struct SortKey {
        std::wstring collation;
        std::string folded;
        // As a defaulted one would compare, written out since not every
        // standard library gives its strings <=>.
        friend std::strong_ordering operator<=>(const SortKey& a, const SortKey& b) {
            if (const int c = a.collation.compare(b.collation); c != 0) {
                return c <=> 0;
            }
            return a.folded.compare(b.folded) <=> 0;
        }
        friend bool operator==(const SortKey&, const SortKey&) = default;
    };
    SortKey sortKey(std::string_view keyBytes) const;
    bool less(std::string_view a, std::string_view b) const { return sortKey(a) < sortKey(b); }

  private:
    std::locale locale_;
};

// True when `line` is "[EndOfFile]" in any letter case.
bool isEndLine(std::string_view line);
// True when `line` begins with "key=" in any letter case.
bool isKeyLine(std::string_view line);
// True when `line` begins with "use=" in any letter case.
bool isUsageLine(std::string_view line);

// Sorts slots 0 to size - 1 of the three parallel lists together by key,
// stably, so entries whose keys compare equal keep their relative order.
void sortEntries(std::vector<std::string>& keys, std::vector<std::string>& questions,
                 std::vector<std::string>& answers, const KeyOrder& order);

// The lines of a question file for the entries in slots 1 to size - 1 of
// the (sorted) lists: a group "Key=", "Use=1" each time the exact key text
// changes, each entry's question and answer, entries with an empty key left
// out, and the two closing lines unless the last slot's question is exactly
// "[EndOfFile]".
std::vector<std::string> questionFileLines(const std::vector<std::string>& keys,
                                           const std::vector<std::string>& questions,
                                           const std::vector<std::string>& answers);

// The entries of an existing question file, in file order, for adding to the
// list. Reading stops at the first "[EndOfFile]" line (any case) that stands
// where an entry would start; inside a group, as its usage line, question or
// answer, such a line is read as the group's text. Usage lines are dropped. A
// question line that is not a key line belongs to the key of the entry before
// it, which for the first line is `keyBefore` (the last entry of the list). A
// file that ends inside a group gives empty texts for the missing lines, and
// an entry cut off with neither question nor answer is left out.
std::vector<Entry> entriesOfFile(const std::vector<std::string>& lines, const std::string& keyBefore);

// Why a typed entry cannot be written as it stands, or an empty text when it
// can. Each of its texts must stay one line of the file, and a question or an
// answer must not read as structure: "[EndOfFile]" would end the file, a
// line beginning with "Key=" would start a new key, and one beginning with
// "Use=" would be taken for a usage line, which the game resets to "Use=1".
// The texts are the bytes the file would get.
std::string entryProblem(const Entry& entry);

}  // namespace quizscribe
