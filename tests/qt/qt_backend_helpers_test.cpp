// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <stdlib.h>
#include "tests/qt/qt_test_application.h"
#include "tests/support/temp_folder.h"

#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/files/program_folder.h"
#include "platform/qt/command_line.h"
#include "platform/qt/message_box.h"
#include "platform/qt/open_dialog.h"
#include "platform/qt/program_starter.h"
#include "platform/qt/qt_conversions.h"

namespace fs = std::filesystem;
using namespace platform;
using namespace platform::qt;

namespace {

using wadeway_test::TempFolder;

// ------------------------------------------------------------ command lines

struct SplitCase {
    // Tests the helpers of the Qt backend: splitting command lines written for Windows, planning
    // which program or file to start, the open dialog's filters, extensions and starting folder,
    // colour, font and text conversions, and message boxes. Paths in Windows form are mapped under
    // a ProgramFolder built in a temp folder, so each test lays out only the files it needs.
    // Message boxes are answered by a timer that finds the modal box and clicks or closes it, so
    // showMessageBox returns without a person at the keyboard.
    const char* line;
    std::vector<std::string> args;
    // Lets gtest name a failing case by its line instead of dumping the struct's bytes.
    friend void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.line; }
};

class SplitCommandLineTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLineTest, SplitsAsTheSystemTheLinesWereWrittenForDoes) {
    EXPECT_EQ(splitCommandLine(GetParam().line), GetParam().args);
}

// Backslashes are literal unless they run into a quote. In a\\\"b the pair becomes one backslash
// and \" a literal quote; in "a\\" the pair becomes one backslash and the quote ends the argument.
// A doubled quote inside quotes is a literal quote, "" alone is an empty argument, and blanks and
// tabs between arguments are dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitCommandLineTest,
    ::testing::Values(
        // The writer's help: the file name after the program is not quoted.
        SplitCase{R"(c:\windows\notepad.exe c:\program files\wadeway\help files\instructions.txt)",
                  {R"(c:\windows\notepad.exe)", R"(c:\program)", R"(files\wadeway\help)",
                   R"(files\instructions.txt)"}},
        SplitCase{R"("C:\Program Files\x\app.exe" "a b"  c)", {R"(C:\Program Files\x\app.exe)", "a b", "c"}},
        SplitCase{R"(prog a\b\c)", {"prog", R"(a\b\c)"}}, SplitCase{R"(prog a\\\"b)", {"prog", R"(a\"b)"}},
        SplitCase{R"(prog "a\\" b)", {"prog", R"(a\)", "b"}},
        SplitCase{R"(prog "say ""hi""" x)", {"prog", R"(say "hi")", "x"}},
        SplitCase{R"(prog "" x)", {"prog", "", "x"}}, SplitCase{"  prog\targ  ", {"prog", "arg"}},
        // Shell characters are plain text in an argument.
        SplitCase{"prog a;rm -rf b $(x) `y` |z", {"prog", "a;rm", "-rf", "b", "$(x)", "`y`", "|z"}},
        SplitCase{"   ", {}}));

TEST(FileArgumentTest, AnEditorTakesTheRestOfItsLineAsOneFileName) {
    // The program is split off as usual and everything after it is one file name, spaces kept;
    // surrounding quotes and trailing blanks go, and a line with no argument gives an empty name.
    EXPECT_EQ(
        fileArgumentOf(R"(c:\windows\notepad.exe c:\program files\wadeway\help files\instructions.txt)"),
        R"(c:\program files\wadeway\help files\instructions.txt)");
    EXPECT_EQ(fileArgumentOf(R"("c:\my tools\ed.exe"   "c:\a b\c.txt"  )"), R"(c:\a b\c.txt)");
    EXPECT_EQ(fileArgumentOf(R"(c:\windows\notepad.exe)"), "");
}

// ------------------------------------------------------------ program starter

TEST(PlanLaunchTest, AForeignEditorOpensItsFileFoundInsideTheProgramFolder) {
    TempFolder root;
    const fs::path instructions = root.write("help files/instructions.txt", "Type a key.\r\n");
    const ProgramFolder folder(root.path());

    // The editor is not planned to run: the file it names is mapped under the program folder, and
    // the plan is to open that file.
    const LaunchPlan plan =
        planLaunch(R"(c:\windows\notepad.exe c:\program files\wadeway\help files\instructions.txt)", folder);

    EXPECT_EQ(plan.kind, LaunchPlan::Kind::OpenFile);
    EXPECT_EQ(plan.file, instructions);
}

TEST(PlanLaunchTest, AProgramThatExistsStartsWithItsArgumentsOneByOne) {
    TempFolder root;
    const fs::path tool = root.write("tools/show.sh", "#!/bin/sh\n");
    const fs::path data = root.write("data.txt", "x");
    const ProgramFolder folder(root.path());

    // A program found under the folder is run directly; each argument stays one argument, so "a;b
    // c" reaches it whole, and the data.txt path is mapped too.
    const LaunchPlan plan = planLaunch(
        R"("c:\program files\wadeway\tools\show.sh" "c:\program files\wadeway\data.txt" "a;b c")", folder);

    EXPECT_EQ(plan.kind, LaunchPlan::Kind::Program);
    EXPECT_EQ(plan.program, tool.string());
    EXPECT_EQ(plan.arguments, (std::vector<std::string>{data.string(), "a;b c"}));
}

TEST(PlanLaunchTest, AFixedProgramPathNeverRunsAFileOfThatNameInTheWorkingFolder) {
    TempFolder root;
    const fs::path instructions = root.write("program/help files/instructions.txt", "Type a key.\r\n");
    const ProgramFolder folder(root.path() / "program");
    // A file planted in the working folder under the program's name, with
    // "." on PATH as some shells' users have it.
    const fs::path work = root.path() / "work";
    // The backslashes make this a single odd file name inside work, the same text as the program
    // at the start of the line.
    const fs::path planted = root.write("work/c:\\windows\\notepad.exe", "#!/bin/sh\ntouch planted-ran\n");
    // owner_all gives it execute permission, so a PATH search with . first could find and run it.
    fs::permissions(planted, fs::perms::owner_all);
    const fs::path before = fs::current_path();
    const std::string path = qEnvironmentVariable("PATH").toStdString();
    // The working folder and PATH are changed only around planLaunch and put back before the
    // checks, so later tests see them as they were.
    fs::current_path(work);
    ::setenv("PATH", (".:" + path).c_str(), 1);

    const LaunchPlan plan =
        planLaunch(R"(c:\windows\notepad.exe c:\program files\wadeway\help files\instructions.txt)", folder);

    ::setenv("PATH", path.c_str(), 1);
    fs::current_path(before);
    // The plan still opens the instructions and names no program, so the planted file is not
    // chosen.
    EXPECT_EQ(plan.kind, LaunchPlan::Kind::OpenFile);
    EXPECT_EQ(plan.file, instructions);
    EXPECT_TRUE(plan.program.empty()) << plan.program;
}

TEST(PlanLaunchTest, NothingStartsWithoutAProgramToFind) {
    TempFolder root;
    const ProgramFolder folder(root.path());
    // An empty line, a blank one, an unknown command and a Windows program not in the folder each
    // give Fail with a message, and launch does not start such a plan.
    for (const char* line : {"", "   ", "no-such-program-wadeway --help", R"(c:\windows\missing.exe)"}) {
        const LaunchPlan plan = planLaunch(line, folder);
        EXPECT_EQ(plan.kind, LaunchPlan::Kind::Fail) << line;
        EXPECT_FALSE(plan.error.empty()) << line;
        EXPECT_FALSE(launch(plan).started) << line;
    }
}

// ------------------------------------------------------------ open dialog

TEST(OpenDialogFilterTest, DescriptionsStayAsWrittenAndPatternsBecomeQtOnes) {
    const auto filters = parseFilter("Q and A files (*.txt)|*.txt|All files (*.*)|*.*");
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0], (NameFilter{"Q and A files (*.txt)", {"*.txt"}}));
    // "*.*" means every file, also one without a dot.
    EXPECT_EQ(filters[1], (NameFilter{"All files (*.*)", {"*"}}));
    // toQtNameFilters puts the patterns in parentheses after the description, even when the
    // description already shows them.
    EXPECT_EQ(toQtNameFilters(filters), QStringList({QStringLiteral("Q and A files (*.txt) (*.txt)"),
                                                     QStringLiteral("All files (*.*) (*)")}));
}

TEST(OpenDialogFilterTest, SeveralPatternsAnEmptyFilterAndADanglingDescription) {
    // Patterns split on ; and lose their blanks, a description with no pattern after it is
    // dropped, and an empty pattern means every file.
    EXPECT_EQ(parseFilter("Pictures|*.jpg; *.png|Text"),
              (std::vector<NameFilter>{{"Pictures", {"*.jpg", "*.png"}}}));
    EXPECT_TRUE(parseFilter("").empty());
    EXPECT_EQ(parseFilter("Anything|"), (std::vector<NameFilter>{{"Anything", {"*"}}}));
}

TEST(OpenDialogFilterTest, TheFilterIndexCountsFromOneAndFallsBackToTheFirst) {
    // The index counts from 1: indexes 1 and 2 of two filters give 0 and 1, and 0, 3 or -1 fall
    // back to the first filter.
    EXPECT_EQ(filterPosition(1, 2), 0);
    EXPECT_EQ(filterPosition(2, 2), 1);
    EXPECT_EQ(filterPosition(0, 2), 0);
    EXPECT_EQ(filterPosition(3, 2), 0);
    EXPECT_EQ(filterPosition(-1, 2), 0);
}

struct ExtensionCase {
    const char* path;
    const char* defaultExt;
    const char* expected;
    friend void PrintTo(const ExtensionCase& c, std::ostream* os) { *os << c.path << " + " << c.defaultExt; }
};

class DefaultExtensionTest : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(DefaultExtensionTest, IsAppendedOnlyToANameWithoutExtension) {
    EXPECT_EQ(withDefaultExtension(GetParam().path, GetParam().defaultExt), GetParam().expected);
}

// Only the last name's extension counts: a dot in a folder name does not, a trailing dot does, the
// default's leading dot is optional, and an empty default or empty path leaves the path as it is.
INSTANTIATE_TEST_SUITE_P(Cases, DefaultExtensionTest,
                         ::testing::Values(ExtensionCase{"/home/t/quiz", ".txt", "/home/t/quiz.txt"},
                                           ExtensionCase{"/home/t/quiz", "txt", "/home/t/quiz.txt"},
                                           ExtensionCase{"/home/t/quiz.dat", ".txt", "/home/t/quiz.dat"},
                                           ExtensionCase{"/home/t.v2/quiz", ".txt", "/home/t.v2/quiz.txt"},
                                           ExtensionCase{"/home/t/quiz.", ".txt", "/home/t/quiz."},
                                           ExtensionCase{"/home/t/quiz", "", "/home/t/quiz"},
                                           ExtensionCase{"", ".txt", ""}));

TEST(OpenDialogFolderTest, AFixedProgramPathOpensInsideTheProgramFolderElseAtHome) {
    TempFolder root;
    fs::create_directories(root.path() / "Questions");
    const ProgramFolder folder(root.path());

    // The fixed path is matched under the folder regardless of case, so questions finds Questions;
    // a folder that is not there, or no path at all, opens at home.
    EXPECT_EQ(initialFolder(R"(c:\program files\wadeway\questions)", folder), root.path() / "Questions");
    EXPECT_EQ(initialFolder(R"(c:\program files\wadeway\nowhere)", folder),
              fs::path(QDir::homePath().toStdString()));
    EXPECT_EQ(initialFolder("", folder), fs::path(QDir::homePath().toStdString()));
}

// ------------------------------------------------------------ conversions

// Fonts need the application object.
class ConversionsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { wadeway_test::ensureApplication(); }
};

TEST_F(ConversionsTest, ColoursKeepRedInTheLowByteAndSystemColoursResolve) {
    // The low byte is red, the next green and the third blue, so 0x0080FFFF gives red 255, green
    // 255 and blue 0x80; the two system constants resolve to white and black.
    EXPECT_EQ(toQColor(0x000000FFu), QColor(255, 0, 0));
    EXPECT_EQ(toQColor(0x0000FFFFu), QColor(255, 255, 0));
    EXPECT_EQ(toQColor(0x00FF0000u), QColor(0, 0, 255));
    EXPECT_EQ(toQColor(0x0080FFFFu), QColor(255, 255, 0x80));
    EXPECT_EQ(toQColor(kSystemWindowBackground), QColor(255, 255, 255));
    EXPECT_EQ(toQColor(kSystemWindowText), QColor(0, 0, 0));
}

TEST_F(ConversionsTest, FontSizesArePointsAtNinetySixDotsPerInchAndHeavyFacesStayHeavy) {
    // Pixels are points times 96/72: 12 gives 16, 8.25 gives 11, 9.75 gives 13 and 48 gives 64.
    EXPECT_EQ(pointsToPixels(12.0f), 16);
    EXPECT_EQ(pointsToPixels(8.25f), 11);
    EXPECT_EQ(pointsToPixels(9.75f), 13);
    EXPECT_EQ(pointsToPixels(48.0f), 64);
    // A face named Arial Black is drawn at Black weight or heavier even though bold was not asked
    // for.
    FontDesc heavy = font("Arial Black", 12);
    EXPECT_GE(toQFont(heavy).weight(), QFont::Black);
    EXPECT_EQ(toQFont(heavy).pixelSize(), 16);
    EXPECT_EQ(toQFont(font("Arial", 9.75f, true)).weight(), QFont::Bold);
}

TEST_F(ConversionsTest, FacesTheMachineLacksFallBackToLookalikes) {
    // Installs the substitutions before any font is built; each check reads QFontInfo, the face
    // actually matched on this machine.
    installFontSubstitutions();
    struct Case {
        const char* asked;
        bool bold;
        const char* shown;
        bool shownBold;
    };
    for (const Case& c :
         {Case{"Arial", false, "Liberation Sans", false}, Case{"Arial Black", false, "DejaVu Sans", true},
          Case{"MS Sans Serif", false, "DejaVu Sans", false},
          // The splash's decorative face: its stand-in keeps the regular weight asked for.
          Case{"NATURALBORN", false, "URW Gothic", false}}) {
        const QFontInfo info(toQFont(font(c.asked, 12, c.bold)));
        // The family may carry its foundry ("URW Gothic [UKWN]").
        EXPECT_TRUE(info.family().startsWith(QString::fromLatin1(c.shown)))
            << c.asked << ": " << info.family().toStdString();
        EXPECT_EQ(info.bold(), c.shownBold) << c.asked;
    }
}

TEST_F(ConversionsTest, TextFromATeachersFileShowsInEitherEncoding) {
    // Valid UTF-8 is read as UTF-8; other bytes fall back to a single-byte code page in which E9
    // is é and 80 the euro sign.
    EXPECT_EQ(toQString("Caf\xC3\xA9"), QStringLiteral("Caf\u00E9"));
    EXPECT_EQ(toQString("Caf\xE9 \x80"), QStringLiteral("Caf\u00E9 \u20AC"));
}

TEST_F(ConversionsTest, LineBreaksOfTheProgramsBecomeQtLineBreaks) {
    // CR LF and a lone CR both become LF, and a lone LF stays as it is.
    EXPECT_EQ(toDisplayText("About\r\n\r\nVersion\rHistory\nx"),
              QStringLiteral("About\n\nVersion\nHistory\nx"));
}

// ------------------------------------------------------------ message boxes

class MessageBoxTest : public ConversionsTest {};

TEST_F(MessageBoxTest, AMessageBoxShowsThePlatformsButtonsAndAnswersWithTheOneChosen) {
    struct Case {
        MessageButtons buttons;
        int defaultButton;
        QStringList captions;
        QString defaultCaption;
        QString clicked;  // empty: the box is closed
        MessageResult result;
    };
    // YesNo with default 7, beyond its buttons, falls back to Yes; closing the box answers Cancel
    // where that button exists and No where it does not.
    const Case cases[] = {
        {MessageButtons::RetryCancel, 0, {"&Retry", "Cancel"}, "&Retry", "&Retry", MessageResult::Retry},
        {MessageButtons::YesNoCancel, 1, {"&Yes", "&No", "Cancel"}, "&No", "", MessageResult::Cancel},
        {MessageButtons::YesNo, 7, {"&Yes", "&No"}, "&Yes", "", MessageResult::No},
        {MessageButtons::OkCancel, 1, {"OK", "Cancel"}, "Cancel", "OK", MessageResult::Ok},
    };
    for (const Case& c : cases) {
        QStringList captions;
        QString defaultCaption;
        // Polls every 10 ms from inside the box's own event loop, since showMessageBox blocks
        // until the box is answered.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                return;
            }
            // Stopped at once so each box is handled a single time; the next case makes a new
            // timer.
            answer.stop();
            for (QAbstractButton* b : box->buttons()) {
                captions << b->text();
                if (c.clicked == b->text()) {
                    // Queued, so the click lands after the buttons and the default have been read,
                    // and the box stays whole in the meantime.
                    QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection);
                }
            }
            defaultCaption = box->defaultButton() != nullptr ? box->defaultButton()->text() : QString();
            if (c.clicked.isEmpty()) {
                // Closing with no button chosen; the case's result is what showMessageBox reports
                // for that.
                QMetaObject::invokeMethod(box, "close", Qt::QueuedConnection);
            }
        });
        answer.start(10);
        MessageBoxRequest request;
        request.text = "Go on?";
        request.buttons = c.buttons;
        request.defaultButton = c.defaultButton;
        EXPECT_EQ(showMessageBox(request, nullptr), c.result) << c.captions.join(' ').toStdString();
        // Where each stands is the desktop style's (by its role), so only which ones are compared.
        QStringList expected = c.captions;
        expected.sort();
        captions.sort();
        EXPECT_EQ(captions, expected);
        EXPECT_EQ(defaultCaption, c.defaultCaption);
    }
}

}  // namespace
