// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the settings reader as the file's contents: the
// item reader, the numbers, the colour words and the item-by-item application.
// The file-level target (fuzz_settings_read) goes through the real reader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/settings_target.h"
#include "game/settings_file.h"
#include "platform/files/line_reading.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto items = wadeway::splitSettingsItems(platform::splitLines(bytes));

    fuzz::CheckingSettingsTarget target;
    const auto result = wadeway::applySettingsItems(items, target);
    if (result.outcome == wadeway::SettingsOutcome::Failed &&
        (result.failedItem < 1 || result.failedItem > 25)) {
        __builtin_trap();
    }
    // Most inputs do not hold exactly 25 items; bring them to 25 so that every
    // item's value extraction is reached as well.
    items.resize(wadeway::kSettingsItems);
    wadeway::applySettingsItems(items, target);

    for (const auto& item : items) {
        platform::Color c = 0x00123456;
        wadeway::convertColor(item, c);
        if (wadeway::readLeadingNumber(item) < 0) {
            __builtin_trap();
        }
    }
    return 0;
}
