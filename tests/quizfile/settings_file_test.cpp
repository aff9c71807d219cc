// SPDX-License-Identifier: GPL-3.0-or-later
#include "quizfile/settings_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>

#include "platform/files/line_reading.h"
#include "platform/headless/headless_platform.h"
#include "tests/support/bytes_read.h"

namespace fs = std::filesystem;
using platform::Color;
using quizfile::SettingsOutcome;

namespace {

// The red constant sits in the lowest byte and blue in the third, as kRed and kBlue show; yellow
// is red plus green.
constexpr Color kRed = 0x000000FF;
constexpr Color kYellow = 0x0000FFFF;
constexpr Color kCyan = 0x00FFFF00;
constexpr Color kBlack = 0x00000000;
constexpr Color kGreen = 0x0000FF00;
constexpr Color kBlue = 0x00FF0000;
constexpr Color kMagenta = 0x00FF00FF;
constexpr Color kWhite = 0x00FFFFFF;

// The folder that the template's sound paths start with, written with backslashes as in the file.
const std::string kSoundFolder = "C:\\Program Files\\Wadeway\\sound files\\";

// Records what the settings set, starting from the set-up's defaults and
// values that no item of a good file gives, so that "left alone" shows.
struct RecordingTarget final : quizfile::SettingsTarget {
    // Setters log a name in calls so the order the items are applied in can be checked. The colour
    // accessors below return references that the reader writes through, so colours leave no entry
    // in calls.
    void setPanelFontSize(std::int16_t points) override {
        panelFontSize = points;
        calls.push_back("font");
    }
    Color& teamAColor() override { return teamA; }
    Color& teamBColor() override { return teamB; }
    Color& backgroundColor() override { return background; }
    // Records the background as it is at the call, so a test can tell the colour shown from the
    // one stored.
    void showBackground() override {
        shownBackground = background;
        calls.push_back("background");
    }
    Color& stoneColor() override { return stone; }
    void setTimerSeconds(std::int16_t s) override {
        seconds = s;
        calls.push_back("timer");
    }
    void setNoSounds(bool silent) override {
        noSounds = silent ? 1 : 0;
        calls.push_back("sound");
    }
    // at() throws for a player or button outside the arrays, failing the test instead of writing
    // past them.
    void setSoundFile(int player, const std::string& path) override {
        soundFiles.at(static_cast<std::size_t>(player)) = path;
        calls.push_back("file" + std::to_string(player));
    }
    void setSoundCaption(int button, const std::string& caption) override {
        captions.at(static_cast<std::size_t>(button)) = caption;
        calls.push_back("caption" + std::to_string(button));
    }

    // A font size of -1 and a background of 0x00123456 are values no good file gives, so either
    // one still here shows its item was left alone.
    std::int16_t panelFontSize = -1;
    Color teamA = kRed;
    Color teamB = kYellow;
    Color background = 0x00123456;
    std::optional<Color> shownBackground;
    Color stone = kCyan;
    std::int16_t seconds = 15;
    int noSounds = -1;  // -1: never set
    std::array<std::string, 10> soundFiles{};
    // Captions start as the template's own, so only calls shows whether they were set.
    std::array<std::string, 4> captions{"Clap", "Laugh", "Whistle", "Snore"};
    std::vector<std::string> calls;
};

// The shipped template is the good file every case starts from.
std::vector<std::string> templateItems() {
    // EXPECT rather than ASSERT, since gtest's ASSERT macros work only in functions returning
    // void.
    const auto read = platform::readTextLines(fs::path(WADEWAY_SOURCE_DIR) / "data" / "wadeway.ini");
    EXPECT_TRUE(read.ok) << read.error;
    // Splits the lines into items the way the reader does, so withItem numbers items, not lines.
    return quizfile::splitSettingsItems(read.lines);
}

std::vector<std::string> withItem(int number, std::string text) {
    auto items = templateItems();
    // Item numbers are 1-based like the messages; at() throws for a number past the last item.
    items.at(static_cast<std::size_t>(number - 1)) = std::move(text);
    return items;
}

class SettingsFileTest : public ::testing::Test {
  protected:
    // The folder name joins the process id and the test name, so parallel runs and separate tests
    // never share a folder; removing it first clears what an earlier run left.
    void SetUp() override {
        folder =
            fs::temp_directory_path() / ("wadeway-settings-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path writeFile(const std::string& bytes) {
        // Always the same file name, so each write replaces the last.
        const fs::path p = folder / "wadeway.ini";
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    // Every line, the last included, ends with CR LF, as in the template.
    static std::string asFile(const std::vector<std::string>& lines) {
        std::string bytes;
        for (const auto& l : lines) {
            bytes += l + "\r\n";
        }
        return bytes;
    }
    // Read in binary so the template's CR LF bytes reach the reader unchanged.
    static std::string templateBytes() {
        std::ifstream in(fs::path(WADEWAY_SOURCE_DIR) / "data" / "wadeway.ini", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The headless platform records any message the reader shows, for the tests to inspect.
    quizfile::SettingsResult read(const std::string& bytes) {
        return quizfile::readSettingsFile(writeFile(bytes), target, platform);
    }

    fs::path folder;
    platform::headless::HeadlessPlatform platform;
    RecordingTarget target;
};

TEST(SettingsItems, EndAtACommaOrTheLineEndAndDropTheQuotesOfAQuotedItem) {
    struct Case {
        std::vector<std::string> lines;
        std::vector<std::string> items;
    };
    // A comma or a line end ends an item. A leading quote opens a quoted item, which may hold
    // commas and loses its quotes. Text after the closing quote up to the next comma is dropped,
    // and an unclosed quote runs to the line end.
    const Case cases[] = {
        {{"TeamA=red"}, {"TeamA=red"}},
        {{"a,b"}, {"a", "b"}},
        {{"a,"}, {"a", ""}},
        {{",a"}, {"", "a"}},
        {{""}, {""}},
        {{" red ", "\tx"}, {" red ", "\tx"}},  // blanks are part of the item
        {{"\"Clap, loudly\""}, {"Clap, loudly"}},
        {{"\"a,b\",c"}, {"a,b", "c"}},
        {{"\"a\"tail,c"}, {"a", "c"}},
        {{"\"open, never closed"}, {"open, never closed"}},
        {{"say \"hi\" now"}, {"say \"hi\" now"}},  // a quote inside an item is kept
        {{"\"\""}, {""}},
        {{"x", "", "y"}, {"x", "", "y"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quizfile::splitSettingsItems(c.lines), c.items) << ::testing::PrintToString(c.lines);
    }
}

TEST(LeadingNumber, SkipsLeadingBlanksStopsAtTheFirstNonNumberAndRoundsHalvesToEven) {
    struct Case {
        const char* text;
        std::int32_t value;
    };
    // Halves round to even: 1.5 and 2.5 both give 2, .5 gives 0 and .6 gives 1. A minus sign stops
    // the number, so "-5" is 0, and a value too big for 32 bits is clamped to the int32 maximum.
    const Case cases[] = {
        {"12", 12},   {"05", 5},  {"5 ", 5},
        {" 5", 5},    {"\t7", 7}, {"5a", 5},
        {"ab", 0},    {"", 0},    {"  ", 0},
        {"a5", 0},    {".5", 0},  {".6", 1},
        {"9.", 9},    {"1.5", 2}, {"2.5", 2},
        {"99", 99},   {"-5", 0},  {"1 2", 1},
        {"1.2.3", 1}, {"3=", 3},  {"99999999999999999999", std::numeric_limits<std::int32_t>::max()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quizfile::readLeadingNumber(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(ConvertColor, KnowsTheEightWordsInAnyLetterCaseAndLeavesTheColourForAnyOtherWord) {
    struct Case {
        const char* word;
        Color expected;
    };
    constexpr Color kBefore = 0x00123456;
    // Matching ignores letter case but not blanks: " red" and "red " are unknown words, and an
    // unknown word leaves the colour at kBefore.
    const Case cases[] = {
        {"black", kBlack}, {"red", kRed},         {"green", kGreen}, {"yellow", kYellow},
        {"blue", kBlue},   {"magenta", kMagenta}, {"cyan", kCyan},   {"white", kWhite},
        {"Red", kRed},     {"CYAN", kCyan},       {" red", kBefore}, {"red ", kBefore},
        {"", kBefore},     {"orange", kBefore},   {"re", kBefore},   {"redd", kBefore},
    };
    for (const auto& c : cases) {
        Color color = kBefore;
        quizfile::convertColor(c.word, color);
        EXPECT_EQ(color, c.expected) << '"' << c.word << '"';
    }
}

TEST_F(SettingsFileTest, TheShippedTemplateGivesTheGamesDefaultsWithoutAMessage) {
    const std::string bytes = templateBytes();
    ASSERT_NE(bytes.find("\r\n"), std::string::npos);
    EXPECT_EQ(bytes.find('\n'), bytes.find("\r\n") + 1) << "every line ends with CR LF";

    // Counts run one above the items: the 25-item template gives 26 here, while below an empty
    // file gives 1 and a file one item short gives 25.
    const auto result = read(bytes);
    EXPECT_EQ(result.outcome, SettingsOutcome::Applied);
    EXPECT_EQ(result.itemCount, 26);
    EXPECT_TRUE(platform.messages().empty());

    EXPECT_EQ(target.panelFontSize, 12);
    EXPECT_EQ(target.teamA, kRed);
    EXPECT_EQ(target.teamB, kYellow);
    EXPECT_EQ(target.background, kBlack);
    EXPECT_EQ(target.shownBackground, kBlack);
    EXPECT_EQ(target.stone, kCyan);
    EXPECT_EQ(target.seconds, 15);
    EXPECT_EQ(target.noSounds, 0);
    const std::array<std::string, 10> files = {"",
                                               "",
                                               kSoundFolder + "Clapping.wav",
                                               kSoundFolder + "Laughing.wav",
                                               kSoundFolder + "SexyWhistle.wav",
                                               kSoundFolder + "GroupSnore.wav",
                                               kSoundFolder + "Burp.wav",
                                               kSoundFolder + "Calculate.wav",
                                               kSoundFolder + "Click01.wav",
                                               kSoundFolder + "FlyinOff.wav"};
    // Items 13 to 20 alternate sound file and caption, file2 with caption0 up to file5 with
    // caption3, and items 21 to 24 set files 6 to 9. Files 0 and 1 are never set, and items 5, 6
    // and 8, the colours, leave no call.
    EXPECT_EQ(target.soundFiles, files);
    EXPECT_EQ(target.captions, (std::array<std::string, 4>{"Clap", "Laugh", "Whistle", "Snore"}));
    // Items are applied in file order.
    EXPECT_EQ(target.calls,
              (std::vector<std::string>{"font", "background", "timer", "sound", "file2", "caption0", "file3",
                                        "caption1", "file4", "caption2", "file5", "caption3", "file6",
                                        "file7", "file8", "file9"}));
}

// The count is checked before any item is applied: calls stays empty and teamA keeps kRed, and the
// one message is a Stop box with an OK button.
TEST_F(SettingsFileTest, AFileWithoutExactly25ItemsIsRejectedWithTheCountMessageAndNothingApplied) {
    const std::string good = templateBytes();
    struct Case {
        const char* what;
        std::string bytes;
        std::int16_t count;
    };
    // One added line or a comma-split caption adds an item (27); dropping one removes an item
    // (25).
    const Case cases[] = {
        {"an item after the end marker", good + "extra\r\n", 27},
        {"an empty line after the end marker", good + "\r\n", 27},
        {"a comma in a caption", asFile(withItem(14, "Clap, clap")), 27},
        {"a comma at a line's end", asFile(withItem(14, "Clap,")), 27},
        {"a line missing", asFile([] {
             // Erases item 4 so the file is one item short.
             auto items = templateItems();
             items.erase(items.begin() + 3);
             return items;
         }()),
         25},
        {"an empty file", "", 1},
    };
    for (const auto& c : cases) {
        // Target and recorded messages are reset on each pass, since the loop shares one fixture.
        target = RecordingTarget{};
        platform.clearRecords();
        const auto result = read(c.bytes);
        EXPECT_EQ(result.outcome, SettingsOutcome::WrongItemCount) << c.what;
        EXPECT_EQ(result.itemCount, c.count) << c.what;
        EXPECT_TRUE(target.calls.empty()) << c.what;
        EXPECT_EQ(target.teamA, kRed) << c.what;
        ASSERT_EQ(platform.messages().size(), 1u) << c.what;
        const auto& m = platform.messages()[0];
        EXPECT_EQ(m.text,
                  "The ini file has an incorrect number of lines (should be 26) so cannot be read\r\n"
                  "The defaults will be loaded instead. Please check the ini file later");
        EXPECT_EQ(m.title, "Quillmere Wadeway");
        EXPECT_EQ(m.icon, platform::MessageIcon::Stop);
        EXPECT_EQ(m.buttons, platform::MessageButtons::Ok);
    }
}

TEST_F(SettingsFileTest, AHugeWrongFileIsRefusedAtItsTwentySixthItemWithoutReadingItAll) {
    constexpr std::size_t kBytes = 1000000;
    struct Case {
        const char* what;
        std::string pattern;
    };
    // Both patterns make far more than 25 items, yet the count reported is 27, and under a quarter
    // of the megabyte may be read.
    const Case cases[] = {
        {"a million empty lines", "\n"},
        {"a million commas on one line", ","},
    };
    for (const auto& c : cases) {
        platform.clearRecords();
        const fs::path file = folder / "huge.ini";
        {
            std::ofstream out(file, std::ios::binary);
            for (std::size_t i = 0; i < kBytes / c.pattern.size(); ++i) {
                out << c.pattern;
            }
        }
        const std::uint64_t before = wadeway_test::bytesReadSoFar();
        const auto result = quizfile::readSettingsFile(file, target, platform);
        const std::uint64_t read = wadeway_test::bytesReadSoFar() - before;
        EXPECT_EQ(result.outcome, SettingsOutcome::WrongItemCount) << c.what;
        EXPECT_EQ(result.itemCount, 27) << c.what;
        EXPECT_TRUE(target.calls.empty()) << c.what;
        ASSERT_EQ(platform.messages().size(), 1u) << c.what;
        EXPECT_EQ(platform.messages()[0].icon, platform::MessageIcon::Stop) << c.what;
        EXPECT_LT(read, kBytes / 4) << c.what << ": the read goes on past its limit";
    }
}

TEST_F(SettingsFileTest, ALoneLineFeedInACrLfFileIsPartOfItsItem) {
    auto items = templateItems();
    // Item 14 is caption 0; a lone LF put after its second character must come through inside the
    // caption in this CR LF file.
    const std::string caption = items[13];
    items[13] = caption.substr(0, 2) + "\n" + caption.substr(2);
    const auto result = read(asFile(items));
    EXPECT_EQ(result.outcome, SettingsOutcome::Applied);
    EXPECT_EQ(target.captions[0], items[13]);
}

TEST_F(SettingsFileTest, ACaptionInQuotesMayHoldAComma) {
    // Item 16 is caption 1; its quotes are dropped and the comma inside them kept.
    const auto result = read(asFile(withItem(16, "\"Ha, ha\"")));
    EXPECT_EQ(result.outcome, SettingsOutcome::Applied);
    EXPECT_EQ(target.captions[1], "Ha, ha");
}

TEST_F(SettingsFileTest, AnEndMarkerInOtherLetterCaseAppliesEverythingThenWarns) {
    // Item 25 is the end marker. Written in lower case it is not recognised, yet the items before
    // it are all applied, file9 included, and the Exclamation message follows.
    const auto result = read(asFile(withItem(25, "[endoffile]")));
    EXPECT_EQ(result.outcome, SettingsOutcome::EndMarkerMissing);
    EXPECT_EQ(target.soundFiles[9], kSoundFolder + "FlyinOff.wav");
    ASSERT_EQ(platform.messages().size(), 1u);
    const auto& m = platform.messages()[0];
    EXPECT_EQ(m.text,
              "INI File error. The program has reached the end of the wadeway.ini file unexpectedly\r\n"
              "You should check the file against the supplied template.\r\n\r\n"
              "You may experience unusual effects or the program might not run properly");
    EXPECT_EQ(m.title, "Quillmere Wadeway");
    EXPECT_EQ(m.icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(m.buttons, platform::MessageButtons::Ok);
}

TEST_F(SettingsFileTest, AMissingFileFailsWithoutAMessage) {
    // A file that cannot be opened fails with no message and nothing applied.
    const auto result = quizfile::readSettingsFile(folder / "absent.ini", target, platform);
    EXPECT_EQ(result.outcome, SettingsOutcome::Failed);
    EXPECT_TRUE(platform.messages().empty());
    EXPECT_TRUE(target.calls.empty());
}

TEST(ApplySettings, ValuesAreTakenByPositionAfterTheLabel) {
    struct Case {
        int item;
        const char* text;
        std::function<void(const RecordingTarget&)> check;
    };
    // Values are read from a fixed position after the item's label. "Size=14" in item 3 is two
    // characters shorter than "FontSize=", so nothing is left to read and the size is 0; "Timer"
    // with nothing after it gives 0 too.
    const Case cases[] = {
        {10, "Timer=5 ", [](auto& t) { EXPECT_EQ(t.seconds, 5); }},
        {10, "Timer=ab", [](auto& t) { EXPECT_EQ(t.seconds, 0); }},
        {10, "Timer=30 seconds", [](auto& t) { EXPECT_EQ(t.seconds, 30); }},
        {10, "Timer", [](auto& t) { EXPECT_EQ(t.seconds, 0); }},
        {3, "FontSize=9", [](auto& t) { EXPECT_EQ(t.panelFontSize, 9); }},
        {3, "Size=14", [](auto& t) { EXPECT_EQ(t.panelFontSize, 0); }},
        {5, "TeamA=Red", [](auto& t) { EXPECT_EQ(t.teamA, kRed); }},
        {5, "TeamA=blue", [](auto& t) { EXPECT_EQ(t.teamA, kBlue); }},
        {5, "TeamA= blue", [](auto& t) { EXPECT_EQ(t.teamA, kRed); }},
        {6, "TeamB=purple", [](auto& t) { EXPECT_EQ(t.teamB, kYellow); }},
        {6, "TeamB=", [](auto& t) { EXPECT_EQ(t.teamB, kYellow); }},
        {8, "StoneColor=White", [](auto& t) { EXPECT_EQ(t.stone, kWhite); }},
        {8, "Stone=", [](auto& t) { EXPECT_EQ(t.stone, kCyan); }},
        // The window takes the background colour even when the word is unknown.
        {7, "Background=grey",
         [](auto& t) {
             EXPECT_EQ(t.background, 0x00123456u);
             EXPECT_EQ(t.shownBackground, 0x00123456u);
         }},
        {7, "Backgr",
         [](auto& t) { EXPECT_EQ(t.shownBackground, 0x00123456u); }},  // long enough, but an empty word
        {13, "SoundButton1=", [](auto& t) { EXPECT_EQ(t.soundFiles[2], ""); }},
        {24, "TimeIsUpSound=x.wav", [](auto& t) { EXPECT_EQ(t.soundFiles[9], "x.wav"); }},
        {20, "Big Snore", [](auto& t) { EXPECT_EQ(t.captions[3], "Big Snore"); }},
    };
    for (const auto& c : cases) {
        // A fresh target per case, so values never carry over between cases.
        RecordingTarget target;
        const auto result = quizfile::applySettingsItems(withItem(c.item, c.text), target);
        EXPECT_EQ(result.outcome, SettingsOutcome::Applied) << c.text;
        SCOPED_TRACE(c.text);
        c.check(target);
    }
}

TEST(ApplySettings, OnlyOAndNInEitherCaseSwitchSoundsOn) {
    struct Case {
        const char* text;
        int noSounds;
    };
    // Only the two characters after "Sound=" decide: "on" in any case switches sounds on whatever
    // follows, while a leading blank, a lone "o" or "no" switch them off.
    const Case cases[] = {
        {"Sound=on", 0}, {"Sound=ON", 0}, {"Sound=oN", 0},  {"Sound=on please", 0}, {"Sound=off", 1},
        {"Sound=o ", 1}, {"Sound=no", 1}, {"Sound= on", 1}, {"Sound=o", 1},         {"Sound", 1},
    };
    for (const auto& c : cases) {
        RecordingTarget target;
        quizfile::applySettingsItems(withItem(12, c.text), target);
        EXPECT_EQ(target.noSounds, c.noSounds) << '"' << c.text << '"';
    }
}

TEST(ApplySettings, AnItemTooShortForItsLabelFailsAndKeepsWhatTheItemsBeforeItSet) {
    struct Case {
        int item;
        std::string text;
    };
    // Each text is too short for its item, and the result names the failing item by number.
    const Case cases[] = {
        {5, "TeamA"},
        {6, ""},
        {7, "Backg"},
        {8, "Stone"},
        {13, "SoundButton1"},
        {19, "Sound"},
        {21, std::string(16, 'x')},
        {22, "Right"},
        {23, std::string(14, 'x')},
        {24, std::string(13, 'x')},
    };
    for (const auto& c : cases) {
        RecordingTarget target;
        const auto result = quizfile::applySettingsItems(withItem(c.item, c.text), target);
        EXPECT_EQ(result.outcome, SettingsOutcome::Failed) << c.item;
        EXPECT_EQ(result.failedItem, c.item);
        // Items before the failing one stay applied: the font size from item 3, and file 2 from
        // item 13 when the failure comes later. None after it are, so file 9 from item 24 stays
        // empty.
        EXPECT_EQ(target.panelFontSize, 12) << "item 3 came before and stays applied";
        if (c.item > 13) {
            EXPECT_EQ(target.soundFiles[2], kSoundFolder + "Clapping.wav") << c.item;
        }
        EXPECT_EQ(target.soundFiles[9], "") << "nothing after item " << c.item << " is applied";
    }
}

TEST_F(SettingsFileTest, AFailingItemShowsNoMessageOfItsOwn) {
    // A failing item shows no message through readSettingsFile, unlike the count and end-marker
    // cases.
    const auto result = read(asFile(withItem(5, "Team")));
    EXPECT_EQ(result.outcome, SettingsOutcome::Failed);
    EXPECT_TRUE(platform.messages().empty());
}

}  // namespace
