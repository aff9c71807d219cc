// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "platform/component/component_page.h"
#include "platform/component/component_runtime.h"
#include "platform/component/design_form.h"
#include "platform/component/property_sheet.h"
#include "roundbutton/orbkey_identity.h"
#include "tests/support/temp_folder.h"

// The round button's property sheet on the headless side: the pages come
// from the built library through the run time, as in a designer.
namespace orbkey {
namespace {

namespace fs = std::filesystem;
using platform::ControlSite;
using platform::com::PropertySheet;
using platform::com::SheetPage;
using platform::com::Variant;

// kBin is the build output folder named by the WADEWAY_BIN_DIR macro; the run time below reads the
// component manifest from there, so the pages come from the built library.
const fs::path kBin = WADEWAY_BIN_DIR;

// Each test gets two round buttons on one design form, each wired to record every change as
// "name.Property", plus a sheet opener that collects the sheet's error messages.
class PropertySheetTest : public ::testing::Test {
  protected:
    // Places the two stones side by side, 1935 twips square at left 300 and 2300, so tests can
    // select one or both.
    void SetUp() override {
        for (int i = 0; i < 2; ++i) {
            auto made =
                form.add(kRoundButtonClassId, {300.0f + 2000.0f * static_cast<float>(i), 300, 1935, 1935});
            // A fatal failure inside SetUp makes gtest skip the test body.
            ASSERT_TRUE(made.ok()) << made.status().message;
            ControlSite* stone = *made;
            // The hook captures its own stone, so each entry is prefixed with the name of the
            // control that changed; returning success lets the set go through.
            stone->onPropertyChanged = [this, stone](std::string_view name) {
                notifications.push_back(stone->name() + "." + std::string(name));
                return platform::com::Status::success();
            };
            stones.push_back(stone);
        }
    }

    // Opens a sheet on the run time for the selection. On failure it records a non-fatal failure
    // and returns null, so every caller checks the result with ASSERT_TRUE before use. On success
    // it routes the sheet's error messages into errors.
    std::unique_ptr<PropertySheet> openSheet(std::vector<ControlSite*> selection) {
        auto sheet = PropertySheet::open(runtime, std::move(selection));
        EXPECT_TRUE(sheet.ok()) << sheet.status().message;
        if (!sheet.ok()) {
            return nullptr;
        }
        (*sheet)->onError = [this](const std::string& message) { errors.push_back(message); };
        return std::move(*sheet);
    }

    // Looks up a field by name on the given page and returns it by reference, so tests can read it
    // and also edit it.
    static platform::com::HostPageField& field(SheetPage& page, std::string_view name) {
        auto* f = page.hostField(name);
        EXPECT_NE(f, nullptr) << name;
        return *f;
    }

    // Declaration order matters: temp exists before runtime writes its registry file under temp's
    // path, and form is built on runtime; destruction runs in reverse, so the form goes first and
    // the folder last.
    wadeway_test::TempFolder temp{"orbkey-sheet"};
    // The run time reads the manifest from the build folder and keeps its registry file in the
    // temp folder.
    platform::com::ComponentRuntime runtime{
        {kBin / platform::com::kManifestFileName, temp.path() / "components.registry"}};
    platform::com::DesignForm form{runtime};
    // Pointers to the two sites made in SetUp, in creation order; stones[0] is the left one.
    std::vector<ControlSite*> stones;
    std::vector<std::string> notifications;
    std::vector<std::string> errors;
};

// Checks the three page titles in their order, the MyProperties fields in tab order, the page's
// design size of 6255 by 5565 twips, and that no field name or list item on any page mentions
// Selected.
TEST_F(PropertySheetTest, ShowsTheControlsThreePagesInItsOrderWithMyPropertiesFieldsInTabOrder) {
    auto sheet = openSheet({stones[0]});
    ASSERT_TRUE(sheet);
    std::vector<std::string> titles;
    for (std::size_t i = 0; i < sheet->pageCount(); ++i) {
        titles.push_back(sheet->page(i).title());
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Color", "Font", "MyProperties"}));

    // The page is found by the same string as its title.
    SheetPage& page = *sheet->findPage("MyProperties");
    std::vector<std::string> names;
    for (const auto& f : page.fields()) {
        names.push_back(f->name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"chkEnabled", "chkAutoRedraw", "lblCaption", "txtCaption",
                                               "lblFillStyle", "txtFillStyle", "lblFontSize", "txtFontSize",
                                               "lblToolTipText", "txtToolTipText", "chkDead", "chkTeamAWon",
                                               "chkTeamBWon", "lblSpare", "txtSpare"}));
    EXPECT_EQ(page.design().width, 6255);
    EXPECT_EQ(page.design().height, 5565);
    // txtSpare stands at left 2985, 15 twips left of the 3000 shared by the other right-column
    // fields, as the next test's table also records.
    EXPECT_EQ(field(page, "txtSpare").design().box, (platform::TwipsRect{2985, 3000, 2700, 330}));
    EXPECT_EQ(field(page, "lblToolTipText").design().caption, "ToolTipText:");
    // Nothing shows Selected.
    for (std::size_t i = 0; i < sheet->pageCount(); ++i) {
        for (const auto& f : sheet->page(i).fields()) {
            // find checks for a substring, so any name containing Selected, such as a prefixed
            // field name, fails too.
            EXPECT_EQ(f->name().find("Selected"), std::string::npos);
            for (const auto& item : f->items()) {
                EXPECT_NE(item, "Selected");
            }
        }
    }
}

// Every field of MyProperties in tab order, as the user meets it: its kind,
// its caption and where it stands on the page.
TEST_F(PropertySheetTest, MyPropertiesFieldsStandInTwoColumnsWithTheirCaptionsInTabOrder) {
    using platform::com::PageFieldKind;
    // One expected field: its name, its kind, its design caption and its box in twips.
    struct Row {
        const char* name;
        PageFieldKind kind;
        const char* caption;
        platform::TwipsRect box;
    };
    constexpr auto check = PageFieldKind::CheckBox;
    constexpr auto label = PageFieldKind::Label;
    constexpr auto text = PageFieldKind::TextBox;
    // Rows in tab order. The left column at x 90 holds Enabled, AutoRedraw and the Caption,
    // FillStyle and FontSize pairs; the right column at x 3000 holds ToolTipText, the three check
    // boxes and Spare. Labels are 240 high and their text box starts 250 lower, for example
    // lblCaption at top 1420 and txtCaption at 1670. Check boxes are 285 high and text boxes have
    // an empty caption.
    const Row rows[] = {
        {"chkEnabled", check, "Enabled", {90, 120, 2700, 285}},
        {"chkAutoRedraw", check, "AutoRedraw", {90, 770, 2700, 285}},
        {"lblCaption", label, "Caption:", {90, 1420, 2700, 240}},
        {"txtCaption", text, "", {90, 1670, 2700, 330}},
        {"lblFillStyle", label, "FillStyle:", {90, 2070, 2700, 240}},
        {"txtFillStyle", text, "", {90, 2320, 2700, 330}},
        {"lblFontSize", label, "FontSize:", {90, 2720, 2700, 240}},
        {"txtFontSize", text, "", {90, 2970, 2700, 330}},
        {"lblToolTipText", label, "ToolTipText:", {3000, 120, 2700, 240}},
        {"txtToolTipText", text, "", {3000, 370, 2700, 330}},
        {"chkDead", check, "Dead", {3000, 770, 2700, 285}},
        {"chkTeamAWon", check, "TeamAWon", {3000, 1420, 2700, 285}},
        {"chkTeamBWon", check, "TeamBWon", {3000, 2070, 2700, 285}},
        {"lblSpare", label, "Spare:", {3000, 2720, 2700, 240}},
        {"txtSpare", text, "", {2985, 3000, 2700, 330}},
    };
    auto sheet = openSheet({stones[0]});
    ASSERT_TRUE(sheet);
    SheetPage* page = sheet->findPage("MyProperties");
    ASSERT_NE(page, nullptr);
    // The count is asserted first, so fields()[tab] below stays in range for every row.
    ASSERT_EQ(page->fields().size(), std::size(rows));
    for (std::size_t tab = 0; tab < std::size(rows); ++tab) {
        const Row& row = rows[tab];
        const auto& f = *page->fields()[tab];
        // Each failure message then carries the field's name.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(f.name(), row.name) << "tab " << tab;
        EXPECT_EQ(f.kind(), row.kind);
        EXPECT_EQ(f.design().caption, row.caption);
        EXPECT_EQ(f.design().box, row.box);
    }
}

// Loading alone marks MyProperties changed, and Apply turns on only once that page is shown. An
// unedited apply writes every value back unchanged, notifying in reverse tab order, and any later
// edit turns Apply on again.
TEST_F(PropertySheetTest,
       LoadingMarksThePageChangedAndApplyingUneditedWritesTheSameValuesBackInReverseTabOrder) {
    ControlSite& stone = *stones[0];
    // Resolves a property name to its dispatch id through the control's own dispatch table; the
    // dereference assumes the name exists.
    const auto id = [&](const char* name) { return *stone.dispatch().idOfName(name); };
    ASSERT_TRUE(stone.setProperty(id("Dead"), Variant(platform::kTrue)).ok());
    ASSERT_TRUE(stone.setProperty(id("TeamBWon"), Variant(platform::kTrue)).ok());
    ASSERT_TRUE(stone.setProperty(id("Enabled"), Variant(platform::kFalse)).ok());
    ASSERT_TRUE(stone.setProperty(id("ToolTipText"), Variant("a tip")).ok());
    // -7 is set through Spare's own setter and must come back as the signed text "-7".
    ASSERT_TRUE(stone.setSpare(-7).ok());
    // Clears the notifications from the sets above, so only those raised by apply are compared.
    notifications.clear();

    auto sheet = openSheet({&stone});
    ASSERT_TRUE(sheet);
    SheetPage& page = *sheet->findPage("MyProperties");
    // Loading marks MyProperties changed, while the Color page at index 0 is only loaded and stays
    // unchanged.
    EXPECT_TRUE(page.changed());
    EXPECT_FALSE(sheet->page(0).changed()) << "the colour page is only loaded, not edited";
    // Apply stays off until showPage(2) brings the changed MyProperties page forward.
    EXPECT_FALSE(sheet->applyEnabled());
    sheet->showPage(2);
    EXPECT_TRUE(sheet->applyEnabled());

    // Check boxes show 1 for true and 0 for false, although the control reports -1 for true, as
    // checked after the apply. The fields not set above show the control's defaults: AutoRedraw
    // on, caption "M", fill style 1 and font size 27.75.
    EXPECT_EQ(field(page, "chkDead").value(), 1);
    EXPECT_EQ(field(page, "chkTeamAWon").value(), 0);
    EXPECT_EQ(field(page, "chkTeamBWon").value(), 1);
    EXPECT_EQ(field(page, "chkEnabled").value(), 0);
    EXPECT_EQ(field(page, "chkAutoRedraw").value(), 1);
    EXPECT_EQ(field(page, "txtCaption").text(), "M");
    EXPECT_EQ(field(page, "txtFillStyle").text(), "1");
    EXPECT_EQ(field(page, "txtFontSize").text(), "27.75");
    EXPECT_EQ(field(page, "txtToolTipText").text(), "a tip");
    EXPECT_EQ(field(page, "txtSpare").text(), "-7");

    // apply returns true on success; with nothing edited it still writes all ten MyProperties
    // values.
    ASSERT_TRUE(sheet->apply());
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(page.changed());
    EXPECT_FALSE(sheet->applyEnabled());
    const std::string s = stone.name() + ".";
    // This is the reverse of the tab order: Spare, the last field, is written first and Enabled,
    // the first field, last.
    EXPECT_EQ(notifications,
              (std::vector<std::string>{s + "Spare", s + "TeamBWon", s + "TeamAWon", s + "Dead",
                                        s + "ToolTipText", s + "FontSize", s + "FillStyle", s + "Caption",
                                        s + "AutoRedraw", s + "Enabled"}));
    // A checked box goes back to the control as -1, an unchecked one as 0, and Enabled, loaded as
    // 0, stays false.
    EXPECT_EQ(stone.getProperty(id("Dead"))->toBool()->value, -1);
    EXPECT_EQ(stone.getProperty(id("TeamAWon"))->toBool()->value, 0);
    EXPECT_FALSE(stone.getProperty(id("Enabled"))->toBool()->isTrue());
    EXPECT_EQ(stone.spare(), -7);
    EXPECT_FLOAT_EQ(stone.fontSize(), 27.75f);

    // Any edit, by typing or a click, marks the page changed again.
    field(page, "chkTeamAWon").editValue(1);
    EXPECT_TRUE(sheet->applyEnabled());
}

// With two stones selected, MyProperties reads from and writes to the first stone only. Its
// selection, fill colour, circle colour and font object survive the apply, and only the font's
// size changes.
TEST_F(PropertySheetTest, WithTwoSelectedOnlyTheFirstIsReadAndWrittenAndColoursFontAndSelectedAreLeftAlone) {
    ControlSite& first = *stones[0];
    ControlSite& second = *stones[1];
    ASSERT_TRUE(first.setCaption("ONE").ok());
    ASSERT_TRUE(second.setCaption("TWO").ok());
    ASSERT_TRUE(first.setSelected(true).ok());
    // Non-default values that must survive the apply, since the page neither shows nor writes
    // them.
    ASSERT_TRUE(first.setFillColor(0x00FF8080).ok());
    // Keeps the font object pointer and a copy of its value, to show later that apply resized this
    // same object and changed nothing else in it.
    const auto fontBefore = first.label().font();
    const auto fontValue = fontBefore->value();
    notifications.clear();

    auto sheet = openSheet({&first, &second});
    ASSERT_TRUE(sheet);
    SheetPage& page = *sheet->findPage("MyProperties");
    EXPECT_EQ(field(page, "txtCaption").text(), "ONE");
    // editText acts as typing; "BOTH?" must reach the first stone only.
    field(page, "txtCaption").editText("BOTH?");
    field(page, "txtFontSize").editText("20");
    sheet->showPage(2);
    ASSERT_TRUE(sheet->apply());

    EXPECT_EQ(first.caption(), "BOTH?");
    EXPECT_EQ(second.caption(), "TWO");
    for (const auto& n : notifications) {
        // rfind with position 0 tests for a prefix, so every notification must come from the first
        // stone.
        EXPECT_EQ(n.rfind(first.name() + ".", 0), 0u) << n;
        EXPECT_EQ(n.find("Selected"), std::string::npos);
        EXPECT_EQ(n.find("Color"), std::string::npos);
        // A Font notification would mean the font object was replaced; only FontSize may change.
        EXPECT_NE(n, first.name() + ".Font");
    }
    EXPECT_TRUE(first.selected());
    EXPECT_EQ(first.fillColor(), 0x00FF8080u);
    EXPECT_EQ(first.circle().backColor(), 0x00FF0000u);
    EXPECT_EQ(first.label().font(), fontBefore) << "the page sets the size of the same font object";
    // The expected font is the saved value with only its size set to 20, so every other attribute
    // must match.
    auto expected = fontValue;
    expected.size = 20;
    EXPECT_EQ(first.label().font()->value(), expected);
}

// A set the control refuses stops the apply there: what comes before it in the
// apply order is set, what comes after is not, and the error names the property.
TEST_F(PropertySheetTest, AnApplyErrorStopsAtTheFailingPropertyAndKeepsTheSheetOpen) {
    // MyProperties' apply order, the reverse of its tab order, as the earlier apply test shows.
    const std::vector<std::string> order = {"Spare",    "TeamBWon",  "TeamAWon", "Dead",       "ToolTipText",
                                            "FontSize", "FillStyle", "Caption",  "AutoRedraw", "Enabled"};
    // A field, the text typed into it, and the property whose set the control refuses.
    struct Case {
        const char* field;
        const char* text;
        const char* property;
    };
    // Each text is refused: fill styles 9 and -1, a font size that is no number or empty, a Spare
    // of 40000 above the int16 limit of 32767, and "1.5x".
    for (const Case& c : std::vector<Case>{{"txtFillStyle", "9", "FillStyle"},
                                           {"txtFillStyle", "-1", "FillStyle"},
                                           {"txtFontSize", "abc", "FontSize"},
                                           {"txtFontSize", "", "FontSize"},
                                           {"txtSpare", "40000", "Spare"},
                                           {"txtSpare", "1.5x", "Spare"}}) {
        SCOPED_TRACE(std::string(c.field) + " = \"" + c.text + "\"");
        ControlSite& stone = *stones[0];
        // Resets the tip each round, because an earlier case may have applied "new tip" and the
        // check at the end expects it to start empty.
        ASSERT_TRUE(stone.setProperty(*stone.dispatch().idOfName("ToolTipText"), Variant("")).ok());
        auto sheet = openSheet({&stone});
        ASSERT_TRUE(sheet);
        SheetPage& page = *sheet->findPage("MyProperties");
        // Caption and ToolTipText are edited too, so the checks can tell which side of the failure
        // was written: ToolTipText comes after Spare but before FontSize and FillStyle, and
        // Caption comes after all three.
        field(page, "txtCaption").editText("NEW");
        field(page, "txtToolTipText").editText("new tip");
        field(page, c.field).editText(c.text);
        // Cleared after the edits and just before apply, so only what apply raises is counted.
        notifications.clear();
        errors.clear();
        sheet->showPage(2);

        // apply returns false, and exactly one error, naming the failing property, reaches
        // onError.
        EXPECT_FALSE(sheet->apply());
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.property), std::string::npos) << errors[0];
        EXPECT_TRUE(sheet->applyEnabled()) << "the page keeps its edits for another try";

        // The names from the apply order up to, but not including, the failing property; for
        // FillStyle that is Spare, TeamBWon, TeamAWon, Dead, ToolTipText and FontSize.
        std::vector<std::string> expected;
        for (const auto& name : order) {
            if (name == c.property) {
                break;
            }
            expected.push_back(stone.name() + "." + name);
        }
        EXPECT_EQ(notifications, expected);
        EXPECT_EQ(stone.caption(), "M") << "Caption comes after every failing property";
        // The new tip is written unless Spare fails, since Spare is the first property in the
        // apply order.
        EXPECT_EQ(stone.label().toolTip(), std::string(c.property) == "Spare" ? "" : "new tip");
        // Fill style stays 1 in every case, because it is either the failing property or comes
        // after it.
        EXPECT_EQ(stone.circle().fillStyle(), 1);
    }
}

// The Color and Font pages write only what was edited, and they write it to both selected stones.
TEST_F(PropertySheetTest, TheStandardPagesApplyWhatTheUserChangedToEverySelectedControl) {
    ControlSite& first = *stones[0];
    ControlSite& second = *stones[1];
    auto sheet = openSheet({&first, &second});
    ASSERT_TRUE(sheet);

    SheetPage& colors = *sheet->findPage("Color");
    // lstProperties chooses which colour property clrColor shows, and editValue(2) picks the
    // third, FillColor.
    EXPECT_EQ(field(colors, "lstProperties").items(),
              (std::vector<std::string>{"BackColor", "ForeColor", "FillColor"}));
    EXPECT_EQ(field(colors, "clrColor").value(), 0x00FF0000) << "BackColor shows first";
    field(colors, "lstProperties").editValue(2);
    EXPECT_EQ(field(colors, "clrColor").value(), 0) << "FillColor's black";
    // Switching the shown property is no edit, so the page is not marked changed.
    EXPECT_FALSE(colors.changed()) << "choosing which property to look at is no edit";
    field(colors, "clrColor").editValue(0x0000FFFF);
    EXPECT_TRUE(sheet->applyEnabled());
    ASSERT_TRUE(sheet->apply());
    EXPECT_EQ(first.fillColor(), 0x0000FFFFu);
    EXPECT_EQ(second.fillColor(), 0x0000FFFFu);
    // The second stone keeps its back colour of 0x00FF0000 because only FillColor was edited.
    EXPECT_EQ(second.circle().backColor(), 0x00FF0000u) << "an unedited colour is not written";

    SheetPage& fonts = *sheet->findPage("Font");
    // Brings the Font page, index 1, forward before it is edited.
    sheet->showPage(1);
    EXPECT_EQ(field(fonts, "lstProperties").items(), (std::vector<std::string>{"Font"}));
    EXPECT_EQ(field(fonts, "txtName").text(), "Arial Black");
    EXPECT_EQ(field(fonts, "chkBold").value(), 1);
    // "big" is no size, so apply fails with one error naming Font, and the sheet stays open for
    // another try.
    field(fonts, "txtSize").editText("big");
    EXPECT_FALSE(sheet->apply());
    // This is the only error so far, because the colour apply above succeeded.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Font"), std::string::npos) << errors[0];
    field(fonts, "txtSize").editText("12");
    field(fonts, "chkBold").editValue(0);
    field(fonts, "chkItalic").editValue(1);
    // ok() applies the corrected size, cleared bold and set italic to both stones; with bold
    // cleared the weight reads 400.
    ASSERT_TRUE(sheet->ok());
    for (ControlSite* s : {&first, &second}) {
        const auto f = s->label().font()->value();
        EXPECT_EQ(f.name, "Arial Black");
        EXPECT_FLOAT_EQ(f.size, 12);
        EXPECT_EQ(f.weight, 400);
        EXPECT_TRUE(f.italic);
    }
    // Each stone ends with its own font object, not one shared between them.
    EXPECT_NE(first.label().font(), second.label().font()) << "each control gets a font object of its own";
    // MyProperties now shows the size 12 applied through the Font page; because it was not edited,
    // OK did not write its older value back over it.
    EXPECT_EQ(field(*sheet->findPage("MyProperties"), "txtFontSize").text(), "12")
        << "a page the user did not edit shows what another page applied, and OK did not write it back";
}

// setSelection on an open sheet reloads its pages from the new selection, so txtCaption shows the
// second stone's caption.
TEST_F(PropertySheetTest, ANewSelectionReloadsThePages) {
    ASSERT_TRUE(stones[1]->setCaption("TWO").ok());
    auto sheet = openSheet({stones[0]});
    ASSERT_TRUE(sheet);
    sheet->setSelection({stones[1]});
    EXPECT_EQ(field(*sheet->findPage("MyProperties"), "txtCaption").text(), "TWO");
}

}  // namespace
}  // namespace orbkey
