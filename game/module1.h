// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/platform.h"

namespace wadeway {

class Spash;
class Wadewayfm;

// The program's start: puts up the splash window without waiting, then loads
// and shows the main window (whose load runs to its end first, with the
// splash already up), and returns to the event loop.
void Main(platform::Platform& platform, Spash& spash, Wadewayfm& main);

}  // namespace wadeway
