// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// What a message box asks, as every program asks it through the platform.
enum class MessageButtons { Ok, OkCancel, YesNoCancel, YesNo, RetryCancel };
enum class MessageIcon { None, Stop, Question, Exclamation, Information };
enum class MessageResult { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageBoxRequest {
    std::string text;  // may hold "\r\n" line breaks
    std::string title;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
    // The button that has the focus and answers ENTER, counted from 0 in the
    // order the buttons stand (OK, Cancel; Yes, No, Cancel; Retry, Cancel).
    int defaultButton = 0;
};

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
