// SPDX-License-Identifier: GPL-3.0-or-later
// Prints where the desktop game draws the centre of each stone, in pixels of
// the board's client area at 1024 x 768 (scale 1): the stones are created by
// class id from the built control library, as the game creates them, and
// their twips go through the Qt backend's one twips function. The browser's
// end-to-end test holds the page's stones to these positions.
//
// Usage: stone_centres   (JSON on standard output: [{"name", "x", "y"}, ...])
#include <cstdio>
#include <filesystem>
#include <string>

#include "game/board.h"
#include "game/wadewayfm.h"
#include "platform/component/component_runtime.h"
#include "platform/component/control_site.h"
#include "platform/events/clock_random.h"
#include "platform/files/program_folder.h"
#include "platform/headless/headless_platform.h"
#include "platform/qt/twips.h"

int main() {
    platform::headless::HeadlessPlatform platform;
    platform::ClockRandom random;
    platform::ProgramFolder folder{std::filesystem::temp_directory_path() / "wadeway-stone-centres-unused"};
    platform::com::ComponentRuntime runtime;
    wadeway::Wadewayfm form{platform, random, folder};
    std::string error;
    if (!form.CreateStones(wadeway::roundButtonStones(runtime), error)) {
        std::fprintf(stderr, "the stones cannot be created: %s\n", error.c_str());
        return 1;
    }
    std::printf("[\n");
    for (std::size_t i = 0; i < form.RoundButton1.size(); ++i) {
        const QRect box = platform::qt::TwipsScale::toPixels(form.RoundButton1[i]->rect());
        std::printf("  {\"name\": \"RoundButton1(%zu)\", \"x\": %.1f, \"y\": %.1f}%s\n", i,
                    box.left() + box.width() / 2.0, box.top() + box.height() / 2.0,
                    i + 1 < form.RoundButton1.size() ? "," : "");
    }
    std::printf("]\n");
    return 0;
}
