// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/wadewayfm.h"
#include "platform/component/component_property_bag.h"
#include "platform/component/component_runtime.h"

namespace wadeway {

// The round-button class the stones are made of.
extern const platform::com::Guid kRoundButtonClassId;

// The bag the window stored each stone in: 1935 twips square (3413 x 0.01 mm),
// "Arial Black" 48 pt bold, fill 0x00FF8080 solid, font size 48.
platform::com::MemoryPropertyBag storedStoneBag();

// Makes the stones through the component run time, by class id, restoring
// each from the stored bag. The game does not link the control's library:
// the run time loads it.
StoneFactory roundButtonStones(platform::com::ComponentRuntime& runtime);

}  // namespace wadeway
