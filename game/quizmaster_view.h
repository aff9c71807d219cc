// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <utility>

#include "platform/ui/controls.h"
#include "platform/ui/window.h"

namespace wadeway {

class Wadewayfm;

// The quizmaster's own window beside the projected board: the question, its
// answer from the moment it is asked, the countdown, whose turn it is and a
// small map of the stones, with the board's buttons for running the game.
// It holds no state of the game: it reads the board's after every change of
// one of the board's controls, and each of its buttons and stones presses the
// board's own, so nothing it does differs from a click on the board.
class QuizmasterView final : public platform::Window {
  public:
    explicit QuizmasterView(Wadewayfm& board);
    ~QuizmasterView() override;

    // --- What the quizmaster reads.
    platform::Label& lblStone;     // the stone in play, as the board labels it
    platform::Label& lblQuestion;  // the question as the board shows it
    platform::Label& lblAnswer;    // its answer, before the board shows it
    platform::Label& lblTimer;     // seconds left, paused, or time up
    platform::Shape& shpLamp;      // the board's Next Player lamp
    platform::Label& lblTurn;      // "Team A to play"

    // --- The board's buttons, each pressing the board's button of that name.
    platform::Button& btnStart;
    platform::Button& btnAnswer;
    platform::Button& btnRight;
    platform::Button& btnWrong;
    platform::Button& btnPauseTimer;
    platform::Button& btnAWins;
    platform::Button& btnBWins;
    platform::Button& btnDraw;
    platform::Button& btnStopSound;

    // The map: one button per stone, at the stone's place on a small board.
    std::array<platform::Button*, 23> Stone{};

    // Reads the board again into every control.
    void refresh();

  private:
    void follow(bool on);

    Wadewayfm& board_;
    // Each bank on the map beside the board's, each button beside the board's.
    std::array<std::pair<platform::Shape*, const platform::Shape*>, 4> banks_{};
    std::array<std::pair<platform::Button*, platform::Button*>, 9> buttons_{};
};

}  // namespace wadeway
