// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/accessibility.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/window.h"

namespace {

using platform::AccessibleRole;
using platform::describeAccessibly;

// Each case pairs a caption with what a screen reader should hear. A single '&' is dropped and
// "&&" becomes one '&'. So "&&&Both" reads its first pair as "&" and drops the mark before B,
// giving "&Both". A lone trailing '&' vanishes. In "                |" the leading spaces go,
// leaving "|".
TEST(Accessibility, ACaptionIsReadWithoutItsAccessKeyMarks) {
    struct Case {
        const char* caption;
        const char* read;
    };
    const Case cases[] = {
        {"&File", "File"},           {"Another &Game", "Another Game"},
        {"A&lternate", "Alternate"}, {"Salt && Pepper", "Salt & Pepper"},
        {"&&&Both", "&Both"},        {"Trailing&", "Trailing"},
        {"                |", "|"},  {"", ""},
        {"Right", "Right"},
    };
    // The caption streamed after the check names the failing case, since every case runs in the
    // same test.
    for (const Case& c : cases) {
        EXPECT_EQ(platform::withoutAccessKeys(c.caption), c.read) << c.caption;
    }
}

// Every kind of control gets its role and its name from its own data.
TEST(Accessibility, EachKindOfControlHasItsRoleAndItsNameFromItsCaption) {
    // Controls are added in layout order, and the order matters: the text box Text1 takes its name
    // from Label1, the control added just before it.
    platform::Window window("Form1");
    auto& label = window.add(std::make_unique<platform::Label>("Label1"));
    label.setCaption("&Key:");
    auto& box = window.add(std::make_unique<platform::TextBox>("Text1"));
    auto& button = window.add(std::make_unique<platform::Button>("btnStore"));
    button.setCaption("E&NTER");
    auto& frame = window.add(std::make_unique<platform::Frame>("Frame1"));
    frame.setCaption("Sounds");
    auto& check = window.add(std::make_unique<platform::CheckBox>("Check1"));
    check.setCaption("&Loud");
    check.setValue(1);
    auto& shape = window.add(std::make_unique<platform::Shape>("Shape1"));
    auto& lone = window.add(std::make_unique<platform::TextBox>("Text2"));
    // The caption's trailing space is there to show that names are trimmed: the expected name is
    // "Tom & Jerry" without it.
    auto& panel = window.add(std::make_unique<platform::Label>("AnswerBox"));
    panel.setCaption("Tom & Jerry ");
    auto& menu = window.addMenu(std::make_unique<platform::MenuItem>("mnuFile", "&File"));
    auto& item = menu.add(std::make_unique<platform::MenuItem>("mnuQuit", "&Quit"));

    struct Case {
        const platform::Control* control;
        AccessibleRole role;
        const char* name;
        bool focusable;
    };
    // Labels keep their access-key marks because they are read as shown, while Text1's name "Key"
    // comes from "&Key:" with the mark and the colon removed. The shape has no caption, so its
    // name is empty.
    const Case cases[] = {
        // A label shows its caption as plain text and is read as shown.
        {&label, AccessibleRole::Label, "&Key:", false},
        {&panel, AccessibleRole::Label, "Tom & Jerry", false},
        {&box, AccessibleRole::TextBox, "Key", true},  // named by the label laid out before it
        {&button, AccessibleRole::Button, "ENTER", true},
        {&frame, AccessibleRole::Group, "Sounds", false},
        {&check, AccessibleRole::CheckBox, "Loud", true},
        {&shape, AccessibleRole::Graphic, "", false},
        {&lone, AccessibleRole::TextBox, "", true},  // a text box after another has no label
        {&menu, AccessibleRole::MenuItem, "File", true},
        {&item, AccessibleRole::MenuItem, "Quit", true},
    };
    for (const Case& c : cases) {
        const platform::AccessibleInfo info = describeAccessibly(*c.control);
        EXPECT_EQ(info.role, c.role) << c.control->name();
        EXPECT_EQ(info.name, c.name) << c.control->name();
        EXPECT_EQ(info.focusable, c.focusable) << c.control->name();
    }
    // setValue(1) on the check box is what makes it read as checked; checkable follows from the
    // CheckBox kind itself.
    EXPECT_TRUE(describeAccessibly(check).checked);
    EXPECT_TRUE(describeAccessibly(check).checkable);
}

// A name given with setAccessibleName replaces the caption only until setCaption runs again.
// Disabled and hidden states come from the control and from its container.
TEST(Accessibility, AGivenNameHoldsUntilTheCaptionChangesAndStatesFollowTheControl) {
    platform::Window window("Form1");
    auto& frame = window.add(std::make_unique<platform::Frame>("Frame1"));
    auto& panel = window.add(std::make_unique<platform::Label>("AnswerBox"));
    panel.setContainer(&frame);
    panel.setAccessibleLive(true);
    panel.setCaption("14");
    panel.setAccessibleName("14 seconds left");
    EXPECT_EQ(describeAccessibly(panel).name, "14 seconds left");
    EXPECT_TRUE(describeAccessibly(panel).live);
    panel.setCaption("Paris");
    EXPECT_EQ(describeAccessibly(panel).name, "Paris") << "the old name would tell the wrong thing";

    // The panel itself is never disabled; it reads as disabled only because setContainer made the
    // frame its container.
    frame.setEnabled(false);
    EXPECT_TRUE(describeAccessibly(panel).disabled) << "a control in a disabled frame cannot be used";
    panel.setVisible(false);
    EXPECT_TRUE(describeAccessibly(panel).hidden);

    // The Status role alone makes the shape live, as setAccessibleLive is never called on it. With
    // no caption to change, its given name survives the colour change.
    auto& lamp = window.add(std::make_unique<platform::Shape>("Lamp1"));
    lamp.setAccessibleRole(AccessibleRole::Status);
    lamp.setAccessibleName("Team A to play");
    lamp.setFillColor(0x000000FF);
    EXPECT_EQ(describeAccessibly(lamp).name, "Team A to play") << "a shape has no caption to replace it";
    EXPECT_TRUE(describeAccessibly(lamp).live) << "a status is announced when it changes";
}

}  // namespace
