// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/types.h"
#include "platform/ui/window.h"

namespace platform::web {

// "#rrggbb" for a colour as the programs keep it; a system colour resolves to
// the classic system palette, as on the desktop.
std::string cssColor(Color color);

// A text of the programs (UTF-8 or Windows-1252 bytes) as a JSON string in
// UTF-8, quotes included.
std::string jsonText(const std::string& bytes);

// What the page needs to draw one control, as a JSON object: its kind, its
// place in twips (the page turns twips into pixels in one function), and the
// properties of its kind. A hosted control carries its surface's parts: the
// circle as it looks and the caption in its box.
// `readText` gives what the page shows of a text the user only reads (a
// read-only box's); without it the text goes as it stands.
using TextForReading = std::function<std::string(const std::string&)>;
std::string describeControl(const Control& control, int id, int containerId,
                            const TextForReading& readText = {});
// A menu entry and its items, recursively; `ids` gives each item its number.
std::string describeMenu(const MenuItem& item, const std::map<const Control*, int>& ids);
// `focusId` is the control that takes the focus when the window comes up
// (0 for none), as the desktop gives it to the first in the tab order.
std::string describeWindow(const Window& window, int id, int focusId = 0);

}  // namespace platform::web
