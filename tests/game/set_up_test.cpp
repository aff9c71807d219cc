// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/question_file.h"
#include "tests/game/game_fixture.h"

namespace {

using platform::MessageResult;
using wadeway_test::GameTest;
using wadeway_test::questionFileBytes;
using wadeway_test::quizLines;
using wadeway_test::TempFolder;

// A group of its own key with `use` as its counter and one pair.
std::vector<std::string> group(const std::string& key, const std::string& use = "1") {
    // Four lines per group: for key "A" with the default counter they are "Key=A", "Use=1", "A
    // question", "A answer".
    return {"Key=" + key, "Use=" + use, key + " question", key + " answer"};
}

// The groups are concatenated in order and the "[EndOfFile]" marker is added once at the end.
std::vector<std::string> fileOf(const std::vector<std::vector<std::string>>& groups) {
    std::vector<std::string> lines;
    for (const auto& g : groups) {
        lines.insert(lines.end(), g.begin(), g.end());
    }
    lines.push_back("[EndOfFile]");
    return lines;
}

// A sorted copy must read 0, 1, …, 22, so a duplicated index or one outside 0..22 fails the check.
bool isPermutationOf23(const std::array<std::int16_t, 23>& order) {
    std::array<std::int16_t, 23> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (std::int16_t i = 0; i < 23; ++i) {
        if (sorted[static_cast<std::size_t>(i)] != i) {
            return false;
        }
    }
    return true;
}

// --- How the keys of a file become the stones' captions.

struct LabelCase {
    // Used as the instantiated test's name suffix.
    const char* name;
    std::vector<std::string> lines;
    // Expected number of stones per caption once the " (n )" suffix has been stripped.
    std::map<std::string, int> stonesPerLabel;
    // Whether each caption must end in its one-based stone number, as in " (1 )" for stone 0.
    bool numbered;
    float fontSize;
};

class StoneLabelsTest : public GameTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(StoneLabelsTest, KeysAreSpreadOverTheStonesInShuffledOrder) {
    const LabelCase& c = GetParam();
    choose(writeQuiz("quiz.txt", c.lines));
    start();
    // The streamed message is only evaluated when the assertion fails, that is when the list is
    // not empty, so front() is safe to call there.
    ASSERT_TRUE(platform.messages().empty()) << platform.messages().front().text;

    ASSERT_TRUE(isPermutationOf23(form.StoneOrder));
    std::map<std::string, int> perLabel;
    for (int i = 0; i < 23; ++i) {
        SCOPED_TRACE(i);
        std::string caption = stone(i).caption();
        if (c.numbered) {
            // For stone 0 the expected suffix is " (1 )"; cutting it off leaves the bare label,
            // which is then tallied.
            const std::string number = " (" + std::to_string(i + 1) + " )";
            ASSERT_GE(caption.size(), number.size());
            ASSERT_EQ(caption.substr(caption.size() - number.size()), number);
            caption.resize(caption.size() - number.size());
        }
        ++perLabel[caption];
        EXPECT_EQ(stone(i).fontSize(), c.fontSize);
    }
    EXPECT_EQ(perLabel, c.stonesPerLabel);
    // The stones are shuffled, not laid out in file order.
    EXPECT_FALSE(std::is_sorted(form.StoneOrder.begin(), form.StoneOrder.end()));
}

// Keys K1 to K22 plus one group with an empty key make 23 key lines; the empty one adds no label,
// so 22 labels cover 23 stones.
std::vector<std::string> thirtyKeysAfterTwentyTwoAndAnEmptyOne() {
    std::vector<std::vector<std::string>> groups;
    for (int k = 1; k <= 22; ++k) {
        groups.push_back(group("K" + std::to_string(k)));
    }
    groups.push_back(group(""));
    return fileOf(groups);
}

// Maps K<first> through K<last> to one stone each.
std::map<std::string, int> onceEach(int first, int last) {
    std::map<std::string, int> m;
    for (int k = first; k <= last; ++k) {
        m["K" + std::to_string(k)] = 1;
    }
    return m;
}

// Worked splits: 5 keys over 23 stones give 5+5+5+4+4; 30 keys show only K1 to K23, unnumbered at
// size 48; A and B alone give 12 and 11; a file with no key lines leaves all 23 captions empty but
// still numbered.
INSTANTIATE_TEST_SUITE_P(
    Files, StoneLabelsTest,
    ::testing::Values(
        LabelCase{"FiveKeysMakeGroupsOf55544Numbered",
                  quizLines(5),
                  {{"K1", 5}, {"K2", 5}, {"K3", 5}, {"K4", 4}, {"K5", 4}},
                  true,
                  14},
        LabelCase{"ThirtyKeysShowTheFirst23UnnumberedInTheStonesOwnSize", quizLines(30), onceEach(1, 23),
                  false, 48},
        LabelCase{"AnEmptyLabelAddsNoLabelButCountsAsAKeyLine",
                  fileOf({group("A"), group(""), group("B")}),
                  {{"A", 12}, {"B", 11}},
                  true,
                  14},
        LabelCase{"TwentyThreeKeyLinesOneEmptyAreUnnumberedThoughALabelRepeats",
                  thirtyKeysAfterTwentyTwoAndAnEmptyOne(),
                  [] {
                      auto m = onceEach(1, 22);
                      // 22 labels over 23 stones make the first label come round twice.
                      m["K1"] = 2;
                      return m;
                  }(),
                  false, 48},
        LabelCase{
            "AFileWithoutKeysLeavesEveryLabelEmpty", {"just a note", "[EndOfFile]"}, {{"", 23}}, true, 14}),
    [](const ::testing::TestParamInfo<LabelCase>& param) { return std::string(param.param.name); });

// --- The board after set-up.

TEST_F(GameTest, AfterSetUpTheBoardIsPaintedFromTheSettingsLockedAndWaitsForStart) {
    // Each changeSetting call swaps one line of the settings file, so the expected colours below
    // differ from the defaults.
    changeSetting("TeamA=red", "TeamA=green");
    changeSetting("TeamB=yellow", "TeamB=blue");
    changeSetting("StoneColor=cyan", "StoneColor=magenta");
    const std::string quiz = writeQuiz("quiz.txt", quizLines(5));
    choose(quiz);
    start();

    // Set-up asks for the file exactly once, with these dialog settings.
    ASSERT_EQ(platform.openDialogs().size(), 1u);
    const auto& dialog = platform.openDialogs()[0];
    EXPECT_EQ(dialog.title, "Open Q and A file");
    EXPECT_EQ(dialog.filter, "Q and A files (*.txt)|*.txt|All files (*.*)|*.*");
    EXPECT_EQ(dialog.filterIndex, 1);
    EXPECT_TRUE(dialog.hideReadOnly);
    EXPECT_EQ(dialog.defaultExt, ".txt");

    EXPECT_TRUE(platform.messages().empty());
    EXPECT_EQ(form.QuestionFilePath, quiz);
    // The line count matches the written file, and KeyLineCount counts its five key lines.
    EXPECT_EQ(form.QuestionLineCount, static_cast<std::int16_t>(quizLines(5).size()));
    EXPECT_EQ(form.KeyLineCount, 5);
    // Shape1 and Shape2 take team A's colour, Shape3 and Shape4 team B's; the Draw button and
    // every stone take the stone colour.
    for (platform::Shape* bank : {&form.Shape1, &form.Shape2}) {
        EXPECT_EQ(bank->fillColor(), platform::kGreen);
    }
    for (platform::Shape* bank : {&form.Shape3, &form.Shape4}) {
        EXPECT_EQ(bank->fillColor(), platform::kBlue);
    }
    EXPECT_EQ(form.btnAWins.backColor(), platform::kGreen);
    EXPECT_EQ(form.btnBWins.backColor(), platform::kBlue);
    EXPECT_EQ(form.btnDraw.backColor(), platform::kMagenta);
    for (int i = 0; i < 23; ++i) {
        EXPECT_EQ(stone(i).fillColor(), platform::kMagenta) << i;
        EXPECT_FALSE(stone(i).selected()) << i;
    }
    EXPECT_TRUE(boardLocked());
    EXPECT_TRUE(form.btnStart.visible());
    EXPECT_TRUE(form.Timer5.enabled());
    EXPECT_FALSE(form.btnPauseTimer.enabled());
    EXPECT_FALSE(form.btnAnswer.visible());
    EXPECT_FALSE(form.btnRight.visible());
    EXPECT_FALSE(form.btnWrong.visible());
    EXPECT_TRUE(form.mnuReset.enabled());
    // The countdown length after set-up is 15 seconds.
    EXPECT_EQ(form.TimerSeconds, 15);

    // The splash goes before the main window shows, and the set-up ends with applause.
    EXPECT_EQ(platform.windowEvents(), (std::vector<std::string>{"load Spash", "show Spash", "load Wadewayfm",
                                                                 "unload Spash", "show Wadewayfm"}));
    // The applause file is loaded into MMControl1, and the last command sent is Play.
    const auto applause = playerLog("MMControl1");
    ASSERT_GE(applause.size(), 3u);
    EXPECT_EQ(applause.back(), "Command Play");
    EXPECT_NE(std::find(applause.begin(), applause.end(),
                        "FileName c:\\program files\\wadeway\\sound files\\applause.wav"),
              applause.end());
}

// --- The problem message.

constexpr const char* kProblemText =
    " ... we have a problem: You either cancelled the file load, in which case just try again, \r\n"
    "or either of the ini file or the data (Q&A) file is missing or corrupt, in which case you\r\n"
    "may have to QUIT and check these files exist and are properly formatted (see Help).";

// prepare sets up one failing condition before start() runs the set-up.
struct FailureCase {
    const char* name;
    std::function<void(GameTest&)> prepare;
};

class SetUpFailureTest : public GameTest, public ::testing::WithParamInterface<FailureCase> {};

// The answer Cancel is queued before start(), so the problem message ends the program.
TEST_P(SetUpFailureTest, EndsInTheOneProblemMessageWhoseCancelSavesAndQuits) {
    GetParam().prepare(*this);
    platform.answerMessage(MessageResult::Cancel);
    start();

    ASSERT_FALSE(platform.messages().empty());
    const auto& problem = platform.messages().back();
    EXPECT_EQ(problem.text, kProblemText);
    EXPECT_EQ(problem.title, "Wadeway error handler");
    EXPECT_EQ(problem.buttons, platform::MessageButtons::OkCancel);
    EXPECT_EQ(problem.icon, platform::MessageIcon::None);
    // The button pressed is stored in ProblemReply as the numeric MessageResult.
    EXPECT_EQ(form.ProblemReply, static_cast<std::int16_t>(MessageResult::Cancel));
    EXPECT_TRUE(platform.programEnded());
    // The program ended from the splash: the main window never came up.
    EXPECT_FALSE(form.shown());
    EXPECT_EQ(std::count(platform.windowEvents().begin(), platform.windowEvents().end(), "show Wadewayfm"),
              0);
    EXPECT_TRUE(spash.shown());
    // With no file loaded, the saved-file path is empty and there is nothing to write back.
    EXPECT_TRUE(form.LoadedQuestionFile.path.empty()) << "nothing was loaded, so nothing may be saved";
}

INSTANTIATE_TEST_SUITE_P(
    Failures, SetUpFailureTest,
    ::testing::Values(FailureCase{"NoSettingsFile",
                                  [](GameTest& game) {
                                      // Without the settings file the set-up fails even though a
                                      // quiz file has been chosen.
                                      std::filesystem::remove(game.folder.root() / "wadeway.ini");
                                      game.choose(game.writeQuiz("quiz.txt", quizLines(3)));
                                  }},
                      FailureCase{"ASettingsItemTooShortForItsLabel",
                                  [](GameTest& game) {
                                      // Replaces the line "TeamA=red" with just "Te".
                                      game.changeSetting("TeamA=red", "Te");
                                      game.choose(game.writeQuiz("quiz.txt", quizLines(3)));
                                  }},
                      FailureCase{"TheOpenDialogCancelled", [](GameTest& game) { game.cancelOpen(); }},
                      FailureCase{"AQuestionFileThatIsNotThere",
                                  [](GameTest& game) { game.choose((game.scratch / "gone.txt").string()); }},
                      FailureCase{
                          "FiftyTwoLabels",
                          [](GameTest& game) { game.choose(game.writeQuiz("quiz.txt", quizLines(52, 0))); }},
                      FailureCase{"MoreThan32767Lines",
                                  [](GameTest& game) {
                                      // Padding to 32768 lines makes the file one line longer than
                                      // the largest std::int16_t, the type the form's line count
                                      // is kept in.
                                      auto lines = quizLines(3);
                                      lines.resize(32768, "filler");
                                      game.choose(game.writeQuiz("quiz.txt", lines));
                                  }}),
    [](const ::testing::TestParamInfo<FailureCase>& param) { return std::string(param.param.name); });

// The first dialog is cancelled and Ok is queued as the problem message's answer, so the set-up
// runs again and uses the quiz chosen second.
TEST_F(GameTest, OkInTheProblemMessageRunsTheSetUpAgainAndReopensTheDialog) {
    cancelOpen();
    platform.answerMessage(MessageResult::Ok);
    choose(writeQuiz("quiz.txt", quizLines(5)));
    // The splash covers the whole start, and the main window stays away,
    // until a file has been read.
    std::vector<std::string> seen;
    // Records each dialog together with whether the splash and the main window were showing at
    // that moment.
    const auto note = [&](const char* what) {
        seen.push_back(std::string(what) + (spash.shown() ? " over the splash" : " without the splash") +
                       (form.shown() ? ", the main window up" : ""));
    };
    platform.whileOpenShown = [&](const platform::OpenDialogRequest&) { note("Open"); };
    // The platform's existing message handler is saved and called after the note, so its own
    // handling of the message still happens.
    const auto problem = platform.whileMessageShown;
    platform.whileMessageShown = [&](const platform::MessageBoxRequest& request) {
        note("problem");
        problem(request);
    };
    start();
    // Expected order: an Open, the problem message, then a second Open, all over the splash and
    // none with the main window up.
    EXPECT_EQ(seen, (std::vector<std::string>{"Open over the splash", "problem over the splash",
                                              "Open over the splash"}));

    EXPECT_EQ(platform.openDialogs().size(), 2u);
    ASSERT_EQ(platform.messages().size(), 1u);
    EXPECT_EQ(platform.messages()[0].text, kProblemText);
    EXPECT_FALSE(platform.programEnded());
    // The second pass really loaded the quiz: stone captions begin with its "K" keys and Start is
    // shown.
    EXPECT_EQ(stone(0).caption().substr(0, 1), "K");
    EXPECT_EQ(form.btnStart.visible(), true);
    EXPECT_FALSE(spash.loaded());
}

TEST_F(GameTest, AnotherGameNeverBringsTheSplashBackNorItsApplause) {
    const std::string quiz = writeQuiz("quiz.txt", quizLines(5));
    choose(quiz);
    start();
    ASSERT_FALSE(spash.loaded());
    // The records are cleared after the first set-up, so every window event checked below comes
    // from the Another Game runs.
    platform.clearRecords();

    // A plain Another Game, then one whose first dialog is cancelled.
    choose(quiz);
    user([&] { form.mnuAnotherGame.click(); });
    cancelOpen();
    platform.answerMessage(MessageResult::Ok);
    choose(quiz);
    user([&] { form.mnuAnotherGame.click(); });

    // Three dialogs: the plain Another Game, the cancelled one, and its retry after Ok.
    EXPECT_EQ(platform.openDialogs().size(), 3u);
    EXPECT_FALSE(spash.loaded());
    EXPECT_FALSE(spash.shown());
    for (const std::string& event : platform.windowEvents()) {
        EXPECT_EQ(event.find("Spash"), std::string::npos) << event;
    }
    // The splash's own player made no sound during either Another Game.
    EXPECT_TRUE(platform.waveRecordsOf("Spash.MMControl1").empty());
    EXPECT_TRUE(form.shown());
}

// Another Game starts the next game where the stones stand: it neither
// moves them home nor forgets where home is.
TEST_F(GameTest, AnotherGameLeavesJoggledStonesWhereTheyStandAndTheirHomesAsTheyWere) {
    // The positions after Joggle are saved so they can be compared after Another Game.
    const std::string quiz = writeQuiz("quiz.txt", quizLines(5));
    choose(quiz);
    start();
    user([&] { form.mnuJoggle.click(); });
    std::vector<platform::TwipsRect> joggled;
    for (int i = 0; i < 23; ++i) {
        joggled.push_back(stone(i).rect());
    }
    // Guards the premise that the joggle moved at least the first stone.
    ASSERT_NE(joggled[0], wadeway::Wadewayfm::stoneHome(0)) << "the joggle moved nothing";

    choose(quiz);
    user([&] { form.mnuAnotherGame.click(); });
    for (int i = 0; i < 23; ++i) {
        const platform::TwipsRect home = wadeway::Wadewayfm::stoneHome(i);
        EXPECT_EQ(stone(i).rect(), joggled[static_cast<std::size_t>(i)]) << i;
        // Each stone keeps its home top as a decimal string in its tag and its home left in spare,
        // and Un-Joggle relies on these.
        EXPECT_EQ(stone(i).tag(), std::to_string(static_cast<long>(home.top))) << i;
        EXPECT_EQ(stone(i).spare(), static_cast<std::int16_t>(home.left)) << i;
    }

    // Un-Joggle still knows the way home.
    user([&] { form.mnuUnJoggle.click(); });
    for (int i = 0; i < 23; ++i) {
        EXPECT_EQ(stone(i).rect(), wadeway::Wadewayfm::stoneHome(i)) << i;
    }
}

// --- The stone click.

class StoneClickTest : public GameTest {
  public:
    std::string quiz;
    void SetUp() override {
        GameTest::SetUp();
        // Maths has two pairs, Zero starts at Use=0, and Odd has one pair.
        quiz = writeQuiz("quiz.txt", fileOf({{"Key=Maths", "Use=1", "7 x 8?", "56", "Half of 150?", "75"},
                                             group("Zero", "0"),
                                             group("Odd")}));
        choose(quiz);
        start();
        ASSERT_TRUE(platform.messages().empty());
        platform.clearRecords();
    }
    // Returns the line after "Key=<key>", the key's Use= counter, or an empty string when no line
    // follows the match.
    std::string usageOf(const std::string& key) {
        const auto at = std::find(form.QuestionLines.begin(), form.QuestionLines.end(), "Key=" + key);
        return at + 1 < form.QuestionLines.end() ? *(at + 1) : "";
    }
};

TEST_F(StoneClickTest, TheCaptionNamesTheKeyWhoseNextQuestionIsShownAndTimedOnlyWhenThereIsOne) {
    // key is the group whose Use= line is read after the click, and usage is the value it must
    // then hold.
    struct Case {
        const char* caption;
        const char* question;
        bool countdown;
        const char* key;  // whose counter is checked afterwards
        const char* usage;
    };
    // Traced in order: Maths at Use=1 gives "7 x 8?" and steps to Use=2; the bare "Maths" then
    // gives "Half of 150?" and wraps to Use=1; "maths" in lower case matches Maths again; Zero's
    // Use=0 yields no question and ends at Use=1; the last three name no key, so Odd's counter is
    // untouched.
    const Case cases[] = {
        {"Maths (4 )", "7 x 8?", true, "Maths", "Use=2"},
        {"Maths", "Half of 150?", true, "Maths", "Use=1"},
        {"maths (9 )", "7 x 8?", true, "Maths", "Use=2"},
        {"Zero (2 )", wadeway::kNoQuestion, false, "Zero", "Use=1"},
        {"Nowhere (5 )", wadeway::kNoQuestion, false, "Odd", "Use=1"},
        {"(Odd) (3 )", wadeway::kNoQuestion, false, "Odd", "Use=1"},
        {"(", wadeway::kNoQuestion, false, "Odd", "Use=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // Each state is set opposite to what the click must leave, so every expectation below
        // proves the click itself changed it.
        form.Timer1.setEnabled(false);
        form.AnswerBox.setCaption("old answer");
        form.btnRight.setVisible(true);
        form.btnWrong.setVisible(true);
        form.btnPauseTimer.setEnabled(false);
        form.btnAWins.setEnabled(true);
        stone(6).setEnabled(true);
        ASSERT_TRUE(stone(6).setCaption(c.caption).ok());
        platform.clearRecords();

        // The handler is called directly for stone 6, whatever its enabled state.
        user([&] { form.RoundButton1_Click(6); });

        EXPECT_FALSE(platform.programEnded());
        EXPECT_EQ(form.QuestionBox.caption(), c.question);
        EXPECT_EQ(form.AnswerBox.caption(), "");
        EXPECT_EQ(form.Timer1.enabled(), c.countdown);
        EXPECT_EQ(usageOf(c.key), c.usage);
        EXPECT_EQ(form.CurrentStone, 6);
        EXPECT_TRUE(boardLocked());
        EXPECT_TRUE(form.btnAnswer.visible());
        EXPECT_FALSE(form.btnRight.visible());
        EXPECT_FALSE(form.btnWrong.visible());
        EXPECT_TRUE(form.btnPauseTimer.enabled());
        // Every click, even one with no question, plays click02.wav with this exact command
        // sequence.
        EXPECT_EQ(
            playerLog("MMControl1"),
            (std::vector<std::string>{"Notify False", "Wait True", "Shareable False", "DeviceType WaveAudio",
                                      "FileName c:\\program files\\wadeway\\sound files\\click02.wav",
                                      "Command Close", "Command Open", "Command Play"}));
    }
}

TEST_F(StoneClickTest, AWonStoneIgnoresTheClickWithoutASoundOrAnyChange) {
    // A selected stone counts as won.
    ASSERT_TRUE(stone(3).setSelected(true).ok());
    form.QuestionBox.setCaption("earlier question");
    // An arbitrary stone index, used only to detect whether the click changed it.
    form.CurrentStone = 9;
    const auto lines = form.QuestionLines;

    user([&] { form.RoundButton1_Click(3); });

    EXPECT_TRUE(platform.waveRecords().empty());
    EXPECT_EQ(form.QuestionBox.caption(), "earlier question");
    EXPECT_EQ(form.CurrentStone, 9);
    EXPECT_FALSE(form.Timer1.enabled());
    EXPECT_EQ(form.QuestionLines, lines);
}

// --- Another Game and Reset.

TEST_F(StoneClickTest, AnotherGameSavesTheCountersFirstAndTheSameFileContinuesEachKey) {
    // One play of Maths steps its counter to Use=2 before the game is replaced.
    ASSERT_TRUE(stone(2).setCaption("Maths (3 )").ok());
    user([&] { form.RoundButton1_Click(2); });
    ASSERT_EQ(form.QuestionBox.caption(), "7 x 8?");
    ASSERT_TRUE(stone(2).setSelected(true).ok());
    ASSERT_TRUE(stone(2).setTeamAWon(true).ok());
    // These states are set so that the checks after Another Game can tell which of them carry
    // over.
    form.mnuAlternate.setChecked(true);
    form.TeamAToPlay = platform::kTrue;
    form.mnuNoSound.setChecked(true);
    form.NoSounds = platform::kTrue;
    form.Timer3.setEnabled(true);

    // A different file first: the played one must already be saved by then.
    const std::string other = writeQuiz("other.txt", quizLines(30));
    // A different file is chosen, so the played file's counters must already be written before the
    // new set-up reads other.txt.
    choose(other);
    user([&] { form.mnuAnotherGame.click(); });

    // The saved file uses CRLF line ends, with Maths's counter stepped to 2.
    EXPECT_NE(TempFolder::read(quiz).find("Key=Maths\r\nUse=2\r\n"), std::string::npos);
    EXPECT_EQ(platform.openDialogs().size(), 1u);
    EXPECT_EQ(form.QuestionFilePath, other);
    for (int i = 0; i < 23; ++i) {
        EXPECT_FALSE(stone(i).selected()) << i;
        EXPECT_FALSE(stone(i).teamAWon()) << i;
        EXPECT_FALSE(stone(i).teamBWon()) << i;
        // 30 keys leave the stones in the size an earlier set-up gave them.
        EXPECT_EQ(stone(i).fontSize(), 14.0f) << i;
    }
    EXPECT_FALSE(form.Timer1.enabled());
    EXPECT_FALSE(form.Timer3.enabled());
    EXPECT_FALSE(form.Timer4.enabled());
    EXPECT_EQ(form.QuestionBox.caption(), "");
    EXPECT_TRUE(form.mnuReset.enabled());
    EXPECT_TRUE(boardLocked());
    EXPECT_TRUE(form.btnStart.visible());
    // What carries over, and what follows the settings file again.
    EXPECT_TRUE(form.mnuAlternate.checked());
    EXPECT_EQ(form.TeamAToPlay, platform::kTrue);
    EXPECT_FALSE(form.mnuNoSound.checked());
    EXPECT_EQ(form.NoSounds, platform::kFalse);

    // Back to the first file: Maths goes on with its second question.
    choose(quiz);
    user([&] { form.mnuAnotherGame.click(); });
    ASSERT_TRUE(stone(2).setCaption("Maths (3 )").ok());
    user([&] { form.RoundButton1_Click(2); });
    EXPECT_EQ(form.QuestionBox.caption(), "Half of 150?");
}

// Each row leaves something of a play behind that the next game must not
// inherit; Another Game (and the set-up it runs) clears it.
TEST_F(GameTest, AnotherGameClearsWhatThePlayLeftBehind) {
    // play leaves one piece of state behind; leftBehind reports whether it is still there.
    struct Row {
        const char* left;
        std::function<void(GameTest&)> play;
        std::function<bool(GameTest&)> leftBehind;
    };
    const Row rows[] = {
        {"Auto Joggle on, with its check mark", [](GameTest& t) { t.form.mnuAutoJog.click(); },
         [](GameTest& t) { return t.form.AutoJoggle.isTrue() || t.form.mnuAutoJog.checked(); }},
        {"Auto Joggle's check mark alone", [](GameTest& t) { t.form.mnuAutoJog.setChecked(true); },
         [](GameTest& t) { return t.form.mnuAutoJog.checked(); }},
        {"a paused countdown",
         [](GameTest& t) {
             t.form.btnStart.click();
             t.form.btnPauseTimer.click();
         },
         [](GameTest& t) { return t.form.TimerPaused.isTrue(); }},
        {"Reset data file disabled by Start", [](GameTest& t) { t.form.btnStart.click(); },
         [](GameTest& t) { return !t.form.mnuReset.enabled(); }},
        {"an answer on show",
         [](GameTest& t) {
             t.form.btnStart.click();
             t.form.btnAnswer.click();
         },
         [](GameTest& t) { return !t.form.AnswerBox.caption().empty(); }},
        {"the countdown's seconds on show",
         [](GameTest& t) {
             t.form.btnStart.click();
             t.platform.advance(1000);
         },
         [](GameTest& t) { return !t.form.AnswerBox.caption().empty(); }},
    };
    // Every key has questions, so whichever the centre stone carries, Start opens a play.
    const std::string quiz = writeQuiz("quiz.txt", quizLines(5));
    choose(quiz);
    start();
    // Each row runs on the same board: it plays, confirms the leftover exists, runs Another Game
    // with the same file, then expects the leftover gone.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.left);
        row.play(*this);
        ASSERT_TRUE(row.leftBehind(*this)) << "the play did not leave it";
        choose(quiz);
        user([&] { form.mnuAnotherGame.click(); });
        ASSERT_TRUE(platform.messages().empty());
        EXPECT_FALSE(row.leftBehind(*this));
    }
}

TEST_F(StoneClickTest, ResetDataFileSetsEveryCounterBackToOne) {
    ASSERT_TRUE(stone(2).setCaption("Maths (3 )").ok());
    user([&] { form.RoundButton1_Click(2); });
    ASSERT_EQ(usageOf("Maths"), "Use=2");
    // Reset puts Maths back from 2 to 1 and raises Zero from 0 to 1.
    user([&] { form.mnuReset.click(); });
    EXPECT_EQ(usageOf("Maths"), "Use=1");
    EXPECT_EQ(usageOf("Zero"), "Use=1");
}

// --- Commands chosen while the shuffle or the lookup lets events through.

enum class Command { AnotherGame, Quit };

struct ReentryCase {
    const char* name;
    Command command;
};

// Both re-entry suites run the same two commands, named after the case.
auto reentryCases() {
    return ::testing::Values(ReentryCase{"AnotherGame", Command::AnotherGame},
                             ReentryCase{"Quit", Command::Quit});
}
std::string reentryCaseName(const ::testing::TestParamInfo<ReentryCase>& param) {
    return param.param.name;
}

// Chooses the case's command from the menu, as the quizmaster would.
void chooseFromMenu(wadeway::Wadewayfm& form, Command command) {
    if (command == Command::AnotherGame) {
        form.mnuAnotherGame.click();
    } else {
        form.mnuQuit.click();
    }
}

class ShuffleReentryTest : public GameTest, public ::testing::WithParamInterface<ReentryCase> {};

// The command is chosen while set-up is drawing, so two set-ups overlap, and only the newer one
// may shape the board.
TEST_P(ShuffleReentryTest, ACommandInTheMiddleOfTheShuffleEndsAndTheNewestSetUpOwnsTheBoard) {
    const std::string first = writeQuiz("first.txt", fileOf({group("Old")}));
    const std::string second = writeQuiz("second.txt", fileOf({group("New")}));
    // Two files are queued for the dialogs: the first for start(), the second for the Another Game
    // chosen mid-shuffle.
    choose(first);
    choose(second);
    bool chosen = false;
    // At the tenth draw the command is scheduled at the current time, so it runs as soon as the
    // shuffle lets events through; chosen keeps the second set-up's draws from scheduling it
    // again.
    random.beforeDraw = [&](int draw) {
        if (draw == 10 && !chosen) {
            chosen = true;
            platform.at(platform.now(), [&] { chooseFromMenu(form, GetParam().command); });
        }
    };
    start();
    ASSERT_TRUE(chosen);

    if (GetParam().command == Command::Quit) {
        EXPECT_TRUE(platform.programEnded());
        // Quit ends the program after a single dialog and leaves the first file byte for byte as
        // it was written.
        EXPECT_EQ(platform.openDialogs().size(), 1u);
        EXPECT_EQ(TempFolder::read(first), questionFileBytes(fileOf({group("Old")})));
        return;
    }
    EXPECT_FALSE(platform.programEnded());
    EXPECT_TRUE(platform.messages().empty());
    // The second dialog's file is the one loaded, and every stone carries its one key with its
    // number.
    EXPECT_EQ(platform.openDialogs().size(), 2u);
    EXPECT_EQ(form.LoadedQuestionFile.path, second);
    ASSERT_TRUE(isPermutationOf23(form.StoneOrder));
    for (int i = 0; i < 23; ++i) {
        EXPECT_EQ(stone(i).caption(), "New (" + std::to_string(i + 1) + " )");
    }
    // The overtaken set-up stopped: one applause, from the set-up that finished.
    const auto applause = playerLog("MMControl1");
    // Only one Play command is sent, from the set-up that finished.
    EXPECT_EQ(std::count(applause.begin(), applause.end(), "Command Play"), 1);
    EXPECT_TRUE(boardLocked());
}

INSTANTIATE_TEST_SUITE_P(Commands, ShuffleReentryTest, reentryCases(), reentryCaseName);

class LookupReentryTest : public StoneClickTest, public ::testing::WithParamInterface<ReentryCase> {};

TEST_P(LookupReentryTest, ACommandInTheMiddleOfTheLookupLeavesNoCounterOfTheNewGameStepped) {
    // One play first, so that there is progress to save.
    ASSERT_TRUE(stone(2).setCaption("Maths (3 )").ok());
    // Maths is played once, so the first file has a stepped counter to save.
    user([&] { form.RoundButton1_Click(2); });
    ASSERT_EQ(usageOf("Maths"), "Use=2");

    // Two pairs, so that a counter stepped by the old click would show.
    const std::string next =
        writeQuiz("next.txt", fileOf({{"Key=Odd", "Use=1", "q1", "a1", "q2", "a2"}, group("Maths")}));
    // The next Another Game will read next.txt, whose Odd key has two pairs.
    choose(next);
    ASSERT_TRUE(stone(4).setCaption("Odd (5 )").ok());
    // Scheduling at the current time makes the command run during the click's key lookup for stone
    // 4.
    platform.at(platform.now(), [&] { chooseFromMenu(form, GetParam().command); });
    user([&] { form.RoundButton1_Click(4); });

    // Either way the first file holds the first play's progress.
    EXPECT_NE(TempFolder::read(quiz).find("Key=Maths\r\nUse=2\r\n"), std::string::npos);
    // Odd in the first file still reads Use=1, so the overtaken click stepped nothing in the file
    // being saved.
    EXPECT_NE(TempFolder::read(quiz).find("Key=Odd\r\nUse=1\r\n"), std::string::npos);
    if (GetParam().command == Command::Quit) {
        EXPECT_TRUE(platform.programEnded());
        return;
    }
    EXPECT_FALSE(platform.programEnded());
    EXPECT_EQ(form.LoadedQuestionFile.path, next);
    // In the new file both counters are still 1, so the old click left no trace there either.
    EXPECT_EQ(usageOf("Odd"), "Use=1");
    EXPECT_EQ(usageOf("Maths"), "Use=1");
    // The new game waits for Start: no countdown, no question from the old click.
    EXPECT_FALSE(form.Timer1.enabled());
    EXPECT_EQ(form.QuestionBox.caption(), "");
    EXPECT_TRUE(form.btnStart.visible());
    EXPECT_TRUE(boardLocked());
}

INSTANTIATE_TEST_SUITE_P(Commands, LookupReentryTest, reentryCases(), reentryCaseName);

}  // namespace
