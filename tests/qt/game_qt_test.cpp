// SPDX-License-Identifier: GPL-3.0-or-later
// The game's main window on the real Qt backend: it starts, asks for a
// question file in the Open dialog, labels its stones, and a mouse click on a
// stone shows that stone's question; the quizmaster's view beside it, and F11.
#include <gtest/gtest.h>

#include "tests/qt/qt_test_application.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <filesystem>
#include <string>

#include "game/board.h"
#include "game/module1.h"
#include "game/quizmaster_view.h"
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

// The game's main window on the Qt backend, started with the sample quiz
// chosen in the Open dialog that its set-up opens.
class GameOnQt : public ::testing::Test {
  public:
    wadeway_test::TempFolder scratch{"wadeway-game-qt"};
    const fs::path quiz = copySamples(scratch);
    platform::ProgramFolder folder{scratch / "program"};
    platform::qt::QtPlatform qt{folder};
    platform::ClockRandom random;
    platform::com::ComponentRuntime runtime{
        {fs::path(WADEWAY_BIN_DIR) / platform::com::kManifestFileName, scratch / "components.registry"}};
    wadeway::Wadewayfm form{qt, random, folder};
    wadeway::Spash spash{qt};
    QString dialogTitle;

    static fs::path copySamples(const wadeway_test::TempFolder& scratch) {
        wadeway_test::ensureApplication();
        const fs::path data = fs::path(WADEWAY_SOURCE_DIR) / "data";
        fs::create_directories(scratch / "program");
        fs::copy_file(data / "wadeway.ini", scratch / "program" / "wadeway.ini");
        fs::copy_file(data / "Short Quiz.txt", scratch / "program" / "Short Quiz.txt");
        return scratch / "program" / "Short Quiz.txt";
    }

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(form.CreateStones(wadeway::roundButtonStones(runtime), error)) << error;
        // The quizmaster picks the sample file in the dialog the set-up opens.
        QTimer answer;
        wadeway_test::answerFileDialog(answer, [&](QFileDialog& dialog) {
            dialogTitle = dialog.windowTitle();
            dialog.selectFile(QString::fromStdString(quiz.string()));
            QMetaObject::invokeMethod(&dialog, "accept", Qt::QueuedConnection);
        });
        answer.start(10);
        wadeway::Main(qt, spash, form);
        answer.stop();
    }

    void TearDown() override {
        form.Timer1.setEnabled(false);
        form.CloseQuizmasterView();
        // Taken down without the close box's warning, which would wait for a click.
        form.onUnload = nullptr;
        if (form.loaded()) {
            qt.unload(form);
        }
    }
};

TEST_F(GameOnQt, StartsAsksForAQuestionFileAndAClickedStoneShowsItsQuestion) {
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
}

// The quizmaster's view is a top-level window of its own: it opens from the
// menu, closes by its close box with the game going on, and opens again.
TEST_F(GameOnQt, TheQuizmastersViewOpensClosesAndOpensAgainBesideTheBoard) {
    QWidget* board = qt.windowWidget(form);
    ASSERT_NE(board, nullptr);
    form.mnuQuizmaster.click();
    wadeway::QuizmasterView* view = form.quizmasterView();
    ASSERT_NE(view, nullptr);
    QWidget* widget = qt.windowWidget(*view);
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->isWindow());
    EXPECT_TRUE(widget->isVisible());
    EXPECT_EQ(widget->windowTitle(), "Wadeway - Quizmaster");
    EXPECT_NE(widget, board);

    // A click on the view's stone plays the board's stone.
    form.UnlockBoard();
    auto* mapped = widget->findChild<QWidget*>("Stone(4)");
    ASSERT_NE(mapped, nullptr);
    wadeway_test::click(mapped);
    EXPECT_EQ(form.CurrentStone, 4);
    auto* answer = widget->findChild<QLabel*>("lblAnswer");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->text().toStdString(), form.CurrentAnswer);
    EXPECT_FALSE(form.CurrentAnswer.empty());

    widget->close();
    QApplication::processEvents();
    EXPECT_FALSE(view->loaded());
    EXPECT_TRUE(board->isVisible()) << "the game goes on";
    EXPECT_TRUE(form.Timer1.enabled());

    form.mnuQuizmaster.click();
    EXPECT_EQ(form.quizmasterView(), view);
    QWidget* again = qt.windowWidget(*view);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isVisible());
    auto* question = again->findChild<QLabel*>("lblQuestion");
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->text().toStdString(), form.CurrentQuestion);
}

// F11 puts the board full screen and back; its controls keep their places
// and size, as the one scale of the windows wants.
TEST_F(GameOnQt, F11PutsTheBoardFullScreenAndBackAtItsOneScale) {
    QWidget* board = qt.windowWidget(form);
    ASSERT_NE(board, nullptr);
    auto* questionBox = board->findChild<QLabel*>("QuestionBox");
    ASSERT_NE(questionBox, nullptr);
    const QRect before = questionBox->geometry();

    auto pressF11 = [](QWidget* target) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QApplication::processEvents();
    };
    pressF11(board);
    EXPECT_TRUE(board->isFullScreen());
    EXPECT_EQ(questionBox->geometry(), before);
    // A change of the window's own properties leaves it full screen.
    form.setBackColor(form.backColor());
    EXPECT_TRUE(board->isFullScreen());
    pressF11(board);
    EXPECT_FALSE(board->isFullScreen());
    EXPECT_TRUE(board->isMaximized());
    EXPECT_EQ(questionBox->geometry(), before);

    // Only a window made for it takes the key: the view stays as it is.
    form.mnuQuizmaster.click();
    QWidget* view = qt.windowWidget(*form.quizmasterView());
    ASSERT_NE(view, nullptr);
    pressF11(view);
    EXPECT_FALSE(view->isFullScreen());
}

}  // namespace
