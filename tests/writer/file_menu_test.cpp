// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "writer/report_window.h"
#include "writer_fixture.h"

namespace quizscribe::testing {
namespace {

class CheckCommand : public WriterTest {};

TEST_F(CheckCommand, ShowsTheReportOfTheChosenFileInItsWindow) {
    answerFile(fs::path(WADEWAY_FIXTURES_DIR) / "broken_quiz.txt");
    form->mnuCheck.click();

    ReportWindow& report = form->reportWindow();
    EXPECT_TRUE(report.shown());
    EXPECT_EQ(report.caption(), "Check - broken_quiz.txt");
    const std::string text = report.txtReport.text();
    EXPECT_NE(text.find("problems found:"), std::string::npos) << text;
    EXPECT_NE(text.find("Line 7: key \"capitals\" differs only in letter case"), std::string::npos) << text;

    // The entry window and its list are untouched; Close takes the report away.
    EXPECT_TRUE(form->shown());
    EXPECT_EQ(form->EntryCount, 0);
    report.btnClose.click();
    EXPECT_FALSE(report.shown());
}

// The report is read, selected and copied from, never typed into; ESC
// closes it as Close does.
TEST_F(CheckCommand, TheReportTakesNoTypingAndEscapeClosesIt) {
    answerFile(fs::path(WADEWAY_FIXTURES_DIR) / "broken_quiz.txt");
    form->mnuCheck.click();
    ReportWindow& report = form->reportWindow();
    ASSERT_TRUE(report.shown());
    const std::string text = report.txtReport.text();
    report.txtReport.focus();
    report.txtReport.type("typed over");
    report.txtReport.pressKey(8);
    report.txtReport.pressKey(13);
    EXPECT_EQ(report.txtReport.text(), text);

    EXPECT_TRUE(report.pressEscape());
    EXPECT_FALSE(report.shown());
    // The entry window has no Cancel button: ESC there does nothing.
    EXPECT_FALSE(form->pressEscape());
    EXPECT_TRUE(form->shown());
}

TEST_F(CheckCommand, CancelledDialogShowsNothing) {
    cancelFile();
    form->mnuCheck.click();
    EXPECT_FALSE(form->reportWindow().shown());
    EXPECT_TRUE(platform.messages().empty());
}

}  // namespace
}  // namespace quizscribe::testing
