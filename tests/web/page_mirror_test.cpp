// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/headless/headless_platform.h"
#include "platform/ui/controls.h"
#include "platform/ui/window.h"
#include "platform/web/page_mirror.h"
#include "tests/web/recording_page.h"

namespace {

using platform::web::PageMirror;
using web_test::page;

// Each test builds one window holding a label, a frame, a button inside that frame, a timer and a
// File menu with a Quit item.
class WebMirror : public ::testing::Test {
  protected:
    void SetUp() override {
        // Clears the recorded page calls, so only calls made by this test are counted.
        web_test::resetPage();
        window_.setCaption("Board");
        label_ = &window_.add(
            std::make_unique<platform::Label>("AnswerBox", platform::TwipsRect{15, 30, 150, 60}));
        frame_ = &window_.add(
            std::make_unique<platform::Frame>("Frame1", platform::TwipsRect{300, 300, 900, 900}));
        button_ = &window_.add(
            std::make_unique<platform::Button>("btnRight", platform::TwipsRect{15, 15, 300, 150}));
        // The button belongs to the frame, which is why hiding the frame later resends the button
        // as well.
        button_->setContainer(frame_);
        window_.add(std::make_unique<platform::Timer>("Timer1", headless_, 1000));
        file_ = &window_.addMenu(std::make_unique<platform::MenuItem>("mnuFile", "&File"));
        file_->add(std::make_unique<platform::MenuItem>("mnuQuit", "&Quit"));
    }

    platform::headless::HeadlessPlatform headless_;
    // Declared after headless_, so the window and the timer it owns are destroyed before the
    // platform the timer was given.
    platform::Window window_{"Wadewayfm"};
    // These point into controls that window_ owns; they stay valid for as long as the fixture
    // does.
    platform::Label* label_ = nullptr;
    platform::Frame* frame_ = nullptr;
    platform::Button* button_ = nullptr;
    platform::MenuItem* file_ = nullptr;
};

TEST_F(WebMirror, SendsTheWindowItsVisibleControlsInDrawingOrderAndItsMenus) {
    PageMirror mirror;
    // Attaching sends the whole window at once: one putWindow, one putControls and one putMenus.
    mirror.attach(window_);
    ASSERT_EQ(page().callsStartingWith("putWindow").size(), 1u);
    // The window's own call comes first, so calls[0] is the putWindow.
    EXPECT_NE(page().calls[0].find(R"("caption":"Board")"), std::string::npos);
    const auto controls = page().callsStartingWith("putControls");
    ASSERT_EQ(controls.size(), 1u);
    const std::string& sent = controls[0];
    const auto label = sent.find(R"("name":"AnswerBox")");
    const auto frame = sent.find(R"("name":"Frame1")");
    const auto button = sent.find(R"("name":"btnRight")");
    ASSERT_NE(label, std::string::npos);
    // The names appear in drawing order, so their positions in the sent text must rise from label
    // to frame to button.
    ASSERT_LT(label, frame);
    ASSERT_LT(frame, button);
    // Timers have nothing to draw.
    EXPECT_EQ(sent.find("Timer1"), std::string::npos);
    // Places in twips, for the page's one conversion to pixels.
    EXPECT_NE(sent.find(R"("rect":{"l":15,"t":30,"w":150,"h":60})"), std::string::npos) << sent;
    // The button names the frame that holds it by the frame's number, which the frame was sent with.
    const std::string frameId = sent.substr(sent.rfind("{\"id\":", frame) + 6);
    // rfind from the frame's name finds the start of the frame's object, and skipping the six
    // characters of {"id": leaves its id; with {"id":3,... the search is for "container":3 after
    // the button's name.
    EXPECT_NE(sent.find("\"container\":" + frameId.substr(0, frameId.find(',')), button), std::string::npos)
        << sent;
    const auto menus = page().callsStartingWith("putMenus");
    ASSERT_EQ(menus.size(), 1u);
    // Menu captions go out with their & access-key marker kept.
    EXPECT_NE(menus[0].find(R"("caption":"&Quit")"), std::string::npos) << menus[0];
}

// Two caption changes before one flush must produce one putControls that carries only the later
// text.
TEST_F(WebMirror, ResendsOnlyWhatChangedAndAFramesControlsWithIt) {
    PageMirror mirror;
    mirror.attach(window_);
    // Clears the calls made by attach, so only what flush sends is checked.
    page().clear();
    label_->setCaption("Oxygen");
    label_->setCaption("Oxygen!");
    mirror.flush();
    auto sent = page().callsStartingWith("putControls");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("Oxygen!"), std::string::npos);
    // An unchanged control is not resent when a sibling changes.
    EXPECT_EQ(sent[0].find("btnRight"), std::string::npos);

    page().clear();
    frame_->setVisible(false);
    mirror.flush();
    sent = page().callsStartingWith("putControls");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("Frame1"), std::string::npos);
    // Hidden with its frame: the page hears of the button too.
    EXPECT_NE(sent[0].find(R"("name":"btnRight")"), std::string::npos);
    // Hiding the frame marks it unusable to the page rather than dropping it from the message.
    EXPECT_NE(sent[0].find(R"("usable":false)"), std::string::npos);

    page().clear();
    mirror.flush();
    // A flush with nothing changed makes no page call at all.
    EXPECT_TRUE(page().calls.empty());
}

TEST_F(WebMirror, FollowsMenuItemsAddedLaterAndTheirCheckMarks) {
    PageMirror mirror;
    mirror.attach(window_);
    page().clear();
    // An item added after attach is picked up at the next flush without attaching again.
    auto& item = file_->add(std::make_unique<platform::MenuItem>("mnuReset", "&Reset data file"));
    mirror.flush();
    auto menus = page().callsStartingWith("putMenus");
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_NE(menus[0].find("mnuReset"), std::string::npos);

    page().clear();
    // Changing only the check mark still resends the menus, with the item's full state.
    item.setChecked(true);
    mirror.flush();
    menus = page().callsStartingWith("putMenus");
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_NE(
        menus[0].find(
            R"("name":"mnuReset","caption":"&Reset data file","visible":true,"enabled":true,"checked":true)"),
        std::string::npos)
        << menus[0];
    // The item has a number the page can send back.
    EXPECT_EQ(menus[0].find(R"("id":0)"), std::string::npos) << menus[0];
}

// Detaching must tell the page to remove the window and drop every link from the mirror and the
// controls back to it.
TEST_F(WebMirror, LetsGoOfAnUnloadedWindowAndItsControls) {
    PageMirror mirror;
    mirror.attach(window_);
    mirror.show(window_);
    EXPECT_EQ(page().callsStartingWith("showWindow").size(), 1u);
    // The id is read before detach, since afterwards the mirror no longer knows the window.
    const int id = mirror.windowId(window_);
    mirror.detach(window_);
    EXPECT_EQ(page().callsStartingWith("removeWindow " + std::to_string(id)).size(), 1u);
    EXPECT_TRUE(mirror.empty());
    EXPECT_EQ(mirror.window(id), nullptr);
    // Both the control's and the window's peer are cleared, so later changes to them reach no
    // mirror.
    EXPECT_EQ(label_->peer(), nullptr);
    EXPECT_EQ(window_.peer(), nullptr);
    page().clear();
    label_->setCaption("after");
    mirror.flush();
    EXPECT_TRUE(page().calls.empty());
}

}  // namespace

namespace {

TEST_F(WebMirror, SendsWhatAssistiveTechnologyIsToldAndItsChanges) {
    // Set before attach, so the first putControls already holds it; the access-key & is dropped
    // from the accessible name, giving Right.
    button_->setCaption("&Right");
    PageMirror mirror;
    mirror.attach(window_);
    std::string sent = page().callsStartingWith("putControls").at(0);
    EXPECT_NE(sent.find(R"("a11y":{"role":"button","name":"Right","description":"","live":false)"),
              std::string::npos)
        << sent;
    // A frame is described as a group with an empty accessible name.
    EXPECT_NE(sent.find(R"("a11y":{"role":"group","name":"")"), std::string::npos) << sent;

    page().clear();
    label_->setAccessibleLive(true);
    label_->setCaption("14");
    // An explicit accessible name replaces the caption 14 as the name that is sent.
    label_->setAccessibleName("14 seconds left");
    mirror.flush();
    sent = page().callsStartingWith("putControls").at(0);
    EXPECT_NE(sent.find(R"("a11y":{"role":"label","name":"14 seconds left","description":"","live":true)"),
              std::string::npos)
        << sent;

    page().clear();
    button_->setAccessibleDescription("Won by Team A");
    mirror.flush();
    EXPECT_NE(page().callsStartingWith("putControls").at(0).find(R"("description":"Won by Team A")"),
              std::string::npos);

    // An announcement goes with how many the control has made: the same
    // words twice in one flush are two announcements for the page to say.
    page().clear();
    button_->announce("Team A to play");
    button_->announce("Team A to play");
    mirror.flush();
    sent = page().callsStartingWith("putControls").at(0);
    // Two identical announcements before one flush arrive as one text with a count of 2.
    EXPECT_NE(sent.find(R"("announcement":"Team A to play","announcements":2)"), std::string::npos) << sent;

    // A toggle is checkable while it is off; the menu bar's spacer is
    // nothing to assistive technology, and not reached.
    page().clear();
    // A checkable item that is not yet checked must still report checkable, with checked false.
    file_->add(std::make_unique<platform::MenuItem>("mnuAlternate", "&Alternate")).setCheckable(true);
    window_.addMenu(std::make_unique<platform::MenuItem>("mnuNoName", "   |"))
        .setAccessibleRole(platform::AccessibleRole::None);
    mirror.flush();
    const std::string menus = page().callsStartingWith("putMenus").at(0);
    const auto toggle = menus.find(R"("name":"mnuAlternate")");
    ASSERT_NE(toggle, std::string::npos) << menus;
    const auto checkable = menus.find(R"("checkable")", toggle);
    ASSERT_NE(checkable, std::string::npos) << menus;
    // 32 is the length of "checkable":true,"checked":false, so the text right after the key must
    // match exactly.
    EXPECT_EQ(menus.compare(checkable, 32, R"("checkable":true,"checked":false)"), 0) << menus;
    const auto spacer = menus.find(R"("name":"mnuNoName")");
    ASSERT_NE(spacer, std::string::npos) << menus;
    // The searches start at the spacer's name, so they match the spacer's own fields rather than
    // an earlier item's.
    EXPECT_NE(menus.find(R"("a11y":{"role":"none")", spacer), std::string::npos) << menus;
    EXPECT_NE(menus.find(R"("focusable":false)", spacer), std::string::npos) << menus;
}

}  // namespace
