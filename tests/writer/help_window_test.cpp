// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "writer_fixture.h"

namespace quizscribe::testing {
namespace {

// The exact command line the Help button is expected to start, one copy per click. It is compared
// character for character.
const std::string kCommand =
    "c:\\windows\\notepad.exe c:\\program files\\wadeway\\help files\\instructions.txt";

class HelpWindowTest : public WriterTest {
  protected:
    // The boxes are filled before Help so the tests can check that closing help brings them back
    // untouched. Records are cleared first, so the window events and started programs come from
    // the Help click alone.
    void SetUp() override {
        form->Text4.setText("Key typed");
        form->Text1.setText("Question typed");
        form->Text2.setText("Answer typed");
        platform.clearRecords();
        form->btnHelp.click();
    }

    // After help closes, the entry window is shown again, the help window is unloaded, and the
    // three boxes keep what was typed.
    void expectEntryWindowAsTyped() {
        EXPECT_TRUE(form->shown());
        EXPECT_FALSE(form->helpWindow().loaded());
        EXPECT_EQ(form->Text4.text(), "Key typed");
        EXPECT_EQ(form->Text1.text(), "Question typed");
        EXPECT_EQ(form->Text2.text(), "Answer typed");
    }
};

// The entry window is hidden before the help window is loaded and shown, in exactly that order.
TEST_F(HelpWindowTest, HelpHidesTheEntryWindowShowsTheHelpWindowAndStartsTheEditor) {
    EXPECT_EQ(platform.windowEvents(), (std::vector<std::string>{"hide Form1", "load Form2", "show Form2"}));
    EXPECT_EQ(platform.startedPrograms(), std::vector<std::string>{kCommand});
    EXPECT_TRUE(platform.messages().empty());
    const Form2& help = form->helpWindow();
    EXPECT_EQ(help.caption(), "Help");
    EXPECT_FALSE(help.sizable());
    EXPECT_EQ(help.designRect(), (platform::TwipsRect{12825, 9705, 1635, 885}));
    EXPECT_EQ(help.btnClose.caption(), "Close Help");
}

TEST_F(HelpWindowTest, CloseHelpBringsBackTheEntryWindowAsItWas) {
    form->helpWindow().btnClose.click();
    expectEntryWindowAsTyped();
}

TEST_F(HelpWindowTest, EscapeInTheHelpWindowIsCloseHelp) {
    EXPECT_TRUE(form->helpWindow().pressEscape());
    expectEntryWindowAsTyped();
    EXPECT_FALSE(form->helpWindow().loaded());
}

// Unloading the help window through its close box restores the entry window; unlike the entry
// window's close box, it does not end the program.
TEST_F(HelpWindowTest, TheHelpWindowsCloseBoxAlsoBringsBackTheEntryWindow) {
    platform::dispatchEvent([&] { platform.unload(form->helpWindow()); });
    expectEntryWindowAsTyped();
    EXPECT_FALSE(platform.programEnded());
}

// A click on "Close Help" that arrives after the help window was closed by
// its close box (a double click, a queued key) finds nothing to run.
TEST_F(HelpWindowTest, AClosedHelpWindowTakesNoMoreClicksUntilItIsOpenedAgain) {
    // After the help window is unloaded and the entry window hidden again, a leftover click must
    // neither record a window event nor show the entry window.
    platform::dispatchEvent([&] { platform.unload(form->helpWindow()); });
    platform.hide(*form);
    platform.clearRecords();
    form->helpWindow().btnClose.click();
    EXPECT_TRUE(platform.windowEvents().empty());
    EXPECT_FALSE(form->shown());

    // Opening help again makes its Close button work as before.
    form->btnHelp.click();
    form->helpWindow().btnClose.click();
    EXPECT_TRUE(form->shown());
    EXPECT_FALSE(form->helpWindow().loaded());
}

TEST_F(HelpWindowTest, EveryHelpStartsOneMoreEditor) {
    form->helpWindow().btnClose.click();
    form->btnHelp.click();
    // Help starts a new editor on each click; the second click again hides the entry window.
    EXPECT_EQ(platform.startedPrograms(), (std::vector<std::string>{kCommand, kCommand}));
    EXPECT_FALSE(form->shown());
}

TEST_F(WriterTest, AnEditorThatCannotStartIsReportedWithTheInstructionsPath) {
    // The next program start fails with this reason. Both the reason and the instructions path, as
    // resolved in the program folder, must appear in the message.
    platform.nextStartResult = {false, "no program for text files"};

    form->btnHelp.click();

    ASSERT_EQ(platform.messages().size(), 1u);
    const std::string& text = lastMessage().text;
    EXPECT_NE(text.find("could not be started"), std::string::npos) << text;
    EXPECT_NE(text.find("no program for text files"), std::string::npos) << text;
    const std::string path =
        programFolder->resolve("c:\\program files\\wadeway\\help files\\instructions.txt");
    EXPECT_NE(text.find(path), std::string::npos) << text;
    // The help window is still up, so the teacher can come back.
    EXPECT_TRUE(form->helpWindow().shown());
}

}  // namespace
}  // namespace quizscribe::testing
