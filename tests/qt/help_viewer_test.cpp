// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/help_viewer.h"

#include <gtest/gtest.h>

#include "tests/qt/qt_test_application.h"
#include "tests/support/temp_folder.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTreeWidget>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/program_folder.h"
#include "platform/qt/qt_platform.h"

namespace fs = std::filesystem;
using platform::qt::HelpViewer;
using platform::qt::HelpWindow;

namespace {

using wadeway_test::TempFolder;

const fs::path kShippedHelp = fs::path(WADEWAY_SOURCE_DIR) / "data" / "help files" / "Help.chm";

QUrl helpUrl(const char* path) {
    return QUrl(QStringLiteral("help:") + QLatin1String(path));
}

void press(QWidget* w, int key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &down);
    QCoreApplication::sendEvent(w, &up);
}

QTreeWidgetItem* findLine(QTreeWidget* tree, const QString& text) {
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

class HelpViewerTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        wadeway_test::ensureApplication();
        QCoreApplication::setApplicationName(QStringLiteral("Wadeway"));
    }

    HelpWindow* showShipped() {
        viewer_.show(kShippedHelp, nullptr);
        return viewer_.window();
    }

    HelpViewer viewer_;
};

TEST_F(HelpViewerTest, OpensOnTheDefaultPageWithItsPictureAndTheContentsBesideIt) {
    HelpWindow* w = showShipped();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Wadeway Help"));
    EXPECT_EQ(w->page()->source(), helpUrl("/index.htm"));
    EXPECT_TRUE(w->page()->toPlainText().contains(QStringLiteral("Wadeway is a quiz game for two teams")));

    // The page's picture comes out of the file and decodes.
    QStringList pictures;
    for (QTextBlock b = w->page()->document()->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat()) {
                pictures << it.fragment().charFormat().toImageFormat().name();
            }
        }
    }
    ASSERT_FALSE(pictures.isEmpty());
    w->page()->grab();  // lays the page out, which loads its pictures
    const QVariant loaded =
        w->page()->document()->resource(QTextDocument::ImageResource, QUrl(pictures.front()));
    // The page keeps a picture it has decoded as a pixmap.
    EXPECT_EQ(loaded.value<QPixmap>().width(), 560) << pictures.front().toStdString();

    QTreeWidget* tree = w->contents();
    EXPECT_TRUE(tree->isVisibleTo(w));
    ASSERT_GE(tree->topLevelItemCount(), 4);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Welcome to Wadeway"));
    EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("Playing a game"));
    EXPECT_GE(tree->topLevelItem(1)->childCount(), 5);
    ASSERT_NE(tree->currentItem(), nullptr);
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("Welcome to Wadeway"));
}

TEST_F(HelpViewerTest, FollowsLinksFromThePageAndLinesOfTheContents) {
    HelpWindow* w = showShipped();
    ASSERT_NE(w, nullptr);

    // The keyboard way: TAB to the page's first link, ENTER to follow it.
    w->page()->setFocus();
    press(w->page(), Qt::Key_Tab);
    press(w->page(), Qt::Key_Return);
    EXPECT_EQ(w->page()->source(), helpUrl("/starting.htm"));
    EXPECT_TRUE(
        w->page()->toPlainText().contains(QStringLiteral("Starting a game and choosing a question file")));
    EXPECT_EQ(w->contents()->currentItem()->text(0),
              QStringLiteral("Starting a game and choosing a question file"));

    // A line of the contents, clicked.
    QTreeWidgetItem* sounds = findLine(w->contents(), QStringLiteral("Sounds and the sound buttons"));
    ASSERT_NE(sounds, nullptr);
    w->contents()->scrollToItem(sounds);
    wadeway_test::clickAt(w->contents()->viewport(), w->contents()->visualItemRect(sounds).center());
    EXPECT_EQ(w->page()->source(), helpUrl("/sounds.htm"));
    EXPECT_TRUE(w->page()->toPlainText().contains(QStringLiteral("Stop the sound")));

    // Back twice reaches the welcome page again.
    w->page()->backward();
    w->page()->backward();
    EXPECT_EQ(w->page()->source(), helpUrl("/index.htm"));
}

TEST_F(HelpViewerTest, ALinkOutOfTheFileOrToAMissingPageStaysInTheWindow) {
    HelpWindow* w = showShipped();
    ASSERT_NE(w, nullptr);

    w->follow(QUrl(QStringLiteral("file:///etc/passwd")));
    EXPECT_EQ(w->page()->source(), helpUrl("/index.htm"));
    // A picture on disk is not shown, even when a page names it.
    const QUrl onDisk = QUrl::fromLocalFile(QString::fromStdString(
        (fs::path(WADEWAY_SOURCE_DIR) / "tools" / "help" / "pictures" / "board.png").string()));
    const QVariant picture = w->page()->document()->resource(QTextDocument::ImageResource, onDisk);
    EXPECT_TRUE(picture.value<QPixmap>().isNull());
    EXPECT_TRUE(picture.toByteArray().isEmpty());

    w->follow(helpUrl("/no-such-page.htm"));
    EXPECT_TRUE(w->page()->toPlainText().contains(QStringLiteral("This page is not in the help file")));
}

struct UnreadableCase {
    const char* what;
    std::string bytes;  // empty: no file at all
};

class UnreadableHelpTest : public HelpViewerTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableHelpTest, NamesTheFileInTheWindowInsteadOfAPage) {
    TempFolder folder;
    const fs::path file = folder / "Help Files" / "Help.chm";
    if (!GetParam().bytes.empty()) {
        folder.write("Help Files/Help.chm", GetParam().bytes);
    }

    viewer_.show(file, nullptr);

    HelpWindow* w = viewer_.window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->readable());
    const QString text = w->page()->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("The help file could not be opened"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString(file.string()))) << text.toStdString();
    EXPECT_FALSE(w->contents()->isVisibleTo(w));
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreadableHelpTest,
                         ::testing::Values(UnreadableCase{"missing", {}},
                                           UnreadableCase{"corrupt", std::string("ITSF\x03\0\0\0", 8) +
                                                                         std::string(4000, '\x7f')},
                                           UnreadableCase{"not_help", "Plain words, no help here.\r\n"}),
                         [](const auto& p) { return std::string(p.param.what); });

TEST_F(HelpViewerTest, ASecondRequestRaisesTheOpenWindowWhereTheReaderLeftIt) {
    HelpWindow* first = showShipped();
    ASSERT_NE(first, nullptr);
    first->follow(helpUrl("/timer.htm"));

    viewer_.show(kShippedHelp, nullptr);

    EXPECT_EQ(viewer_.window(), first);
    EXPECT_EQ(first->page()->source(), helpUrl("/timer.htm"));
}

TEST_F(HelpViewerTest, AFileThatWasMissingIsShownOnceItIsThere) {
    TempFolder folder;
    const fs::path file = folder / "Help.chm";
    viewer_.show(file, nullptr);
    HelpWindow* w = viewer_.window();
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(w->readable());

    fs::copy_file(kShippedHelp, file);
    viewer_.show(file, nullptr);

    EXPECT_EQ(viewer_.window(), w);
    EXPECT_TRUE(w->readable());
    EXPECT_EQ(w->page()->source(), helpUrl("/index.htm"));
    EXPECT_TRUE(w->contents()->isVisibleTo(w));
}

TEST_F(HelpViewerTest, TheWindowBelongsToItsOwnerAndGoesWithIt) {
    auto owner = std::make_unique<QWidget>();
    viewer_.show(kShippedHelp, owner.get());
    ASSERT_NE(viewer_.window(), nullptr);
    EXPECT_EQ(viewer_.window()->parentWidget(), owner.get());
    EXPECT_TRUE(viewer_.window()->isWindow());

    owner.reset();
    EXPECT_EQ(viewer_.window(), nullptr);
    // The next request opens a fresh window.
    EXPECT_NE(showShipped(), nullptr);
}

TEST(QtPlatformHelpTest, TheGamesFixedPathIsFoundInTheProgramFolder) {
    wadeway_test::ensureApplication();
    TempFolder folder;
    fs::create_directories(folder / "help files");
    fs::copy_file(kShippedHelp, folder / "help files" / "Help.chm");
    const platform::ProgramFolder programFolder(folder.path());
    platform::qt::QtPlatform qt(programFolder);

    qt.showHelp(nullptr, R"(C:\Program Files\Wadeway\Help Files\Help.chm)", 0, 0);

    auto* w = qobject_cast<HelpWindow*>(qt.helpWindow());
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->readable());
    EXPECT_EQ(w->file(), folder / "help files" / "Help.chm");
    EXPECT_TRUE(w->page()->toPlainText().contains(QStringLiteral("Wadeway is a quiz game for two teams")));
}

}  // namespace
