// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology finds in the game's main window and the writer's
// window on the real Qt backend, walking Qt's accessibility tree from the
// window down, and the board played with the keyboard alone.
#include <gtest/gtest.h>

#include <unistd.h>
#include "tests/qt/qt_test_application.h"

#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTimer>
#include <filesystem>
#include <locale>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
#include "writer/form1.h"
#include "writer/form2.h"
#include "writer/report_window.h"

namespace {

namespace fs = std::filesystem;

// One node of the tree as assistive technology reads it.
struct Node {
    // Role, name, description and state are copied out of the interface when the node is made, so
    // a Node does not follow later changes and a test must query again after each action.
    QAccessible::Role role = QAccessible::NoRole;
    std::string name;
    std::string description;
    QAccessible::State state;
    // The one live link kept: it leads back to the widget, as the check of which label names which
    // box needs.
    QObject* object = nullptr;
};

// Every node under `root` that has an object name (the controls, by their
// names) or, for menu items and editors which have none, "menu:" or "edit:"
// and the name.
void walk(QAccessibleInterface* iface, std::map<std::string, Node>& out, int depth = 0) {
    // The depth cap stops the recursion; nodes more than twelve levels below the window are not
    // recorded.
    if (iface == nullptr || depth > 12) {
        return;
    }
    Node node{iface->role(), iface->text(QAccessible::Name).toStdString(),
              iface->text(QAccessible::Description).toStdString(), iface->state(), iface->object()};
    // An empty key leaves this node out of the map, but its children are still walked below.
    std::string key;
    if (node.role == QAccessible::MenuItem) {
        key = "menu:" + node.name;
    } else if (node.role == QAccessible::EditableText) {
        key = "edit:" + node.name;
    } else if (iface->object() != nullptr && !iface->object()->objectName().isEmpty()) {
        key = iface->object()->objectName().toStdString();
    }
    // The first node found under a key wins. The walk is depth-first in child order, so a later
    // node with the same key is dropped rather than overwriting it.
    if (!key.empty() && out.find(key) == out.end()) {
        out[key] = node;
    }
    // Each child is walked one level deeper, in index order, before the next sibling.
    for (int i = 0; i < iface->childCount(); ++i) {
        walk(iface->child(i), out, depth + 1);
    }
}

// The walk starts at the window's own interface at depth 0; if there is none, walk returns at once
// and the map is empty.
std::map<std::string, Node> treeOf(QWidget* window) {
    std::map<std::string, Node> out;
    walk(QAccessible::queryAccessibleInterface(window), out);
    return out;
}

// The program waits for the user again, as when its event loop blocks: what
// it had to say goes out then.
void idle() {
    // Emitting the signal by hand reaches that idle moment without running an event loop.
    Q_EMIT QAbstractEventDispatcher::instance()->aboutToBlock();
}

// What a screen reader hears of `window`: its notification, which shows
// itself with each new text. Qt calls no update handler while no screen
// reader is listening (and the offscreen platform has none), so the events
// are read back from the notification they come from.
class Heard {
  public:
    // The window is not owned and must outlive this object.
    explicit Heard(QWidget* window) : window_(window) {}
    // What was said since the last call, once the program is idle again.
    std::vector<std::string> said() {
        // Idle comes first, so text held for the idle moment has reached the announcer before it
        // is read.
        idle();
        std::vector<std::string> out;
        // The announcer is found by object name on each call; a window without one has said
        // nothing.
        auto* announcer = window_->findChild<QWidget*>(QStringLiteral("announcer"));
        if (announcer == nullptr) {
            return out;
        }
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(announcer);
        // EXPECT rather than ASSERT, so a wrong role is reported and the text is still read.
        EXPECT_EQ(iface->role(), QAccessible::Notification);
        const std::string text = iface->text(QAccessible::Name).toStdString();
        // Only a change of text counts. Each call returns at most one text, and the same text
        // twice in a row comes back empty the second time, as the ticks that announce nothing
        // expect.
        if (text != last_) {
            out.push_back(text);
            last_ = text;
        }
        return out;
    }

  private:
    QWidget* window_;
    std::string last_;
};

// Press and release go synchronously to the target, with no modifiers, without passing through the
// event queue.
void press(QWidget* target, int key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &down);
    QApplication::sendEvent(target, &up);
}

// One expectation: the key the walk gives the entry, its role and, unless null, its name.
struct Expected {
    const char* object;
    QAccessible::Role role;
    const char* name;  // null: the caption the program gave, checked elsewhere
};

class GameAccessibleOnQt : public ::testing::Test {
  protected:
    // The application object exists once for the whole suite, before any test builds a widget.
    static void SetUpTestSuite() { wadeway_test::ensureApplication(); }

    // The settings and the sample quiz are copied into a fresh program folder in scratch space, so
    // a run never writes to the source data.
    void SetUp() override {
        const fs::path data = fs::path(WADEWAY_SOURCE_DIR) / "data";
        fs::create_directories(scratch / "program");
        fs::copy_file(data / "wadeway.ini", scratch / "program" / "wadeway.ini");
        quiz = scratch / "program" / "Short Quiz.txt";
        fs::copy_file(data / "Short Quiz.txt", quiz);
        folder = std::make_unique<platform::ProgramFolder>(scratch / "program");
        qt = std::make_unique<platform::qt::QtPlatform>(*folder);
        // The manifest is read from the build folder; the registry file is kept in scratch space.
        runtime =
            std::make_unique<platform::com::ComponentRuntime>(platform::com::ComponentRuntime::Locations{
                fs::path(WADEWAY_BIN_DIR) / platform::com::kManifestFileName,
                scratch / "components.registry"});
        form = std::make_unique<wadeway::Wadewayfm>(*qt, random, *folder);
        std::string error;
        // ASSERT ends the set-up here when the stones cannot be made; the error text tells why.
        ASSERT_TRUE(form->CreateStones(wadeway::roundButtonStones(*runtime), error)) << error;
        spash = std::make_unique<wadeway::Spash>(*qt);

        // The timer is started before Main so that it fires while the Open dialog is running. The
        // callback selects the copied quiz and queues accept, which then runs from the dialog's
        // own event processing rather than inside the callback.
        QTimer answer;
        wadeway_test::answerFileDialog(answer, [&](QFileDialog& dialog) {
            dialog.selectFile(QString::fromStdString(quiz.string()));
            QMetaObject::invokeMethod(&dialog, "accept", Qt::QueuedConnection);
        });
        answer.start(10);
        wadeway::Main(*qt, *spash, *form);
        // Stopped once Main returns, so it does not fire during the test.
        answer.stop();
        // The verdicts' sounds would hold each verdict for a real tick.
        form->NoSounds = platform::kTrue;
        // ASSERT stops the set-up if the form has no widget.
        board = qt->windowWidget(*form);
        ASSERT_NE(board, nullptr);
    }

    // When the set-up stopped before the form was made, there is nothing to unload. Otherwise the
    // timer is stopped first so that no tick runs during unload, and onUnload is cleared so that
    // unloading calls none of the game's handlers.
    void TearDown() override {
        if (form) {
            form->Timer1.setEnabled(false);
            form->onUnload = nullptr;
            qt->unload(*form);
        }
    }

    // Stone widgets are named "RoundButton1(i)"; an index with no such widget gives null.
    QWidget* stoneWidget(int index) {
        return board->findChild<QWidget*>(QStringLiteral("RoundButton1(%1)").arg(index));
    }
    // Each call takes a fresh snapshot, so a test sees the stone as it is after the last action.
    Node nodeOf(int index) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(stoneWidget(index));
        return Node{iface->role(), iface->text(QAccessible::Name).toStdString(),
                    iface->text(QAccessible::Description).toStdString(), iface->state(), iface->object()};
    }

    // Members are destroyed in reverse order, so the scratch folder, declared first, goes last,
    // after everything that may use its files.
    wadeway_test::TempFolder scratch{"wadeway-a11y-qt"};
    fs::path quiz;
    std::unique_ptr<platform::ProgramFolder> folder;
    std::unique_ptr<platform::qt::QtPlatform> qt;
    platform::ClockRandom random;
    std::unique_ptr<platform::com::ComponentRuntime> runtime;
    std::unique_ptr<wadeway::Wadewayfm> form;
    std::unique_ptr<wadeway::Spash> spash;
    // A plain pointer to the form's widget, not owned here.
    QWidget* board = nullptr;
};

TEST_F(GameAccessibleOnQt, EveryControlOfTheMainWindowHasItsRoleAndName) {
    // A single walk before any action, so every entry shows the window as it starts.
    const std::map<std::string, Node> tree = treeOf(board);
    // A null name means the text is checked separately below; an empty string means the control
    // must have no name at all.
    const Expected cases[] = {
        {"Label1", QAccessible::StaticText, "Next Player"},
        {"Lamp1", QAccessible::StatusBar, nullptr},
        {"Label3", QAccessible::StaticText, "Question"},
        {"Label4", QAccessible::StaticText, "Answer"},
        {"QuestionBox", QAccessible::StaticText, ""},
        {"AnswerBox", QAccessible::StaticText, ""},
        {"Frame1", QAccessible::Grouping, "Possible results"},
        {"Frame2", QAccessible::Grouping, "Quizmaster controls"},
        {"Frame3", QAccessible::Grouping, "Sounds"},
        {"btnPauseTimer", QAccessible::Button, "Pause timer"},
        {"btnStart", QAccessible::Button, "Start"},
        {"Quitbtn", QAccessible::Button, "Quit"},
        {"btnAWins", QAccessible::Button, "Team A Wins"},
        {"btnBWins", QAccessible::Button, "Team B Wins"},
        {"btnDraw", QAccessible::Button, "No Winner"},
        {"btnStopSound", QAccessible::Button, "Stop the sound"},
        {"Shape1", QAccessible::Graphic, ""},
        {"menu:File", QAccessible::MenuItem, "File"},
        {"menu:Reset data file", QAccessible::MenuItem, "Reset data file"},
        {"menu:Game Play", QAccessible::MenuItem, "Game Play"},
        {"menu:Another Game", QAccessible::MenuItem, "Another Game"},
        {"menu:Alternate", QAccessible::MenuItem, "Alternate"},
        {"menu:Team Letters on Won Stones", QAccessible::MenuItem, "Team Letters on Won Stones"},
        {"menu:About", QAccessible::MenuItem, "About"},
    };
    for (const Expected& c : cases) {
        const auto found = tree.find(c.object);
        // ASSERT, because the lines after it dereference the found entry.
        ASSERT_NE(found, tree.end()) << c.object << " is missing from the tree";
        EXPECT_EQ(found->second.role, c.role) << c.object;
        if (c.name != nullptr) {
            EXPECT_EQ(found->second.name, c.name) << c.object;
        }
    }
    // The lamp's name follows whose turn it is, so the expected text is built from the form's
    // state.
    const std::string turn = form->TeamAToPlay.isTrue() ? "Team A to play" : "Team B to play";
    EXPECT_EQ(tree.at("Lamp1").name, turn);
    // The sound buttons carry the captions the settings file gave them.
    EXPECT_EQ(tree.at("btnSoundA").name, form->btnSoundA.caption());

    // The board has 23 stones, indexes 0 to 22. A count of one means the walk recorded the stone
    // under its object name.
    for (int i = 0; i < 23; ++i) {
        const std::string object = "RoundButton1(" + std::to_string(i) + ")";
        ASSERT_EQ(tree.count(object), 1u) << object;
        const Node& stone = tree.at(object);
        EXPECT_EQ(stone.role, QAccessible::Button) << object;
        EXPECT_EQ(stone.name, form->RoundButton1[static_cast<std::size_t>(i)]->caption()) << object;
        EXPECT_EQ(stone.description, "Still to play") << object;
        // Stones stay disabled until UnlockBoard.
        EXPECT_TRUE(stone.state.disabled) << object << ": the board waits for Start";
    }
}

TEST_F(GameAccessibleOnQt, AStonesStateFollowsARightAndAWrongAndThePanelsTheirText) {
    // Unlocking enables the stones, and Team A is set to play so that the outcome checked below is
    // known in advance.
    form->UnlockBoard();
    form->TeamAToPlay = platform::kTrue;
    QObject* stone3 = stoneWidget(3);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(stone3);
    // Checked first, because both presses below go through the action interface.
    ASSERT_TRUE(iface->actionInterface() != nullptr);
    EXPECT_FALSE(nodeOf(3).state.disabled);

    // Assistive technology presses the stone, as a switch user would.
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Choosing stone 3 puts its question in QuestionBox, whose accessible name carries the text.
    EXPECT_EQ(form->CurrentStone, 3);
    EXPECT_EQ(nodeOf(3).description, "Selected");
    EXPECT_TRUE(nodeOf(3).state.selected);
    auto* questionBox = board->findChild<QWidget*>(QStringLiteral("QuestionBox"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(questionBox)->text(QAccessible::Name).toStdString(),
              form->CurrentQuestion);

    // Wrong leaves the stone open and clears its selection, so the description goes back to its
    // starting text.
    form->btnAnswer.click();
    form->btnWrong.click();
    EXPECT_EQ(nodeOf(3).description, "Still to play");
    EXPECT_FALSE(nodeOf(3).state.selected);

    // Second press on the same stone. The turn is now Team B's, so Right gives the stone to B,
    // disables it, and turns the lamp.
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    form->btnAnswer.click();
    form->btnRight.click();
    EXPECT_EQ(nodeOf(3).description, "Won by Team B") << "Wrong passed the turn to Team B";
    EXPECT_TRUE(nodeOf(3).state.disabled);
    auto* lamp = board->findChild<QWidget*>(QStringLiteral("Lamp1"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(lamp)->text(QAccessible::Name).toStdString(),
              "Team B to play");
}

TEST_F(GameAccessibleOnQt, WhatChangesThroughATurnIsSpokenOnceAndInOrder) {
    // The first said() takes up DescribeTurn's announcement, so each later check sees only what
    // its own step caused.
    Heard heard(board);
    form->UnlockBoard();
    form->TeamAToPlay = platform::kTrue;
    form->DescribeTurn();
    heard.said();
    // Stones are chosen through the accessibility press action, not with the mouse.
    auto choose = [this](int index) {
        QAccessible::queryAccessibleInterface(stoneWidget(index))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
    };

    // Read before the stone is played, because the expected outcome text uses it.
    const std::string caption = form->RoundButton1[3]->caption();
    choose(3);
    EXPECT_EQ(heard.said(), std::vector<std::string>{form->CurrentQuestion}) << "the question, when it is asked";

    // The countdown's ticks: heard at 10 and 5 seconds left, not at 14.
    form->TimerSeconds = 15;
    const struct {
        int elapsed;
        std::vector<std::string> heard;
    } ticks[] = {{0, {}}, {4, {"10 seconds left"}}, {6, {}}, {9, {"5 seconds left"}}};
    for (const auto& tick : ticks) {
        // Elapsed time is set directly, so no real seconds have to pass.
        form->SecondsElapsed = static_cast<std::int16_t>(tick.elapsed);
        form->Timer1_Timer();
        EXPECT_EQ(heard.said(), tick.heard) << "after " << tick.elapsed << " seconds";
    }

    form->btnAnswer.click();
    EXPECT_EQ(heard.said(), std::vector<std::string>{form->CurrentAnswer}) << "the answer, when it is shown";
    // Right while Team A plays; without Alternate the turn stays with A, and outcome and turn go
    // out in one text.
    form->btnRight.click();
    EXPECT_EQ(heard.said(), std::vector<std::string>{"Team A wins stone " + caption + ". Team A to play"})
        << "the outcome and the turn, which stays without Alternate, in one notification";

    // A time-up passes the turn.
    choose(5);
    // Takes up the question's announcement.
    heard.said();
    // By the same count, this tick reaches 15 of 15 and time is up.
    form->SecondsElapsed = 14;
    form->Timer1_Timer();
    EXPECT_EQ(heard.said(), std::vector<std::string>{"Time is up. Team B to play"});

    // Time-up passed the turn to B, so Wrong passes it back to A, and stone 5 stays open.
    form->btnAnswer.click();
    heard.said();
    // Read before Wrong, for the expected text.
    const std::string open = form->RoundButton1[5]->caption();
    form->btnWrong.click();
    EXPECT_EQ(heard.said(), std::vector<std::string>{"Wrong, stone " + open + " stays open. Team A to play"});
}

TEST_F(GameAccessibleOnQt, TogglesSayTheirStateAndTheMenuBarsSpacerIsNotReached) {
    // The tree is read once, before the click. The click's effect needs a fresh walk, since
    // entries are copies.
    const std::map<std::string, Node> tree = treeOf(board);
    for (const char* toggle : {"menu:No Sounds", "menu:Auto Joggle", "menu:Alternate",
                               "menu:Team Letters on Won Stones"}) {
        ASSERT_EQ(tree.count(toggle), 1u) << toggle;
        // A toggle must say it is checkable even while unchecked, or a reader could not tell it
        // from a command.
        EXPECT_TRUE(tree.at(toggle).state.checkable) << toggle << " is a toggle while it is off";
        EXPECT_FALSE(tree.at(toggle).state.checked) << toggle;
    }
    EXPECT_FALSE(tree.at("menu:Another Game").state.checkable) << "a plain command is no toggle";
    // The click turns Alternate on; a new walk sees the change.
    form->mnuAlternate.click();
    EXPECT_TRUE(treeOf(board).at("menu:Alternate").state.checked);

    // Every key is checked, so the spacer is caught wherever it sits in the tree.
    for (const auto& [key, node] : tree) {
        EXPECT_EQ(key.find('|'), std::string::npos) << "the spacer is not read as a menu entry";
    }
    auto* bar = board->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_FALSE(bar->actions().isEmpty());
    // The first action is File with its mnemonic. The spacer is a corner widget rather than an
    // action, and NoFocus keeps the keyboard from ever landing on it.
    EXPECT_EQ(bar->actions().first()->text(), QStringLiteral("&File")) << "the keyboard starts at File";
    ASSERT_NE(bar->cornerWidget(Qt::TopLeftCorner), nullptr) << "the spacer is still drawn";
    EXPECT_EQ(bar->cornerWidget(Qt::TopLeftCorner)->focusPolicy(), Qt::NoFocus);
}

TEST_F(GameAccessibleOnQt, TheBoardIsPlayedWithTabTheArrowsAndSpace) {
    // The board is shown and made active so that focus moves and key handling work as they do on
    // screen.
    form->UnlockBoard();
    board->show();
    QApplication::setActiveWindow(board);
    // Tab from the last outcome button goes round the ring into the board at
    // its first open stone, once, not through all 23.
    QWidget* client = stoneWidget(0)->parentWidget();
    // The children are kept in stacking order, to check later that raising the focused stone was
    // undone.
    const QList<QWidget*> stacked = client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    auto* draw = board->findChild<QWidget*>(QStringLiteral("btnDraw"));
    // Starting at btnDraw, Tab is pressed until a stone has the focus. The cap of 40 presses ends
    // the loop if the ring never reaches the board.
    draw->setFocus(Qt::TabFocusReason);
    int presses = 0;
    while (QApplication::focusWidget() != nullptr &&
           !QApplication::focusWidget()->objectName().startsWith(QStringLiteral("RoundButton1")) &&
           presses < 40) {
        press(QApplication::focusWidget(), Qt::Key_Tab);
        ++presses;
    }
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("RoundButton1(0)"));

    struct Step {
        int key;
        const char* lands;
    };
    // Each step starts where the last one landed. Right and Down move one stone on, Left and Up
    // one back, and both ends of the board wrap: Up from 0 reaches 22, and Right from 22 reaches
    // 0.
    const Step steps[] = {
        {Qt::Key_Right, "RoundButton1(1)"}, {Qt::Key_Down, "RoundButton1(2)"},
        {Qt::Key_Left, "RoundButton1(1)"},  {Qt::Key_Up, "RoundButton1(0)"},
        {Qt::Key_Up, "RoundButton1(22)"},  // round the end of the board
        {Qt::Key_Right, "RoundButton1(0)"},
    };
    for (const Step& s : steps) {
        press(QApplication::focusWidget(), s.key);
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), s.lands);
    }

    // A won stone is reached, to be read, but not played.
    form->RoundButton1[1]->setSelected(true);
    form->RoundButton1[1]->setTeamAWon(true);
    form->RoundButton1[1]->setEnabled(false);
    form->DescribeStones();
    press(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("RoundButton1(1)"));
    EXPECT_EQ(nodeOf(1).description, "Won by Team A");
    // Space on a won stone plays nothing, so the Answer button stays hidden.
    press(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_FALSE(form->btnAnswer.visible()) << "a won stone is not played";
    press(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("RoundButton1(2)"));

    // Tab leaves the board for the next control of the ring.
    press(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_FALSE(QApplication::focusWidget()->objectName().startsWith(QStringLiteral("RoundButton1")));
    EXPECT_EQ(client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly), stacked)
        << "the focused stone, raised to show its ring, is back in its place";
    // Coming back lands on stone 0, not on stone 2 where the focus left.
    press(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("RoundButton1(0)"))
        << "Shift+Tab comes back into the board at its first open stone";

    // Space on an open stone plays it.
    press(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(form->CurrentStone, 0);
    EXPECT_TRUE(form->btnAnswer.visible());
    EXPECT_TRUE(form->Timer1.enabled()) << "Space chose the stone: its countdown runs";
}

TEST(WriterAccessibleOnQt, EveryControlOfTheWritersWindowHasItsRoleAndName) {
    // The writer gets its own platform and form in a temp folder. The classic locale keeps the key
    // order independent of the machine's locale.
    wadeway_test::ensureApplication();
    wadeway_test::TempFolder root("quizscribe-a11y-qt");
    platform::ProgramFolder folder(root.path());
    platform::qt::QtPlatform qt(folder);
    quizscribe::Form1 form(qt, folder, quizscribe::KeyOrder(std::locale::classic()));
    qt.show(form);
    // The walk is taken after show, so the window's widgets exist.
    const std::map<std::string, Node> tree = treeOf(qt.windowWidget(form));

    // The boxes' editors carry the names of the labels beside them.
    for (const char* box : {"Key", "Question", "Answer"}) {
        EXPECT_EQ(tree.count(std::string("edit:") + box), 1u) << "a text box named " << box;
    }
    const Expected cases[] = {
        {"Label4", QAccessible::StaticText, "Key:"},
        {"Label2", QAccessible::StaticText, "Question:"},
        {"Label3", QAccessible::StaticText, "Answer:"},
        {"btnStore", QAccessible::Button, "ENTER"},
        {"btnFiles", QAccessible::Button, "Save"},
        {"btnQuit", QAccessible::Button, "Quit"},
        {"btnHelp", QAccessible::Button, "Help and Instructions"},
        {"menu:File", QAccessible::MenuItem, "File"},
        {"menu:Check a question file...", QAccessible::MenuItem, "Check a question file..."},
    };
    for (const Expected& c : cases) {
        const auto found = tree.find(c.object);
        ASSERT_NE(found, tree.end()) << c.object << " is missing from the tree";
        EXPECT_EQ(found->second.role, c.role) << c.object;
        EXPECT_EQ(found->second.name, c.name) << c.object;
    }
    // Label1 is in the tree even though it cannot be seen.
    EXPECT_TRUE(tree.at("Label1").state.invisible) << "the reminder is hidden until it is needed";

    // Each label is linked to the box it names.
    for (const auto& [label, box] : {std::pair{"Label4", "edit:Key"}, std::pair{"Label2", "edit:Question"},
                                     std::pair{"Label3", "edit:Answer"}}) {
        // Labelled relations are read from the label's live interface; each label must point at
        // exactly one object, the editor of its box.
        const auto linked =
            QAccessible::queryAccessibleInterface(tree.at(label).object)->relations(QAccessible::Labelled);
        ASSERT_EQ(linked.size(), 1) << label;
        EXPECT_EQ(linked.front().first->object(), tree.at(box).object) << label;
    }

    // ENTER empties the question and the answer, and says what it did.
    Heard heard(qt.windowWidget(form));
    // Three boxes filled and ENTER pressed store one entry, and the spoken text counts the list.
    form.Text4.type("Maths");
    form.Text1.type("1+1?");
    form.Text2.type("2");
    form.btnStore.click();
    EXPECT_EQ(heard.said(), std::vector<std::string>{"Entry stored, 1 in the list"});

    // A report's text is read, not typed into, and named by what it reports.
    quizscribe::ReportWindow report(qt);
    // The report's text is an editable-text node keyed by the report's title, and it must be
    // read-only.
    report.showReport("Check of quiz.txt", {"No problems found."});
    const std::map<std::string, Node> reportTree = treeOf(qt.windowWidget(report));
    ASSERT_EQ(reportTree.count("edit:Check of quiz.txt"), 1u);
    EXPECT_TRUE(reportTree.at("edit:Check of quiz.txt").state.readOnly);
    qt.unload(report);

    // The help window and the report are unloaded before the form; onUnload is cleared so that the
    // form's own unload runs no handler.
    qt.unload(form.helpWindow());
    form.onUnload = nullptr;
    qt.unload(form);
}

}  // namespace
