// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sound/wave_player.h"
#include "platform/ui/controls.h"
#include "platform/ui/window.h"

namespace wadeway {

// The splash window: up while the main window loads and the game is set up,
// with a burst of applause from its own player.
class Spash final : public platform::Window {
  public:
    explicit Spash(platform::Platform& platform);

    platform::PictureBox& Picture3;  // banner with the maker's name
    platform::Label& Label1;         // "and"
    platform::PictureBox& Picture1;  // the game board
    platform::PictureBox& Picture2;  // the distributor's logo
    platform::Label& Label2;         // "Wadeway"
    platform::Label& Label3;         // the distributor's notice
    platform::Label& Label5;         // the maker's notice
    platform::MultimediaControl& MMControl1;

    void Form_Load();

    // The pictures the splash shows, in the order its boxes are made: a
    // backend may read them before the splash is built.
    static std::vector<std::string> pictureNames();
};

}  // namespace wadeway
