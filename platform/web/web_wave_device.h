// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

#include "platform/files/program_folder.h"
#include "platform/sound/wave_player.h"

namespace platform::web {

class WebPlatform;

// A wave player on Web Audio. It takes the desktop device's commands in the
// same order and with the same meaning: "Open" reads the file (from the
// program folder in the browser's storage), "Play" starts it from the
// beginning, "Stop" and "Close" end its sound; a play cuts only what this
// player was sounding, so the eleven players overlap as on the desktop. A
// failed command leaves the player silent and reports nothing.
std::unique_ptr<WaveDevice> createWebWaveDevice(const ProgramFolder& folder, std::string playerName,
                                                int deviceId, WebPlatform& platform);

}  // namespace platform::web
