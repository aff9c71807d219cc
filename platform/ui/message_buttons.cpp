// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/message_buttons.h"

#include "platform/text/translation.h"

namespace platform {

namespace {

// Each button is a constant built from trNoop captions, so each box can rebuild its set by copying
// them.
constexpr MessageButton kOk{trNoop("OK"), "ok", MessageResult::Ok};
constexpr MessageButton kCancel{trNoop("Cancel"), "cancel", MessageResult::Cancel};
constexpr MessageButton kYes{trNoop("&Yes"), "yes", MessageResult::Yes};
constexpr MessageButton kNo{trNoop("&No"), "no", MessageResult::No};
constexpr MessageButton kRetry{trNoop("&Retry"), "retry", MessageResult::Retry};

}  // namespace

// The Ok case breaks to the fallback after the switch, which also catches any value outside the
// enumeration. Escape picks Cancel where the box has one, otherwise No (YesNo) or OK.
MessageButtonSet messageButtonsOf(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok:
            break;
        case MessageButtons::OkCancel:
            return {{kOk, kCancel}, kCancel};
        case MessageButtons::YesNoCancel:
            return {{kYes, kNo, kCancel}, kCancel};
        case MessageButtons::YesNo:
            return {{kYes, kNo}, kNo};
        case MessageButtons::RetryCancel:
            return {{kRetry, kCancel}, kCancel};
    }
    return {{kOk}, kOk};
}

std::size_t defaultButtonPlace(const MessageBoxRequest& request) {
    const std::size_t count = messageButtonsOf(request.buttons).buttons.size();
    // Example: for YesNoCancel, 2 gives 2 (Cancel), while 3 or -1 gives 0 (Yes).
    return request.defaultButton >= 0 && static_cast<std::size_t>(request.defaultButton) < count
               ? static_cast<std::size_t>(request.defaultButton)
               : 0;
}

}  // namespace platform
