// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/settings_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/wadewayfm.h"
#include "platform/files/line_reading.h"
#include "platform/headless/headless_platform.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;
using platform::Color;

namespace {

constexpr Color kRed = 0x000000FF;
constexpr Color kGreen = 0x0000FF00;
constexpr Color kBlue = 0x00FF0000;
constexpr Color kBlack = 0x00000000;
constexpr Color kMagenta = 0x00FF00FF;

const std::string kSoundFolder = "C:\\Program Files\\Wadeway\\sound files\\";

// The shipped template is the good file every case starts from.
std::vector<std::string> templateItems() {
    // EXPECT_TRUE records a failed read but does not stop the test, so the split then runs on
    // whatever lines the read returned.
    const auto read = platform::readTextLines(fs::path(WADEWAY_SOURCE_DIR) / "data" / "wadeway.ini");
    EXPECT_TRUE(read.ok) << read.error;
    return wadeway::splitSettingsItems(read.lines);
}

// Joins the lines with CRLF endings, putting one after every line, the last included.
std::string asFile(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const auto& l : lines) {
        bytes += l + "\r\n";
    }
    return bytes;
}

// --- The main window's settings operations.

class WindowSettingsTest : public ::testing::Test {
  protected:
    // The program folder is the scratch folder, so ReadSettingsFile finds the wadeway.ini that
    // writeFile puts there.
    void SetUp() override {
        programFolder = std::make_unique<platform::ProgramFolder>(folder);
        window = std::make_unique<wadeway::Wadewayfm>(platform, random, *programFolder);
    }
    void TearDown() override { window.reset(); }
    void writeFile(const std::string& bytes) { scratch.write("wadeway.ini", bytes); }

    wadeway_test::TempFolder scratch{"wadeway-settings"};
    fs::path folder = scratch.path();
    platform::headless::HeadlessPlatform platform;
    platform::headless::ScriptedRandom random{{0.5}};
    std::unique_ptr<platform::ProgramFolder> programFolder;
    std::unique_ptr<wadeway::Wadewayfm> window;
};

// The indexes are positions in the split template. Items 13 and 19 are bare captions for the sound
// buttons, not Key=value lines. The other changed items keep their keys.
TEST_F(WindowSettingsTest, ReadingTheFileInTheProgramFolderSetsTheWindowsVariablesAndControls) {
    auto items = templateItems();
    items[2] = "FontSize=16";
    items[4] = "TeamA=green";
    items[6] = "Background=blue";
    items[11] = "Sound=no";
    items[13] = "Cheer";
    items[19] = "Yawn";
    items[22] = "TimerTickSound=tick.wav";
    writeFile(asFile(items));
    // The colour is set to red first, so a later kGreen can only come from the file.
    window->TeamAColor = kRed;

    ASSERT_TRUE(window->ReadSettingsFile());
    // The template splits into 26 items, and the indexes above depend on that.
    EXPECT_EQ(window->SettingsItemCount, 26);
    EXPECT_EQ(window->PanelFontSize, 16);
    EXPECT_EQ(window->QuestionBox.font().size, 16.0f);
    EXPECT_EQ(window->AnswerBox.font().size, 16.0f);
    EXPECT_EQ(window->TeamAColor, kGreen);
    EXPECT_EQ(window->BackgroundColor, kBlue);
    EXPECT_EQ(window->backColor(), kBlue);
    EXPECT_TRUE(window->NoSounds.isTrue());
    EXPECT_TRUE(window->mnuNoSound.checked());
    EXPECT_EQ(window->btnSoundA.caption(), "Cheer");
    EXPECT_EQ(window->btnSoundD.caption(), "Yawn");
    // MMControl2 keeps the template's file with the folder put in front.
    EXPECT_EQ(window->MMControl2.fileName(), kSoundFolder + "Clapping.wav");
    EXPECT_EQ(window->MMControl8.fileName(), "tick.wav");
    EXPECT_EQ(window->MMControl9.fileName(), kSoundFolder + "FlyinOff.wav");
}

// The first read sets the panels to 18. The second read has no number, so the size reads as 0 and
// is not put on the panels.
TEST_F(WindowSettingsTest, APanelFontSizeWithoutANumberReadsAs0AndLeavesThePanelsAsTheyAre) {
    auto items = templateItems();
    items[2] = "FontSize=18";
    writeFile(asFile(items));
    ASSERT_TRUE(window->ReadSettingsFile());

    items[2] = "FontSize=";
    writeFile(asFile(items));
    ASSERT_TRUE(window->ReadSettingsFile());
    EXPECT_EQ(window->PanelFontSize, 0);
    EXPECT_EQ(window->QuestionBox.font().size, 18.0f);
    EXPECT_EQ(window->AnswerBox.font().size, 18.0f);
}

// No file is written. The read fails by returning false and shows no message of its own.
TEST_F(WindowSettingsTest, WithoutASettingsFileTheReadFailsForTheSetUpsProblemMessage) {
    EXPECT_FALSE(window->ReadSettingsFile());
    EXPECT_TRUE(platform.messages().empty());
}

// ConvertColor writes the named colour into the Color it is given. Starting from black shows that
// it wrote there.
TEST_F(WindowSettingsTest, ConvertColorIsAnOperationOfTheWindow) {
    Color c = kBlack;
    window->ConvertColor("Magenta", c);
    EXPECT_EQ(c, kMagenta);
}

}  // namespace
