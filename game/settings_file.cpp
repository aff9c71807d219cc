// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's side of the settings file: its variables and controls as
// what the file sets.
#include "game/settings_file.h"

#include "game/wadewayfm.h"

namespace wadeway {

namespace {

class WindowSettingsTarget final : public SettingsTarget {
  public:
    explicit WindowSettingsTarget(Wadewayfm& window) : w_(window) {}

    void setPanelFontSize(std::int16_t points) override {
        w_.PanelFontSize = points;
        // An item without a number reads as 0, which would draw the question
        // at a pixel's height: the panels keep the size they have instead.
        if (points > 0) {
            w_.QuestionBox.setFontSize(points);
            w_.AnswerBox.setFontSize(points);
        }
    }
    platform::Color& teamAColor() override { return w_.TeamAColor; }
    platform::Color& teamBColor() override { return w_.TeamBColor; }
    platform::Color& backgroundColor() override { return w_.BackgroundColor; }
    void showBackground() override { w_.setBackColor(w_.BackgroundColor); }
    platform::Color& stoneColor() override { return w_.StoneColor; }
    void setTimerSeconds(std::int16_t seconds) override { w_.TimerSeconds = seconds; }
    void setNoSounds(bool silent) override {
        w_.NoSounds = platform::Bool16::of(silent);
        w_.mnuNoSound.setChecked(silent);
    }
    void setSoundFile(int player, const std::string& path) override {
        w_.MMControl[static_cast<std::size_t>(player)]->setFileName(path);
    }
    void setSoundCaption(int button, const std::string& caption) override {
        platform::Button* buttons[] = {&w_.btnSoundA, &w_.btnSoundB, &w_.btnSoundC, &w_.btnSoundD};
        buttons[button]->setCaption(caption);
    }

  private:
    Wadewayfm& w_;
};

}  // namespace

void Wadewayfm::ConvertColor(const std::string& word, platform::Color& color) {
    convertColor(word, color);
}

bool Wadewayfm::ReadSettingsFile() {
    SettingsItemCount = 1;
    WindowSettingsTarget target(*this);
    const auto result = readSettingsFile(folder_.resolve(kSettingsFilePath), target, platform_);
    SettingsItemCount = result.itemCount;
    return result.outcome != SettingsOutcome::Failed;
}

}  // namespace wadeway
