// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_platform.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>

#include "tests/qt/qt_test_application.h"
#include "tests/support/temp_folder.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/component/component_registry.h"
#include "platform/component/component_runtime.h"
#include "platform/component/control_site.h"
#include "platform/files/program_folder.h"
#include "platform/qt/twips.h"
#include "platform/ui/controls.h"
#include "platform/ui/window.h"

namespace fs = std::filesystem;
using namespace platform;
using platform::qt::QtPlatform;
using platform::qt::TwipsScale;

namespace {

using wadeway_test::ensureApplication;

// Looks up a descendant of root of type T by its object name, searching all levels below root. It
// returns nullptr when root is null or nothing matches, so callers can ASSERT_NE on the result
// rather than crash on a widget that was never built. Because it only needs QObject lookup, it
// also finds QActions by name.
template <class T>
T* widgetNamed(QWidget* root, const char* name) {
    return root != nullptr ? root->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

using wadeway_test::click;

// Delivers a key press and then its release straight to w with no modifiers, without going through
// the event queue. text is the character the widget sees as typed; the tests pass an empty string
// for keys such as Left that type nothing.
void pressKey(QWidget* w, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

// Counts the paint events of every widget while it lives.
struct PaintCounter final : QObject {
    // The filter sits on the application object, so it sees the events of every object, not only
    // one widget.
    PaintCounter() { QApplication::instance()->installEventFilter(this); }
    // Removing the filter when the counter goes keeps it from counting, or being called, after the
    // test that made it has ended.
    ~PaintCounter() override { QApplication::instance()->removeEventFilter(this); }
    // Returning false lets every event, paint events included, go on to its widget, so counting
    // never changes what is drawn.
    bool eventFilter(QObject*, QEvent* e) override {
        paints += e->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
    int paints = 0;
};

// Gives each test a fresh platform and an empty window named Form1. The window is 6000 by 4500
// twips, which is 400 by 300 pixels at the normal scale of 15 twips to the pixel.
class QtBackendTest : public ::testing::Test {
  protected:
    // Widgets cannot be made before a QApplication exists, so one is ensured once for the whole
    // suite, before any fixture is built.
    static void SetUpTestSuite() { ensureApplication(); }

    QtBackendTest() : window_("Form1") {
        // The colour test relies on this black back colour where a pixel should show the window
        // itself.
        window_.setDesignRect({0, 0, 6000, 4500});
        window_.setBackColor(rgb(0, 0, 0));
    }

    // Shows window_ and returns its top-level widget; a test asserts the result is not null before
    // searching inside it.
    QWidget* shown() {
        platform_.show(window_);
        return platform_.windowWidget(window_);
    }

    wadeway_test::TempFolder temp_{"wadeway-qt-backend"};
    // The program folder is a subfolder named none inside the temporary folder, and the platform
    // is built on it.
    ProgramFolder folder_{temp_ / "none"};
    QtPlatform platform_{folder_};
    // After the platform, so it goes first.
    Window window_;
};

// Every control here is placed in twips, and each widget must land at the matching pixels. A
// control placed in a frame must have the frame's widget as its parent, with a position measured
// from the frame's corner.
TEST_F(QtBackendTest, WidgetsSitWhereTheControlsSayAndInsideAFrameRelativeToTheFrame) {
    auto& label = window_.add(std::make_unique<Label>("Label1", TwipsRect{150, 300, 1500, 450}));
    auto& frame = window_.add(std::make_unique<Frame>("Frame1", TwipsRect{1500, 1500, 3000, 2000}));
    auto& button = window_.add(std::make_unique<Button>("btnRight", TwipsRect{150, 300, 900, 600}));
    button.setContainer(&frame);

    QWidget* top = shown();
    ASSERT_NE(top, nullptr);
    auto* labelWidget = widgetNamed<QWidget>(top, "Label1");
    auto* frameWidget = widgetNamed<QWidget>(top, "Frame1");
    auto* buttonWidget = widgetNamed<QWidget>(top, "btnRight");
    ASSERT_NE(labelWidget, nullptr);
    ASSERT_NE(frameWidget, nullptr);
    ASSERT_NE(buttonWidget, nullptr);

    // 15 twips to the pixel at the normal scale.
    EXPECT_EQ(labelWidget->geometry(), QRect(10, 20, 100, 30));
    // Checks that TwipsScale::toPixels gives the same rectangle as the literal pixels worked out
    // by hand, so the conversion and the widget placement agree.
    EXPECT_EQ(labelWidget->geometry(), TwipsScale::toPixels(label.rect()));
    // 1500/15 gives 100 for x and y, 3000/15 gives 200, and 2000/15 is 133.33, which comes out as
    // 133.
    EXPECT_EQ(frameWidget->geometry(), QRect(100, 100, 200, 133));
    EXPECT_EQ(buttonWidget->parentWidget(), frameWidget);
    // The button's 150, 300, 900 and 600 twips give 10, 20, 60 and 40 pixels, counted from the
    // frame's corner rather than the window's.
    EXPECT_EQ(buttonWidget->geometry(), QRect(10, 20, 60, 40));
    // The client area takes the design rect's 6000 by 4500 twips as 400 by 300 pixels.
    EXPECT_EQ(top->findChild<QWidget*>(QStringLiteral("clientArea"))->size(), QSize(400, 300));
}

// Builds a 40 by 20 red picture and a 12-point label, then shows the window at twice the normal
// scale. Geometry, the picture's pixmap and the font size must all double.
TEST_F(QtBackendTest, AtALargerScaleControlsFontsAndPicturesGrowByTheSameFactor) {
    wadeway_test::TempFolder scratch{"wadeway-qt-scale"};
    const fs::path picture = scratch / "picture.png";
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString(picture.string())));
    auto& box = window_.add(std::make_unique<PictureBox>("Picture1", TwipsRect{150, 150, 660, 360}));
    box.setPicture(picture.string());
    auto& label = window_.add(std::make_unique<Label>("Label1", TwipsRect{150, 900, 1500, 450}));
    label.setFont(platform::font("Arial", 12));

    // The factor is raised only around the show and set back at once, so the widgets keep what was
    // worked out at build time and later tests see the normal scale.
    TwipsScale::setScaleFactor(2.0);
    QWidget* top = shown();
    TwipsScale::setScaleFactor(1.0);

    auto* boxWidget = widgetNamed<QLabel>(top, "Picture1");
    auto* labelWidget = widgetNamed<QLabel>(top, "Label1");
    ASSERT_NE(boxWidget, nullptr);
    ASSERT_NE(labelWidget, nullptr);
    // At 1.0 the box would be 10, 10, 44, 24 (150, 660 and 360 twips over 15); doubled, it is 20,
    // 20, 88, 48.
    EXPECT_EQ(boxWidget->geometry(), QRect(20, 20, 88, 48));
    // The 40 by 20 picture is scaled along with the box, to 80 by 40.
    EXPECT_EQ(boxWidget->pixmap().size(), QSize(80, 40));
    // 150, 900, 1500 and 450 twips give 10, 60, 100 and 30 pixels; doubled, these are 20, 120, 200
    // and 60.
    EXPECT_EQ(labelWidget->geometry(), QRect(20, 120, 200, 60));
    // 12 points are 16 pixels at the normal scale.
    EXPECT_EQ(labelWidget->font().pixelSize(), 32);
}

TEST_F(QtBackendTest, ShowRunsTheLoadHandlerToItsEndBeforeTheWindowIsVisible) {
    // Starts true so that a load handler that never runs fails the test. The handler sets it false
    // only when the window's widget already exists and is still hidden; a missing widget counts as
    // a failure too.
    bool visibleDuringLoad = true;
    window_.onLoad = [&] {
        QWidget* w = platform_.windowWidget(window_);
        visibleDuringLoad = w == nullptr || w->isVisible();
    };
    QWidget* top = shown();
    EXPECT_FALSE(visibleDuringLoad);
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->isVisible());
    EXPECT_TRUE(window_.loaded());
    EXPECT_TRUE(window_.shown());
}

// A load handler that asks for a file (the game's set-up) gets its dialog
// before the window's own widgets are built; they are built once the dialog
// is answered, with what the handler set before and after it.
TEST_F(QtBackendTest, AWindowIsBuiltOnlyOnceTheDialogItsLoadHandlerAskedForIsAnswered) {
    auto& label = window_.add(std::make_unique<Label>("Label1", TwipsRect{0, 0, 1500, 600}));
    auto& button = window_.add(std::make_unique<Button>("btnGo", TwipsRect{0, 900, 1500, 400}));
    const auto builtWidget = [] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == QStringLiteral("Form1")) {
                return true;
            }
        }
        return false;
    };
    bool asked = false;
    // Starts true so that a dialog callback that never runs cannot pass the check that nothing was
    // built while asking.
    bool builtWhileAsked = true;
    QTimer answer;
    wadeway_test::answerFileDialog(answer, [&](QFileDialog& dialog) {
        asked = true;
        builtWhileAsked = builtWidget();
        // The reject is queued, so it is run by the dialog's own event loop after this callback
        // returns, and showOpen then reports a cancel.
        QMetaObject::invokeMethod(&dialog, "reject", Qt::QueuedConnection);
    });
    window_.onLoad = [&] {
        label.setCaption("Before");
        // The timer is started only inside the load handler, 10 ms ahead, so its answer comes
        // while showOpen is waiting on the dialog.
        answer.start(10);
        OpenDialogRequest request;
        request.title = "Pick a file";
        EXPECT_TRUE(platform_.showOpen(request).cancelled);
        // Once the dialog is answered, the widgets exist even though the load handler has not
        // returned yet.
        EXPECT_TRUE(builtWidget()) << "the window waits for the end of its load handler";
        button.setCaption("After");
    };
    QWidget* top = shown();

    EXPECT_TRUE(asked);
    EXPECT_FALSE(builtWhileAsked);
    ASSERT_NE(top, nullptr);
    // Captions set both before and after the dialog reach the widgets: Before on the label and
    // After on the button.
    EXPECT_EQ(widgetNamed<QLabel>(top, "Label1")->text(), QStringLiteral("Before"));
    EXPECT_EQ(widgetNamed<QPushButton>(top, "btnGo")->text(), QStringLiteral("After"));
}

TEST_F(QtBackendTest, TheFirstWindowIsPaintedBeforeTheNextWindowLoadsAndLaterShowsRunNoEvents) {
    PaintCounter counter;
    Window next("Form2");
    next.setDesignRect({0, 0, 3000, 2000});
    // -1 marks a load handler that never ran; a positive count shows the first window had been
    // painted before Form2 loaded.
    int paintsBeforeNextLoad = -1;
    next.onLoad = [&] { paintsBeforeNextLoad = counter.paints; };

    shown();
    bool queuedRan = false;
    // A timer of the test's own: one left pending would run in a later test
    // and write to this test's finished frame.
    QTimer queued;
    queued.setSingleShot(true);
    QObject::connect(&queued, &QTimer::timeout, [&queuedRan] { queuedRan = true; });
    // A zero-interval single shot runs at the next pass of event processing, so it reveals whether
    // the second show processed any events.
    queued.start(0);
    platform_.show(next);

    EXPECT_GT(paintsBeforeNextLoad, 0) << "the first window is on the screen while the next one loads";
    EXPECT_FALSE(queuedRan) << "only the first show lets events through";
    // Form2 is a local window, so it is unloaded here while it still exists.
    platform_.unload(next);
}

// What waits for the first window (the program's icon) runs once that window
// is painted, not while the next window loads (the game's Open dialog is
// made there), but as soon as the program handles its events; asked for
// later, it runs at the next events.
TEST_F(QtBackendTest, WorkForAfterTheFirstWindowRunsOnceItIsPaintedAndTheProgramHandlesEvents) {
    PaintCounter counter;
    int paintsWhenRun = -1;
    // Registered before any window is shown; the work records how many paints had happened when it
    // ran, and -1 means it has not run.
    platform_.whenFirstWindowIsUp([&] { paintsWhenRun = counter.paints; });
    Window next("Form2");
    next.setDesignRect({0, 0, 3000, 2000});
    int ranBeforeNextLoad = 0;
    next.onLoad = [&] { ranBeforeNextLoad = paintsWhenRun; };

    shown();
    platform_.show(next);
    // Form2's load handler copies paintsWhenRun, and -1 shows the waiting work had not run yet
    // while Form2 loaded.
    EXPECT_EQ(ranBeforeNextLoad, -1) << "the next window loads first";
    EXPECT_EQ(paintsWhenRun, -1);
    // Only this processing of events lets the waiting work run; by then the first window has been
    // painted, so the count is above zero.
    QCoreApplication::processEvents();
    EXPECT_GT(paintsWhenRun, 0) << "the first window was painted before";

    bool later = false;
    // Once the first window is up, new work is not run at once; it waits for the next processing
    // of events.
    platform_.whenFirstWindowIsUp([&] { later = true; });
    EXPECT_FALSE(later);
    QCoreApplication::processEvents();
    EXPECT_TRUE(later);
    platform_.unload(next);
}

// A picture read ahead is the one the picture box shows; once shown, the
// reader lets it go, so a box that names the file again reads what it holds then.
TEST_F(QtBackendTest, APictureBoxShowsThePictureReadAheadAndLaterReadsTheFileAgain) {
    const fs::path file = temp_ / "board.png";
    QImage first(30, 20, QImage::Format_RGB32);
    first.fill(Qt::red);
    ASSERT_TRUE(first.save(QString::fromStdString(file.string())));
    auto& box = window_.add(std::make_unique<PictureBox>("Picture1", TwipsRect{0, 0, 1500, 900}));
    box.setPicture(file.string());
    // The same path is given to both the box and the reader ahead, so the box's picture can come
    // from what was read ahead.
    platform_.readPicturesAhead({file.string()});

    auto* label = widgetNamed<QLabel>(shown(), "Picture1");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->pixmap().toImage().pixel(5, 5), QColor(Qt::red).rgb());

    // The second image is a copy of the first, so it has the same 30 by 20 size, and it is filled
    // blue and written over the same file.
    QImage second(first);
    second.fill(Qt::blue);
    ASSERT_TRUE(second.save(QString::fromStdString(file.string())));
    // Clears the picture and names the file again. The box then shows blue, so it read the file
    // anew rather than the red copy read ahead.
    box.setPicture("");
    box.setPicture(file.string());
    EXPECT_EQ(label->pixmap().toImage().pixel(5, 5), QColor(Qt::blue).rgb());
}

// One row of the click table: whether the button and its frame are enabled, and how many clicks
// should reach onClick. name labels the case.
struct ClickCase {
    const char* name;
    bool buttonEnabled;
    bool frameEnabled;
    int expectedClicks;
    // Lets gtest print a case by its name instead of dumping its bytes.
    friend void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }
};

class ButtonClickTest : public QtBackendTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ButtonClickTest, AMouseClickReachesOnClickOnlyWhenTheButtonCanBeReached) {
    const ClickCase& c = GetParam();
    auto& frame = window_.add(std::make_unique<Frame>("Frame2", TwipsRect{0, 0, 3000, 2000}));
    auto& button = window_.add(std::make_unique<Button>("btnStart", TwipsRect{300, 300, 950, 600}));
    button.setContainer(&frame);
    button.setGraphical(true);
    button.setBackColor(rgb(0xC0, 0, 0));
    int clicks = 0;
    button.onClick = [&] { ++clicks; };

    QWidget* top = shown();
    // Enabled states are changed after the show, so they have to reach the live widgets.
    button.setEnabled(c.buttonEnabled);
    frame.setEnabled(c.frameEnabled);
    // A disabled button, or an enabled one inside a disabled frame, must not pass the click on.
    click(widgetNamed<QPushButton>(top, "btnStart"));

    EXPECT_EQ(clicks, c.expectedClicks);
}

// The name generator reuses each case's name as the test name suffix; gtest accepts only letters,
// digits and underscores there, which each of these names keeps.
INSTANTIATE_TEST_SUITE_P(Reachability, ButtonClickTest,
                         ::testing::Values(ClickCase{"enabled", true, true, 1},
                                           ClickCase{"disabled", false, true, 0},
                                           ClickCase{"inDisabledFrame", true, false, 0}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(QtBackendTest, AClickOnALabelReachesItsHandler) {
    // A label takes clicks as well, with its handler reached through the label's widget.
    auto& label = window_.add(std::make_unique<Label>("QuestionBox", TwipsRect{0, 0, 1500, 600}));
    int clicks = 0;
    label.onClick = [&] { ++clicks; };
    click(widgetNamed<QLabel>(shown(), "QuestionBox"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(QtBackendTest, APropertyChangedAfterShowReachesTheWidget) {
    auto& label = window_.add(std::make_unique<Label>("AnswerBox", TwipsRect{0, 0, 1500, 600}));
    auto& frame = window_.add(std::make_unique<Frame>("Frame3", TwipsRect{1500, 0, 3000, 3000}));
    auto& button = window_.add(std::make_unique<Button>("btnSoundA", TwipsRect{0, 900, 660, 600}));
    QWidget* top = shown();
    auto* labelWidget = widgetNamed<QLabel>(top, "AnswerBox");
    auto* buttonWidget = widgetNamed<QPushButton>(top, "btnSoundA");

    // The program's CR LF line end shows as a single LF in the widget.
    label.setCaption("15\r\nseconds");
    // 300 twips is 20 pixels; the top stays at 0.
    label.setLeft(300);
    button.setCaption("Clap");
    // Changing the container after the show moves the live widget under Frame3's widget.
    button.setContainer(&frame);
    button.setVisible(false);

    EXPECT_EQ(labelWidget->text(), QStringLiteral("15\nseconds"));
    EXPECT_EQ(labelWidget->geometry().topLeft(), QPoint(20, 0));
    EXPECT_EQ(buttonWidget->text(), QStringLiteral("Clap"));
    EXPECT_EQ(buttonWidget->parentWidget(), widgetNamed<QWidget>(top, "Frame3"));
    // Inside the frame the button's 0, 900, 660 and 600 twips give 0, 60, 44 and 40 pixels,
    // counted from the frame's corner.
    EXPECT_EQ(buttonWidget->geometry(), QRect(0, 60, 44, 40));
    EXPECT_TRUE(buttonWidget->isHidden());
}

// The button, lamp and label each take a 100 by 100 pixel square side by side: 1500 twips per
// square, at x 0, 100 and 200 in the client area.
TEST_F(QtBackendTest, ColoursShowOnGraphicalButtonsShapesAndThroughTransparentLabels) {
    const Color red = rgb(0xC0, 0, 0);
    const Color cyan = rgb(0, 0xFF, 0xFF);
    const Color blue = rgb(0, 0, 0xFF);
    auto& button = window_.add(std::make_unique<Button>("btnDraw", TwipsRect{0, 0, 1500, 1500}));
    button.setGraphical(true);
    button.setBackColor(red);
    auto& lamp = window_.add(std::make_unique<Shape>("Lamp1", TwipsRect{1500, 0, 1500, 1500}));
    lamp.setShape(ShapeKind::Circle);
    lamp.setFillStyle(kFillSolid);
    lamp.setFillColor(cyan);
    lamp.setBorderColor(blue);
    lamp.setBorderWidth(5);
    auto& label = window_.add(std::make_unique<Label>("Label1", TwipsRect{3000, 0, 1500, 1500}));
    label.setTransparent(true);
    label.setBackColor(red);

    QWidget* top = shown();
    // Changed after the show, so the grab shows whether the new colour reached the live widget.
    button.setBackColor(cyan);
    const QImage buttonImage = widgetNamed<QWidget>(top, "btnDraw")->grab().toImage();
    const QImage lampImage = widgetNamed<QWidget>(top, "Lamp1")->grab().toImage();
    const QImage client = top->findChild<QWidget*>(QStringLiteral("clientArea"))->grab().toImage();

    EXPECT_EQ(buttonImage.pixelColor(10, 10), QColor(0, 0xFF, 0xFF));
    // The lamp: cyan inside, a blue ring 5 pixels wide at its edge, the window's black beyond it.
    EXPECT_EQ(lampImage.pixelColor(50, 50), QColor(0, 0xFF, 0xFF));
    // At x 2 the pixel lies inside the 5-pixel blue ring at the circle's left edge.
    EXPECT_EQ(lampImage.pixelColor(2, 50), QColor(0, 0, 0xFF));
    // At x 7 the pixel is past the ring and inside the cyan fill.
    EXPECT_EQ(lampImage.pixelColor(7, 50), QColor(0, 0xFF, 0xFF));
    // Client pixel (101, 1) is in the lamp square's top-left corner, outside the circle, so the
    // window's black shows.
    EXPECT_EQ(client.pixelColor(101, 1), QColor(0, 0, 0));
    // The transparent label lets the window's black through.
    EXPECT_EQ(client.pixelColor(250, 90), QColor(0, 0, 0));
}

TEST_F(QtBackendTest, AMenuChoiceReachesItsHandlerAndCheckMarksFollowTheItem) {
    // A top-level item whose caption is spaces and a bar is still an item that can be chosen and
    // reach its handler.
    auto& spacer = window_.addMenu(std::make_unique<MenuItem>("mnuNoName", "                |"));
    auto& adjust = window_.addMenu(std::make_unique<MenuItem>("mnuAdjust", "&Game Play"));
    auto& alternate = adjust.add(std::make_unique<MenuItem>("mnuAlternate", "A&lternate"));
    auto& joggle = adjust.add(std::make_unique<MenuItem>("mnuJoggle", "&Joggle"));
    int spacerClicks = 0;
    int joggles = 0;
    spacer.onClick = [&] { ++spacerClicks; };
    // Each choice flips the item's own check mark, so two triggers must bring it back to
    // unchecked.
    alternate.onClick = [&] { alternate.setChecked(!alternate.checked()); };
    joggle.onClick = [&] { ++joggles; };

    QWidget* top = shown();
    // Menu items become QActions found under the window by their item names.
    auto* alternateAction = widgetNamed<QAction>(top, "mnuAlternate");
    auto* joggleAction = widgetNamed<QAction>(top, "mnuJoggle");
    auto* spacerAction = widgetNamed<QAction>(top, "mnuNoName");
    ASSERT_NE(alternateAction, nullptr);
    ASSERT_NE(joggleAction, nullptr);
    ASSERT_NE(spacerAction, nullptr);
    // The caption keeps the & mnemonic marker, and the item gets no keyboard shortcut.
    EXPECT_EQ(alternateAction->text(), QStringLiteral("A&lternate"));
    EXPECT_TRUE(alternateAction->shortcut().isEmpty());

    alternateAction->trigger();
    EXPECT_TRUE(alternate.checked());
    EXPECT_TRUE(alternateAction->isChecked());
    alternateAction->trigger();
    EXPECT_FALSE(alternate.checked());
    EXPECT_FALSE(alternateAction->isChecked());

    // A check mark set by the program shows; a disabled item cannot be chosen.
    joggle.setChecked(true);
    EXPECT_TRUE(joggleAction->isChecked());
    joggle.setEnabled(false);
    // QAction::trigger does nothing on a disabled action, so the handler count stays at 0.
    joggleAction->trigger();
    EXPECT_EQ(joggles, 0);

    // The spacer item reaches its handler when triggered like any other item.
    spacerAction->trigger();
    EXPECT_EQ(spacerClicks, 1);
}

TEST_F(QtBackendTest, TimersTickThroughProcessEventsUntilDisabled) {
    auto& timer = window_.add(std::make_unique<Timer>("Timer4", platform_.timers(), 5, false));
    int ticks = 0;
    // The handler disables its own timer on the third tick, from inside the tick.
    timer.onTick = [&] {
        if (++ticks == 3) {
            timer.setEnabled(false);
        }
    };
    timer.setEnabled(true);
    // Processes events until the third tick has been counted.
    while (ticks < 3) {
        platform_.events().processEvents();
    }
    // Disabled from inside its own tick: whatever is pending now brings no fourth.
    platform_.events().processPendingEvents();
    EXPECT_EQ(ticks, 3);
}

TEST_F(QtBackendTest, ProcessPendingEventsHandlesWhatIsQueuedWithoutWaitingForATimer) {
    // The timer is not enabled later in this test, yet its tick count stays zero, so neither call
    // to processPendingEvents waited for it.
    auto& timer = window_.add(std::make_unique<Timer>("Timer1", platform_.timers(), 600000, true));
    int ticks = 0;
    timer.onTick = [&] { ++ticks; };
    bool queuedRan = false;
    // Queued on the application object, so only a pass of event processing runs it.
    QMetaObject::invokeMethod(
        qApp, [&] { queuedRan = true; }, Qt::QueuedConnection);

    platform_.events().processPendingEvents();
    // Two calls still give no tick: each handles what is queued and returns.
    platform_.events().processPendingEvents();

    EXPECT_TRUE(queuedRan);
    EXPECT_EQ(ticks, 0);
}

TEST_F(QtBackendTest, KeyPressSeesEveryKeyFirstAndASwallowedKeyNeverReachesTheText) {
    auto& box = window_.add(std::make_unique<TextBox>("Text2", TwipsRect{0, 0, 3000, 600}));
    std::vector<int> keys;
    int changes = 0;
    // The handler sees each typed character as an int it may change: setting it to 0 swallows the
    // key, and any other value replaces it.
    box.onKeyPress = [&](int& ascii) {
        keys.push_back(ascii);
        if (ascii == 'x' || ascii == 13) {
            ascii = 0;
        } else if (ascii == 'c') {
            ascii = 'C';
        }
    };
    box.onChange = [&] { ++changes; };
    // A text box's widget holds a QLineEdit child, and keys go to that editor.
    auto* editor = widgetNamed<QWidget>(shown(), "Text2")->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);

    pressKey(editor, Qt::Key_A, QStringLiteral("a"));
    pressKey(editor, Qt::Key_X, QStringLiteral("x"));
    pressKey(editor, Qt::Key_C, QStringLiteral("c"));
    pressKey(editor, Qt::Key_Return, QStringLiteral("\r"));
    // Left types nothing, so it does not reach onKeyPress, and the handler sees only the four keys
    // that carry text.
    pressKey(editor, Qt::Key_Left, QString());

    // Return arrives as 13, the code the handler swallows.
    EXPECT_EQ(keys, (std::vector<int>{'a', 'x', 'c', 13}));
    // a is kept, x and Return are swallowed, and c becomes C, leaving aC.
    EXPECT_EQ(box.text(), "aC");
    EXPECT_EQ(editor->text(), QStringLiteral("aC"));
    // Only the two keys that changed the text raise onChange.
    EXPECT_EQ(changes, 2);
}

TEST_F(QtBackendTest, AReadOnlyBoxTakesNoTypingAndEscapeClicksTheWindowsCancelButton) {
    auto& box = window_.add(std::make_unique<TextBox>("txtReport", TwipsRect{0, 0, 3000, 1200}));
    box.setMultiLine(true);
    box.setReadOnly(true);
    // The program's text keeps its CR LF line ends; the editor shows plain LF.
    box.setText("Line 1\r\nLine 2\r\n");
    auto& close = window_.add(std::make_unique<Button>("btnClose", TwipsRect{0, 1300, 1200, 400}));
    close.setCancel(true);
    int closes = 0;
    close.onClick = [&] { ++closes; };
    // A multi-line box uses a QPlainTextEdit child as its editor.
    auto* editor = widgetNamed<QWidget>(shown(), "txtReport")->findChild<QPlainTextEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isReadOnly());

    pressKey(editor, Qt::Key_A, QStringLiteral("a"));
    // Neither typing nor Backspace changes a read-only box.
    pressKey(editor, Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("Line 1\nLine 2\n"));
    // The model's text keeps the CR LF line ends it was set with.
    EXPECT_EQ(box.text(), "Line 1\r\nLine 2\r\n");
    EXPECT_EQ(closes, 0);
    // ESC that the box does not take goes to the window's Cancel button.
    pressKey(editor, Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_EQ(closes, 1);
}

TEST_F(QtBackendTest, TextSetByTheProgramShowsAndRaisesNoSecondChange) {
    auto& box = window_.add(std::make_unique<TextBox>("Text1", TwipsRect{0, 0, 3000, 600}));
    int changes = 0;
    box.onChange = [&] { ++changes; };
    auto* editor = widgetNamed<QWidget>(shown(), "Text1")->findChild<QLineEdit*>();

    box.setText("What is 2 + 2?");

    EXPECT_EQ(editor->text(), QStringLiteral("What is 2 + 2?"));
    // Setting the text from the program raises onChange once; the editor taking that text must not
    // raise a second change.
    EXPECT_EQ(changes, 1);
}

// Text4 is added first but has tab index 2, so it follows Text1 and Text2. The button has no tab
// index set and follows them in the order it was added. The label is not among the names checked.
TEST_F(QtBackendTest, TabOrderFollowsTabIndexThenTheOrderControlsWereAdded) {
    auto& key = window_.add(std::make_unique<TextBox>("Text4", TwipsRect{0, 0, 1500, 400}));
    auto& question = window_.add(std::make_unique<TextBox>("Text1", TwipsRect{0, 450, 1500, 400}));
    auto& answer = window_.add(std::make_unique<TextBox>("Text2", TwipsRect{0, 900, 1500, 400}));
    window_.add(std::make_unique<Label>("Label1", TwipsRect{0, 1350, 1500, 400}));
    window_.add(std::make_unique<Button>("btnQuit", TwipsRect{0, 1800, 1500, 400}));
    question.setTabIndex(0);
    answer.setTabIndex(1);
    key.setTabIndex(2);

    QWidget* top = shown();
    const std::vector<QString> names = {"Text1", "Text2", "Text4", "btnQuit"};
    std::vector<QWidget*> focusables;
    // A widget that hands its focus on to an editor has a focus proxy; the proxy is what sits in
    // the focus chain.
    for (const QString& n : names) {
        focusables.push_back(top->findChild<QWidget*>(n)->focusProxy()
                                 ? top->findChild<QWidget*>(n)->focusProxy()
                                 : top->findChild<QWidget*>(n));
    }
    std::vector<QString> order;
    QWidget* w = focusables.front();
    // Walks the focus chain from Text1's focus widget for at most 200 steps, recording each
    // checked widget in the order met, and stops once all four are found.
    for (int guard = 0; guard < 200 && order.size() < names.size(); ++guard, w = w->nextInFocusChain()) {
        for (std::size_t i = 0; i < focusables.size(); ++i) {
            if (w == focusables[i]) {
                order.push_back(names[i]);
            }
        }
    }
    EXPECT_EQ(order, names);
}

TEST_F(QtBackendTest, TheCloseBoxRunsTheUnloadHandlerWhichMayKeepTheWindow) {
    auto& label = window_.add(std::make_unique<Label>("Label1", TwipsRect{0, 0, 1500, 400}));
    bool keep = true;
    int asked = 0;
    // The handler sets cancel from keep, so the first close is refused and the second is allowed.
    window_.onUnload = [&](bool& cancel) {
        ++asked;
        cancel = keep;
    };
    QWidget* top = shown();

    top->close();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(window_.loaded());
    // A refused close leaves the window loaded and its widget on the screen.
    EXPECT_TRUE(top->isVisible());

    keep = false;
    top->close();
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(window_.loaded());
    EXPECT_EQ(platform_.windowWidget(window_), nullptr);
    // The widgets let go of the controls: changing one touches nothing on screen.
    EXPECT_EQ(label.peer(), nullptr);
    label.setCaption("gone");
}

TEST_F(QtBackendTest, AWindowCanBeShownAgainAfterItWasUnloaded) {
    auto& button = window_.add(std::make_unique<Button>("btnClose", TwipsRect{270, 165, 1080, 375}));
    int loads = 0;
    window_.onLoad = [&] { ++loads; };
    shown();
    platform_.unload(window_);
    // The second show loads the window again and builds new widgets.
    QWidget* again = shown();

    EXPECT_EQ(loads, 2);
    ASSERT_NE(again, nullptr);
    int clicks = 0;
    // The handler is set after the second show and still reaches the rebuilt button.
    button.onClick = [&] { ++clicks; };
    click(widgetNamed<QPushButton>(again, "btnClose"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(QtBackendTest, UnloadingAWindowClosesTheHelpWindowItOwnsAtOnce) {
    window_.add(std::make_unique<Button>("btnGo", TwipsRect{270, 165, 1080, 375}));
    shown();
    // Another window stays, so the program goes on after the unload.
    Window other("Form2");
    platform_.show(other);
    platform_.showHelp(&window_, "Help.chm", 0, 0);
    // QPointer becomes null if the help widget is deleted, so the check after the unload passes
    // whether the widget was deleted or only hidden.
    QPointer<QWidget> help = platform_.helpWindow();
    ASSERT_FALSE(help.isNull());
    ASSERT_TRUE(help->isVisible());

    platform_.unload(window_);
    EXPECT_TRUE(help.isNull() || !help->isVisible()) << "the help of a closed window stayed up";
    platform_.unload(other);
}

// A window destroyed while it is on the screen, with the focus on one of its
// controls: the widget lets go of the window before any control goes, and
// leaves the screen.
TEST_F(QtBackendTest, AWindowDestroyedWhileShownLeavesTheScreenBeforeItsControlsGo) {
    // The window is owned here through a unique_ptr, so it can be destroyed while it is still
    // shown.
    auto window = std::make_unique<Window>("Form2");
    window->setDesignRect({0, 0, 6000, 4500});
    auto& first = window->add(std::make_unique<Button>("btnFirst", TwipsRect{120, 120, 1200, 400}));
    window->add(std::make_unique<TextBox>("Text1", TwipsRect{120, 720, 2400, 400}));
    window->add(std::make_unique<Button>("btnLast", TwipsRect{120, 1320, 1200, 400}));
    platform_.show(*window);
    QPointer<QWidget> top = platform_.windowWidget(*window);
    ASSERT_FALSE(top.isNull());
    QPointer<QWidget> focused = widgetNamed<QPushButton>(top, "btnFirst");
    ASSERT_FALSE(focused.isNull());
    // Focus sits on a control of the window when the window is destroyed.
    focused->setFocus();
    ASSERT_NE(first.peer(), nullptr);

    window.reset();
    // Right after the window is destroyed its widget still exists, but it is hidden.
    ASSERT_FALSE(top.isNull()) << "deleted under a running handler";
    EXPECT_FALSE(top->isVisible());
    // Running the pending deferred deletions removes the widget, which shows it was left for
    // deferred deletion rather than kept.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(top.isNull()) << "the widget of a destroyed window stays for ever";

    // A new window (perhaps where the old one was) loads and shows afresh.
    Window again("Form2");
    int loads = 0;
    again.onLoad = [&] { ++loads; };
    platform_.show(again);
    EXPECT_EQ(loads, 1);
    ASSERT_NE(platform_.windowWidget(again), nullptr);
    EXPECT_TRUE(platform_.windowWidget(again)->isVisible());
}

// A hosted component control (a stone from the built control library) on a
// window: the window places the control's own widget among the others.
class HostedControlTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ensureApplication(); }

    wadeway_test::TempFolder temp_{"wadeway-qt-hosted"};
    ProgramFolder folder_{temp_ / "none"};
    // The run time is made from the manifest file and a registry path, both in the build's bin
    // folder.
    com::ComponentRuntime runtime_{
        {fs::path(WADEWAY_BIN_DIR) / com::kManifestFileName, fs::path(WADEWAY_BIN_DIR) / "no.registry"}};
    QtPlatform platform_{folder_};
    // After the run time, which must outlive the stones it made.
    Window window_{"Wadewayfm"};
};

TEST_F(HostedControlTest, AStoneStandsAtItsPlaceAboveTheBankBeneathItAndMovesWithIt) {
    window_.add(std::make_unique<Shape>("Shape4", TwipsRect{825, 780, 885, 8805}));
    // Makes the control from the run time with the given id, name, index 11 and rectangle in
    // twips; the result carries a status whose message is printed on failure.
    auto made = ControlSite::create(runtime_, com::guid("{BE8AC802-C313-4448-BAA4-09FB0DA9AF1C}"),
                                    "RoundButton1", 11, {1170, 585, 1935, 1935});
    ASSERT_TRUE(made.ok()) << made.status().message;
    ControlSite& stone = window_.add(std::move(*made));
    // initNew is called on the new control before the window is shown.
    stone.initNew();

    platform_.show(window_);
    QWidget* top = platform_.windowWidget(window_);
    // The control's widget is named with its index in parentheses after its name.
    auto* stoneWidget = widgetNamed<QWidget>(top, "RoundButton1(11)");
    ASSERT_NE(stoneWidget, nullptr);
    QWidget* client = top->findChild<QWidget*>(QStringLiteral("clientArea"));
    EXPECT_EQ(stoneWidget->parentWidget(), client);
    // 1170, 585 and 1935 twips give 78, 39 and 129 pixels, set directly in the client area.
    EXPECT_EQ(stoneWidget->geometry(), QRect(78, 39, 129, 129));
    // Added later, drawn later: the stone covers the bank it overlaps.
    QObject* bankWidget = widgetNamed<QWidget>(top, "Shape4");
    // Among the client area's children, the control's widget comes after the bank's, so it is
    // drawn over the bank.
    EXPECT_GT(client->children().indexOf(stoneWidget), client->children().indexOf(bankWidget));

    // 4095 twips is 273 pixels; the top stays at 39.
    stone.setLeft(4095);
    EXPECT_EQ(stoneWidget->geometry().topLeft(), QPoint(273, 39));
}

}  // namespace
