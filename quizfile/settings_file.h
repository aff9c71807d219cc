// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/text/translation.h"
#include "platform/types.h"

// The settings file as both programs read it: its 25 items, how they are
// split and read, and what each sets.
namespace quizfile {

// A well-formed settings file holds this many items; the count of the items
// starts at 1, so `SettingsItemCount` ends at one more.
inline constexpr int kSettingsItems = 25;
inline constexpr const char* kSettingsEndMarker = "[EndOfFile]";

inline constexpr const char* kSettingsTitle = "Quillmere Wadeway";
// The two messages are shown through tr().
inline constexpr const char* kWrongItemCountMessage = platform::trNoop(
    "The ini file has an incorrect number of lines (should be 26) so cannot be read\r\n"
    "The defaults will be loaded instead. Please check the ini file later");
inline constexpr const char* kEndMarkerMessage = platform::trNoop(
    "INI File error. The program has reached the end of the wadeway.ini file unexpectedly\r\n"
    "You should check the file against the supplied template.\r\n\r\n"
    "You may experience unusual effects or the program might not run properly");

// Splits the lines of a settings file into items. An item ends at a comma or
// at the end of its line, so an empty line is one empty item. An item that
// begins with a double quote runs to the next double quote (or the end of
// the line) and is taken without its quotes, commas included; what follows
// the closing quote up to the item's end is dropped. Everything else of an
// item is kept as it stands, blanks included.
std::vector<std::string> splitSettingsItems(const std::vector<std::string>& lines);

// How much of a text's start may make up its number.
enum class NumberSyntax {
    // Leading blanks and tabs, then digits with at most one decimal point: the
    // settings and usage lines, whose values are never negative.
    Plain,
    // Blanks, tabs and line feeds anywhere are ignored; then a sign, digits with
    // one decimal point and an exponent (E or D), or &H / &O followed by
    // hexadecimal or octal digits: what a quizmaster types.
    Typed,
};

// The value of the number at the start of `text`, not rounded: reading stops
// at the first character that cannot continue it, and a text without a
// number gives 0. A value too large for a double gives an infinity.
double numberAtStart(std::string_view text, NumberSyntax syntax);

// Reads a number as the settings and usage lines hold it: leading blanks are
// skipped, reading stops at the first character that cannot continue a
// decimal number, no number gives 0, and the value is rounded to a whole
// number (halves to even). Saturates at the limits of a 32-bit integer.
std::int32_t readLeadingNumber(std::string_view text);

// The colour a colour word names, in lower case after the word is put in
// lower case; any other word (the empty one, one with blanks) leaves `color`.
void convertColor(const std::string& word, platform::Color& color);

// The window's variables and controls that the settings file sets, in the
// order it sets them. The colours are handed out by reference, because an
// unknown colour word leaves the colour as it is.
class SettingsTarget {
  public:
    virtual ~SettingsTarget() = default;
    // `PanelFontSize`, and both panels take it at once.
    virtual void setPanelFontSize(std::int16_t points) = 0;
    virtual platform::Color& teamAColor() = 0;
    virtual platform::Color& teamBColor() = 0;
    virtual platform::Color& backgroundColor() = 0;
    // The window takes `backgroundColor()`, whether the word was known or not.
    virtual void showBackground() = 0;
    virtual platform::Color& stoneColor() = 0;
    virtual void setTimerSeconds(std::int16_t seconds) = 0;
    // `NoSounds` and the check mark of the No Sounds menu item.
    virtual void setNoSounds(bool silent) = 0;
    // The file name of wave player 2 to 9.
    virtual void setSoundFile(int player, const std::string& path) = 0;
    // The caption of sound button 0 to 3 (A to D).
    virtual void setSoundCaption(int button, const std::string& caption) = 0;
};

enum class SettingsOutcome {
    Applied,           // all 25 items applied
    WrongItemCount,    // not 25 items: nothing applied, the defaults hold
    EndMarkerMissing,  // items 1 to 24 applied, item 25 is not the end marker
    Failed,            // the file cannot be read, or an item is too short for its label
};

struct SettingsResult {
    SettingsOutcome outcome = SettingsOutcome::Failed;
    // One more than the number of items (what `SettingsItemCount` holds);
    // 1 when the file could not be read. The read stops at the 26th item, so
    // a file of more items counts as 26 of them.
    std::int16_t itemCount = 1;
    // The item (1 to 25) that was too short, or 0.
    int failedItem = 0;
    std::string error;
};

// Applies items 1 to 25 in order and stops at the first item that is too short
// for its label; what the items before it set stays set.
SettingsResult applySettingsItems(const std::vector<std::string>& items, SettingsTarget& target);

// The whole read of the settings file at `path`: counts the items as it
// reads (refusing the file at its 26th), applies them when there are exactly
// 25, and shows the wrong-count or end-marker message through `platform`.
// `Failed` is for the set-up's problem message.
SettingsResult readSettingsFile(const std::filesystem::path& path, SettingsTarget& target,
                                platform::Platform& platform);

}  // namespace quizfile
