// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "tests/qt/qt_test_application.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/component/component_runtime.h"
#include "platform/component/control_site.h"
#include "platform/component/property_sheet.h"
#include "platform/qt/control_site_widget.h"
#include "platform/qt/property_sheet_dialog.h"
#include "tests/support/temp_folder.h"

// The property sheet on the Qt backend, for a stone made from the built
// libOrbkey.so, edited as a user would: type into the fields, press Apply.
namespace {

namespace fs = std::filesystem;

// Builds a RoundButton control from the component runtime, puts it on a shown window and opens a
// Qt property sheet dialog on it. It then edits the control as a user would, typing into named
// line edits and pressing Apply or OK. The fixture routes the dialog's error messages into errors,
// so a test checks what would have been shown without any box appearing. One test confirms that
// typed values reach the control after Apply. The other confirms that a rejected FillStyle stops
// the changes after it and keeps the sheet open.
constexpr auto kRoundButton = platform::com::guid("{BE8AC802-C313-4448-BAA4-09FB0DA9AF1C}");

class PropertySheetOnQt : public ::testing::Test {
  protected:
    void SetUp() override {
        wadeway_test::ensureApplication();
        auto made =
            platform::ControlSite::create(runtime, kRoundButton, "RoundButton1", -1, {300, 300, 1935, 1935});
        ASSERT_TRUE(made.ok()) << made.status().message;
        site = std::move(*made);
        site->initNew();
        window = std::make_unique<QWidget>();
        platform::qt::createControlSiteWidget(*site, window.get());
        window->show();

        auto sheet = platform::com::PropertySheet::open(runtime, {site.get()});
        ASSERT_TRUE(sheet.ok()) << sheet.status().message;
        dialog = std::make_unique<platform::qt::PropertySheetDialog>(std::move(*sheet), window.get());
        // Messages go into errors instead of a dialog, so nothing modal blocks the test.
        dialog->showError = [this](const std::string& message) { errors.push_back(message); };
        dialog->show();
    }

    // Types into a field of the MyProperties tab, as the user does.
    void type(const char* field, const QString& text) {
        auto* edit = dialog->findChild<QLineEdit*>(field);
        ASSERT_NE(edit, nullptr) << field;
        // Selecting first makes the typed text replace the field's contents, as a user retyping it
        // would.
        edit->selectAll();
        for (const QChar c : text) {
            // Key code 0 with the character as the event's text: the line edit inserts the text
            // whatever key would have produced it.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
        }
    }

    // Declared before runtime because members are built in declaration order and runtime's
    // registry path lies in temp; destruction in reverse order also removes dialog before window,
    // its Qt parent.
    wadeway_test::TempFolder temp{"wadeway-property-sheet"};
    platform::com::ComponentRuntime runtime{
        {fs::path(WADEWAY_BIN_DIR) / platform::com::kManifestFileName, temp / "no-such.registry"}};
    std::unique_ptr<platform::ControlSite> site;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<platform::qt::PropertySheetDialog> dialog;
    std::vector<std::string> errors;
};

TEST_F(PropertySheetOnQt, CaptionAndFontSizeTypedOnMyPropertiesShowOnTheStoneAfterApply) {
    QTabWidget* tabs = dialog->tabs();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), "Color");
    EXPECT_EQ(tabs->tabText(1), "Font");
    EXPECT_EQ(tabs->tabText(2), "MyProperties");
    EXPECT_FALSE(dialog->applyButton()->isEnabled()) << "the colour page shown first is unchanged";
    tabs->setCurrentIndex(2);
    EXPECT_TRUE(dialog->applyButton()->isEnabled()) << "loading marks MyProperties changed";

    type("txtCaption", "ZAP");
    type("txtFontSize", "14");
    // Apply writes the values into the control: caption and font size read back from the site,
    // Apply turns off again and the dialog stays open.
    wadeway_test::click(dialog->applyButton());

    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(site->label().caption(), "ZAP");
    EXPECT_FLOAT_EQ(site->label().font()->value().size, 14);
    EXPECT_FALSE(dialog->applyButton()->isEnabled());
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(PropertySheetOnQt, AFillStyleOfNineShowsTheMessageAndLeavesTheSheetOpen) {
    dialog->tabs()->setCurrentIndex(2);
    type("txtCaption", "LATE");
    type("txtFillStyle", "9");
    // OK with an invalid fill style gives one error naming FillStyle and 9, leaves the sheet open
    // with Apply still on, and changes neither the fill style nor the caption.
    wadeway_test::click(dialog->okButton());

    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("FillStyle"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("9"), std::string::npos) << errors[0];
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->applyButton()->isEnabled());
    EXPECT_EQ(site->label().caption(), "M") << "Caption comes after FillStyle and is not set";
    EXPECT_EQ(site->circle().fillStyle(), 1);
}

}  // namespace
