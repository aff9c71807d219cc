// SPDX-License-Identifier: GPL-3.0-or-later
#include "quizfile/file_check.h"

#include <algorithm>
#include <map>
#include <optional>

#include "platform/files/line_reading.h"
#include "platform/text/encodings.h"
#include "platform/text/translation.h"
#include "quizfile/question_file.h"
#include "quizfile/settings_file.h"

namespace quizfile {

namespace {

// The number of stones the set-up gives labels; the messages below state the same 23 in their
// text.
constexpr std::size_t kStones = 23;

std::string lineNo(std::size_t index) {
    return platform::fill(platform::tr("Line %1: "), {std::to_string(index + 1)});
}

// A text of the file as it is shown, in quotes.
std::string inQuotes(std::string_view bytes) {
    return "\"" + platform::decodeForDisplay(bytes) + "\"";
}

// `one` and `many` are translated patterns with %1 for the number.
std::string plural(std::size_t n, const std::string& one, const std::string& many) {
    // Only exactly 1 takes the singular pattern; 0 takes the plural, as in "0 keys.".
    return platform::fill(n == 1 ? one : many, {std::to_string(n)});
}

// Whether a usage line holds a number where the game reads one: after the
// blanks that reading skips, a digit, or a sign or point before one.
bool hasNumber(std::string_view usage) {
    // The first four characters are the usage line's label, as in "Use=1"; shorter lines leave
    // nothing to read. Examples: "Use= 3" and "Use=-.5" hold a number, while "Use=x" and "Use=" do
    // not.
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
    // A sign or point may be followed by one more point, and the number counts only if a digit
    // comes next; "Use=+" alone gives false.
    if (rest[0] == '+' || rest[0] == '-' || rest[0] == '.') {
        rest.remove_prefix(1);
        if (!rest.empty() && rest[0] == '.') {
            rest.remove_prefix(1);
        }
        return !rest.empty() && digit(rest[0]);
    }
    return false;
}

// One key line and the lines after it up to the next key line or the end line. The label is the
// key line without its first four characters, and pairs counts full question and answer lines.
struct KeyGroup {
    std::size_t keyLine = 0;
    std::string label;
    std::size_t pairs = 0;
};

// How the set-up spreads the labels over the 23 stones.
void describeStones(const std::vector<std::string>& lines, const std::vector<std::size_t>& labelLines,
                    FileCheck& check) {
    // The labels come from the same collection the set-up uses, so a file it rejects is reported
    // here as a single problem.
    const KeyLabels labels = collectKeyLabels(lines);
    if (!labels.ok) {
        check.problems.push_back(
            platform::fill(platform::tr("The file has %1: the game refuses it when a game is "
                                        "set up (at most %2 keys with a label)."),
                           {labels.error, std::to_string(kMaxStoneLabels)}));
        return;
    }
    const std::size_t count = labels.labels.size();
    if (count == 0) {
        check.problems.push_back(platform::tr(
            "The file has no key with a label: all 23 stones would be blank and no question can be played."));
        return;
    }
    // Stones are numbered when the file has fewer than 23 key lines; that count includes key lines
    // without a label, while `count` counts only the labels.
    const bool numbered = labels.keyLineCount < static_cast<std::int16_t>(kStones);
    // Example: labels A and B give stones A, B, A, ... and stone 22 takes 22 % 2 = 0, so A. The
    // summary reads "A on 12, B on 11". `order` keeps file order because the first `count` stones
    // take the labels in turn.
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
                (spread.empty() ? "" : ", ") +
                platform::fill(platform::tr("%1 on %2"), {inQuotes(label), std::to_string(stonesOf[label])});
        }
        check.summary.push_back(platform::fill(
            count == 1 ? platform::tr("The stones: %1 key for 23 stones, so keys repeat: %2.")
                       : platform::tr("The stones: %1 keys for 23 stones, so keys repeat: %2."),
            {std::to_string(count), spread}));
    } else {
        check.summary.push_back(platform::tr("The stones: each of the first 23 keys goes on one stone."));
        // labelLines gives, for each labelled key line in file order, its line. Each label past
        // the 23rd gets a problem at its own line, so 25 labels report keys 24 and 25.
        for (std::size_t i = kStones; i < count && i < labelLines.size(); ++i) {
            check.problems.push_back(
                lineNo(labelLines[i]) +
                platform::fill(
                    platform::tr("key %1 is key number %2; only the first 23 keys go on stones, so its "
                                 "questions are never played."),
                    {inQuotes(labels.labels[i]), std::to_string(i + 1)}));
        }
    }
    if (numbered) {
        check.summary.push_back(platform::tr(
            "Each stone shows its number 1 to 23 after its key, so stones with the same key can be "
            "told apart."));
    } else {
        check.summary.push_back(platform::fill(
            platform::tr("The file has %1 key lines, so the stones show their keys without numbers."),
            {std::to_string(labels.keyLineCount)}));
        // This branch has at least 23 key lines, so fewer than 23 labels means some key lines are
        // blank.
        if (count < kStones) {
            check.summary.push_back(platform::tr(
                "Some keys have no label, so keys still repeat and stones with the same key look the same."));
        }
    }
}

}  // namespace

// The summary comes first, then a blank line, then either the all-clear or the problem count with
// each problem indented two spaces.
std::vector<std::string> FileCheck::report() const {
    std::vector<std::string> out = summary;
    out.emplace_back("");
    if (problems.empty()) {
        out.push_back(platform::tr("No problems found: the file is ready for the game."));
        return out;
    }
    out.push_back(
        plural(problems.size(), platform::tr("%1 problem found:"), platform::tr("%1 problems found:")));
    for (const std::string& p : problems) {
        out.push_back("  " + p);
    }
    return out;
}

// Too many lines ends the check at once with only the line count. Otherwise the key groups are
// walked up to the end line, each group's problems are recorded, then the trailer after the end
// line is checked, and finally the stones and the per-key counts are summarised.
FileCheck checkQuestionLines(const std::vector<std::string>& lines) {
    FileCheck check;
    const std::size_t size = lines.size();
    if (size > kMaxQuestionLines) {
        check.summary.push_back(plural(size, platform::tr("%1 line."), platform::tr("%1 lines.")));
        check.problems.push_back(
            platform::fill(platform::tr("The file has %1 lines; the game reads at most %2 and refuses it."),
                           {std::to_string(size), std::to_string(kMaxQuestionLines)}));
        return check;
    }
    // `end` is the index of the first end line, or `size` when there is none; key groups stop
    // there.
    const auto endAt =
        std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return isEndLine(l); });
    const std::size_t end = static_cast<std::size_t>(endAt - lines.begin());

    std::vector<KeyGroup> groups;
    std::vector<std::size_t> labelLines;
    for (std::size_t i = 0; i < size; ++i) {
        // This runs over the whole file, end line included, and keeps only key lines that carry a
        // label, for describeStones' line numbers.
        if (isKeyLine(lines[i]) && lines[i].size() > 4) {
            labelLines.push_back(i);
        }
    }

    std::size_t i = 0;
    while (i < end && !isKeyLine(lines[i])) {
        ++i;
    }
    if (i > 0) {
        check.problems.push_back(
            lineNo(0) +
            plural(i, platform::tr("this line comes before the first key line; the game never shows it."),
                   platform::tr("these %1 lines come before the first key line; the game never shows "
                                "them.")));
    }
    // Each pass takes one group, from key line `i` up to `next`, which is the next key line or
    // `end`.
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
                                     platform::tr("a key line without a label: no stone carries it, so "
                                                  "its questions are never played."));
        }
        // The usage line, then the pairs up to the next key line or the end line.
        std::size_t first = i + 1;
        // A usage line counts only right after the key line; anywhere else it is read as a
        // question or an answer.
        const bool hasUsage = first < next && isUsageLine(lines[first]);
        if (hasUsage) {
            ++first;
        }
        const std::size_t body = next - first;
        group.pairs = body / 2;
        if (body % 2 == 1) {
            check.problems.push_back(
                lineNo(next - 1) +
                platform::fill(platform::tr("the question %1 of key %2 has no answer line after it."),
                               {inQuotes(lines[next - 1]), key}));
        }
        // Only full pairs are tested. `q + 1` in the message is the question's one-based line
        // number.
        for (std::size_t q = first; q + 1 < next; q += 2) {
            if (lines[q + 1].empty()) {
                check.problems.push_back(
                    lineNo(q + 1) +
                    platform::fill(platform::tr("the answer to the question on line %1 is empty."),
                                   {std::to_string(q + 1)}));
            }
        }
        // Only the first of these three applies: a missing usage line, then no questions, then a
        // usage number outside 1 to pairs.
        if (!hasUsage) {
            check.problems.push_back(
                lineNo(i + 1) +
                platform::fill(platform::tr("the usage line \"Use=1\" is missing after key %1 (line "
                                            "%2); the game shows no question for this key."),
                               {key, std::to_string(i + 1)}));
        } else if (group.pairs == 0) {
            check.problems.push_back(lineNo(i) +
                                     platform::fill(platform::tr("key %1 has no questions."), {key}));
        } else {
            const std::string& usage = lines[i + 1];
            // The usage line is at i + 1 because hasUsage held. `n` is trusted only after
            // hasNumber confirms there is a number to read.
            const std::int32_t n = readLeadingNumber(std::string_view(usage).substr(4));
            if (!hasNumber(usage)) {
                check.problems.push_back(
                    lineNo(i + 1) +
                    platform::fill(platform::tr("the usage line %1 has no number: the first play of "
                                                "key %2 shows \"No questions for this stone\"."),
                                   {inQuotes(usage), key}));
            } else if (n < 1 || static_cast<std::size_t>(n) > group.pairs) {
                check.problems.push_back(
                    lineNo(i + 1) +
                    platform::fill(
                        group.pairs == 1
                            ? platform::tr("the usage line %1 is beyond the key's %2 question: the first "
                                           "play of key %3 shows \"No questions for this stone\".")
                            : platform::tr("the usage line %1 is beyond the key's %2 questions: the first "
                                           "play of key %3 shows \"No questions for this stone\"."),
                        {inQuotes(usage), std::to_string(group.pairs), key}));
            }
        }
        if (group.label.find('(') != std::string::npos) {
            check.problems.push_back(
                lineNo(i) +
                platform::fill(platform::tr("key %1 holds \"(\": the game cuts a stone's key at \"(\", so "
                                            "the stone never finds its questions."),
                               {key}));
        }
        // Labels are compared without regard to letter case with every earlier group, and only the
        // first earlier match is reported. Empty labels were reported above and are skipped here.
        for (const KeyGroup& earlier : groups) {
            if (group.label.empty() || !equalsIgnoringCase(earlier.label, group.label)) {
                continue;
            }
            const std::string where = std::to_string(earlier.keyLine + 1);
            check.problems.push_back(
                lineNo(i) +
                (earlier.label == group.label
                     ? platform::fill(
                           platform::tr("key %1 repeats the key on line %2; the game always finds that "
                                        "one first, so these questions are never played."),
                           {key, where})
                     : platform::fill(
                           platform::tr("key %1 differs only in letter case from key %2 on line %3; the "
                                        "game always finds that one first, so these questions are never "
                                        "played."),
                           {key, inQuotes(earlier.label), where})));
            break;
        }
        groups.push_back(group);
        i = next;
    }

    // With no end line, the trailer is not checked.
    if (end == size) {
        check.problems.push_back(platform::tr(
            "The end line \"[EndOfFile]\" is missing after the last key; the game needs it to find "
            "where the last key's questions end."));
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
            check.problems.push_back(
                lineNo(after) +
                platform::fill(
                    size - after == 1
                        ? platform::tr("%1 line comes after the end line \"[EndOfFile]\" (line %2): the "
                                       "game never plays them and the writer drops them.")
                        : platform::tr("%1 lines come after the end line \"[EndOfFile]\" (line %2): the "
                                       "game never plays them and the writer drops them."),
                    {std::to_string(size - after), std::to_string(end + 1)}));
        }
    }

    check.summary.push_back(plural(size, platform::tr("%1 line"), platform::tr("%1 lines")) + ", " +
                            plural(groups.size(), platform::tr("%1 key."), platform::tr("%1 keys.")));
    // describeStones adds both summary lines and problems, so it runs before the problems are
    // sorted.
    describeStones(lines, labelLines, check);
    if (!groups.empty()) {
        check.summary.emplace_back("");
        check.summary.push_back(platform::tr("Questions of each key:"));
    }
    for (const KeyGroup& group : groups) {
        check.summary.push_back(
            "  " + lineNo(group.keyLine) + inQuotes(group.label) + ": " +
            plural(group.pairs, platform::tr("%1 question"), platform::tr("%1 questions")));
    }
    // The problems in the order of the file; those without a line stay last.
    // A problem with a line begins with lineNo(), in the language shown.
    const std::string linePattern = platform::tr("Line %1: ");
    // The translated text before %1, such as "Line ", lets problems that start with it and a digit
    // sort by their number. All others get the largest size_t and go last, and the stable sort
    // keeps the insertion order within one line.
    const std::string lineLead = linePattern.substr(0, linePattern.find("%1"));
    std::stable_sort(check.problems.begin(), check.problems.end(),
                     [&lineLead](const std::string& a, const std::string& b) {
                         const auto number = [&lineLead](const std::string& p) -> std::size_t {
                             const bool numbered = p.rfind(lineLead, 0) == 0 && p.size() > lineLead.size() &&
                                                   p[lineLead.size()] >= '0' && p[lineLead.size()] <= '9';
                             return numbered ? std::stoul(p.substr(lineLead.size()))
                                             : static_cast<std::size_t>(-1);
                         };
                         return number(a) < number(b);
                     });
    return check;
}

namespace {

// Records what the items set, to describe it.
class SettingsRecord final : public SettingsTarget {
  public:
    // A colour still at this value after the items are applied was never written, which the check
    // reports as an unknown colour name.
    static constexpr platform::Color kUnset = 0xFEFEFEFE;
    std::int16_t fontSize = 0;
    platform::Color colors[4] = {kUnset, kUnset, kUnset, kUnset};
    std::int16_t seconds = 0;
    bool silent = false;
    // Ten slots, indexed by the player number exactly as the settings code passes it.
    std::vector<std::string> soundFiles = std::vector<std::string>(10);

    void setPanelFontSize(std::int16_t points) override { fontSize = points; }
    platform::Color& teamAColor() override { return colors[0]; }
    platform::Color& teamBColor() override { return colors[1]; }
    platform::Color& backgroundColor() override { return colors[2]; }
    // Showing the background and the sound captions are not described, so these record nothing.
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

// Splits the lines into items and records which line each item came from. It stops if the item
// count is wrong, then applies the items to a recording target exactly as the game would. Finally
// it describes the recorded values and reports the unusable ones.
FileCheck checkSettingsLines(const std::vector<std::string>& lines) {
    FileCheck check;
    const std::vector<std::string> items = splitSettingsItems(lines);
    // Where each item stands, for its line number.
    std::vector<std::size_t> lineOf;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        // Each line split on its own gives how many items it adds, and lineOf repeats the line
        // that many times, so lineOf[k] is the line of item k. A line giving two items adds its
        // index twice and is also reported.
        const std::size_t inLine = splitSettingsItems({lines[l]}).size();
        if (inLine > 1) {
            check.problems.push_back(
                lineNo(l) +
                platform::fill(platform::tr("a comma outside double quotes splits this line into %1 "
                                            "items; put the text in double quotes."),
                               {std::to_string(inLine)}));
        }
        lineOf.insert(lineOf.end(), inLine, l);
    }
    check.summary.push_back(
        plural(lines.size(), platform::tr("%1 line"), platform::tr("%1 lines")) + ", " +
        platform::fill(items.size() == 1 ? platform::tr("%1 item (the game needs exactly %2, one a line).")
                                         : platform::tr("%1 items (the game needs exactly %2, one a line)."),
                       {std::to_string(items.size()), std::to_string(kSettingsItems)}));
    // A wrong count ends the check here, since the fixed item indexes used below depend on exactly
    // kSettingsItems items.
    if (items.size() != static_cast<std::size_t>(kSettingsItems)) {
        check.problems.push_back(platform::fill(
            platform::tr("The file holds %1 items instead of %2: the game says the ini file has an "
                         "incorrect number of lines and plays with its defaults."),
            {std::to_string(items.size()), std::to_string(kSettingsItems)}));
        return check;
    }
    SettingsRecord record;
    const SettingsResult result = applySettingsItems(items, record);
    if (result.outcome == SettingsOutcome::Failed) {
        // failedItem counts from one, so item 1 is items[0].
        const auto at = static_cast<std::size_t>(result.failedItem - 1);
        check.problems.push_back(
            lineNo(lineOf[at]) +
            platform::fill(platform::tr("item %1 %2 is too short for its label: the game cannot "
                                        "set up a game with this file."),
                           {std::to_string(result.failedItem), inQuotes(items[at])}));
        return check;
    }
    check.summary.push_back(platform::fill(platform::tr("Font size of the question and answer: %1."),
                                           {std::to_string(record.fontSize)}));
    // A font size of 0 is read as no number in that item.
    if (record.fontSize == 0) {
        check.problems.push_back(
            lineNo(lineOf[2]) +
            platform::fill(platform::tr("the font size %1 has no number in characters 10 and 11."),
                           {inQuotes(items[2])}));
    }
    // The names are only marked for translation here and are translated with tr() where they are
    // used.
    static const char* const kColorNames[] = {
        platform::trNoop("Team A colour"), platform::trNoop("Team B colour"),
        platform::trNoop("background colour"), platform::trNoop("stone colour")};
    // Items 4 to 7 hold the Team A, Team B, background and stone colours, in the same order as
    // record.colors.
    for (std::size_t c = 0; c < 4; ++c) {
        const std::size_t item = 4 + c;
        if (record.colors[c] == SettingsRecord::kUnset) {
            check.problems.push_back(
                lineNo(lineOf[item]) +
                platform::fill(
                    platform::tr("the %1 in %2 is not one of black, red, green, yellow, blue, magenta, "
                                 "cyan, white (small letters, no blanks); the game keeps its default."),
                    {platform::tr(kColorNames[c]), inQuotes(items[item])}));
        }
    }
    check.summary.push_back(
        platform::fill(platform::tr("Time for an answer: %1 seconds."), {std::to_string(record.seconds)}));
    if (record.seconds == 0) {
        check.problems.push_back(
            lineNo(lineOf[9]) +
            platform::fill(platform::tr("the time %1 gives 0 seconds: every countdown ends at once."),
                           {inQuotes(items[9])}));
    }
    check.summary.push_back(record.silent ? platform::tr("Sounds: off.") : platform::tr("Sounds: on."));
    // A missing end marker still lets the items apply, so it is reported after the values are
    // described.
    if (result.outcome == SettingsOutcome::EndMarkerMissing) {
        check.problems.push_back(
            lineNo(lineOf[24]) +
            platform::fill(platform::tr("the last item %1 is not \"[EndOfFile]\" (letter case "
                                        "counts): the game warns that the file ended unexpectedly."),
                           {inQuotes(items[24])}));
    }
    return check;
}

// ".INI" and ".ini" alike count as a settings file; every other name, including one with no
// extension, is checked as a question file.
bool isSettingsFileName(const std::filesystem::path& path) {
    return equalsIgnoringCase(path.extension().string(), ".ini");
}

// Chooses the check by extension and reads the file the way the game does. The "Settings file" or
// "Question file" line is put at the front of the summary afterwards, so it comes first whatever
// the check added.
FileCheck checkFile(const std::filesystem::path& path) {
    const std::string shown = platform::decodeForDisplay(path.string());
    FileCheck check;
    if (isSettingsFileName(path)) {
        // Far more lines than items is wrong whatever they hold: the read
        // stops there instead of taking a huge file whole.
        constexpr std::size_t kMaxSettingsLines = 4096;
        // The line limit makes a huge file fail with tooManyLines rather than being read whole;
        // any other failure gives read.error.
        const platform::TextReadResult read = platform::readTextLines(path, kMaxSettingsLines);
        if (read.ok) {
            check = checkSettingsLines(read.lines);
        } else if (read.tooManyLines) {
            check.problems.push_back(
                platform::fill(platform::tr("The file has more than %1 lines; the game needs "
                                            "exactly %2 items, one a line, and plays with its "
                                            "defaults."),
                               {std::to_string(kMaxSettingsLines), std::to_string(kSettingsItems)}));
        } else {
            check.problems.push_back(
                platform::fill(platform::tr("The file cannot be read: %1"), {read.error}));
        }
        check.summary.insert(check.summary.begin(),
                             platform::fill(platform::tr("Settings file: %1"), {shown}));
        return check;
    }
    // The very load the game does at set-up, limits included.
    const QuestionLoad load = loadQuestionLines(path);
    if (load.ok) {
        check = checkQuestionLines(load.lines);
    } else {
        check.problems.push_back(platform::fill(platform::tr("The game cannot load the file: %1"),
                                                {platform::decodeForDisplay(load.error)}));
    }
    check.summary.insert(check.summary.begin(), platform::fill(platform::tr("Question file: %1"), {shown}));
    return check;
}

}  // namespace quizfile
