// Feeds arbitrary bytes to the settings reader as the file's contents: the
// item reader, the numbers, the colour words and the item-by-item application.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/settings_file.h"
#include "platform/text_file.h"

namespace {

class NullTarget final : public wadeway::SettingsTarget {
  public:
    void setPanelFontSize(std::int16_t points) override { check(points >= 0 && points <= 99); }
    platform::Color& teamAColor() override { return colors_[0]; }
    platform::Color& teamBColor() override { return colors_[1]; }
    platform::Color& backgroundColor() override { return colors_[2]; }
    void showBackground() override {}
    platform::Color& stoneColor() override { return colors_[3]; }
    void setTimerSeconds(std::int16_t seconds) override { check(seconds >= 0 && seconds <= 99); }
    void setNoSounds(bool) override {}
    void setSoundFile(int player, const std::string&) override { check(player >= 2 && player <= 9); }
    void setSoundCaption(int button, const std::string&) override { check(button >= 0 && button <= 3); }

  private:
    static void check(bool ok) {
        if (!ok) {
            __builtin_trap();
        }
    }
    platform::Color colors_[4] = {};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto items = wadeway::splitSettingsItems(platform::splitLines(bytes));

    NullTarget target;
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
