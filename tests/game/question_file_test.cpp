// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/question_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include "tests/support/as_ordinary_user.h"
#include "tests/support/temp_folder.h"
#include "tests/support/under_node.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <set>

#include "game/wadewayfm.h"
#include "platform/files/line_reading.h"
#include "platform/headless/headless_platform.h"

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using platform::MessageResult;

namespace {

// Counts the rounds of pending events the lookup lets through, and runs
// `during` on the given round (a handler that the user's click starts in the
// middle of the scan). It yields at every line unless told otherwise.
class CountingEvents final : public platform::EventLoop {
  public:
    // Forwards to processPendingEvents, so either call counts as one round.
    void processEvents() override { processPendingEvents(); }
    void processPendingEvents() override {
        // The count is raised before the check, so the default duringRound of 0 never matches and
        // no handler runs.
        ++rounds;
        if (during && rounds == duringRound) {
            during();
        }
    }
    platform::YieldPace yieldPace() const override { return pace; }
    // With this pace the lookup yields at every line it compares;
    // LetsPendingEventsThroughAtThePaceOfTheLoop relies on this to count one round per line.
    platform::YieldPace pace{std::chrono::nanoseconds::zero(), 1};
    int rounds = 0;
    int duringRound = 0;
    std::function<void()> during;
};

struct Play {
    bool found = false;
    std::string question;
    std::string answer;
};

// A store as the window holds it, played through the lookup.
struct Store {
    // `count` is the line count the lookup is told. It starts at the vector's size, but tests may
    // set it lower, or reset it alongside `lines`.
    explicit Store(Lines l) : lines(std::move(l)), count(static_cast<std::int16_t>(lines.size())) {}

    Play play(const std::string& key) {
        Play p;
        // `lines` goes by reference, so the usage line the lookup rewrites is visible in
        // store.lines afterwards.
        p.found = wadeway::lookUpQuestion(lines, count, key, events, p.question, p.answer);
        return p;
    }

    Lines lines;
    std::int16_t count = 0;
    CountingEvents events;
};

// Group A has its key at 0, its usage line at 1 and three pairs. Group B has its key at 8, its
// usage line at 9 and one pair. The end line is at 12 and the trailer at 13, making 14 lines.
const Lines kThreePairs = {"Key=A",       "Use=1",
                           "Q1",          "A1",
                           "Q2",          "A2",
                           "Q3",          "A3",
                           "Key=B",       "Use=1",
                           "QB",          "AB",
                           "[EndOfFile]", "(Please do not delete the line above [EndOfFile])"};

// The usage counter names the pair to show next and wraps after the last. In the first case, Use=1
// shows Q1 and becomes Use=2, Use=3 shows Q3 and wraps to Use=1, and the fourth play shows Q1
// again. A counter of 0 or an empty counter shows nothing and becomes Use=1.
TEST(QuestionLookup, PlaysTheGroupsQuestionsInTurnAndStepsItsUsageLine) {
    struct Step {
        const char* key;
        bool found;
        const char* question;
        const char* answer;
        const char* usage;  // the group's usage line after the play
    };
    struct Case {
        const char* what;
        Lines lines;
        // The index of the played group's usage line in `lines`.
        std::size_t usageLine;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"three pairs from Use=1",
         kThreePairs,
         1,
         {{"A", true, "Q1", "A1", "Use=2"},
          {"A", true, "Q2", "A2", "Use=3"},
          {"A", true, "Q3", "A3", "Use=1"},
          {"A", true, "Q1", "A1", "Use=2"}}},
        {"one pair", kThreePairs, 9, {{"B", true, "QB", "AB", "Use=1"}, {"B", true, "QB", "AB", "Use=1"}}},
        {"a counter of 0 shows no question once",
         {"Key=A", "Use=0", "Q1", "A1", "Q2", "A2", "[EndOfFile]"},
         1,
         {{"A", false, "No questions for this stone ", "", "Use=1"}, {"A", true, "Q1", "A1", "Use=2"}}},
        {"a usage line without a number counts as 0",
         {"Key=A", "Use=", "Q1", "A1", "[EndOfFile]"},
         1,
         {{"A", false, "No questions for this stone ", "", "Use=1"}, {"A", true, "Q1", "A1", "Use=1"}}},
        {"a key line in small letters, the usage line rewritten with a capital U",
         {"key=a", "use=2", "Q1", "A1", "Q2", "A2", "[EndOfFile]"},
         1,
         {{"A", true, "Q2", "A2", "Use=1"}}},
        {"keys that differ only in letter case reach the first group only",
         {"Key=abc", "Use=1", "first Q1", "first A1", "first Q2", "first A2", "Key=ABC", "Use=1", "second Q",
          "second A", "[EndOfFile]"},
         1,
         {{"abc", true, "first Q1", "first A1", "Use=2"}, {"ABC", true, "first Q2", "first A2", "Use=1"}}},
        {"accented capitals of the code page match their small letters",
         {"Key=\xC9t\xE9", "Use=1", "Q", "A", "[EndOfFile]"},
         1,
         {{"\xE9t\xC9", true, "Q", "A", "Use=1"}}},
        {"a counter with blanks before its digits",
         {"Key=A", "Use=  2", "Q1", "A1", "Q2", "A2", "[EndOfFile]"},
         1,
         {{"A", true, "Q2", "A2", "Use=1"}}},
        {"the end line in small letters ends a group",
         {"Key=A", "Use=1", "Q1", "A1", "[endoffile]", "trailer"},
         1,
         {{"A", true, "Q1", "A1", "Use=1"}}},
    };
    // Each case gets a fresh Store, and its steps run in order on it, so every play sees the usage
    // line the previous one left.
    for (const auto& c : cases) {
        Store store(c.lines);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const auto& s = c.steps[i];
            SCOPED_TRACE(std::string(c.what) + ", play " + std::to_string(i + 1));
            const auto p = store.play(s.key);
            EXPECT_EQ(p.found, s.found);
            EXPECT_EQ(p.question, s.question);
            EXPECT_EQ(p.answer, s.answer);
            EXPECT_EQ(store.lines[c.usageLine], s.usage);
        }
    }
}

// All three spellings reach the first group, so the second group's usage line at index 5 keeps
// Use=1.
TEST(QuestionLookup, TheSecondGroupOfTwoWhoseKeysDifferInCaseIsNeverTouched) {
    Store store({"Key=abc", "Use=1", "Q", "A", "Key=ABC", "Use=1", "Q2", "A2", "[EndOfFile]"});
    for (const char* key : {"ABC", "abc", "Abc"}) {
        store.play(key);
    }
    EXPECT_EQ(store.lines[5], "Use=1");
}

TEST(QuestionLookup, MalformedFilesNeverShowAStructureLineOrAnotherGroupsLines) {
    // Every case plays its key once. `rewritten` is the usage line (index 1)
    // after the play, or null where no line may change.
    struct Case {
        const char* what;
        Lines lines;
        const char* key;
        const char* question;  // null: no question
        const char* rewritten;
    };
    // For example, "Use=2" in a one-pair group without an end line finds no pair and resets the
    // counter to Use=1. "Paris" does not match the key "Paris (France)", so nothing changes. An
    // empty file finds nothing and changes nothing.
    const Case cases[] = {
        {"no end line, counter in range", {"Key=A", "Use=1", "Q1", "A1"}, "A", "Q1", "Use=1"},
        {"no end line, counter past the last pair", {"Key=A", "Use=2", "Q1", "A1"}, "A", nullptr, "Use=1"},
        {"counter larger than the group",
         {"Key=A", "Use=3", "Q1", "A1", "Q2", "A2", "Key=B", "Use=1", "QB", "AB", "[EndOfFile]"},
         "A",
         nullptr,
         "Use=1"},
        {"counter far past the store",
         {"Key=A", "Use=99999999999", "Q1", "A1", "[EndOfFile]"},
         "A",
         nullptr,
         "Use=1"},
        {"negative counter", {"Key=A", "Use=-3", "Q1", "A1", "[EndOfFile]"}, "A", nullptr, "Use=1"},
        {"group without pairs before the end line",
         {"Key=B", "Use=1", "[EndOfFile]", "(Please do not delete the line above [EndOfFile])"},
         "B",
         nullptr,
         "Use=1"},
        {"group without pairs at the end of the file",
         {"Key=Q", "Use=1", "Q", "A", "Key=B", "Use=1"},
         "B",
         nullptr,
         nullptr},
        {"a question left without its answer: the last full pair wraps to 1",
         {"Key=A", "Use=1", "Q1", "A1", "Q2", "Key=B", "Use=1", "QB", "AB"},
         "A",
         "Q1",
         "Use=1"},
        {"a question left without its answer is never shown with a key line as its answer",
         {"Key=A", "Use=2", "Q1", "A1", "Q2", "Key=B", "Use=1", "QB", "AB"},
         "A",
         nullptr,
         "Use=1"},
        {"a key line as the last line", {"Key=A", "Use=1", "Q1", "A1", "Key=B"}, "B", nullptr, nullptr},
        {"a label with \"(\": the cut key matches no line",
         {"Key=Paris (France)", "Use=2", "Q", "A", "[EndOfFile]"},
         "Paris",
         nullptr,
         nullptr},
        {"a key that no line matches", kThreePairs, "C", nullptr, nullptr},
        {"an empty file", {}, "A", nullptr, nullptr},
        {"a file of only key lines: the next key line is not overwritten",
         {"Key=A", "Key=B", "Key=C"},
         "A",
         nullptr,
         nullptr},
        {"a group without a usage line keeps its first question",
         {"Key=A", "Q1", "A1", "[EndOfFile]"},
         "A",
         nullptr,
         nullptr},
        {"the empty key finds a key line with an empty label",
         {"Key=", "Use=1", "Q", "A", "[EndOfFile]"},
         "",
         "Q",
         "Use=1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Store store(c.lines);
        const auto p = store.play(c.key);
        EXPECT_EQ(p.found, c.question != nullptr);
        // The not-found text carries a trailing blank, and it is compared exactly.
        EXPECT_EQ(p.question, c.question ? c.question : "No questions for this stone ");
        if (!c.question) {
            EXPECT_EQ(p.answer, "");
        }
        Lines after = c.lines;
        if (c.rewritten) {
            after[1] = c.rewritten;
        }
        EXPECT_EQ(store.lines, after);
    }
}

TEST(QuestionLookup, LinesPastTheLineCountAreOutsideTheStore) {
    Store store({"Key=A", "Use=1", "Q1", "A1", "Key=B", "Use=1", "QB", "AB"});
    // With count 4, group B's key at index 4 lies beyond the scan.
    store.count = 4;
    EXPECT_FALSE(store.play("B").found);
    store.count = 3;  // the answer of A's only pair lies outside
    // A is found, but its answer at index 3 lies outside the scan, so the play fails and its usage
    // line stays Use=1.
    EXPECT_FALSE(store.play("A").found);
    EXPECT_EQ(store.lines[1], "Use=1");
}

TEST(QuestionLookup, LetsPendingEventsThroughAtThePaceOfTheLoop) {
    Store store(kThreePairs);
    store.play("B");
    EXPECT_EQ(store.events.rounds, 9) << "a yield at every line: lines 0 to 8 were compared";
    store.events.rounds = 0;
    store.play("none");
    EXPECT_EQ(store.events.rounds, static_cast<int>(kThreePairs.size()));

    // A loop whose slice is not over by the end of the scan spends no round on it.
    store.events.rounds = 0;
    // An hour-long slice never runs out during one scan.
    store.events.pace = {std::chrono::hours(1), 1};
    EXPECT_TRUE(store.play("B").found);
    EXPECT_EQ(store.events.rounds, 0);
}

// The handler runs on the sixth yield, while the scan is still inside group A, and swaps in new
// lines. A shorter or empty store ends the search with no question. A store holding Key=B at index
// 8 is found from where the scan stood.
TEST(QuestionLookup, AHandlerThatReplacesTheStoreMidScanIsSafe) {
    struct Case {
        const char* what;
        Lines replacement;
        bool found;
        const char* question;
    };
    const Case cases[] = {
        {"emptied (a failed reload)", {}, false, "No questions for this stone "},
        {"shorter than where the scan stood",
         {"Key=X", "Use=1", "QX", "AX"},
         false,
         "No questions for this stone "},
        {"another file holding the key further on",
         {"a", "b", "c", "d", "e", "f", "g", "h", "Key=B", "Use=1", "new QB", "new AB"},
         true,
         "new QB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Store store(kThreePairs);
        store.events.duringRound = 6;
        store.events.during = [&] {
            store.lines = c.replacement;
            // The count is reset together with the lines, so the lookup never sees a count larger
            // than the vector.
            store.count = static_cast<std::int16_t>(store.lines.size());
        };
        const auto p = store.play("B");
        EXPECT_EQ(p.found, c.found);
        EXPECT_EQ(p.question, c.question);
    }
}

TEST(QuestionLookup, RunsPendingUserEventsOnTheHeadlessPlatform) {
    platform::headless::HeadlessPlatform events;
    bool clicked = false;
    // This event is due at time 0. Only the lookup's yields run it, so `clicked` proves that the
    // lookup lets pending events through on this platform.
    events.at(0, [&] { clicked = true; });
    Lines lines = kThreePairs;
    const std::int16_t count = static_cast<std::int16_t>(lines.size());
    std::string q;
    std::string a;
    EXPECT_TRUE(wadeway::lookUpQuestion(lines, count, "A", events, q, a));
    EXPECT_TRUE(clicked);
}

// Usage lines in any letter case, including one without a number, become "Use=1". "Usage=4 is a
// question" is left as it is.
TEST(ResetUsageCounters, SetsEveryUsageLineToUse1AndNothingElse) {
    Lines lines = {"Key=A",
                   "Use=3",
                   "Q1",
                   "A1",
                   "key=B",
                   "use=7",
                   "Q",
                   "A",
                   "Key=C",
                   "USE=",
                   "Q",
                   "A",
                   "Usage=4 is a question",
                   "answer",
                   "[EndOfFile]"};
    const Lines expected = {"Key=A",
                            "Use=1",
                            "Q1",
                            "A1",
                            "key=B",
                            "Use=1",
                            "Q",
                            "A",
                            "Key=C",
                            "Use=1",
                            "Q",
                            "A",
                            "Usage=4 is a question",
                            "answer",
                            "[EndOfFile]"};
    wadeway::resetUsageCounters(lines, static_cast<std::int16_t>(lines.size()));
    EXPECT_EQ(lines, expected);
}

class QuestionFileTest : public ::testing::Test {
  protected:
    // Files are read and written in binary, so CR LF and code-page bytes compare byte for byte.
    static std::string readBytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void writeBytes(const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }
    // The fixture is copied into the scratch folder, so a test may rewrite it freely.
    fs::path copyFixture(const std::string& name) {
        const fs::path to = folder / name;
        fs::copy_file(fs::path(WADEWAY_FIXTURES_DIR) / name, to);
        return to;
    }

    wadeway_test::TempFolder scratch{"wadeway-questions"};
    fs::path folder = scratch.path();
};

TEST_F(QuestionFileTest, ASaveWithoutAPlayLeavesTheFileAndASaveOfAPlayGivesBackEveryOtherByte) {
    const fs::path file = copyFixture("questions_code_pages.txt");
    const std::string before = readBytes(file);
    auto load = wadeway::loadQuestionLines(file);
    ASSERT_TRUE(load.ok);
    EXPECT_EQ(load.lines[0], "Key=Caf\xE9");
    EXPECT_EQ(load.lines.back(), "a teacher's note kept after the trailer");

    const auto count = static_cast<std::int16_t>(load.lines.size());
    // The origin records the path and the lines as read; each save compares against it.
    auto origin = wadeway::QuestionFileOrigin::of(file.string(), load.lines);
    EXPECT_EQ(wadeway::saveQuestionLines(file.string(), origin, load.lines, count).outcome,
              wadeway::SaveOutcome::Unchanged);
    EXPECT_EQ(readBytes(file), before);

    // A counter moved and moved back again is the file as it was read.
    load.lines[1] = "Use=7";
    // The store now equals what was read again, so the save reports Unchanged.
    load.lines[1] = "Use=1";
    EXPECT_EQ(wadeway::saveQuestionLines(file.string(), origin, load.lines, count).outcome,
              wadeway::SaveOutcome::Unchanged);

    // Any changed line writes the whole file, and the written file is the
    // origin of the next save.
    load.lines[1] = "Use=2";
    EXPECT_EQ(wadeway::saveQuestionLines(file.string(), origin, load.lines, count).outcome,
              wadeway::SaveOutcome::Saved);
    std::string expected = before;
    // Only the first "Use=1" turns into "Use=2"; the other bytes stay, including code-page letters
    // and the note after the trailer.
    expected.replace(expected.find("Use=1"), 5, "Use=2");
    EXPECT_EQ(readBytes(file), expected);
    // The previous save moved `origin` to the written lines, so the same lines now count as
    // unchanged.
    EXPECT_EQ(wadeway::saveQuestionLines(file.string(), origin, load.lines, count).outcome,
              wadeway::SaveOutcome::Unchanged);
}

TEST_F(QuestionFileTest, APlayChangesOnlyTheUsageLineOfTheFile) {
    const fs::path file = copyFixture("questions_code_pages.txt");
    std::string expected = readBytes(file);
    auto load = wadeway::loadQuestionLines(file);
    ASSERT_TRUE(load.ok);
    const auto count = static_cast<std::int16_t>(load.lines.size());
    auto origin = wadeway::QuestionFileOrigin::of(file.string(), load.lines);
    CountingEvents events;
    std::string q;
    std::string a;
    // The literal is split because 'b' and 'e' are hex digits: "\xC3\x9Cber" would make the escape
    // swallow them.
    ASSERT_TRUE(wadeway::lookUpQuestion(load.lines, count,
                                        "\xC3\x9C"
                                        "ber",
                                        events, q, a));
    EXPECT_EQ(q, "Zweite Frage");
    // A single-byte capital key matches the small letter in the file's "Key=Caf\xE9".
    ASSERT_TRUE(wadeway::lookUpQuestion(load.lines, count, "caf\xC9", events, q, a));
    EXPECT_EQ(a, "La France");

    ASSERT_EQ(wadeway::saveQuestionLines(file.string(), origin, load.lines, count).outcome,
              wadeway::SaveOutcome::Saved);
    // Café went from 1 to 2, Über from its last pair (2) back to 1.
    const auto cafe = expected.find("Use=1");
    const auto uber = expected.find("Use=2");
    expected.replace(cafe, 5, "Use=2");
    expected.replace(uber, 5, "Use=1");
    EXPECT_EQ(readBytes(file), expected);
}

TEST_F(QuestionFileTest, ResetThenSaveWritesUse1InEveryGroup) {
    const fs::path file = copyFixture("questions_code_pages.txt");
    auto load = wadeway::loadQuestionLines(file);
    ASSERT_TRUE(load.ok);
    const auto count = static_cast<std::int16_t>(load.lines.size());
    auto origin = wadeway::QuestionFileOrigin::of(file.string(), load.lines);
    wadeway::resetUsageCounters(load.lines, count);
    wadeway::saveQuestionLines(file.string(), origin, load.lines, count);

    const auto saved = platform::readTextLines(file);
    ASSERT_TRUE(saved.ok);
    int usage = 0;
    for (const auto& line : saved.lines) {
        if (wadeway::isUsageLine(line)) {
            EXPECT_EQ(line, "Use=1");
            ++usage;
        }
    }
    // Exactly two usage lines are expected, one per group.
    EXPECT_EQ(usage, 2);
}

TEST_F(QuestionFileTest, ASaveIsSkippedUnlessTheLinesWereLoadedFromThatFile) {
    const fs::path other = folder / "other.txt";
    writeBytes(other, "Key=Z\r\nUse=4\r\nQ\r\nA\r\n");
    // `previousGame` differs from `asRead`, so a save that got past the origin check would write;
    // only the origin can stop it.
    const Lines previousGame = {"Key=A", "Use=2", "Q", "A", "[EndOfFile]"};
    // Read with a counter that has moved since, so that only the origin
    // decides whether the save may write.
    const Lines asRead = {"Key=A", "Use=1", "Q", "A", "[EndOfFile]"};
    struct Case {
        const char* what;
        wadeway::QuestionFileOrigin origin;
        std::int16_t lineCount;
    };
    // The four cases are: a different path, a default origin, a line count of 0 against five lines
    // read, and an origin of two lines against a count of 5.
    const Case cases[] = {
        {"lines of another file", wadeway::QuestionFileOrigin::of((folder / "previous.txt").string(), asRead),
         5},
        {"no lines loaded at all", {}, 5},
        {"a count of lines other than was read", wadeway::QuestionFileOrigin::of(other.string(), asRead), 0},
        {"more lines than were read",
         wadeway::QuestionFileOrigin::of(other.string(), Lines(asRead.begin(), asRead.begin() + 2)), 5},
    };
    // Copied rather than bound by const reference, so the origin handed to the save is not const.
    for (auto c : cases) {
        EXPECT_EQ(wadeway::saveQuestionLines(other.string(), c.origin, previousGame, c.lineCount).outcome,
                  wadeway::SaveOutcome::Skipped)
            << c.what;
        EXPECT_EQ(readBytes(other), "Key=Z\r\nUse=4\r\nQ\r\nA\r\n") << c.what;
    }
    wadeway::QuestionFileOrigin none;
    // An empty store with no origin gives Skipped and leaves no file behind.
    EXPECT_EQ(wadeway::saveQuestionLines((folder / "new.txt").string(), none, {}, 0).outcome,
              wadeway::SaveOutcome::Skipped);
    EXPECT_FALSE(fs::exists(folder / "new.txt")) << "an empty store never creates or empties a file";
}

TEST_F(QuestionFileTest, ASaveThatCannotWriteFailsWithItsReasonAndLeavesTheOldFileWhole) {
    const fs::path file = copyFixture("questions_code_pages.txt");
    const std::string before = readBytes(file);
    auto load = wadeway::loadQuestionLines(file);
    ASSERT_TRUE(load.ok);
    const auto asRead = wadeway::QuestionFileOrigin::of(file.string(), load.lines);
    load.lines[1] = "Use=9";
    struct Case {
        const char* what;
        mode_t folderMode;
        mode_t fileMode;
    };
    // The first case removes write access from the folder. The second removes it from the file
    // while the folder stays open to all.
    const Case cases[] = {
        {"a folder that cannot be written", 0555, 0666},
        {"a write-protected file in a folder open to all", 0777, 0444},
    };
    for (const auto& c : cases) {
        // Under kUnderNode the read-only-folder case is reported on stdout and skipped.
        if (wadeway_test::kUnderNode && c.folderMode == 0555) {
            std::cout << "skipped " << c.what << ": " << wadeway_test::kNoOtherUser << "\n";
            continue;
        }
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        ASSERT_EQ(::chmod(file.c_str(), c.fileMode), 0);
        wadeway::QuestionSave save;
        // A fresh copy for each case, so a failed save cannot carry its origin into the next case.
        auto origin = asRead;
        {
            // The guard covers only the save; it ends before the checks and the next chmod.
            wadeway_test::AsOrdinaryUser user;
            save = wadeway::saveQuestionLines(file.string(), origin, load.lines,
                                              static_cast<std::int16_t>(load.lines.size()));
        }
        EXPECT_EQ(save.outcome, wadeway::SaveOutcome::Failed) << c.what;
        // The error text must carry both the file's path and the system's reason.
        EXPECT_NE(save.error.find(file.string()), std::string::npos) << save.error;
        EXPECT_NE(save.error.find("Permission denied"), std::string::npos) << save.error;
        EXPECT_EQ(readBytes(file), before) << c.what;
    }
}

TEST_F(QuestionFileTest, ALoneLineFeedInACrLfFileStaysInItsLineThroughLoadPlayAndSave) {
    const std::string closing = "[EndOfFile]\r\n(Please do not delete the line above [EndOfFile])\r\n";
    // Lone LFs sit inside "First\nline?" and "Tw\no". The file loads as eight lines: key, usage,
    // two pairs, the end line and the trailer.
    const std::string bytes = "Key=A\r\nUse=1\r\nFirst\nline?\r\nOne\r\nSecond?\r\nTw\no\r\n" + closing;
    const fs::path file = folder / "lf.txt";
    writeBytes(file, bytes);
    auto load = wadeway::loadQuestionLines(file);
    ASSERT_TRUE(load.ok);
    ASSERT_EQ(load.lines.size(), 8u);
    Store store(load.lines);
    auto origin = wadeway::QuestionFileOrigin::of(file.string(), load.lines);
    const Play first = store.play("A");
    EXPECT_EQ(first.question, "First\nline?");
    EXPECT_EQ(first.answer, "One");
    const Play second = store.play("A");
    EXPECT_EQ(second.question, "Second?");
    EXPECT_EQ(second.answer, "Tw\no");

    // The first play moved Use=1 to Use=2, the second wrapped it to Use=1, and this third play
    // shows pair 1 again and leaves Use=2 for the save.
    EXPECT_EQ(store.play("A").question, "First\nline?");

    ASSERT_EQ(wadeway::saveQuestionLines(file.string(), origin, store.lines, store.count).outcome,
              wadeway::SaveOutcome::Saved);
    std::string expected = bytes;
    expected.replace(expected.find("Use=1"), 5, "Use=2");
    EXPECT_EQ(readBytes(file), expected);
}

// --- The main window's question file operations.

class WindowQuestionFileTest : public QuestionFileTest {
  protected:
    // The window is built on the scratch folder, with a random source that always draws 0.5.
    void SetUp() override {
        QuestionFileTest::SetUp();
        programFolder = std::make_unique<platform::ProgramFolder>(folder);
        window = std::make_unique<wadeway::Wadewayfm>(platform, random, *programFolder);
    }
    void TearDown() override {
        // The window is released first, while the platform, random source and program folder it
        // was built on still exist.
        window.reset();
        QuestionFileTest::TearDown();
    }

    platform::headless::HeadlessPlatform platform;
    platform::headless::ScriptedRandom random{{0.5}};
    std::unique_ptr<platform::ProgramFolder> programFolder;
    std::unique_ptr<wadeway::Wadewayfm> window;
};

TEST_F(WindowQuestionFileTest, APlayedGameIsSavedToTheFileItWasLoadedFrom) {
    const fs::path file = folder / "quiz.txt";
    writeBytes(file, "Key=A\r\nUse=1\r\nQ1\r\nA1\r\nQ2\r\nA2\r\n[EndOfFile]\r\n");
    window->QuestionFilePath = file.string();
    ASSERT_TRUE(window->LoadQuestionFile());
    // The file has seven CR LF lines, including the end line.
    EXPECT_EQ(window->QuestionLineCount, 7);

    // "a" matches "Key=A" regardless of case and shows pair 1, moving the counter to Use=2.
    EXPECT_TRUE(window->LookUpQuestion("a"));
    EXPECT_EQ(window->CurrentQuestion, "Q1");
    EXPECT_EQ(window->CurrentAnswer, "A1");
    // No group has B, so the window holds the not-found text and an empty answer.
    EXPECT_FALSE(window->LookUpQuestion("B"));
    EXPECT_EQ(window->CurrentQuestion, "No questions for this stone ");
    EXPECT_EQ(window->CurrentAnswer, "");

    window->SaveQuestionFile();
    EXPECT_EQ(readBytes(file), "Key=A\r\nUse=2\r\nQ1\r\nA1\r\nQ2\r\nA2\r\n[EndOfFile]\r\n");
    window->ResetUsageCounters();
    // After the reset the store differs from what the previous save wrote, so this save rewrites
    // Use=2 back to Use=1.
    window->SaveQuestionFile();
    EXPECT_EQ(readBytes(file), "Key=A\r\nUse=1\r\nQ1\r\nA1\r\nQ2\r\nA2\r\n[EndOfFile]\r\n");
}

// Each group holds two pairs, so a play shows the group's first question and
// moves its usage line to "Use=2": the saved file says which group was hit.
TEST_F(WindowQuestionFileTest, EachKeyPlaysItsOwnGroupInEitherEncodingAndTheSaveChangesOnlyItsUsageLine) {
    struct Play {
        const char* key;  // as a stone's caption gives it
        const char* group;
    };
    struct Case {
        const char* what;
        std::vector<const char*> groups;
        std::vector<Play> plays;
    };
    // Each play gives a key in one spelling and names the group it must reach; groups not listed
    // in `plays` must keep Use=1.
    const Case cases[] = {
        {"UTF-8: letters that share bytes stay apart, capital and small meet",
         {"\xC3\x8A", "\xC3\x9A", "\xD0\x9A", "\xD0\x8A", "\xCE\x9A", "\xCE\x8A"},
         {{"\xC3\x9A", "\xC3\x9A"},
          {"\xD1\x9A", "\xD0\x8A"},
          {"\xCE\xAF", "\xCE\x8A"},
          {"\xCE\xBA", "\xCE\x9A"}}},
        {"Windows-1252: capital and small meet, also when typed as UTF-8",
         {"\xCA", "\xDA", "\x8A"},
         {{"\xFA", "\xDA"}, {"\x9A", "\x8A"}, {"\xC3\xAA", "\xCA"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Builds the file with Use=2 on the played groups and Use=1 elsewhere. It serves both as
        // the file written at the start and as the bytes expected after the save.
        auto fileWith = [&](const std::set<std::string>& played) {
            std::string bytes;
            for (const char* group : c.groups) {
                bytes += std::string("Key=") + group + "\r\n";
                bytes += played.count(group) != 0 ? "Use=2\r\n" : "Use=1\r\n";
                bytes += std::string("Q1 ") + group + "\r\nA1\r\nQ2 " + group + "\r\nA2\r\n";
            }
            return bytes + "[EndOfFile]\r\n(Please do not delete the line above [EndOfFile])\r\n";
        };
        const fs::path file = folder / "encoded.txt";
        writeBytes(file, fileWith({}));
        window->QuestionFilePath = file.string();
        ASSERT_TRUE(window->LoadQuestionFile());

        std::set<std::string> played;
        for (const Play& play : c.plays) {
            EXPECT_TRUE(window->LookUpQuestion(play.key));
            EXPECT_EQ(window->CurrentQuestion, std::string("Q1 ") + play.group) << play.key;
            played.insert(play.group);
        }
        window->SaveQuestionFile();
        // Matching this proves that only the hit groups' usage lines changed.
        EXPECT_EQ(readBytes(file), fileWith(played));
    }
}

TEST_F(WindowQuestionFileTest, AfterALoadThatFailedTheSaveTouchesNeitherTheOldNorTheNewFile) {
    const fs::path first = folder / "first.txt";
    writeBytes(first, "Key=A\r\nUse=1\r\nQ1\r\nA1\r\nQ2\r\nA2\r\n");
    window->QuestionFilePath = first.string();
    ASSERT_TRUE(window->LoadQuestionFile());
    // A play, so that the lines in memory are worth saving somewhere.
    ASSERT_TRUE(window->LookUpQuestion("A"));

    std::string tooLong;
    // That is 32768 lines, one more than the largest value an int16 count can hold.
    for (int i = 0; i < 32768; ++i) {
        tooLong += "x\r\n";
    }
    struct Case {
        const char* what;
        fs::path chosen;
    };
    writeBytes(folder / "too long.txt", tooLong);
    const Case cases[] = {
        {"a file past the line limit", folder / "too long.txt"},
        {"a file that is not there", folder / "absent.txt"},
        {"the same file, now past the line limit", first},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The third case rewrites the loaded file itself, so a reload of the same path fails as
        // well.
        if (c.chosen == first) {
            writeBytes(first, tooLong);
        }
        const std::string chosenBefore = fs::exists(c.chosen) ? readBytes(c.chosen) : "";
        const Lines storeBefore = window->QuestionLines;
        window->QuestionFilePath = c.chosen.string();
        EXPECT_FALSE(window->LoadQuestionFile());
        // Only a read that succeeded replaces the store and its count.
        EXPECT_EQ(window->QuestionLines, storeBefore);
        // The count stays at the six lines of the first load; that file has no end line.
        EXPECT_EQ(window->QuestionLineCount, 6);
        window->SaveQuestionFile();
        // Neither the file just chosen nor an absent one is created or changed by the save.
        EXPECT_EQ(fs::exists(c.chosen) ? readBytes(c.chosen) : "", chosenBefore);
        EXPECT_EQ(fs::exists(c.chosen), c.chosen != folder / "absent.txt");
    }
}

// A folder where the file stood: the rename cannot replace it until the
// folder is gone.
TEST_F(WindowQuestionFileTest, ASaveThatFailsSaysWhichFileAndWhyAndRetryTriesAgain) {
    const fs::path file = folder / "quiz.txt";
    const std::string bytes = "Key=A\r\nUse=1\r\nQ1\r\nA1\r\nQ2\r\nA2\r\n";
    struct Case {
        const char* what;
        std::vector<MessageResult> answers;
        bool folderRemovedMeanwhile;
        std::size_t messages;
        bool saved;
    };
    const Case cases[] = {
        {"Cancel", {MessageResult::Cancel}, false, 1, false},
        {"Retry while it still fails, then Cancel",
         {MessageResult::Retry, MessageResult::Cancel},
         false,
         2,
         false},
        {"Retry once the folder is gone", {MessageResult::Retry}, true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // remove_all, because the previous case may have left a directory at this path.
        fs::remove_all(file);
        writeBytes(file, bytes);
        window->QuestionFilePath = file.string();
        ASSERT_TRUE(window->LoadQuestionFile());
        ASSERT_TRUE(window->LookUpQuestion("A"));
        // After the load and the play, the file is replaced by a folder, so the save's write fails
        // with "Is a directory".
        fs::remove(file);
        fs::create_directory(file);

        platform.clearRecords();
        // Queued answers are taken one per message, in order.
        for (MessageResult answer : c.answers) {
            platform.answerMessage(answer);
        }
        // Runs while each message is shown. In the third case it removes the folder, so the Retry
        // that follows succeeds and no second message appears.
        platform.whileMessageShown = [&](const platform::MessageBoxRequest&) {
            if (c.folderRemovedMeanwhile) {
                fs::remove(file);
            }
        };
        window->SaveQuestionFile();
        platform.whileMessageShown = nullptr;

        // Cancel shows one message, Retry then Cancel shows two, and Retry after the removal shows
        // one.
        ASSERT_EQ(platform.messages().size(), c.messages);
        const auto& message = platform.messages().back();
        EXPECT_EQ(message.buttons, platform::MessageButtons::RetryCancel);
        EXPECT_NE(message.text.find(file.string()), std::string::npos) << message.text;
        EXPECT_NE(message.text.find("Is a directory"), std::string::npos) << message.text;
        if (c.saved) {
            EXPECT_EQ(readBytes(file), "Key=A\r\nUse=2\r\nQ1\r\nA1\r\nQ2\r\nA2\r\n");
        } else {
            EXPECT_TRUE(fs::is_directory(file));
        }
    }
}

// --- The sample files shipped with the game.

struct SampleFile {
    const char* name;
    std::size_t keys;
    std::size_t leastPairs;
};

class SampleQuestionFiles : public ::testing::TestWithParam<SampleFile> {};

TEST_P(SampleQuestionFiles, AreWellKeptAndEveryKeyPlaysAllItsQuestionsInTurn) {
    const auto& sample = GetParam();
    const fs::path path = fs::path(WADEWAY_SOURCE_DIR) / "data" / sample.name;
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(bytes.empty()) << path;
    // Every LF must follow a CR, and the file must end in CR LF.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "a line ends without CR LF at byte " << i;
        }
    }
    ASSERT_EQ(bytes.substr(bytes.size() - 2), "\r\n");

    auto load = wadeway::loadQuestionLines(path);
    ASSERT_TRUE(load.ok) << load.error;
    auto& lines = load.lines;
    ASSERT_GE(lines.size(), 2u);
    // The second-to-last line must be the end line and the last line its trailer.
    EXPECT_EQ(lines[lines.size() - 2], "[EndOfFile]");
    EXPECT_EQ(lines.back(), "(Please do not delete the line above [EndOfFile])");

    const auto scan = wadeway::collectKeyLabels(lines);
    ASSERT_TRUE(scan.ok);
    EXPECT_EQ(scan.labels.size(), sample.keys);
    EXPECT_EQ(static_cast<std::size_t>(scan.keyLineCount), sample.keys);
    // A repeated label shrinks the set, so its size equals `keys` only when every label is
    // distinct.
    EXPECT_EQ(std::set<std::string>(scan.labels.begin(), scan.labels.end()).size(), sample.keys)
        << "every key is its own group";

    // Each group: its key, Use=1, then pairs up to the next key or the end line.
    std::map<std::string, Lines> questions;
    std::string current;
    // `i + 2 < size` stops before the end line and the trailer. A key line consumes itself and its
    // usage line, and any other line consumes one question and its answer.
    for (std::size_t i = 0; i + 2 < lines.size(); ++i) {
        if (wadeway::isKeyLine(lines[i])) {
            current = lines[i].substr(4);
            // A label holding "(" would match no key line, as
            // MalformedFilesNeverShowAStructureLineOrAnotherGroupsLines shows.
            EXPECT_EQ(current.find('('), std::string::npos) << current;
            EXPECT_EQ(lines[i + 1], "Use=1") << current;
            ++i;
        } else {
            EXPECT_FALSE(lines[i].empty()) << "line " << i;
            EXPECT_FALSE(lines[i + 1].empty()) << "line " << i + 1;
            EXPECT_FALSE(wadeway::isKeyLine(lines[i + 1]) || wadeway::isEndLine(lines[i + 1]))
                << "line " << i + 1;
            questions[current].push_back(lines[i]);
            ++i;
        }
    }
    for (const auto& label : scan.labels) {
        EXPECT_GE(questions[label].size(), sample.leastPairs) << label;
    }

    const auto count = static_cast<std::int16_t>(lines.size());
    CountingEvents events;
    for (const auto& label : scan.labels) {
        const auto& expected = questions[label];
        // Plays size + 1 times, so the last play must wrap back to the first question: with four
        // pairs, round 4 gives expected[0].
        for (std::size_t round = 0; round <= expected.size(); ++round) {
            std::string q;
            std::string a;
            ASSERT_TRUE(wadeway::lookUpQuestion(lines, count, label, events, q, a)) << label;
            EXPECT_EQ(q, expected[round % expected.size()]) << label;
            EXPECT_FALSE(a.empty()) << label;
        }
    }
}

std::string sampleName(const ::testing::TestParamInfo<SampleFile>& param) {
    // The test name is chosen by key count: 23 keys gives GeneralKnowledge, anything else
    // ShortQuiz.
    return param.param.keys == 23 ? "GeneralKnowledge" : "ShortQuiz";
}

INSTANTIATE_TEST_SUITE_P(Shipped, SampleQuestionFiles,
                         ::testing::Values(SampleFile{"General Knowledge.txt", 23, 4},
                                           SampleFile{"Short Quiz.txt", 5, 3}),
                         sampleName);

}  // namespace
