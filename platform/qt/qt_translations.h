// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

class QCoreApplication;

namespace platform::qt {

// Loads Qt's own translations of its standard dialogs and buttons (the file
// dialog, the message boxes' OK, Cancel, Yes, No...) for the language our
// catalogue was found in, so the whole program speaks one language. Nothing
// is loaded for English (an empty language). Returns whether Qt has them.
bool installQtTranslations(QCoreApplication& app, const std::string& language);

}  // namespace platform::qt
