// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/component/component_runtime.h"
#include "platform/component/design_form.h"
#include "roundbutton/orbkey_identity.h"
#include "tests/support/temp_folder.h"

// A designer's form of stones made by class id through the run time, saved
// to a form file and opened again through the control's own persistence.
namespace orbkey {
namespace {

namespace fs = std::filesystem;
using platform::ControlSite;
using platform::com::DesignForm;
using platform::com::Variant;
using wadeway_test::TempFolder;

// Builds a designer's form of round buttons through a component run time, saves it to a text form
// file, and opens that file again into a second form. The fixture's run time takes its class list
// from the manifest in the bin folder and keeps its registry inside a temporary folder. The form
// creates each control by class id through that run time. The tests check the exact saved bytes
// and a byte-identical second save. They also check that bad files fail with a message naming the
// fault, and how click and ctrl-click build the selection.
const fs::path kBin = WADEWAY_BIN_DIR;

class DesignFormTest : public ::testing::Test {
  protected:
    // Adds one control of the round button class at the given rectangle in twips and returns its
    // site, which the form keeps owning.
    ControlSite& add(platform::TwipsRect rect) {
        auto made = form.add(kRoundButtonClassId, rect);
        EXPECT_TRUE(made.ok()) << made.status().message;
        return **made;
    }

    // Member order matters: the run time needs the folder's path and the form needs the run time,
    // so each must be built before the next.
    TempFolder temp{"orbkey-form"};
    // The manifest comes from the build's bin folder, while the registry path lies in the
    // temporary folder.
    platform::com::ComponentRuntime runtime{
        {kBin / platform::com::kManifestFileName, temp.path() / "components.registry"}};
    DesignForm form{runtime};
};

TEST_F(DesignFormTest, SavesOnlyTheExtentAndWhatDiffersFromTheDefaultsAndReopensToTheSameBytes) {
    // Left as created: its saved block still carries the extent, Font and FontSize lines, but
    // nothing else.
    ControlSite& plain = add({300, 300, 1935, 1935});
    // The fractional left edge is written as "2535.5" in the Begin line and must come back
    // unchanged after reopening.
    ControlSite& edited = add({2535.5f, 300, 1935, 1935});
    // Names are given by class and creation order, so the second button is RoundButton2.
    EXPECT_EQ(plain.name(), "RoundButton1");
    EXPECT_EQ(edited.name(), "RoundButton2");
    ASSERT_TRUE(edited.setCaption("Say \"hi\"\r\nback\\").ok());
    // Written in decimal in the file: 0x00FF8080 is 16744576.
    ASSERT_TRUE(edited.setFillColor(0x00FF8080).ok());
    // Set through the dispatch interface by looking up the member id by name. Because the plain
    // button writes no FillStyle line, a value of 0 must differ from the default.
    ASSERT_TRUE(edited.setProperty(*edited.dispatch().idOfName("FillStyle"), Variant(std::int16_t{0})).ok());
    ASSERT_TRUE(edited.setFontSize(48).ok());
    // True is stored as Bool -1 in the expected text.
    ASSERT_TRUE(edited.setTeamAWon(true).ok());
    ASSERT_TRUE(edited.setSpare(-3).ok());

    const fs::path first = temp / "form.frm";
    ASSERT_TRUE(form.save(first).ok());
    const std::string bytes = TempFolder::read(first);
    // Both blocks list the extent first, then Font, then the changed properties in a fixed order.
    // The font line follows FontSize, so 48 appears in both.
    EXPECT_EQ(bytes,
              "Wadeway form 1\r\n"
              "Begin {BE8AC802-C313-4448-BAA4-09FB0DA9AF1C} RoundButton1 -1 300 300\r\n"
              "    _extentx Int32 3413\r\n"
              "    _extenty Int32 3413\r\n"
              "    Font Font \"Arial Black\" 27.75 700 0 0 0 0\r\n"
              "    FontSize Single 27.75\r\n"
              "End\r\n"
              "Begin {BE8AC802-C313-4448-BAA4-09FB0DA9AF1C} RoundButton2 -1 2535.5 300\r\n"
              "    _extentx Int32 3413\r\n"
              "    _extenty Int32 3413\r\n"
              "    Font Font \"Arial Black\" 48 700 0 0 0 0\r\n"
              "    Caption Text \"Say \\\"hi\\\"\\r\\nback\\\\\"\r\n"
              "    FillColor Int32 16744576\r\n"
              "    FillStyle Int16 0\r\n"
              "    FontSize Single 48\r\n"
              "    TeamAWon Bool -1\r\n"
              "    Spare Int16 -3\r\n"
              "End\r\n");

    // A fresh form on the same run time, so reading depends only on the file's contents.
    DesignForm reopened(runtime);
    ASSERT_TRUE(reopened.open(first).ok());
    ASSERT_EQ(reopened.controls().size(), 2u);
    // Controls keep the file's order, so index 1 is RoundButton2.
    ControlSite& back = *reopened.controls()[1];
    EXPECT_EQ(back.caption(), "Say \"hi\"\r\nback\\");
    EXPECT_EQ(back.rect(), (platform::TwipsRect{2535.5f, 300, 1935, 1935}));
    EXPECT_EQ(back.fillColor(), 0x00FF8080u);
    EXPECT_TRUE(back.teamAWon());
    EXPECT_EQ(back.spare(), -3);

    const fs::path second = temp / "again.frm";
    ASSERT_TRUE(reopened.save(second).ok());
    // A second save of what was read must match the first byte for byte, so nothing is lost or
    // reordered on the way through.
    EXPECT_EQ(TempFolder::read(second), bytes);
}

TEST_F(DesignFormTest, AFileThatCannotBeReadLeavesTheFormAsItWas) {
    // The form starts with one control, and every failed open below must leave exactly that
    // control in place.
    add({300, 300, 1935, 1935});
    const std::string control = "Begin {BE8AC802-C313-4448-BAA4-09FB0DA9AF1C} RoundButton1 -1 0 0\r\n";
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    };
    // Each case gives the file text and a fragment its error message must contain. A syntax error
    // must report the line number where it occurs, and an unknown class must name the control.
    for (const Case& c : std::vector<Case>{
             {"another file", "hello\r\n", "not a form file"},
             {"no End", "Wadeway form 1\r\n" + control, "no \"End\""},
             {"unknown type", "Wadeway form 1\r\n" + control + "    Caption Texty \"M\"\r\nEnd\r\n",
              "line 3"},
             {"open quote", "Wadeway form 1\r\n" + control + "    Caption Text \"M\r\nEnd\r\n", "line 3"},
             {"bad number", "Wadeway form 1\r\n" + control + "    Spare Int16 4x\r\nEnd\r\n", "line 3"},
             {"short Begin", "Wadeway form 1\r\nBegin {BE8AC802-C313-4448-BAA4-09FB0DA9AF1C} X\r\n",
              "line 2"},
             {"unknown class",
              "Wadeway form 1\r\nBegin {00000000-0000-0000-0000-000000000001} X -1 0 0\r\nEnd\r\n", "X"},
         }) {
        SCOPED_TRACE(c.what);
        // Every case writes to the same file name, replacing the previous text.
        const auto status = form.open(temp.write("bad.frm", c.text));
        EXPECT_FALSE(status.ok());
        EXPECT_NE(status.message.find(c.says), std::string::npos) << status.message;
        ASSERT_EQ(form.controls().size(), 1u);
        EXPECT_EQ(form.controls()[0]->name(), "RoundButton1");
    }
}

// Here a property's read fails partway through one control, unlike the cases above that reject the
// whole file.
TEST_F(DesignFormTest, AStoneWhoseReadFailsKeepsWhatItReadAndTheErrorNamesIt) {
    const auto status = form.open(temp.write("nine.frm",
                                             "Wadeway form 1\r\n"
                                             "Begin {BE8AC802-C313-4448-BAA4-09FB0DA9AF1C} Stone -1 0 0\r\n"
                                             "    Caption Text \"KEPT\"\r\n"
                                             "    FillStyle Int16 9\r\n"
                                             "    Spare Int16 5\r\n"
                                             "End\r\n"));
    // The message must name both the control and the property whose value was refused.
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.message.find("Stone"), std::string::npos) << status.message;
    EXPECT_NE(status.message.find("FillStyle"), std::string::npos) << status.message;
    // Although the open failed, the form now holds the control that was partly read.
    ASSERT_EQ(form.controls().size(), 1u);
    EXPECT_EQ(form.controls()[0]->caption(), "KEPT");
    // Properties after the failing FillStyle are never read, so Spare stays 0 instead of 5.
    EXPECT_EQ(form.controls()[0]->spare(), 0) << "the read ended at FillStyle";
}

TEST_F(DesignFormTest, ClickSelectsOneAndCtrlClickAddsOrRemovesInTheOrderMade) {
    ControlSite& a = add({0, 0, 1935, 1935});
    ControlSite& b = add({2000, 0, 1935, 1935});
    ControlSite& c = add({4000, 0, 1935, 1935});
    // A plain click replaces the selection with the one clicked control.
    form.click(&b, false);
    EXPECT_EQ(form.selection(), (std::vector<ControlSite*>{&b}));
    form.click(&a, true);
    form.click(&c, true);
    // Ctrl-click appends at the end, so the order is the clicking order b, a, c rather than
    // creation order.
    EXPECT_EQ(form.selection(), (std::vector<ControlSite*>{&b, &a, &c}));
    // Ctrl-clicking a member again removes it and keeps the others' order.
    form.click(&a, true);
    EXPECT_EQ(form.selection(), (std::vector<ControlSite*>{&b, &c}));
    form.click(&c, false);
    EXPECT_EQ(form.selection(), (std::vector<ControlSite*>{&c}));
    // A plain click on nothing clears the selection.
    form.click(nullptr, false);
    EXPECT_TRUE(form.selection().empty());
}

}  // namespace
}  // namespace orbkey
