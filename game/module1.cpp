// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/module1.h"

#include "game/spash.h"
#include "game/wadewayfm.h"

namespace wadeway {

void Main(platform::Platform& platform, Spash& spash, Wadewayfm& main) {
    main.Spash = &spash;
    // The stones are set on the window before the splash and then the main window are shown.
    platform.show(spash);
    platform.show(main);
}

}  // namespace wadeway
