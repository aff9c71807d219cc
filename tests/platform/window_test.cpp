// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controls.h"

namespace {

using platform::Button;
using platform::Control;
using platform::Label;
using platform::Window;

// A window whose tab indexes differ from the order its controls were added
// in, with a label (never a tab stop) and a button without a tab index.
class TabRing : public ::testing::Test {
  protected:
    TabRing() {
        third = &addButton("third", 2);
        window.add(std::make_unique<Label>("caption"));
        first = &addButton("first", 0);
        unnumbered = &addButton("unnumbered", -1);
        second = &addButton("second", 1);
    }
    Button& addButton(const std::string& name, int tabIndex) {
        auto button = std::make_unique<Button>(name);
        button->setTabIndex(tabIndex);
        return window.add(std::move(button));
    }
    std::vector<std::string> visit(const Control* from, bool forward, int steps) const {
        std::vector<std::string> names;
        for (int i = 0; i < steps && from != nullptr; ++i) {
            from = window.nextTabStop(from, forward);
            names.push_back(from != nullptr ? from->name() : "none");
        }
        return names;
    }

    Window window{"Form"};
    Button* first = nullptr;
    Button* second = nullptr;
    Button* third = nullptr;
    Button* unnumbered = nullptr;
};

TEST_F(TabRing, TabRunsByTabIndexThenAddedOrderAndComesRound) {
    EXPECT_EQ(visit(first, true, 5),
              (std::vector<std::string>{"second", "third", "unnumbered", "first", "second"}));
    EXPECT_EQ(visit(first, false, 2), (std::vector<std::string>{"unnumbered", "third"}));
    // From no control at all, TAB starts the ring and Shift+TAB ends it.
    EXPECT_EQ(window.nextTabStop(nullptr, true), first);
    EXPECT_EQ(window.nextTabStop(nullptr, false), unnumbered);
}

TEST_F(TabRing, ControlsTheUserCannotReachAreStepped) {
    second->setEnabled(false);
    unnumbered->setVisible(false);
    EXPECT_EQ(visit(first, true, 3), (std::vector<std::string>{"third", "first", "third"}));
    EXPECT_EQ(window.nextTabStop(first, true, [&](const Control& c) { return &c != third; }), first)
        << "the only control left takes TAB back to itself";

    first->setEnabled(false);
    third->setEnabled(false);
    EXPECT_EQ(window.nextTabStop(first), nullptr);
}

// Where the focus goes when the control that has it can no longer take it.
TEST_F(TabRing, AHiddenOrDisabledControlHandsItsFocusToItsSuccessorOrWaitsForOne) {
    // Without successors, the next control of the tab order takes it.
    window.setFocusedControl(first);
    first->setVisible(false);
    EXPECT_EQ(window.focusedControl(), second);

    // With successors, the first of them that can take it, never the next in order.
    first->setVisible(true);
    window.setFocusedControl(first);
    window.setFocusSuccessors(*first, {third, unnumbered});
    third->setEnabled(false);
    first->setEnabled(false);
    EXPECT_EQ(window.focusedControl(), unnumbered);

    // None can take it yet: it rests on the window until one can.
    first->setEnabled(true);
    window.setFocusedControl(first);
    unnumbered->setVisible(false);
    first->setVisible(false);
    EXPECT_EQ(window.focusedControl(), nullptr);
    second->setEnabled(false);
    EXPECT_EQ(window.focusedControl(), nullptr) << "a control that is no successor changes nothing";
    unnumbered->setVisible(true);
    EXPECT_EQ(window.focusedControl(), unnumbered);

    // A move of the user's own ends the wait.
    first->setVisible(true);
    second->setEnabled(true);
    window.setFocusedControl(first);
    unnumbered->setVisible(false);
    first->setVisible(false);
    ASSERT_EQ(window.focusedControl(), nullptr);
    window.setFocusedControl(second);
    third->setEnabled(true);
    EXPECT_EQ(window.focusedControl(), second);
}

TEST(FocusSuccessors, AControlArrayStandsForItsFirstReachableMemberAndOneReachedUnusableKeepsTheFocus) {
    Window window{"Form"};
    auto& leaving = window.add(std::make_unique<Button>("leaving"));
    std::vector<Button*> members;
    for (int i = 0; i < 3; ++i) {
        auto member = std::make_unique<Button>("member");
        member->setIndex(i);
        members.push_back(&window.add(std::move(member)));
    }
    window.setFocusSuccessors(leaving, {members[0]});
    members[0]->setEnabled(false);
    window.setFocusedControl(&leaving);
    leaving.setVisible(false);
    EXPECT_EQ(window.focusedControl(), members[1]);

    // The user reaches a member that cannot be used (to read it): other
    // changes do not take the focus away from it.
    window.setFocusedControl(members[0]);
    members[2]->setEnabled(false);
    EXPECT_EQ(window.focusedControl(), members[0]);
}

}  // namespace
