// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <vector>

#include "platform/platform.h"

namespace platform {

// One button of a message box: its caption (English, shown through tr), the
// word the page answers with when it is chosen, and what choosing it returns.
struct MessageButton {
    const char* caption = "";
    const char* answer = "";
    MessageResult result = MessageResult::Ok;
};

// The buttons of a box in the order they stand, and the one that Escape or
// the close box chooses. Every backend draws its boxes from this.
struct MessageButtonSet {
    std::vector<MessageButton> buttons;
    MessageButton escape;
};

MessageButtonSet messageButtonsOf(MessageButtons buttons);

// The place of the button that has the focus and answers Enter: the one the
// request names, or the first where it names none of those the box has.
std::size_t defaultButtonPlace(const MessageBoxRequest& request);

}  // namespace platform
