// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quizfile/settings_file.h"

namespace wadeway {

// Where the game keeps its settings, as a fixed program path.
inline constexpr const char* kSettingsFilePath = "C:\\program files\\wadeway\\wadeway.ini";

// The format's reading and rules, under the game's own names.
using quizfile::applySettingsItems;
using quizfile::convertColor;
using quizfile::kSettingsItems;
using quizfile::numberAtStart;
using quizfile::NumberSyntax;
using quizfile::readLeadingNumber;
using quizfile::readSettingsFile;
using quizfile::SettingsOutcome;
using quizfile::SettingsResult;
using quizfile::SettingsTarget;
using quizfile::splitSettingsItems;

}  // namespace wadeway
