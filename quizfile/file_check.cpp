// SPDX-License-Identifier: GPL-3.0-or-later
#include "quizfile/file_check.h"

#include <algorithm>
#include <map>
#include <optional>

#include "platform/text_file.h"
#include "quizfile/question_file.h"
#include "quizfile/settings_file.h"

namespace quizfile {

namespace {

constexpr std::size_t kStones = 23;

std::string lineNo(std::size_t index) {
    return "Line " + std::to_string(index + 1) + ": ";
}

// A text of the file as it is shown, in quotes.
std::string inQuotes(std::string_view bytes) {
    return "\"" + platform::decodeForDisplay(bytes) + "\"";
}

std::string plural(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Whether a usage line holds a number where the game reads one: after the
// blanks that reading skips, a digit, or a sign or point before one.
bool hasNumber(std::string_view usage) {
    std::string_view rest = usage.substr(std::min<std::size_t>(4, usage.size()));
    const auto first = rest.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return false;
    }
    rest.remove_prefix(first);
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (digit(rest[0])) {
        return true;
    }
    if (rest[0] == '+' || rest[0] == '-' || rest[0] == '.') {
        rest.remove_prefix(1);
        if (!rest.empty() && rest[0] == '.') {
            rest.remove_prefix(1);
        }
        return !rest.empty() && digit(rest[0]);
    }
    return false;
}

struct KeyGroup {
    std::size_t keyLine = 0;
    std::string label;
    std::size_t pairs = 0;
};

// How the set-up spreads the labels over the 23 stones.
void describeStones(const std::vector<std::string>& lines, const std::vector<std::size_t>& labelLines,
                    FileCheck& check) {
    const KeyLabels labels = collectKeyLabels(lines);
    if (!labels.ok) {
        check.problems.push_back("The file has " + labels.error +
                                 ": the game refuses it when a game is set up (at most " +
                                 std::to_string(kMaxStoneLabels) + " keys with a label).");
        return;
    }
    const std::size_t count = labels.labels.size();
    if (count == 0) {
        check.problems.emplace_back(
            "The file has no key with a label: all 23 stones would be blank and no question can be played.");
        return;
    }
    const bool numbered = labels.keyLineCount < static_cast<std::int16_t>(kStones);
    if (count < kStones) {
        // The set-up repeats the labels in file order until 23 stones have one.
        std::map<std::string, std::size_t> stonesOf;
        std::vector<std::string> order;
        for (std::size_t stone = 0; stone < kStones; ++stone) {
            const std::string& label = labels.labels[stone % count];
            if (stonesOf[label]++ == 0) {
                order.push_back(label);
            }
        }
        std::string spread;
        for (const std::string& label : order) {
            spread +=
                (spread.empty() ? "" : ", ") + inQuotes(label) + " on " + std::to_string(stonesOf[label]);
        }
        check.summary.push_back("The stones: " + plural(count, "key", "keys") +
                                " for 23 stones, so keys repeat: " + spread + ".");
    } else {
        check.summary.emplace_back("The stones: each of the first 23 keys goes on one stone.");
        for (std::size_t i = kStones; i < count && i < labelLines.size(); ++i) {
            check.problems.push_back(
                lineNo(labelLines[i]) + "key " + inQuotes(labels.labels[i]) + " is key number " +
                std::to_string(i + 1) +
                "; only the first 23 keys go on stones, so its questions are never played.");
        }
    }
    if (numbered) {
        check.summary.emplace_back(
            "Each stone shows its number 1 to 23 after its key, so stones with the same key can be told "
            "apart.");
    } else {
        check.summary.push_back("The file has " + std::to_string(labels.keyLineCount) +
                                " key lines, so the stones show their keys without numbers.");
        if (count < kStones) {
            check.summary.emplace_back(
                "Some keys have no label, so keys still repeat and stones with the same key look the same.");
        }
    }
}

}  // namespace

std::vector<std::string> FileCheck::report() const {
    std::vector<std::string> out = summary;
    out.emplace_back("");
    if (problems.empty()) {
        out.emplace_back("No problems found: the file is ready for the game.");
        return out;
    }
    out.push_back(plural(problems.size(), "problem", "problems") + " found:");
    for (const std::string& p : problems) {
        out.push_back("  " + p);
    }
    return out;
}

FileCheck checkQuestionLines(const std::vector<std::string>& lines) {
    FileCheck check;
    const std::size_t size = lines.size();
    if (size > kMaxQuestionLines) {
        check.summary.push_back(plural(size, "line", "lines") + ".");
        check.problems.push_back("The file has " + std::to_string(size) + " lines; the game reads at most " +
                                 std::to_string(kMaxQuestionLines) + " and refuses it.");
        return check;
    }
    const auto endAt =
        std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return isEndLine(l); });
    const std::size_t end = static_cast<std::size_t>(endAt - lines.begin());

    std::vector<KeyGroup> groups;
    std::vector<std::size_t> labelLines;
    for (std::size_t i = 0; i < size; ++i) {
        if (isKeyLine(lines[i]) && lines[i].size() > 4) {
            labelLines.push_back(i);
        }
    }

    std::size_t i = 0;
    while (i < end && !isKeyLine(lines[i])) {
        ++i;
    }
    if (i > 0) {
        check.problems.push_back(lineNo(0) +
                                 (i == 1 ? "this line comes" : "these " + std::to_string(i) + " lines come") +
                                 " before the first key line; the game never shows them.");
    }
    while (i < end) {
        KeyGroup group;
        group.keyLine = i;
        group.label = lines[i].substr(4);
        std::size_t next = i + 1;
        while (next < end && !isKeyLine(lines[next])) {
            ++next;
        }
        const std::string key = inQuotes(group.label);
        if (group.label.empty()) {
            check.problems.push_back(lineNo(i) +
                                     "a key line without a label: no stone carries it, so its questions "
                                     "are never played.");
        }
        // The usage line, then the pairs up to the next key line or the end line.
        std::size_t first = i + 1;
        const bool hasUsage = first < next && isUsageLine(lines[first]);
        if (hasUsage) {
            ++first;
        }
        const std::size_t body = next - first;
        group.pairs = body / 2;
        if (body % 2 == 1) {
            check.problems.push_back(lineNo(next - 1) + "the question " + inQuotes(lines[next - 1]) +
                                     " of key " + key + " has no answer line after it.");
        }
        for (std::size_t q = first; q + 1 < next; q += 2) {
            if (lines[q + 1].empty()) {
                check.problems.push_back(lineNo(q + 1) + "the answer to the question on line " +
                                         std::to_string(q + 1) + " is empty.");
            }
        }
        if (!hasUsage) {
            check.problems.push_back(lineNo(i + 1) + "the usage line \"Use=1\" is missing after key " + key +
                                     " (line " + std::to_string(i + 1) +
                                     "); the game shows no question for this key.");
        } else if (group.pairs == 0) {
            check.problems.push_back(lineNo(i) + "key " + key + " has no questions.");
        } else {
            const std::string& usage = lines[i + 1];
            const std::int32_t n = readLeadingNumber(std::string_view(usage).substr(4));
            if (!hasNumber(usage)) {
                check.problems.push_back(lineNo(i + 1) + "the usage line " + inQuotes(usage) +
                                         " has no number: the first play of key " + key +
                                         " shows \"No questions for this stone\".");
            } else if (n < 1 || static_cast<std::size_t>(n) > group.pairs) {
                check.problems.push_back(
                    lineNo(i + 1) + "the usage line " + inQuotes(usage) + " is beyond the key's " +
                    plural(group.pairs, "question", "questions") + ": the first play of key " + key +
                    " shows \"No questions for this stone\".");
            }
        }
        if (group.label.find('(') != std::string::npos) {
            check.problems.push_back(lineNo(i) + "key " + key +
                                     " holds \"(\": the game cuts a stone's key at \"(\", so the stone never "
                                     "finds its questions.");
        }
        for (const KeyGroup& earlier : groups) {
            if (group.label.empty() || !equalsIgnoringCase(earlier.label, group.label)) {
                continue;
            }
            const std::string where = " on line " + std::to_string(earlier.keyLine + 1);
            check.problems.push_back(
                lineNo(i) + "key " + key +
                (earlier.label == group.label
                     ? " repeats the key" + where
                     : " differs only in letter case from key " + inQuotes(earlier.label) + where) +
                "; the game always finds that one first, so these questions are never played.");
            break;
        }
        groups.push_back(group);
        i = next;
    }

    if (end == size) {
        check.problems.emplace_back(
            "The end line \"[EndOfFile]\" is missing after the last key; the game needs it to find where the "
            "last key's questions end.");
    } else {
        // The trailer after the end line belongs to the file; anything more
        // is kept by the game, never played, and dropped by the writer.
        std::size_t after = end + 1;
        if (after < size && lines[after] == kTrailerLine) {
            ++after;
        }
        while (after < size && lines[after].empty()) {
            ++after;
        }
        if (after < size) {
            check.problems.push_back(lineNo(after) + plural(size - after, "line comes", "lines come") +
                                     " after the end line \"[EndOfFile]\" (line " + std::to_string(end + 1) +
                                     "): the game never plays them and the writer drops them.");
        }
    }

    check.summary.push_back(plural(size, "line", "lines") + ", " + plural(groups.size(), "key", "keys") +
                            ".");
    describeStones(lines, labelLines, check);
    if (!groups.empty()) {
        check.summary.emplace_back("");
        check.summary.emplace_back("Questions of each key:");
    }
    for (const KeyGroup& group : groups) {
        check.summary.push_back("  " + lineNo(group.keyLine) + inQuotes(group.label) + ": " +
                                plural(group.pairs, "question", "questions"));
    }
    // The problems in the order of the file; those without a line stay last.
    std::stable_sort(
        check.problems.begin(), check.problems.end(), [](const std::string& a, const std::string& b) {
            const auto number = [](const std::string& p) -> std::size_t {
                return p.rfind("Line ", 0) == 0 ? std::stoul(p.substr(5)) : static_cast<std::size_t>(-1);
            };
            return number(a) < number(b);
        });
    return check;
}

namespace {

// Records what the items set, to describe it.
class SettingsRecord final : public SettingsTarget {
  public:
    static constexpr platform::Color kUnset = 0xFEFEFEFE;
    std::int16_t fontSize = 0;
    platform::Color colors[4] = {kUnset, kUnset, kUnset, kUnset};
    std::int16_t seconds = 0;
    bool silent = false;
    std::vector<std::string> soundFiles = std::vector<std::string>(10);

    void setPanelFontSize(std::int16_t points) override { fontSize = points; }
    platform::Color& teamAColor() override { return colors[0]; }
    platform::Color& teamBColor() override { return colors[1]; }
    platform::Color& backgroundColor() override { return colors[2]; }
    void showBackground() override {}
    platform::Color& stoneColor() override { return colors[3]; }
    void setTimerSeconds(std::int16_t s) override { seconds = s; }
    void setNoSounds(bool s) override { silent = s; }
    void setSoundFile(int player, const std::string& path) override {
        soundFiles[static_cast<std::size_t>(player)] = path;
    }
    void setSoundCaption(int, const std::string&) override {}
};

}  // namespace

FileCheck checkSettingsLines(const std::vector<std::string>& lines) {
    FileCheck check;
    const std::vector<std::string> items = splitSettingsItems(lines);
    // Where each item stands, for its line number.
    std::vector<std::size_t> lineOf;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const std::size_t inLine = splitSettingsItems({lines[l]}).size();
        if (inLine > 1) {
            check.problems.push_back(lineNo(l) + "a comma outside double quotes splits this line into " +
                                     std::to_string(inLine) + " items; put the text in double quotes.");
        }
        lineOf.insert(lineOf.end(), inLine, l);
    }
    check.summary.push_back(plural(lines.size(), "line", "lines") + ", " +
                            plural(items.size(), "item", "items") + " (the game needs exactly " +
                            std::to_string(kSettingsItems) + ", one a line).");
    if (items.size() != static_cast<std::size_t>(kSettingsItems)) {
        check.problems.push_back(
            "The file holds " + std::to_string(items.size()) + " items instead of " +
            std::to_string(kSettingsItems) +
            ": the game says the ini file has an incorrect number of lines and plays with "
            "its defaults.");
        return check;
    }
    SettingsRecord record;
    const SettingsResult result = applySettingsItems(items, record);
    if (result.outcome == SettingsOutcome::Failed) {
        const auto at = static_cast<std::size_t>(result.failedItem - 1);
        check.problems.push_back(
            lineNo(lineOf[at]) + "item " + std::to_string(result.failedItem) + " " + inQuotes(items[at]) +
            " is too short for its label: the game cannot set up a game with this file.");
        return check;
    }
    check.summary.push_back("Font size of the question and answer: " + std::to_string(record.fontSize) + ".");
    if (record.fontSize == 0) {
        check.problems.push_back(lineNo(lineOf[2]) + "the font size " + inQuotes(items[2]) +
                                 " has no number in characters 10 and 11.");
    }
    static const char* const kColorNames[] = {"Team A colour", "Team B colour", "background colour",
                                              "stone colour"};
    for (std::size_t c = 0; c < 4; ++c) {
        const std::size_t item = 4 + c;
        if (record.colors[c] == SettingsRecord::kUnset) {
            check.problems.push_back(lineNo(lineOf[item]) + "the " + kColorNames[c] + " in " +
                                     inQuotes(items[item]) +
                                     " is not one of black, red, green, yellow, blue, magenta, cyan, white "
                                     "(small letters, no blanks); the game keeps its default.");
        }
    }
    check.summary.push_back("Time for an answer: " + std::to_string(record.seconds) + " seconds.");
    if (record.seconds == 0) {
        check.problems.push_back(lineNo(lineOf[9]) + "the time " + inQuotes(items[9]) +
                                 " gives 0 seconds: every countdown ends at once.");
    }
    check.summary.push_back(std::string("Sounds: ") + (record.silent ? "off." : "on."));
    if (result.outcome == SettingsOutcome::EndMarkerMissing) {
        check.problems.push_back(lineNo(lineOf[24]) + "the last item " + inQuotes(items[24]) +
                                 " is not \"[EndOfFile]\" (letter case counts): the game warns that the file "
                                 "ended unexpectedly.");
    }
    return check;
}

bool isSettingsFileName(const std::filesystem::path& path) {
    return equalsIgnoringCase(path.extension().string(), ".ini");
}

FileCheck checkFile(const std::filesystem::path& path) {
    const std::string shown = platform::decodeForDisplay(path.string());
    FileCheck check;
    if (isSettingsFileName(path)) {
        // Far more lines than items is wrong whatever they hold: the read
        // stops there instead of taking a huge file whole.
        constexpr std::size_t kMaxSettingsLines = 4096;
        const platform::TextReadResult read = platform::readTextLines(path, kMaxSettingsLines);
        if (read.ok) {
            check = checkSettingsLines(read.lines);
        } else if (read.tooManyLines) {
            check.problems.push_back("The file has more than " + std::to_string(kMaxSettingsLines) +
                                     " lines; the game needs exactly " + std::to_string(kSettingsItems) +
                                     " items, one a line, and plays with its defaults.");
        } else {
            check.problems.push_back("The file cannot be read: " + read.error);
        }
        check.summary.insert(check.summary.begin(), "Settings file: " + shown);
        return check;
    }
    // The very load the game does at set-up, limits included.
    const QuestionLoad load = loadQuestionLines(path);
    if (load.ok) {
        check = checkQuestionLines(load.lines);
    } else {
        check.problems.push_back("The game cannot load the file: " + platform::decodeForDisplay(load.error));
    }
    check.summary.insert(check.summary.begin(), "Question file: " + shown);
    return check;
}

}  // namespace quizfile
