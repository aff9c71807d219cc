// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary bytes as the settings file through the game's own read: the
// streaming reader that counts items as it goes and refuses the file at its
// 26th, the item-by-item application and the messages. Checks that the
// streaming count agrees with the whole-buffer split, and that a file of
// exactly 25 items is applied as the in-memory reader would apply it.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fuzz/settings_target.h"
#include "game/settings_file.h"
#include "platform/files/line_reading.h"
#include "platform/headless/headless_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = fuzz::asBytes(data, size);
    const auto file = fuzz::scratch().write("wadeway.ini", bytes);

    platform::headless::HeadlessPlatform host;
    fuzz::CheckingSettingsTarget target;
    const wadeway::SettingsResult read = wadeway::readSettingsFile(file, target, host);

    const auto items = wadeway::splitSettingsItems(platform::splitLines(bytes));
    // The reader decides how lines end from the file's first part: a file
    // that passes the limit with lone LFs as line ends, up to the line its
    // first CR LF ends, stays refused, whatever it holds read as a whole.
    const auto firstPart = fuzz::upToFirstCrLf(bytes);
    const bool refusedEarly =
        wadeway::splitSettingsItems(platform::splitLines(firstPart)).size() > wadeway::kSettingsItems;
    const auto refusedCount = static_cast<std::int16_t>(wadeway::kSettingsItems + 2);
    if (items.size() != static_cast<std::size_t>(wadeway::kSettingsItems) || refusedEarly) {
        fuzz::check(read.outcome == wadeway::SettingsOutcome::WrongItemCount);
        const auto counted = std::min<std::size_t>(items.size(), wadeway::kSettingsItems + 1);
        fuzz::check(read.itemCount == static_cast<std::int16_t>(counted + 1) ||
                    (refusedEarly && read.itemCount == refusedCount));
        return 0;
    }
    fuzz::CheckingSettingsTarget again;
    const wadeway::SettingsResult applied = wadeway::applySettingsItems(items, again);
    fuzz::check(read.outcome == applied.outcome && read.failedItem == applied.failedItem &&
                read.itemCount == applied.itemCount);
    return 0;
}
