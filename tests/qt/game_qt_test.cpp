// SPDX-License-Identifier: GPL-3.0-or-later
// The game's main window on the real Qt backend: it starts, asks for a
// question file in the Open dialog, labels its stones, and a mouse click on a
// stone shows that stone's question.
#include <gtest/gtest.h>

#include "tests/qt/qt_test_application.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QTimer>
#include <filesystem>
#include <string>

#include "game/board.h"
#include "game/module1.h"
#include "game/spash.h"
#include "game/wadewayfm.h"
#include "platform/component/component_runtime.h"
#include "platform/component/control_site.h"
#include "platform/events/clock_random.h"
#include "platform/files/program_folder.h"
#include "platform/qt/qt_platform.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(GameOnQt, StartsAsksForAQuestionFileAndAClickedStoneShowsItsQuestion) {
    wadeway_test::ensureApplication();
    wadeway_test::TempFolder scratch("wadeway-game-qt");
    const fs::path data = fs::path(WADEWAY_SOURCE_DIR) / "data";
    fs::create_directories(scratch / "program");
    fs::copy_file(data / "wadeway.ini", scratch / "program" / "wadeway.ini");
    const fs::path quiz = scratch / "program" / "Short Quiz.txt";
    fs::copy_file(data / "Short Quiz.txt", quiz);

    platform::ProgramFolder folder(scratch / "program");
    platform::qt::QtPlatform qt(folder);
    platform::ClockRandom random;
    platform::com::ComponentRuntime runtime{
        {fs::path(WADEWAY_BIN_DIR) / platform::com::kManifestFileName, scratch / "components.registry"}};
    wadeway::Wadewayfm form(qt, random, folder);
    std::string error;
    ASSERT_TRUE(form.CreateStones(wadeway::roundButtonStones(runtime), error)) << error;
    wadeway::Spash spash(qt);

    // The quizmaster picks the sample file in the dialog the set-up opens.
    QString dialogTitle;
    QTimer answer;
    wadeway_test::answerFileDialog(answer, [&](QFileDialog& dialog) {
        dialogTitle = dialog.windowTitle();
        dialog.selectFile(QString::fromStdString(quiz.string()));
        QMetaObject::invokeMethod(&dialog, "accept", Qt::QueuedConnection);
    });
    answer.start(10);
    wadeway::Main(qt, spash, form);
    answer.stop();

    EXPECT_EQ(dialogTitle, "Open Q and A file");
    EXPECT_EQ(form.QuestionFilePath, quiz.string());
    EXPECT_FALSE(spash.loaded());
    ASSERT_NE(form.RoundButton1[0], nullptr);
    const std::string caption = form.RoundButton1[0]->caption();
    EXPECT_EQ(caption.substr(caption.size() - 4), "(1 )") << caption;

    // Between plays the open stones take clicks; a click in a stone's middle
    // reaches its caption.
    form.UnlockBoard();
    QWidget* board = qt.windowWidget(form);
    ASSERT_NE(board, nullptr);
    auto* stone = board->findChild<QWidget*>("RoundButton1(4)");
    ASSERT_NE(stone, nullptr);
    wadeway_test::click(stone);

    EXPECT_EQ(form.CurrentStone, 4);
    EXPECT_NE(form.CurrentQuestion, "");
    EXPECT_NE(form.CurrentQuestion, "No questions for this stone ");
    EXPECT_TRUE(form.Timer1.enabled());
    auto* questionBox = board->findChild<QLabel*>("QuestionBox");
    ASSERT_NE(questionBox, nullptr);
    EXPECT_EQ(questionBox->text().toStdString(), form.CurrentQuestion);

    form.Timer1.setEnabled(false);
    // Taken down without the close box's warning, which would wait for a click.
    form.onUnload = nullptr;
    qt.unload(form);
}

}  // namespace
