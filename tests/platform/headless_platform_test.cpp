// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/headless/headless_platform.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/sound/wave_player.h"
#include "platform/ui/controls.h"
#include "platform/ui/dispatch.h"
#include "platform/ui/window.h"

using platform::Button;
using platform::Timer;
using platform::headless::HeadlessPlatform;

// Enabling the timer at 100 starts its count then, so the first tick is due at 700. Each wait
// moves the clock to the next due event, and only as far as the tick. timerStarts records the one
// start, with its 600 interval.
TEST(HeadlessClock, WaitingOnATickFlagAdvancesToTheTickAndNoFurther) {
    HeadlessPlatform p;
    Timer timer("Timer4", p, 600, false);
    bool tick = false;
    timer.onTick = [&] { tick = true; };
    p.advance(100);
    timer.setEnabled(true);
    while (!tick) {
        p.events().processEvents();
    }
    EXPECT_EQ(p.now(), 700);
    EXPECT_EQ(p.timerStarts(), std::vector<std::int32_t>({600}));
}

// The timer ticks at 1000 and 2000. The click scheduled for 1500 runs inside the wait between
// those ticks, and the loop stops at the second tick.
TEST(HeadlessClock, AUserActionScheduledInsideAWaitRunsWithinIt) {
    HeadlessPlatform p;
    Timer timer("Timer1", p, 1000, true);
    int ticks = 0;
    timer.onTick = [&] { ++ticks; };
    Button stop("btnStopSound");
    bool clicked = false;
    stop.onClick = [&] { clicked = true; };
    p.at(1500, [&] { stop.click(); });
    while (ticks < 2) {
        p.events().processEvents();
    }
    EXPECT_TRUE(clicked);
    EXPECT_EQ(p.now(), 2000);
}

// processPendingEvents runs only what is due and never moves the clock, so even 1000 calls leave
// it at 0. advance(1250) then fires the ticks due at 500 and 1000.
TEST(HeadlessClock, PendingEventsRunOnlyWhatIsDueNow) {
    HeadlessPlatform p;
    Timer timer("Timer5", p, 500, true);
    int ticks = 0;
    timer.onTick = [&] { ++ticks; };
    for (int i = 0; i < 1000; ++i) {
        p.events().processPendingEvents();
    }
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(p.now(), 0);
    p.advance(1250);
    EXPECT_EQ(ticks, 2);
}

// Disabling and enabling the timer at 900 restarts its count, so the first tick is due at 1900,
// not 1000. The clock stands at 1800 after the second advance and reaches 1900 after the last one.
TEST(HeadlessClock, ReenablingATimerRestartsItsCount) {
    HeadlessPlatform p;
    Timer timer("Timer1", p, 1000, true);
    int ticks = 0;
    timer.onTick = [&] { ++ticks; };
    p.advance(900);
    timer.setEnabled(false);
    timer.setEnabled(true);
    p.advance(900);
    EXPECT_EQ(ticks, 0);
    p.advance(100);
    EXPECT_EQ(ticks, 1);
}

// With no timer armed and nothing scheduled, a wait would never end, so processEvents throws.
TEST(HeadlessClock, AWaitWithNothingArmedFailsInsteadOfHanging) {
    HeadlessPlatform p;
    EXPECT_THROW(p.events().processEvents(), std::logic_error);
}

// The right button's handler arms a tick due at 600 and schedules the quit click for 300. The wait
// reaches 300 first, and endProgram there unwinds out of the wait and the handler, so afterWait
// stays false. click() itself returns normally to the test, and no handler is left marked as
// running.
TEST(HeadlessProgramEnd, EndingInsideANestedWaitUnwindsEveryHandler) {
    HeadlessPlatform p;
    Timer timer("Timer4", p, 600, false);
    bool tick = false;
    bool afterWait = false;
    timer.onTick = [&] { tick = true; };
    Button quit("Quitbtn");
    quit.onClick = [&] { p.endProgram(); };
    Button right("btnRight");
    right.onClick = [&] {
        timer.setEnabled(true);
        p.at(300, [&] { quit.click(); });
        while (!tick) {
            p.events().processEvents();
        }
        afterWait = true;
    };
    right.click();
    EXPECT_TRUE(p.programEnded());
    EXPECT_FALSE(afterWait);
    EXPECT_FALSE(platform::insideEventHandler());
}

// A click counts only while both the button and its frame are enabled; only the first click
// passes.
TEST(HeadlessControls, AUserCannotClickADisabledButtonOrOneInADisabledFrame) {
    platform::Frame frame("Frame2");
    Button start("btnStart");
    start.setContainer(&frame);
    int clicks = 0;
    start.onClick = [&] { ++clicks; };
    start.click();
    start.setEnabled(false);
    start.click();
    start.setEnabled(true);
    frame.setEnabled(false);
    start.click();
    EXPECT_EQ(clicks, 1);
}

// Only the first show loads the window; hide does not unload it. onUnload receives a cancel flag.
// While the flag is set, the window stays loaded and no unload is recorded, so windowEvents holds
// a single "unload Form1".
TEST(HeadlessWindows, ShowLoadsOnceAndUnloadMayBeCancelled) {
    HeadlessPlatform p;
    platform::Window w("Form1");
    int loads = 0;
    bool cancel = true;
    w.onLoad = [&] { ++loads; };
    w.onUnload = [&](bool& c) { c = cancel; };
    p.show(w);
    p.hide(w);
    p.show(w);
    EXPECT_EQ(loads, 1);
    p.unload(w);
    EXPECT_TRUE(w.loaded());
    cancel = false;
    p.unload(w);
    EXPECT_FALSE(w.loaded());
    EXPECT_EQ(p.windowEvents(), (std::vector<std::string>{"load Form1", "show Form1", "hide Form1",
                                                          "show Form1", "unload Form1"}));
}

TEST(HeadlessDialogs, ScriptedAnswersComeInOrderThenTheDefaultButton) {
    HeadlessPlatform p;
    // Queues one scripted answer. Once it is used, the YesNoCancel box returns Cancel.
    p.answerMessage(platform::MessageResult::Yes);
    platform::MessageBoxRequest ask{"Save?", "Quizscribe", platform::MessageButtons::YesNoCancel,
                                    platform::MessageIcon::Question};
    EXPECT_EQ(p.messageBox(ask), platform::MessageResult::Yes);
    EXPECT_EQ(p.messageBox(ask), platform::MessageResult::Cancel);
    // With no answer scripted, the input box returns empty text, not its default "15".
    EXPECT_EQ(p.inputBox({"Enter a new timer value in seconds", "Wadeway - Timer", "15"}), "");
    ASSERT_EQ(p.messages().size(), 2u);
    EXPECT_EQ(p.inputs().at(0).defaultText, "15");
}

// A cancelled unload sends nothing to the window's wave players. An unload that goes through sends
// each of them a Close command, recorded under the device's name.
TEST(HeadlessWindows, UnloadClosesTheWindowsWavePlayersUnlessTheWindowStays) {
    HeadlessPlatform p;
    platform::Window window("Form2");
    window.add(
        std::make_unique<platform::MultimediaControl>("MMControl1", p.createWaveDevice("Form2.MMControl1")));
    p.show(window);
    bool keep = true;
    window.onUnload = [&](bool& cancel) { cancel = keep; };

    p.unload(window);
    EXPECT_TRUE(window.loaded());
    EXPECT_TRUE(p.waveRecordsOf("Form2.MMControl1").empty());

    keep = false;
    p.unload(window);
    EXPECT_FALSE(window.loaded());
    const auto records = p.waveRecordsOf("Form2.MMControl1");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].what, "Command");
    EXPECT_EQ(records[0].value, "Close");
    EXPECT_EQ(p.windowEvents().back(), "unload Form2");
}

// A window with one control of each kind that takes an event, each of which
// notes its event by the control's name.
class UnloadedWindowTest : public ::testing::Test {
  protected:
    UnloadedWindowTest() {
        // Builds one handler per control; each copies its name, and captures this to reach events.
        auto note = [this](const std::string& name) { return [this, name] { events.push_back(name); }; };
        button.onClick = note("btnGo");
        label.onClick = note("Label1");
        check.onClick = note("Check1");
        text.onChange = note("Text1");
        text.onGotFocus = note("Text1 focus");
        item.onClick = note("mnuItem");
        timer.onTick = note("Timer1");
        // Runs after every member below has been built, since members are initialised before the
        // constructor body.
        p.show(window);
    }

    // Declared first so that it is built before the timer and wave device that need it, and
    // destroyed after them.
    HeadlessPlatform p;
    platform::Window window{"Form1"};
    Button& button = window.add(std::make_unique<Button>("btnGo"));
    platform::Label& label = window.add(std::make_unique<platform::Label>("Label1"));
    platform::CheckBox& check = window.add(std::make_unique<platform::CheckBox>("Check1"));
    platform::TextBox& text = window.add(std::make_unique<platform::TextBox>("Text1"));
    platform::MenuItem& menu = window.addMenu(std::make_unique<platform::MenuItem>("mnuFile", "&File"));
    platform::MenuItem& item = menu.add(std::make_unique<platform::MenuItem>("mnuItem", "&Item"));
    // Enabled from the start with a 250 interval, so each advance(1000) below gives four ticks.
    Timer& timer = window.add(std::make_unique<Timer>("Timer1", p, 250, true));
    platform::MultimediaControl& player = window.add(
        std::make_unique<platform::MultimediaControl>("MMControl1", p.createWaveDevice("MMControl1")));
    std::vector<std::string> events;

    // Every way a user (or the clock) reaches the window's handlers.
    void useEveryControl() {
        button.click();
        label.click();
        check.click();
        text.type("a");
        text.focus();
        item.click();
        // Six control events plus four ticks make the ten events the tests expect.
        p.advance(1000);
    }
};

TEST_F(UnloadedWindowTest, TakesNoEventRunsNoTimerAndSoundsNothingUntilItIsLoadedAgain) {
    p.unload(window);
    // Drops what show and unload recorded, including the player's Close, so the checks below see
    // only what happens after the unload.
    p.clearRecords();
    events.clear();

    useEveryControl();
    // On an unloaded window, enabling the timer does not take; timer.enabled() stays false.
    timer.setEnabled(true);
    // The file name is kept on the control but not sent to the device while the window is
    // unloaded.
    player.setFileName("ding.wav");
    player.playSequence();
    p.advance(1000);

    EXPECT_TRUE(window.unloaded());
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(timer.enabled()) << "a wait on it would never see a tick";
    EXPECT_TRUE(p.timerStarts().empty());
    EXPECT_TRUE(p.waveRecords().empty());
    EXPECT_EQ(player.fileName(), "ding.wav");

    // Loaded again, it works as before; the file name set meanwhile reaches
    // the player before its first command.
    p.show(window);
    EXPECT_FALSE(window.unloaded());
    timer.setEnabled(true);
    useEveryControl();
    // The first command after the reload first sends the pending FileName, then Play, which gives
    // two records.
    player.setCommand("Play");
    EXPECT_EQ(events, (std::vector<std::string>{"btnGo", "Label1", "Check1", "Text1", "Text1 focus",
                                                "mnuItem", "Timer1", "Timer1", "Timer1", "Timer1"}));
    ASSERT_EQ(p.waveRecords().size(), 2u);
    EXPECT_EQ(p.waveRecords()[0].what, "FileName");
    EXPECT_EQ(p.waveRecords()[0].value, "ding.wav");
    EXPECT_EQ(p.waveRecords()[1].value, "Play");
}

TEST_F(UnloadedWindowTest, AnUnloadInTheMiddleOfAWaitEndsItAtOnce) {
    bool ticked = false;
    timer.onTick = [&] { ticked = true; };
    // The unload at 100 disables the timer, which ends the loop's condition before the first tick,
    // due at 250.
    p.at(p.now() + 100, [&] { p.unload(window); });
    // Bounded, so that a wait that would never end fails instead of hanging.
    while (!ticked && timer.enabled() && p.now() < 10000) {
        p.events().processEvents();
    }
    EXPECT_FALSE(timer.enabled());
    EXPECT_EQ(p.now(), 100);
    EXPECT_FALSE(ticked);
}

TEST_F(UnloadedWindowTest, AWindowThatStaysKeepsItsTimersAndHandlers) {
    // Cancelling the unload leaves everything as it was, so all ten events still arrive.
    window.onUnload = [](bool& cancel) { cancel = true; };
    p.unload(window);
    useEveryControl();
    EXPECT_FALSE(window.unloaded());
    EXPECT_TRUE(timer.enabled());
    EXPECT_EQ(events.size(), 10u);
}

// A window that was never shown does not count as unloaded, so its controls take events.
TEST(HeadlessWindows, ANeverLoadedWindowsControlsTakeEvents) {
    platform::Window window("Form1");
    Button& button = window.add(std::make_unique<Button>("btnGo"));
    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    button.click();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(window.unloaded());
}
