// SPDX-License-Identifier: GPL-3.0-or-later
// The writer's entry window on the real Qt backend: what a teacher types into
// the boxes reaches the window's lists when ENTER is clicked.
#include <gtest/gtest.h>

#include <unistd.h>
#include "tests/qt/qt_test_application.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <filesystem>
#include <locale>
#include <memory>
#include <string>

#include "platform/files/program_folder.h"
#include "platform/qt/qt_platform.h"
#include "writer/form1.h"
#include "writer/form2.h"

namespace {

namespace fs = std::filesystem;

using wadeway_test::ensureApplication;

void typeInto(QWidget* editor, const QString& text) {
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(editor, &press);
        QApplication::sendEvent(editor, &release);
    }
}

using wadeway_test::click;

class WriterOnQt : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ensureApplication(); }

    WriterOnQt() {
        std::string pattern = (fs::temp_directory_path() / "quizscribe-qt-XXXXXX").string();
        root_ = fs::path(::mkdtemp(pattern.data()));
        folder_ = std::make_unique<platform::ProgramFolder>(root_);
        qt_ = std::make_unique<platform::qt::QtPlatform>(*folder_);
        form_ =
            std::make_unique<quizscribe::Form1>(*qt_, *folder_, quizscribe::KeyOrder(std::locale::classic()));
        qt_->show(*form_);
        window_ = qt_->windowWidget(*form_);
    }
    ~WriterOnQt() override {
        qt_->unload(form_->helpWindow());
        // Taken down without its unload handler, which would end the test program.
        form_->onUnload = nullptr;
        qt_->unload(*form_);
        form_.reset();
        qt_.reset();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    QLineEdit* editorOf(const char* box) const {
        QWidget* container = window_->findChild<QWidget*>(QString::fromLatin1(box));
        return container != nullptr ? container->findChild<QLineEdit*>() : nullptr;
    }

    fs::path root_;
    std::unique_ptr<platform::ProgramFolder> folder_;
    std::unique_ptr<platform::qt::QtPlatform> qt_;
    std::unique_ptr<quizscribe::Form1> form_;
    QWidget* window_ = nullptr;
};

TEST_F(WriterOnQt, TypingIntoTheBoxesAndClickingEnterStoresAnEntry) {
    ASSERT_NE(window_, nullptr);
    QLineEdit* key = editorOf("Text4");
    QLineEdit* question = editorOf("Text1");
    QLineEdit* answer = editorOf("Text2");
    auto* enter = window_->findChild<QPushButton*>(QStringLiteral("btnStore"));
    ASSERT_TRUE(key != nullptr && question != nullptr && answer != nullptr && enter != nullptr);

    typeInto(key, QStringLiteral("Cap"));
    typeInto(question, QStringLiteral("Capital of France?"));
    typeInto(answer, QStringLiteral("Paris"));
    click(enter);

    EXPECT_EQ(form_->EntryCount, 1);
    EXPECT_EQ(form_->EntryKeys, (std::vector<std::string>{"", "Cap"}));
    EXPECT_EQ(form_->EntryQuestions, (std::vector<std::string>{"", "Capital of France?"}));
    EXPECT_EQ(form_->EntryAnswers, (std::vector<std::string>{"", "Paris"}));
    // The screen follows: the key stays, question and answer are emptied.
    EXPECT_EQ(key->text(), QStringLiteral("Cap"));
    EXPECT_TRUE(question->text().isEmpty());
    EXPECT_TRUE(answer->text().isEmpty());
}

// A teacher who tabs from the key box lands on Quit and types on: the
// warning's focus is on Cancel, so the space meant for the question keeps
// the writer and its entries.
TEST_F(WriterOnQt, ASpaceTypedIntoTheQuitWarningAnswersCancel) {
    typeInto(editorOf("Text2"), QStringLiteral("Paris"));
    click(window_->findChild<QPushButton*>(QStringLiteral("btnStore")));
    ASSERT_EQ(form_->EntryCount, 1);

    QString focused;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The box takes its focus a moment after it becomes the modal one (on
        // a busy machine, some ticks later): the space goes where a teacher's
        // would, to the button that has the focus once it has it.
        QWidget* target = QApplication::focusWidget();
        if (box == nullptr || target == nullptr || !box->isAncestorOf(target)) {
            return;
        }
        timer.stop();
        auto* button = qobject_cast<QAbstractButton*>(target);
        focused = button != nullptr ? button->text() : QString();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    });
    timer.start(10);
    click(window_->findChild<QPushButton*>(QStringLiteral("btnQuit")));

    EXPECT_EQ(focused, QStringLiteral("Cancel"));
    EXPECT_EQ(form_->EntryCount, 1);
    EXPECT_TRUE(window_->isVisible());
}

TEST_F(WriterOnQt, TheReminderShowsWhenTheQuestionChangesAfterAnAnswerAndEnterHidesIt) {
    auto* reminder = window_->findChild<QLabel*>(QStringLiteral("Label1"));
    ASSERT_NE(reminder, nullptr);
    EXPECT_FALSE(reminder->isVisible());

    typeInto(editorOf("Text2"), QStringLiteral("Paris"));
    typeInto(editorOf("Text1"), QStringLiteral("C"));
    EXPECT_TRUE(reminder->isVisible());

    click(window_->findChild<QPushButton*>(QStringLiteral("btnStore")));
    EXPECT_FALSE(reminder->isVisible());
}

TEST_F(WriterOnQt, TabFromHelpAndInstructionsComesRoundToTheQuestionBoxAndShiftTabGoesBack) {
    auto* help = window_->findChild<QPushButton*>(QStringLiteral("btnHelp"));
    ASSERT_NE(help, nullptr);
    help->setFocus(Qt::OtherFocusReason);

    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(help, &tab);
    EXPECT_EQ(window_->focusWidget(), editorOf("Text1"));

    QKeyEvent backTab(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
    QApplication::sendEvent(editorOf("Text1"), &backTab);
    EXPECT_EQ(window_->focusWidget(), help);
}

// Offscreen there is no window manager to move a window shown again; under
// one the window comes back at the place it asks for, which is this one.
TEST_F(WriterOnQt, AfterAHideTheWindowComesBackWhereItWas) {
    // What "Help and Instructions" and "Close Help" do to the window.
    window_->move(210, 130);
    QCoreApplication::processEvents();
    const QRect before = window_->geometry();
    qt_->hide(*form_);
    qt_->show(*form_);
    QCoreApplication::processEvents();
    EXPECT_EQ(window_->geometry(), before);
    EXPECT_EQ(window_->windowHandle()->position(), before.topLeft());
}

}  // namespace
