// SPDX-License-Identifier: GPL-3.0-or-later
// A settings target for the fuzz targets: it takes every value the reader
// hands out and checks that each lies in the range its control accepts.
#pragma once

#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "game/settings_file.h"

namespace fuzz {

class CheckingSettingsTarget final : public wadeway::SettingsTarget {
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
    platform::Color colors_[4] = {};
};

}  // namespace fuzz
