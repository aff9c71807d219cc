// SPDX-License-Identifier: GPL-3.0-or-later
#include "writer/question_writer.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <utility>

#include "platform/files/line_reading.h"
#include "platform/text/encodings.h"
#include "platform/text/text_compare.h"
#include "platform/text/translation.h"

namespace quizscribe {

namespace {

constexpr std::string_view kKeyPrefix = "Key=";

// 70000 as "70,000", as a teacher reads a large number.
std::string groupedNumber(std::size_t n) {
    std::string digits = std::to_string(n);
    for (std::size_t at = digits.size(); at > 3; at -= 3) {
        digits.insert(at - 3, 1, ',');
    }
    return digits;
}

// Applies the permutation `order` (new slot i holds old slot order[i]).
void permute(std::vector<std::string>& list, const std::vector<std::size_t>& order) {
    std::vector<std::string> sorted;
    sorted.reserve(list.size());
    for (std::size_t from : order) {
        sorted.push_back(std::move(list[from]));
    }
    list = std::move(sorted);
}

}  // namespace

KeyOrder::KeyOrder(const std::locale& locale) : locale_(locale) {}

std::locale KeyOrder::userLocale() {
    try {
        return std::locale("");
    } catch (const std::runtime_error&) {
        return std::locale::classic();
    }
}

KeyOrder::SortKey KeyOrder::sortKey(std::string_view keyBytes) const {
    if (keyBytes.empty()) {
        return {};
    }
    SortKey key;
    key.folded = platform::foldCase(keyBytes);
    // Wide characters are UTF-32 code points on this platform.
    const std::u32string characters = platform::codePointsOf(key.folded);
    const std::wstring text(characters.begin(), characters.end());
    const auto& collate = std::use_facet<std::collate<wchar_t>>(locale_);
    // The leading mark keeps every non-empty key after the empty one, even
    // where a locale gives a key of ignorable characters no weight at all.
    key.collation = L'\x1' + collate.transform(text.data(), text.data() + text.size());
    return key;
}

bool isEndLine(std::string_view line) {
    return platform::equalsIgnoringCase(line, kEndLine);
}

bool isKeyLine(std::string_view line) {
    return platform::startsWithIgnoringCase(line, "key=");
}

bool isUsageLine(std::string_view line) {
    return platform::startsWithIgnoringCase(line, "use=");
}

void sortEntries(std::vector<std::string>& keys, std::vector<std::string>& questions,
                 std::vector<std::string>& answers, const KeyOrder& order) {
    std::vector<KeyOrder::SortKey> sortKeys;
    sortKeys.reserve(keys.size());
    for (const std::string& key : keys) {
        sortKeys.push_back(order.sortKey(key));
    }
    std::vector<std::size_t> slots(keys.size());
    std::iota(slots.begin(), slots.end(), std::size_t{0});
    // A stable sort on "strictly less" gives exactly the order of a stable
    // neighbour-exchange sort that swaps only strictly greater keys, in
    // O(n log n) instead of O(n^2) for a list of thirty thousand entries.
    std::stable_sort(slots.begin(), slots.end(),
                     [&](std::size_t a, std::size_t b) { return sortKeys[a] < sortKeys[b]; });
    permute(keys, slots);
    permute(questions, slots);
    permute(answers, slots);
}

std::vector<std::string> questionFileLines(const std::vector<std::string>& keys,
                                           const std::vector<std::string>& questions,
                                           const std::vector<std::string>& answers) {
    std::vector<std::string> lines;
    lines.reserve(keys.size() * 2 + 2);
    const std::string* groupKey = nullptr;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (keys[i].empty()) {
            continue;
        }
        if (groupKey == nullptr || *groupKey != keys[i]) {
            lines.push_back("Key=" + keys[i]);
            lines.emplace_back("Use=1");
            groupKey = &keys[i];
        }
        lines.push_back(questions[i]);
        lines.push_back(answers[i]);
    }
    if (questions.empty() || questions.back() != kEndLine) {
        lines.emplace_back(kEndLine);
        lines.emplace_back(kTrailerLine);
    }
    return lines;
}

std::vector<Entry> entriesOfFile(const std::vector<std::string>& lines, const std::string& keyBefore) {
    std::vector<Entry> entries;
    std::string currentKey = keyBefore;
    std::size_t next = 0;
    bool cut = false;
    // The next line of the group, or an empty text where the file ends early.
    auto take = [&](std::string& into) {
        if (next < lines.size()) {
            into = lines[next++];
        } else {
            cut = true;
        }
    };
    while (next < lines.size()) {
        const std::string& line = lines[next++];
        if (isEndLine(line)) {
            break;
        }
        Entry entry;
        if (isKeyLine(line)) {
            entry.key = line.substr(4);
            std::string usage;
            take(usage);
            take(entry.question);
        } else {
            entry.key = currentKey;
            entry.question = line;
        }
        take(entry.answer);
        currentKey = entry.key;
        if (cut && entry.question.empty() && entry.answer.empty()) {
            continue;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::string entryProblem(const Entry& entry) {
    struct Text {
        const char* name;
        const std::string& bytes;
        bool isLineOfGroup;  // a question or answer line, which must not read as structure
    };
    const Text texts[] = {
        {platform::trNoop("The key"), entry.key, false},
        {platform::trNoop("The question"), entry.question, true},
        {platform::trNoop("The answer"), entry.answer, true},
    };
    for (const Text& text : texts) {
        const std::string subject = platform::tr(text.name);
        if (text.bytes.find_first_of("\r\n") != std::string::npos) {
            return platform::fill(
                platform::tr("%1 must be one line: a line break would split the entry in the question file."),
                {subject});
        }
        // A NUL comes only with text pasted from something that is not text;
        // the game refuses a file that holds one, as it refuses a program.
        if (text.bytes.find('\0') != std::string::npos) {
            return platform::fill(platform::tr("%1 holds a NUL character, which a question file cannot hold: "
                                               "the game would refuse the whole file."),
                                  {subject});
        }
        // The game refuses a whole file for one line past its reader's limit,
        // so a text that would make such a line is stopped here, before a
        // teacher saves a file no game can open. The key's line starts "Key=".
        const std::size_t room = platform::kMaxLineBytes - (text.isLineOfGroup ? 0 : kKeyPrefix.size());
        if (text.bytes.size() > room) {
            return platform::fill(
                platform::tr("%1 is too long: it would take %2 bytes in the question file, where "
                             "a line holds at most %3. The game would refuse the whole file. "
                             "Please make it shorter."),
                {subject, groupedNumber(text.bytes.size()), groupedNumber(room)});
        }
        if (!text.isLineOfGroup) {
            continue;
        }
        if (isEndLine(text.bytes)) {
            return platform::fill(
                platform::tr(
                    "%1 cannot be \"[EndOfFile]\": the game would read it as the end of the question file."),
                {subject});
        }
        if (isKeyLine(text.bytes)) {
            return platform::fill(
                platform::tr(
                    "%1 cannot begin with \"Key=\": the game would read it as the start of a new key."),
                {subject});
        }
        if (isUsageLine(text.bytes)) {
            return platform::fill(
                platform::tr("%1 cannot begin with \"Use=\": the game would read it as a usage count "
                             "and reset it to \"Use=1\"."),
                {subject});
        }
    }
    return {};
}

}  // namespace quizscribe
