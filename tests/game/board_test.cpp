// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/board.h"
#include "game/module1.h"
#include "game/spash.h"
#include "game/wadewayfm.h"
#include "platform/component/component_runtime.h"
#include "platform/component/control_site.h"
#include "platform/headless/headless_platform.h"
#include "tests/support/linked_control.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;
using platform::Color;
using platform::TwipsRect;

namespace {

// Named only to keep the case table readable; the values are in the platform's Color form.
constexpr Color kYellow = 0x0000FFFF;
constexpr Color kRed = 0x000000FF;
constexpr Color kDarkRed = 0x000000C0;

// The board as the program builds it: the stones come from the built control
// library through the manifest beside the test programs.
class BoardTest : public ::testing::Test {
  protected:
    wadeway_test::TempFolder temp{"wadeway-board"};
    fs::path scratch = temp.path();
    // One headless platform serves the form and the splash. Tests query it afterwards for window
    // events and sound-player records.
    platform::headless::HeadlessPlatform platform;
    // One draw for each of the 23 slots, so the set-up's shuffle ends.
    platform::headless::ScriptedRandom random{[] {
        // The draws are (i + 0.5) / 23 for i = 0..22, so the first is about 0.0217 and the last
        // about 0.978. Each lies strictly between 0 and 1, and all 23 differ.
        std::vector<double> draws;
        for (int i = 0; i < 23; ++i) {
            draws.push_back((i + 0.5) / 23);
        }
        return draws;
    }()};
    // This folder lies under scratch. Only prepareSetUp creates it and puts the settings file in
    // it.
    platform::ProgramFolder folder{scratch / "program"};
    platform::com::ComponentRuntime runtime{
        {fs::path(WADEWAY_BIN_DIR) / platform::com::kManifestFileName, scratch / "components.registry"}};
    // Both windows are built as members, before SetUp, sharing the one platform, random source and
    // folder.
    wadeway::Wadewayfm form{platform, random, folder};
    wadeway::Spash spash{platform};

    void SetUp() override {
        std::string error;
        // Every TEST_F needs the 23 stones. If creating them fails, the error text is printed and
        // the test stops here.
        ASSERT_TRUE(form.CreateStones(wadeway::roundButtonStones(runtime), error)) << error;
    }
    // What the set-up at load needs: the settings file and a question file to choose.
    void prepareSetUp() {
        // create_directories also makes any missing parent, scratch included.
        fs::create_directories(scratch / "program");
        fs::copy_file(fs::path(WADEWAY_SOURCE_DIR) / "data" / "wadeway.ini",
                      scratch / "program" / "wadeway.ini");
        const fs::path quiz = scratch / "quiz.txt";
        // A minimal question file: a Key line, a Use line, one question, one answer and the end
        // marker, with CRLF line ends. Binary mode keeps "\r\n" as written on every system.
        std::ofstream(quiz, std::ios::binary) << "Key=A\r\nUse=1\r\nQ\r\nA\r\n[EndOfFile]\r\n";
        // Queues the answer that the set-up's open-file dialog receives, carrying the quiz path.
        platform.answerOpen({false, quiz.string()});
    }
    // Runs even after a failed assertion, so no scratch folder is left behind.
    void TearDown() override { fs::remove_all(scratch); }
};

// One row per main-window control. Fields that do not apply to a control's kind are left empty or
// zero and are never checked.
struct ControlCase {
    const char* name;
    TwipsRect rect;
    const char* caption;
    const char* font;
    float size;
    bool bold;
    Color back;  // button back colour, or a bank's or the lamp's fill
};

TEST_F(BoardTest, EveryControlOfTheMainWindowStandsWhereTheDesignPutsIt) {
    const ControlCase cases[] = {
        {"Shape1", {825, 300, 8580, 825}, "", "", 0, false, kYellow},
        {"Shape2", {825, 9195, 8580, 825}, "", "", 0, false, kYellow},
        {"Shape3", {8520, 705, 885, 8910}, "", "", 0, false, kRed},
        {"Shape4", {825, 780, 885, 8805}, "", "", 0, false, kRed},
        {"Lamp1", {9653, 1455, 675, 675}, "", "", 0, false, kRed},
        {"Label1", {9555, 675, 870, 615}, "Next Player", "Arial", 12, false, 0},
        {"Label3", {10590, 180, 1725, 360}, "Question", "Arial Black", 12, false, 0},
        {"QuestionBox", {10590, 540, 4395, 3105}, "", "Arial Black", 12, false, 0},
        {"Label4", {10605, 3675, 1725, 360}, "Answer", "Arial Black", 12, false, 0},
        {"AnswerBox", {10590, 4020, 4395, 1125}, "", "Arial Black", 12, false, 0},
        {"Frame1", {10575, 5325, 4395, 1200}, "Possible results", "", 0, false, 0},
        {"Frame2", {10575, 6495, 4395, 2265}, "Quizmaster controls", "", 0, false, 0},
        {"Frame3", {10575, 8745, 4395, 1305}, "Sounds", "", 0, false, 0},
        {"btnRight", {10695, 5700, 930, 600}, "Right", "Arial", 9.75f, true, 0x0000FF00},
        {"btnAnswer", {11610, 5700, 2310, 600}, "Get Answer", "Arial", 12, true, kDarkRed},
        {"btnWrong", {13905, 5700, 930, 600}, "Wrong", "Arial", 9.75f, true, kRed},
        {"btnPauseTimer", {10890, 7005, 950, 600}, "Pause timer", "Arial", 8.25f, false, kDarkRed},
        {"btnStart", {12337, 7005, 950, 600}, "Start", "Arial", 9.75f, true, kDarkRed},
        {"Quitbtn", {13785, 7005, 950, 600}, "Quit", "Arial", 9.75f, true, kDarkRed},
        {"btnAWins", {10890, 7875, 950, 600}, "Team A Wins", "Arial", 8.25f, false, kDarkRed},
        {"btnBWins", {12337, 7875, 950, 600}, "Team B Wins", "Arial", 8.25f, false, kDarkRed},
        {"btnDraw", {13785, 7875, 950, 600}, "No Winner", "Arial", 8.25f, false, kDarkRed},
        {"btnSoundA", {10755, 9255, 660, 600}, "Clap", "Arial", 8.25f, false, kDarkRed},
        {"btnSoundB", {11508, 9255, 660, 600}, "Laugh", "Arial", 8.25f, false, kDarkRed},
        {"btnSoundC", {12261, 9255, 660, 600}, "Whistle", "Arial", 8.25f, false, kDarkRed},
        {"btnSoundD", {13014, 9255, 660, 600}, "Snore", "Arial", 8.25f, false, kDarkRed},
        {"btnStopSound", {13770, 9255, 1050, 600}, "Stop the sound", "Arial", 8.25f, false, kDarkRed},
    };
    // SCOPED_TRACE tags every failure in this iteration with the control's name.
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Control* control = form.find(c.name);
        // A missing control ends the test here instead of being dereferenced below.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->rect(), c.rect);
        EXPECT_TRUE(control->visible());
        EXPECT_EQ(control->container(), nullptr) << "buttons lie on the window over their frames";
        // The dynamic_cast chain picks the checks by kind, trying Shape, then Label, Frame and
        // Button; any other kind fails the test. back is compared as the fill for shapes and as
        // the back colour for buttons, and is ignored for labels and frames.
        if (auto* shape = dynamic_cast<platform::Shape*>(control)) {
            EXPECT_EQ(shape->fillColor(), c.back);
            EXPECT_EQ(shape->fillStyle(), platform::kFillSolid);
        } else if (auto* label = dynamic_cast<platform::Label*>(control)) {
            EXPECT_EQ(label->caption(), c.caption);
            EXPECT_EQ(label->font(), platform::font(c.font, c.size, c.bold));
            EXPECT_EQ(label->foreColor(), kYellow);
            EXPECT_TRUE(label->transparent());
        } else if (auto* frame = dynamic_cast<platform::Frame*>(control)) {
            EXPECT_EQ(frame->caption(), c.caption);
            EXPECT_EQ(frame->backColor(), 0x00000000u);
            EXPECT_EQ(frame->foreColor(), 0x0080FFFFu);
        } else if (auto* button = dynamic_cast<platform::Button*>(control)) {
            EXPECT_EQ(button->caption(), c.caption);
            EXPECT_EQ(button->font(), platform::font(c.font, c.size, c.bold));
            EXPECT_TRUE(button->graphical());
            EXPECT_EQ(button->backColor(), c.back);
        } else {
            ADD_FAILURE() << "unexpected kind";
        }
    }
    // Settings that no other row shares are checked once, outside the table.
    EXPECT_EQ(form.Lamp1.shape(), platform::ShapeKind::Circle);
    EXPECT_EQ(form.Lamp1.borderColor(), 0x00FF0000u);
    EXPECT_EQ(form.Lamp1.borderWidth(), 5);
    EXPECT_TRUE(form.QuestionBox.border());
    EXPECT_TRUE(form.AnswerBox.border());
    EXPECT_EQ(form.Label1.alignment(), platform::Alignment::Center);
    EXPECT_EQ(form.Frame1.toolTip(), "Each play must result in one of these");
    EXPECT_EQ(form.Frame3.toolTip(), "Sound can be stopped in the Adjustments Menu");
    EXPECT_EQ(form.btnStopSound.toolTip(), "Use this to stop the sound or wait until its natural end");
    EXPECT_EQ(form.caption(), "Quillmere Wadeway");
    EXPECT_EQ(form.backColor(), 0x00000000u);
    EXPECT_EQ(form.windowState(), platform::WindowState::Maximized);
}

TEST_F(BoardTest, TheMenuBarHoldsItsEntriesAndItemsInOrderAllEnabledAndUnchecked) {
    std::vector<std::string> seen;
    // Builds "name=caption" lines with items indented two spaces, so one vector comparison checks
    // names, captions and order together.
    for (const auto& entry : form.menus()) {
        seen.push_back(entry->name() + "=" + entry->caption());
        for (const auto& item : entry->items()) {
            seen.push_back("  " + item->name() + "=" + item->caption());
            EXPECT_TRUE(item->enabled());
            EXPECT_FALSE(item->checked());
        }
    }
    const std::vector<std::string> expected = {
        "mnuNoName=                |",
        "mnuFile=&File",
        "  mnuReset=&Reset data file",
        "  mnuQuit=&Quit",
        "mnuAdjust=&Game Play",
        "  mnuNoSound=&No Sounds",
        "  mnuAnotherGame=Another &Game",
        "  mnuJoggle=&Joggle",
        "  mnuAutoJog=&Auto Joggle",
        "  mnuUnJoggle=&Un-Joggle",
        "  mnuAlternate=A&lternate",
        "  mnuChangeTime=&Change timer",
        "  mnuTeamLetters=&Team Letters on Won Stones",
        "  mnuQuizmaster=&Quizmaster's view",
        "mnuHelpSuite=&Help",
        "  mnuAbout=&About",
        "  mnuHelp=&Help",
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(BoardTest, TheTimersAndPlayersHaveTheirDesignSettings) {
    // All four timers start disabled; only their intervals differ.
    EXPECT_EQ(form.Timer1.interval(), 1000);
    EXPECT_EQ(form.Timer3.interval(), 250);
    EXPECT_EQ(form.Timer4.interval(), 600);
    EXPECT_EQ(form.Timer5.interval(), 500);
    for (const platform::Timer* t : {&form.Timer1, &form.Timer3, &form.Timer4, &form.Timer5}) {
        EXPECT_FALSE(t->enabled()) << t->name();
    }
    const char* files[] = {"Applause.wav",   "Clapping.wav", "Laughing.wav",  "SexyWhistle.wav",
                           "GroupSnore.wav", "Burp.wav",     "Calculate.wav", "Click01.wav",
                           "FlyinOff.wav",   "Click02.wav"};
    // MMControl is indexed from 1 here, so files[i - 1] pairs index 1 with the first name and
    // index 4 with "SexyWhistle.wav".
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(form.MMControl[static_cast<std::size_t>(i)]->fileName(),
                  std::string("C:\\Program Files\\Wadeway\\sound files\\") + files[i - 1]);
        EXPECT_FALSE(form.MMControl[static_cast<std::size_t>(i)]->visible());
    }
    EXPECT_EQ(form.CommonDialog1.title, "Open Q and A file");
    EXPECT_EQ(form.CommonDialog1.defaultExt, ".txt");
    EXPECT_EQ(form.CommonDialog1.initialDir, "c:\\program files\\wadeway");
}

TEST_F(BoardTest, TheStonesComeBackFromTheStoredBagAtTheirPlaces) {
    // Nine rows that alternate between three and two stones make the 23. Index 3, for example,
    // sits at left 2580, top 1485.
    const float lefts[] = {1170, 4095, 7110, 2580, 5610, 1170, 4095, 7110, 2580, 5610, 1170, 4095,
                           7110, 2580, 5610, 1185, 4095, 7110, 2580, 5610, 1185, 4095, 7110};
    const float tops[] = {585,  585,  585,  1485, 1485, 2400, 2400, 2400, 3360, 3360, 4260, 4260,
                          4260, 5220, 5220, 6015, 6015, 6015, 7095, 7095, 7770, 7770, 7770};
    for (int i = 0; i < 23; ++i) {
        SCOPED_TRACE(i);
        // All stones share the control name RoundButton1 and are told apart by index 0..22.
        platform::ControlSite* stone = form.RoundButton1[static_cast<std::size_t>(i)];
        ASSERT_NE(stone, nullptr);
        EXPECT_EQ(stone->name(), "RoundButton1");
        EXPECT_EQ(stone->index(), i);
        EXPECT_EQ(stone->rect(), (TwipsRect{lefts[i], tops[i], 1935, 1935}));
        EXPECT_EQ(stone->caption(), "M");
        EXPECT_EQ(stone->fillColor(), 0x00FF8080u);
        EXPECT_EQ(stone->fontSize(), 48.0f);
        EXPECT_EQ(stone->label().font()->value(), platform::font("Arial Black", 48, true));
        EXPECT_FALSE(stone->selected());
        EXPECT_EQ(stone->spare(), 0);
        // Read through the dispatch interface rather than a site accessor, and expected back as a
        // 16-bit value of 0.
        auto fillStyle = stone->getProperty(0x68030007);
        ASSERT_TRUE(fillStyle.ok());
        EXPECT_EQ(fillStyle->toInt16().value(), 0);
    }
}

TEST_F(BoardTest, LoadingStoresEachStonesHomeAndClosesTheSplashWhoseApplausePlaysEvenWithSoundsOff) {
    // Sounds are switched off before Main runs, yet the splash's applause records below are still
    // expected.
    form.NoSounds = platform::kTrue;
    prepareSetUp();
    wadeway::Main(platform, spash, form);

    for (int i = 0; i < 23; ++i) {
        platform::ControlSite* stone = form.RoundButton1[static_cast<std::size_t>(i)];
        // After loading, a stone's tag holds its top as whole-number text and spare holds its left
        // as a 16-bit integer. A stone at left 2580, top 1485 gets tag "1485" and spare 2580.
        EXPECT_EQ(stone->tag(), std::to_string(static_cast<int>(stone->top()))) << i;
        EXPECT_EQ(stone->spare(), static_cast<std::int16_t>(stone->left())) << i;
    }
    EXPECT_EQ(platform.windowEvents(), (std::vector<std::string>{"load Spash", "show Spash", "load Wadewayfm",
                                                                 "unload Spash", "show Wadewayfm"}));
    std::vector<std::string> applause;
    // Only the splash player's records are collected, each joined as "what value".
    for (const auto& r : platform.waveRecordsOf("Spash.MMControl1")) {
        applause.push_back(r.what + " " + r.value);
    }
    EXPECT_EQ(applause, (std::vector<std::string>{
                            "Notify False", "Wait True", "Shareable False", "DeviceType WaveAudio",
                            "FileName c:\\program files\\wadeway\\sound files\\applause.wav", "Command Close",
                            "Command Open", "Command Play",
                            // Unloaded with the splash, as every window's players are.
                            "Command Close"}));
}

TEST_F(BoardTest, AClickOnAStonesCaptionReachesTheHandlerWithItsIndex) {
    prepareSetUp();
    wadeway::Main(platform, spash, form);
    // The first stone, the last and two between.
    for (int index : {0, 11, 15, 22}) {
        // Between plays, as after a verdict: every open stone takes clicks.
        form.UnlockBoard();
        platform::ControlSite* stone = form.RoundButton1[static_cast<std::size_t>(index)];
        // The middle of the stone lies inside its caption's box.
        stone->clickAt(967, 967);
        EXPECT_EQ(form.CurrentStone, index);
    }
    // Above the caption's box the circle takes no click.
    form.CurrentStone = 0;
    form.UnlockBoard();
    form.RoundButton1[5]->clickAt(967, 100);
    EXPECT_EQ(form.CurrentStone, 0);
    // A stone already won does nothing.
    ASSERT_TRUE(form.RoundButton1[7]->setSelected(true).ok());
    form.RoundButton1[7]->clickAt(967, 967);
    EXPECT_EQ(form.CurrentStone, 0);
}

TEST_F(BoardTest, TheSplashWindowHoldsItsPicturesAndNotices) {
    struct Case {
        const char* name;
        TwipsRect rect;
    };
    // Only the rects are tabled. Labels among them also get colour and non-empty caption checks.
    const Case cases[] = {
        {"Picture3", {435, 135, 11310, 855}},  {"Label1", {11925, 150, 1770, 840}},
        {"Picture1", {435, 1215, 8550, 9765}}, {"Picture2", {9120, 1215, 4590, 1635}},
        {"Label2", {9120, 3105, 4605, 975}},   {"Label3", {10290, 7725, 3705, 1110}},
        {"Label5", {10290, 9675, 2895, 900}},
    };
    for (const Case& c : cases) {
        platform::Control* control = spash.find(c.name);
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_EQ(control->rect(), c.rect) << c.name;
        if (auto* label = dynamic_cast<platform::Label*>(control)) {
            EXPECT_EQ(label->backColor(), 0x00000000u) << c.name;
            EXPECT_EQ(label->foreColor(), kYellow) << c.name;
            EXPECT_FALSE(label->caption().empty()) << c.name;
        }
    }
    EXPECT_EQ(spash.Label1.caption(), "and");
    EXPECT_EQ(spash.Label2.caption(), "Wadeway");
    EXPECT_EQ(spash.Label1.font(), platform::font("NATURALBORN", 24));
    EXPECT_EQ(spash.Label3.font(), platform::font("Arial", 12));
    EXPECT_EQ(spash.caption(), "Quillmere Wadeway");
    EXPECT_EQ(spash.backColor(), 0x00000000u);
    EXPECT_EQ(spash.windowState(), platform::WindowState::Maximized);
    EXPECT_FALSE(spash.MMControl1.visible());
}

TEST(BoardWithoutLibrary, AStoneClassThatIsNotRegisteredIsReportedWithWhichClassAndWhy) {
    // When the control is linked into the test program, stones need no registration, so this case
    // cannot occur and the test is skipped.
    if (wadeway_test::controlIsLinkedIn()) {
        GTEST_SKIP() << wadeway_test::kNoLibraryFile;
    }
    const wadeway_test::TempFolder temp{"wadeway-board-unregistered"};
    const fs::path scratch = temp.path();
    platform::headless::HeadlessPlatform platform;
    platform::headless::ScriptedRandom random{{0.5}};
    platform::ProgramFolder folder{scratch};
    // Both paths name files that nothing creates, so the stone class has no registration.
    platform::com::ComponentRuntime runtime{{scratch / "none.manifest", scratch / "none.registry"}};
    wadeway::Wadewayfm form{platform, random, folder};

    std::string error;
    EXPECT_FALSE(form.CreateStones(wadeway::roundButtonStones(runtime), error));
    // The message must name the class id as well as the reason.
    EXPECT_NE(error.find("{BE8AC802-C313-4448-BAA4-09FB0DA9AF1C}"), std::string::npos) << error;
    EXPECT_NE(error.find("not registered"), std::string::npos) << error;
    // A failed creation leaves the first stone slot empty.
    EXPECT_EQ(form.RoundButton1[0], nullptr);
    // This plain TEST has no TearDown, so the scratch folder is removed here.
    fs::remove_all(scratch);
}

}  // namespace
