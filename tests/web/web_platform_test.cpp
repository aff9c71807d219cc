// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/controls.h"
#include "platform/dispatch.h"
#include "platform/program_folder.h"
#include "platform/wave_player.h"
#include "platform/web/web_platform.h"
#include "platform/window.h"
#include "tests/web/recording_page.h"

namespace {

using platform::MessageButtons;
using platform::MessageResult;
using web_test::page;

// The id the page knows a control or window by, read from what was sent.
int idOf(const std::string& name) {
    for (const std::string& call : page().calls) {
        const auto at = call.find("\"name\":\"" + name + "\"");
        if (at == std::string::npos) {
            continue;
        }
        const auto open = call.rfind("{\"id\":", at);
        return std::stoi(call.substr(open + 6));
    }
    return 0;
}

class WebPlatformTest : public ::testing::Test {
  protected:
    void SetUp() override { web_test::resetPage(); }

    platform::ProgramFolder folder_{"/wadeway"};
    platform::web::WebPlatform web_{folder_};
};

TEST_F(WebPlatformTest, AClickFromThePageRunsTheHandlerOnlyWhileTheControlCanBeUsed) {
    platform::Window window("Wadewayfm");
    auto& button = window.add(std::make_unique<platform::Button>("btnStart"));
    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    int afterEvents = 0;
    web_.afterUserEvent = [&] { ++afterEvents; };
    web_.show(window);
    const int id = idOf("btnStart");
    ASSERT_NE(id, 0);
    page().post("click " + std::to_string(id));
    web_.processEvents();
    EXPECT_EQ(clicks, 1);
    button.setEnabled(false);
    page().post("click " + std::to_string(id));
    // An event for a control that is gone, and one the platform does not know, are passed over.
    page().post("click 999");
    page().post("paint 1");
    web_.processPendingEvents();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(afterEvents, 2);
}

TEST_F(WebPlatformTest, ATickQueuedBeforeItsTimerStoppedOrRestartedIsDropped) {
    int ticks = 0;
    platform::Timer timer("Timer1", web_, 1000, true);
    timer.onTick = [&] { ++ticks; };
    ASSERT_EQ(page().callsStartingWith("startTimer").size(), 1u);
    const std::string started =
        page().callsStartingWith("startTimer").back();  // "startTimer <id> <gen> 1000"
    const std::string id = started.substr(11, started.find(' ', 11) - 11);
    page().post("tick " + id + " 1");
    web_.processPendingEvents();
    EXPECT_EQ(ticks, 1);

    page().post("tick " + id + " 1");
    timer.setInterval(600);  // re-armed: the queued tick belongs to the old count
    web_.processPendingEvents();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(page().callsStartingWith("startTimer").back(), "startTimer " + id + " 2 600");

    page().post("tick " + id + " 2");
    timer.setEnabled(false);
    web_.processPendingEvents();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(page().callsStartingWith("stopTimer " + id).size(), 1u);
}

TEST_F(WebPlatformTest, AWaitOnAFlagEndsWithTheTickThatTheBrowserPostsMeanwhile) {
    bool flag = false;
    platform::Timer timer("Timer4", web_, 600, true);
    timer.onTick = [&] { flag = true; };
    const std::string started = page().callsStartingWith("startTimer").back();
    const std::string id = started.substr(11, started.find(' ', 11) - 11);
    page().whenIdle.push_back([&] { page().post("tick " + id + " 1"); });
    while (!flag) {
        web_.processEvents();
    }
    EXPECT_EQ(page().waits, 1);
}

TEST_F(WebPlatformTest, ModalBoxesGiveTheAnswersOfTheDesktop) {
    struct Case {
        MessageButtons buttons;
        std::string answer;
        MessageResult result;
    };
    const Case cases[] = {
        {MessageButtons::OkCancel, "ok", MessageResult::Ok},
        {MessageButtons::OkCancel, "escape", MessageResult::Cancel},
        {MessageButtons::YesNo, "escape", MessageResult::No},
        {MessageButtons::RetryCancel, "retry", MessageResult::Retry},
        {MessageButtons::Ok, "escape", MessageResult::Ok},
    };
    for (const Case& c : cases) {
        page().answer = [&](const std::string&) { return c.answer; };
        EXPECT_EQ(web_.messageBox({"Sure?", "Wadeway", c.buttons, {}}), c.result) << c.answer;
    }
    page().answer = [](const std::string&) { return std::string("ok Team \"A\" 7"); };
    EXPECT_EQ(web_.inputBox({"How many seconds?", "Timer", "60"}), "Team \"A\" 7");
    page().answer = [](const std::string&) { return std::string("cancel"); };
    EXPECT_EQ(web_.inputBox({"How many seconds?", "Timer", "60"}), "");
}

TEST_F(WebPlatformTest, TheOpenDialogComesAfterTheLastSavesAreBackAndSaysWhenOneFailed) {
    page().saveProblem = "The question file Quiz.txt could not be written back.";
    std::string dialogs;
    page().answer = [&](const std::string& json) {
        const auto type = json.find("\"type\":\"") + 8;
        dialogs += json.substr(type, json.find('"', type) - type) + ";";
        return json.find("\"type\":\"open\"") != std::string::npos ? std::string("file /wadeway/Quiz.txt")
                                                                   : std::string("ok");
    };
    platform::OpenDialogRequest request;
    request.title = "Open Q and A file";
    request.filter = "Q and A files (*.txt)|*.txt";
    const platform::OpenDialogResult chosen = web_.showOpen(request);
    EXPECT_FALSE(chosen.cancelled);
    EXPECT_EQ(chosen.fileName, "/wadeway/Quiz.txt");
    EXPECT_EQ(dialogs, "message;open;");
    EXPECT_EQ(page().calls.front(), "saveFiles");

    page().saveProblem.clear();
    page().answer = [](const std::string&) { return std::string("cancel"); };
    EXPECT_TRUE(web_.showOpen(request).cancelled);
}

TEST_F(WebPlatformTest, UnloadingTheLastWindowSavesThenEndsTheProgram) {
    platform::Window window("Wadewayfm");
    bool keep = true;
    window.onUnload = [&](bool& cancel) { cancel = keep; };
    web_.show(window);
    web_.unload(window);
    EXPECT_TRUE(window.loaded());
    EXPECT_TRUE(page().callsStartingWith("removeWindow").empty());

    keep = false;
    page().saveProblem = "The game's progress could not be kept in this browser's storage (quota).";
    page().answer = [](const std::string&) { return std::string("ok"); };
    EXPECT_THROW(web_.unload(window), platform::ProgramEnded);
    const auto& calls = page().calls;
    const auto at = [&](const std::string& prefix) {
        for (std::size_t i = 0; i < calls.size(); ++i) {
            if (calls[i].starts_with(prefix)) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    ASSERT_GE(at("removeWindow"), 0);
    EXPECT_LT(at("removeWindow"), at("saveFiles ending"));
    // The failed save is said before the page says the game has ended.
    EXPECT_LT(at("saveFiles ending"), at("openDialog"));
    EXPECT_LT(at("openDialog"), at("endProgram"));
    EXPECT_NE(calls[static_cast<std::size_t>(at("openDialog"))].find("quota"), std::string::npos);
}

TEST_F(WebPlatformTest, AWavePlayerTakesTheDesktopsCommandsWithTheFileFromTheProgramFolder) {
    auto device = web_.createWaveDevice("MMControl8");
    platform::MultimediaControl player("MMControl8", std::move(device));
    player.setCommand("Play");  // nothing open: silent
    EXPECT_TRUE(page().callsStartingWith("soundPlay").empty());
    const std::string file = "C:\\Program Files\\Wadeway\\sound files\\Click01.wav";
    player.playSequence(&file);
    const auto& calls = page().calls;
    ASSERT_GE(calls.size(), 3u);
    EXPECT_TRUE(calls[calls.size() - 3].starts_with("soundClose"));
    EXPECT_EQ(calls[calls.size() - 2].substr(calls[calls.size() - 2].find(' ', 10) + 1),
              "/wadeway/sound files/Click01.wav");
    EXPECT_TRUE(calls.back().starts_with("soundPlay"));

    // A play under the wait setting holds its caller until the page says the sound has ended.
    const std::string id = calls.back().substr(10);
    page().whenIdle.push_back([&] { page().post("sound " + id); });
    player.setWait(true);
    player.setCommand("Play");
    EXPECT_EQ(page().waits, 1);
    player.setCommand("Stop");
    EXPECT_EQ(page().calls.back(), "soundStop " + id);
}

}  // namespace
