// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/platform.h"

class QWidget;

namespace platform::qt {

// A modal message box with the request's exact title, text (its "\r\n"
// line breaks shown as line breaks), buttons and icon. Closing the box
// answers as its escape button does: Cancel where there is one, No for
// Yes/No, OK for OK alone.
MessageResult showMessageBox(const MessageBoxRequest& request, QWidget* parent);

// A modal text-input box with OK and Cancel; Cancel answers an empty text.
std::string showInputBox(const InputBoxRequest& request, QWidget* parent);

}  // namespace platform::qt
