// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "platform/component/component_types.h"
#include "platform/component/property_sheet.h"

namespace platform::com {

// The host's own page for an id a control names (kStandardColorPageId,
// kStandardFontPageId), or null for a page that a library serves.
//
// The colour page lists the control's colour-typed properties and shows the
// colour of the one chosen, which the user changes with the host's colour
// chooser; the font page edits the control's font-typed property. Both load
// from the first selected control and, unlike a control's own page, apply
// what the user changed to every selected control, leaving the rest alone.
std::unique_ptr<HostPropertyPage> makeStandardPage(const Guid& id);

}  // namespace platform::com
