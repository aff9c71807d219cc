// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/controls.h"

namespace platform {

// What assistive technology is told about one control: derived here, once,
// from the control's own data, so that every backend says the same (the
// desktop through its accessibility interfaces, the browser through ARIA).
struct AccessibleInfo {
    AccessibleRole role = AccessibleRole::None;  // never Default
    std::string name;
    std::string description;
    bool live = false;       // changes of name or text are announced
    bool focusable = false;  // the keyboard can reach it
    bool checkable = false;
    bool checked = false;
    bool selected = false;  // the one chosen among its kind (the stone in play)
    bool disabled = false;
    bool hidden = false;
    bool readOnly = false;  // a text box that is read, not typed into
    // The label whose caption names the control (a text box's), or null.
    const Control* labelledBy = nullptr;
    // The control's latest announcement and how many it has made.
    std::string announcement;
    std::uint32_t announcementCount = 0;
};

AccessibleInfo describeAccessibly(const Control& control);

// A caption as it is read aloud: the "&" that marks an access key goes, a
// doubled "&&" reads as one "&", and blanks at either end go.
std::string withoutAccessKeys(std::string_view caption);

}  // namespace platform
