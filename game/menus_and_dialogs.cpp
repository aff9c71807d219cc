// SPDX-License-Identifier: GPL-3.0-or-later
// The menu commands that belong to no play, the Quit button, and the close box.
#include <cmath>
#include <string>

#include "game/settings_file.h"
#include "game/wadewayfm.h"
#include "platform/text/translation.h"

namespace wadeway {

namespace {

constexpr const char* kProgramTitle = "Wadeway";
constexpr const char* kAboutText =
    platform::trNoop("Quillmere Wadeway\r\n\r\nVersion History:\r\n    First issue");
constexpr const char* kTimerPrompt = platform::trNoop("Enter a new timer value in seconds");
constexpr const char* kTimerTitle = platform::trNoop("Wadeway - Timer");
constexpr const char* kTimerDefault = "15";
constexpr const char* kHelpFile = "C:\\Program Files\\Wadeway\\Help Files\\Help.chm";
constexpr const char* kCloseBoxWarning = platform::trNoop(
    "Ending the program this way prevents updating the data file, please use QUIT in future");

// The countdown length is a 16-bit number of seconds.
constexpr double kLeastSeconds = -32768;
constexpr double kMostSeconds = 32767;

}  // namespace

void Wadewayfm::connectMenus() {
    mnuAlternate.onClick = [this] { mnuAlternate_Click(); };
    mnuChangeTime.onClick = [this] { mnuChangeTime_Click(); };
    mnuAbout.onClick = [this] { mnuAbout_Click(); };
    mnuHelp.onClick = [this] { mnuHelp_Click(); };
}

void Wadewayfm::mnuAlternate_Click() {
    // The check mark is the setting itself; Right reads it.
    mnuAlternate.setChecked(!mnuAlternate.checked());
}

void Wadewayfm::mnuChangeTime_Click() {
    const std::string typed =
        platform_.inputBox({platform::tr(kTimerPrompt), platform::tr(kTimerTitle), kTimerDefault});
    // Halves go to the even neighbour (the default rounding mode).
    const double seconds = std::nearbyint(numberAtStart(typed, NumberSyntax::Typed));
    if (!(seconds >= kLeastSeconds && seconds <= kMostSeconds)) {
        platform_.messageBox(
            {platform::fill(platform::tr("The timer takes a whole number of seconds from -32768 to 32767.\r\n"
                                         "The countdown stays at %1 seconds."),
                            {std::to_string(TimerSeconds)}),
             platform::tr(kTimerTitle), platform::MessageButtons::Ok, platform::MessageIcon::Exclamation});
        return;
    }
    TimerSeconds = static_cast<std::int16_t>(seconds);
}

void Wadewayfm::mnuAbout_Click() {
    // The program's own words, then its version on a line of its own, which a
    // teacher who reports a problem can read off.
    platform_.messageBox({platform::tr(kAboutText) + "\r\n\r\n" +
                              platform::fill(platform::tr("Version %1"), {WADEWAY_VERSION}),
                          kProgramTitle, platform::MessageButtons::Ok, platform::MessageIcon::None});
}

void Wadewayfm::mnuHelp_Click() {
    // The viewer reports a missing or unreadable file itself.
    platform_.showHelp(this, kHelpFile, 0, 0);
}

void Wadewayfm::Form_Unload(bool& Cancel) {
    platform_.messageBox({platform::tr(kCloseBoxWarning), kProgramTitle, platform::MessageButtons::Ok,
                          platform::MessageIcon::None});
    for (std::size_t player = 1; player < MMControl.size(); ++player) {
        MMControl[player]->setCommand("Close");
    }
    // With the board gone the view has nothing left to follow.
    CloseQuizmasterView();
    // The window always closes; the question file is deliberately not saved.
    Cancel = false;
}

}  // namespace wadeway
