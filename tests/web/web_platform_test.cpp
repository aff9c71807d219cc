// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/program_folder.h"
#include "platform/sound/wave_player.h"
#include "platform/ui/controls.h"
#include "platform/ui/dispatch.h"
#include "platform/ui/window.h"
#include "platform/web/page_mirror.h"
#include "platform/web/web_platform.h"
#include "tests/support/temp_folder.h"
#include "tests/web/recording_page.h"

namespace {

using platform::MessageButtons;
using platform::MessageResult;
using web_test::page;

// The id the page knows a control or window by, read from what was sent.
int idOf(const std::string& name) {
    // Calls are scanned oldest first, so the first call naming the control wins. The id is the
    // number after the nearest {"id": that comes before the name.
    for (const std::string& call : page().calls) {
        const auto at = call.find("\"name\":\"" + name + "\"");
        if (at == std::string::npos) {
            continue;
        }
        const auto open = call.rfind("{\"id\":", at);
        // {"id": is 6 characters, so open + 6 lands on the digits, and stoi stops at the following
        // comma. For {"id":12,"name":"btnStart" the result is 12.
        return std::stoi(call.substr(open + 6));
    }
    // 0 means the name was never sent; tests assert against 0 before posting events.
    return 0;
}

// SetUp replaces the page before each test body runs, so recorded calls start empty. The members
// are built earlier, in the fixture's constructor, on a program folder at "/wadeway", the root the
// path expectations below use.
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
    // Events are plain text lines, "<kind> <id>", queued on the page for processEvents to read.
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
    // The first click accounts for one run of the hook. So of the three later events (the click on
    // the disabled button, the unknown id and the unknown kind), exactly one runs it.
    EXPECT_EQ(afterEvents, 2);
}

// A tick carries the timer id and a generation. setInterval raises the generation from 1 to 2, so
// a queued tick still carrying 1 is dropped. Stopping the timer drops even a tick carrying the
// current generation, 2.
TEST_F(WebPlatformTest, ATickQueuedBeforeItsTimerStoppedOrRestartedIsDropped) {
    int ticks = 0;
    platform::Timer timer("Timer1", web_, 1000, true);
    timer.onTick = [&] { ++ticks; };
    ASSERT_EQ(page().callsStartingWith("startTimer").size(), 1u);
    const std::string started =
        page().callsStartingWith("startTimer").back();  // "startTimer <id> <gen> 1000"
    // "startTimer " is 11 characters, so the id runs from index 11 to the next space. For
    // "startTimer 3 1 1000" the id is "3".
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

// The loop stands for a program busy-waiting on a flag. The first processEvents finds the queue
// empty, so the page's wait runs the idle action, which posts the tick. A waits count of 1 shows a
// single real wait was enough.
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
        // c is captured by reference, which holds because the lambda is only called inside this
        // iteration's messageBox.
        page().answer = [&](const std::string&) { return c.answer; };
        EXPECT_EQ(web_.messageBox({"Sure?", "Wadeway", c.buttons, {}}), c.result) << c.answer;
    }
    // An input box's reply is "ok", a space, then the typed text verbatim, quotes included. A
    // "cancel" reply gives an empty string.
    page().answer = [](const std::string&) { return std::string("ok Team \"A\" 7"); };
    EXPECT_EQ(web_.inputBox({"How many seconds?", "Timer", "60"}), "Team \"A\" 7");
    page().answer = [](const std::string&) { return std::string("cancel"); };
    EXPECT_EQ(web_.inputBox({"How many seconds?", "Timer", "60"}), "");
}

// With saveProblem set, the save made before the open dialog fails. The answer lambda logs each
// dialog's "type" and answers only the "open" dialog with a file.
TEST_F(WebPlatformTest, TheOpenDialogComesAfterTheLastSavesAreBackAndSaysWhenOneFailed) {
    page().saveProblem = "The question file Quiz.txt could not be written back.";
    std::string dialogs;
    page().answer = [&](const std::string& json) {
        // "type":" is 8 characters, so +8 lands on the first letter of the type's value.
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
    // The message about the failed save is shown first, then the open dialog.
    EXPECT_EQ(dialogs, "message;open;");
    // The save is the very first call, made before either dialog opens.
    EXPECT_EQ(page().calls.front(), "saveFiles");

    page().saveProblem.clear();
    page().answer = [](const std::string&) { return std::string("cancel"); };
    // With no save problem and a "cancel" reply, the result is marked cancelled.
    EXPECT_TRUE(web_.showOpen(request).cancelled);
}

// While onUnload sets cancel, the window stays loaded and the page is never told to remove it.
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
    // The recording page's endProgram throws ProgramEnded after recording the call, and unload
    // lets it through to the test.
    EXPECT_THROW(web_.unload(window), platform::ProgramEnded);
    const auto& calls = page().calls;
    // Returns the index of the first call with the prefix, or -1. Comparing these indices checks
    // the order: removeWindow, the ending save, the message naming the failure, then endProgram.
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
    // "quota" occurs only in saveProblem, so finding it shows the dialog carries the save's
    // message.
    EXPECT_NE(calls[static_cast<std::size_t>(at("openDialog"))].find("quota"), std::string::npos);
}

// The expectations show a Windows path under the program's install folder opened as the same
// relative path under "/wadeway", with backslashes turned into slashes.
TEST_F(WebPlatformTest, AWavePlayerTakesTheDesktopsCommandsWithTheFileFromTheProgramFolder) {
    auto device = web_.createWaveDevice("MMControl8");
    platform::MultimediaControl player("MMControl8", std::move(device));
    // With no file open, "Play" records no soundPlay call.
    player.setCommand("Play");  // nothing open: silent
    EXPECT_TRUE(page().callsStartingWith("soundPlay").empty());
    const std::string file = "C:\\Program Files\\Wadeway\\sound files\\Click01.wav";
    // The last three calls must be soundClose, soundOpen and soundPlay, in that order.
    player.playSequence(&file);
    const auto& calls = page().calls;
    ASSERT_GE(calls.size(), 3u);
    EXPECT_TRUE(calls[calls.size() - 3].starts_with("soundClose"));
    // "soundOpen " is 10 characters, so the space found from index 10 ends the device id, and the
    // rest of the line is the path.
    EXPECT_EQ(calls[calls.size() - 2].substr(calls[calls.size() - 2].find(' ', 10) + 1),
              "/wadeway/sound files/Click01.wav");
    EXPECT_TRUE(calls.back().starts_with("soundPlay"));

    // A play under the wait setting holds its caller until the page says the sound has ended.
    const std::string id = calls.back().substr(10);
    // When the waiting play asks for an event the queue is empty, so this idle action posts the
    // sound's end. A waits count of 1 shows the play blocked exactly once.
    page().whenIdle.push_back([&] { page().post("sound " + id); });
    player.setWait(true);
    player.setCommand("Play");
    EXPECT_EQ(page().waits, 1);
    player.setCommand("Stop");
    EXPECT_EQ(page().calls.back(), "soundStop " + id);
}

}  // namespace

// The five posted events give five runs of afterUserEvent. The repeated text raises no change.
// ENTER reaches onKeyPress but leaves the box holding the last text the page sent.
TEST_F(WebPlatformTest, TypingInThePageReachesTheTextBoxAsTheDesktopsTypingDoes) {
    platform::Window window("Form1");
    auto& box = window.add(std::make_unique<platform::TextBox>("Text1"));
    std::vector<std::string> changes;
    std::vector<int> keys;
    int focused = 0;
    box.onChange = [&] { changes.push_back(box.text()); };
    box.onKeyPress = [&](int& ascii) { keys.push_back(ascii); };
    box.onGotFocus = [&] { ++focused; };
    int afterEvents = 0;
    web_.afterUserEvent = [&] { ++afterEvents; };
    web_.show(window);
    const std::string id = std::to_string(idOf("Text1"));
    ASSERT_NE(id, "0");

    // The page sends the whole text after each change; spaces inside and at
    // the end, and letters beyond ASCII, arrive as typed.
    page().post("focus " + id);
    // Only the first space after the id separates; the trailing space belongs to the text, as the
    // recorded change shows.
    page().post("text " + id + " Caf\xC3\xA9 au lait ");
    page().post("text " + id + " Caf\xC3\xA9 au lait ");  // no change: no change event
    page().post("key " + id + " 13");
    // Nothing follows the separating space, so the new text is empty and a change to "" is raised.
    page().post("text " + id + " ");
    web_.processPendingEvents();
    EXPECT_EQ(focused, 1);
    EXPECT_EQ(changes, (std::vector<std::string>{"Caf\xC3\xA9 au lait ", ""}));
    EXPECT_EQ(keys, std::vector<int>{13});
    // ENTER inserts nothing into a one-line box.
    EXPECT_EQ(box.text(), "");
    EXPECT_EQ(afterEvents, 5);

    // A box that cannot be reached takes nothing, nor does a number that is
    // not a text box.
    box.setEnabled(false);
    page().post("text " + id + " late");
    page().post("key " + id + " 13");
    page().post("text 999 x");
    web_.processPendingEvents();
    EXPECT_EQ(box.text(), "");
    EXPECT_EQ(keys.size(), 1u);
}

// The Windows path in the command line is read against the temporary program folder. The one text
// file found is shown as a "text" dialog titled by its file name. A missing file gives an error
// naming the file, while another program or a non-text file gives the refusal message.
TEST(WebPlatformStartTest, AnEditorsTextFileIsShownInThePageAndAnythingElseIsRefused) {
    web_test::resetPage();
    wadeway_test::TempFolder temp("web-start");
    std::filesystem::create_directories(temp / "help files");
    {
        // Binary mode writes the CRLFs and single high bytes exactly, so what the page receives
        // shows the platform's own conversion.
        std::ofstream(temp / "help files" / "instructions.txt", std::ios::binary)
            << "Type a key.\r\nThen \xE9t\xE9.\r\n";
    }
    platform::ProgramFolder folder(temp.path());
    platform::web::WebPlatform web(folder);

    const auto shown =
        web.startProgram("c:\\windows\\notepad.exe c:\\program files\\wadeway\\help files\\instructions.txt");
    EXPECT_TRUE(shown.started) << shown.error;
    const auto dialogs = page().callsStartingWith("openDialog ");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_NE(dialogs[0].find("\"type\":\"text\""), std::string::npos);
    EXPECT_NE(dialogs[0].find("\"title\":\"instructions.txt\""), std::string::npos);
    // The file's Windows-1252 letters reach the page as UTF-8.
    EXPECT_NE(dialogs[0].find("Type a key.\\r\\nThen \xC3\xA9t\xC3\xA9."), std::string::npos) << dialogs[0];

    const struct {
        const char* commandLine;
        const char* errorPart;
    } refused[] = {
        {"c:\\windows\\notepad.exe c:\\program files\\wadeway\\help files\\missing.txt", "missing.txt"},
        {"c:\\windows\\calc.exe", "cannot start another program"},
        {"c:\\windows\\notepad.exe c:\\program files\\wadeway\\wadeway.ini", "cannot start another program"},
    };
    for (const auto& c : refused) {
        const auto result = web.startProgram(c.commandLine);
        EXPECT_FALSE(result.started) << c.commandLine;
        EXPECT_NE(result.error.find(c.errorPart), std::string::npos) << result.error;
    }
    // The count is still one, so none of the refused commands opened a dialog.
    EXPECT_EQ(page().callsStartingWith("openDialog ").size(), 1u);
}

// What the page lists comes from the program: the files of the dialog's
// filter in its folder and among those kept in this browser, never a folder
// of the programs' own; a dialog given no folder opens where the question
// files are, and a save's new file is kept with the others.
TEST(WebPlatformOpenTest, TheDialogListsTheFilesOfItsFilterAndKeepsNewFilesWithTheKeptOnes) {
    // The kept folder is "My files" inside the program folder. Neither the "Quizscribe" file nor
    // "wadeway.ini" may appear in any list.
    web_test::resetPage();
    wadeway_test::TempFolder temp("web-open-lists");
    std::filesystem::create_directories(temp / "My files");
    std::filesystem::create_directories(temp / "Quizscribe");
    for (const char* name : {"Maths.txt", "wadeway.ini", "My files/Own.txt", "My files/Sums.csv",
                             "Quizscribe/unsaved entries.txt"}) {
        std::ofstream(temp / name) << "x";
    }
    platform::ProgramFolder folder(temp.path());
    platform::web::WebPlatform web(folder);
    EXPECT_EQ(web.keptFolder(), temp / "My files");
    std::vector<std::string> described;
    page().answer = [&](const std::string& json) {
        described.push_back(json);
        return std::string("cancel");
    };
    platform::OpenDialogRequest questions;
    questions.filter = "Q and A files (*.txt)|*.txt|All files (*.*)|*.*";
    // The Windows path of the install folder maps to the temporary root. The spreadsheet request
    // names no folder, yet the expectations below have it open on the same root.
    questions.initialDir = "c:\\program files\\wadeway";
    web.showOpen(questions);
    platform::OpenDialogRequest spreadsheet;
    spreadsheet.filter = "Spreadsheet files (*.csv)|*.csv";
    spreadsheet.createPrompt = true;
    web.showOpen(spreadsheet);
    ASSERT_EQ(described.size(), 2u);
    // jsonText gives the quoted JSON form, so the search matches the key's whole value.
    const std::string root = platform::web::jsonText(temp.path().string());
    for (const std::string& json : described) {
        EXPECT_NE(json.find("\"folder\":" + root), std::string::npos) << json;
        EXPECT_NE(json.find("\"kept\":" + platform::web::jsonText((temp / "My files").string())),
                  std::string::npos)
            << json;
    }
    // The trailing commas in these patterns make each list hold exactly the names shown.
    EXPECT_NE(described[0].find(R"("files":["Maths.txt"],)"), std::string::npos) << described[0];
    EXPECT_NE(described[0].find(R"("keptFiles":["Own.txt"],)"), std::string::npos) << described[0];
    EXPECT_NE(described[1].find(R"("files":[],)"), std::string::npos) << described[1];
    EXPECT_NE(described[1].find(R"("keptFiles":["Sums.csv"],)"), std::string::npos) << described[1];
}

// The box is the first control added and can take the focus, so the window's opening focus is
// expected on it.
TEST_F(WebPlatformTest, ABoxTheUserOnlyReadsTakesNoTextFromThePageAndNamesThePagesFilesAsKnown) {
    platform::Window window("frmReport");
    auto& box = window.add(std::make_unique<platform::TextBox>("txtReport"));
    box.setMultiLine(true);
    box.setReadOnly(true);
    box.setText("Question file: /wadeway/My files/Maths.txt\r\n");
    auto& close = window.add(std::make_unique<platform::Button>("btnClose"));
    close.setCancel(true);
    web_.show(window);
    const std::string id = std::to_string(idOf("txtReport"));
    const auto controls = page().callsStartingWith("putControls ");
    ASSERT_FALSE(controls.empty());
    // Only the copy sent to the page names the file as kept; the box itself keeps the full path,
    // as checked after the text event below.
    EXPECT_NE(controls.back().find(R"("text":"Question file: Maths.txt (kept in this browser)\r\n")"),
              std::string::npos)
        << controls.back();
    EXPECT_NE(controls.back().find(R"("readOnly":true)"), std::string::npos);
    EXPECT_NE(controls.back().find(R"("cancel":true)"), std::string::npos);
    // The window comes up with the focus on the first of its tab order.
    const auto windows = page().callsStartingWith("putWindow ");
    ASSERT_FALSE(windows.empty());
    EXPECT_NE(windows.back().find("\"focus\":" + id), std::string::npos) << windows.back();

    page().post("text " + id + " typed over");
    web_.processPendingEvents();
    // Because the box is read-only, the page's text event leaves the program's text unchanged.
    EXPECT_EQ(box.text(), "Question file: /wadeway/My files/Maths.txt\r\n");

    std::string shown;
    page().answer = [&](const std::string& json) {
        shown = json;
        return std::string("ok");
    };
    // The message box text goes through the same rewriting: CRLF becomes \n and "/chosen" paths
    // are cut to file names.
    web_.messageBox(
        {"Could not write the file\r\n/chosen/Quiz.txt\r\nCannot write \"/chosen/Quiz.txt\": full",
         "Saving Data",
         MessageButtons::Ok,
         {}});
    EXPECT_NE(shown.find(R"("text":"Could not write the file\nQuiz.txt\nCannot write \"Quiz.txt\": full")"),
              std::string::npos)
        << shown;
}

// The page says where the user has put the focus. When the program hides that
// control, the focus goes to the control it names next (resting on the window
// while that cannot take it), never on along the tab order to Quit; the page
// hears of each move after the controls as they now are.
TEST_F(WebPlatformTest, TheFocusOfAHiddenControlGoesToItsSuccessorOnceThePageHasItShown) {
    // Quit comes right after Start in the order of adding, which is the tab order the focus must
    // not follow here.
    platform::Window window("Wadewayfm");
    auto& start = window.add(std::make_unique<platform::Button>("btnStart"));
    auto& quit = window.add(std::make_unique<platform::Button>("Quitbtn"));
    auto& answer = window.add(std::make_unique<platform::Button>("btnAnswer"));
    answer.setVisible(false);
    window.setFocusSuccessors(start, {&answer});
    start.onClick = [&] { start.setVisible(false); };
    web_.show(window);
    const std::string windowId = std::to_string(idOf("Wadewayfm"));
    const std::string startId = std::to_string(idOf("btnStart"));
    const std::string answerId = std::to_string(idOf("btnAnswer"));
    const std::string quitId = std::to_string(idOf("Quitbtn"));

    // Focus events read "focused <window> <control>". The page is cleared before processing, so
    // only calls made by these two events are checked.
    page().post("focused " + windowId + " " + startId);
    page().post("click " + startId);
    page().clear();
    web_.processPendingEvents();
    // Start hides itself when clicked, and its named successor is hidden too. The focus therefore
    // rests on the window, which the page hears as control 0.
    EXPECT_EQ(window.focusedControl(), nullptr);
    EXPECT_EQ(page().callsStartingWith("moveFocus"), std::vector<std::string>{"moveFocus " + windowId + " 0"});

    page().clear();
    // Showing the successor lets the next processing move the focus to it. The checks below
    // require the putControls carrying its id to come before the moveFocus.
    answer.setVisible(true);
    web_.processPendingEvents();
    EXPECT_EQ(window.focusedControl(), &answer);
    const auto& calls = page().calls;
    const auto moved = std::find(calls.begin(), calls.end(), "moveFocus " + windowId + " " + answerId);
    const auto shown = std::find_if(calls.begin(), calls.end(), [&](const std::string& call) {
        return call.starts_with("putControls") && call.find("\"id\":" + answerId + ",") != std::string::npos;
    });
    ASSERT_NE(moved, calls.end());
    EXPECT_LT(shown, moved) << "the page has the control shown before it takes the focus";

    // A number the window does not hold is the window itself; one for no
    // window is passed over.
    page().post("focused " + windowId + " " + quitId);
    web_.processPendingEvents();
    EXPECT_EQ(window.focusedControl(), &quit);
    // After this event the focus rests on the window. The following event names no known window
    // and is ignored, so the focus is still null rather than the answer button.
    page().post("focused " + windowId + " 999");
    page().post("focused 999 " + answerId);
    web_.processPendingEvents();
    EXPECT_EQ(window.focusedControl(), nullptr);
}
