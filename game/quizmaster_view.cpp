// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/quizmaster_view.h"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include "game/wadewayfm.h"
#include "platform/component/control_site.h"
#include "platform/text/translation.h"

namespace wadeway {

using platform::Color;
using platform::trNoop;
using platform::TwipsRect;

namespace {

constexpr Color kViewBack = 0x00302020;
constexpr Color kHeading = 0x0080FFFF;
constexpr Color kText = platform::kWhite;
constexpr Color kAnswerText = 0x0080FF80;

// The map draws the board at this fraction of its size, from the top left of
// its banks.
constexpr float kMapScale = 0.4f;
constexpr float kMapLeft = 5880;
constexpr float kMapTop = 240;
constexpr float kBoardLeft = 825;
constexpr float kBoardTop = 300;

// A stone on the map: a button small enough that its neighbours in the
// staggered rows do not cover it, at the stone's centre.
constexpr float kMapStoneWidth = 540;
constexpr float kMapStoneHeight = 330;

TwipsRect onMap(const TwipsRect& board) {
    return {kMapLeft + (board.left - kBoardLeft) * kMapScale, kMapTop + (board.top - kBoardTop) * kMapScale,
            board.width * kMapScale, board.height * kMapScale};
}

platform::Label& addLabel(platform::Window& w, const char* name, TwipsRect rect, const char* caption,
                          platform::FontDesc font, Color color, bool border = false) {
    auto label = std::make_unique<platform::Label>(name, rect);
    label->setCaption(platform::tr(caption));
    label->setFont(std::move(font));
    label->setForeColor(color);
    label->setTransparent(true);
    label->setBorder(border);
    label->setWordWrap(true);
    return w.add(std::move(label));
}

platform::Button& addButton(platform::Window& w, const char* name, TwipsRect rect) {
    auto button = std::make_unique<platform::Button>(name, rect);
    button->setFont(platform::font("Arial", 9.75f, true));
    button->setGraphical(true);
    return w.add(std::move(button));
}

platform::Shape& addShape(platform::Window& w, const char* name, TwipsRect rect, platform::ShapeKind kind) {
    auto shape = std::make_unique<platform::Shape>(name, rect);
    shape->setShape(kind);
    shape->setFillStyle(platform::kFillSolid);
    return w.add(std::move(shape));
}

// Each setter tells the screen of a change even when the value is the same;
// the view is read again after every change on the board, so only what
// differs is passed on.
void show(platform::Label& label, const std::string& text) {
    if (label.caption() != text) {
        label.setCaption(text);
    }
}

void mirror(platform::Button& view, platform::Button& board) {
    if (view.caption() != board.caption()) {
        view.setCaption(board.caption());
    }
    if (view.backColor() != board.backColor()) {
        view.setBackColor(board.backColor());
    }
    if (view.visible() != board.visible()) {
        view.setVisible(board.visible());
    }
    if (view.enabled() != board.enabled()) {
        view.setEnabled(board.enabled());
    }
}

void mirror(platform::Shape& view, const platform::Shape& board) {
    if (view.fillColor() != board.fillColor()) {
        view.setFillColor(board.fillColor());
    }
}

// What the countdown is at: running (the seconds left, the full time before
// its first tick), paused, or run out with the question still open.
std::string countdownText(const Wadewayfm& board) {
    const int left = board.TimerSeconds - board.SecondsElapsed;
    if (board.Timer1.enabled()) {
        return secondsLeftText(left);
    }
    if (board.TimerPaused.isTrue()) {
        return platform::fill(platform::tr("Timer paused: %1 seconds left"), {std::to_string(left)});
    }
    const bool timeUp = board.btnAnswer.visible() && !board.btnRight.visible() && !board.btnWrong.visible() &&
                        !board.btnPauseTimer.enabled();
    return timeUp ? platform::tr("Time is up") : std::string();
}

}  // namespace

QuizmasterView::QuizmasterView(Wadewayfm& board)
    : platform::Window("QuizmasterView"),
      lblStone(
          addLabel(*this, "lblStone", {1320, 120, 4320, 360}, "", platform::font("Arial", 12, true), kText)),
      lblQuestion(addLabel(*this, "lblQuestion", {240, 840, 5400, 1560}, "", platform::font("Arial", 12),
                           kText, true)),
      lblAnswer(addLabel(*this, "lblAnswer", {240, 2880, 5400, 1080}, "", platform::font("Arial Black", 14),
                         kAnswerText, true)),
      lblTimer(
          addLabel(*this, "lblTimer", {240, 4080, 5400, 360}, "", platform::font("Arial", 12, true), kText)),
      shpLamp(addShape(*this, "shpLamp", {240, 4860, 540, 540}, platform::ShapeKind::Circle)),
      lblTurn(
          addLabel(*this, "lblTurn", {960, 4980, 4680, 360}, "", platform::font("Arial", 12, true), kText)),
      btnStart(addButton(*this, "btnStart", {240, 5700, 1500, 600})),
      btnAnswer(addButton(*this, "btnAnswer", {1860, 5700, 2100, 600})),
      btnRight(addButton(*this, "btnRight", {4080, 5700, 1500, 600})),
      btnWrong(addButton(*this, "btnWrong", {5700, 5700, 1500, 600})),
      btnPauseTimer(addButton(*this, "btnPauseTimer", {7320, 5700, 1500, 600})),
      btnAWins(addButton(*this, "btnAWins", {240, 6420, 1800, 600})),
      btnBWins(addButton(*this, "btnBWins", {2160, 6420, 1800, 600})),
      btnDraw(addButton(*this, "btnDraw", {4080, 6420, 1800, 600})),
      btnStopSound(addButton(*this, "btnStopSound", {6000, 6420, 2100, 600})),
      board_(board) {
    setCaption(platform::tr("Wadeway - Quizmaster"));
    setBackColor(kViewBack);
    setSizable(false);
    setDetached(true);
    setDesignRect({0, 0, 9600, 7260});

    addLabel(*this, "lblStoneHead", {240, 120, 1080, 360}, trNoop("Stone"), platform::font("Arial", 12, true),
             kHeading);
    addLabel(*this, "lblQuestionHead", {240, 540, 5400, 300}, trNoop("Question"),
             platform::font("Arial", 10, true), kHeading);
    addLabel(*this, "lblAnswerHead", {240, 2580, 5400, 300}, trNoop("Answer"),
             platform::font("Arial", 10, true), kHeading);
    addLabel(*this, "lblLampHead", {240, 4560, 2400, 300}, trNoop("Next Player"),
             platform::font("Arial", 10, true), kHeading);
    shpLamp.setBorderColor(platform::kBlue);
    shpLamp.setBorderWidth(3);
    // The lamp says whose turn it is, as the board's does; the question and
    // its answer are read out as they change.
    shpLamp.setAccessibleRole(platform::AccessibleRole::Status);
    lblQuestion.setAccessibleLive(true);
    lblAnswer.setAccessibleLive(true);

    // The banks frame the map as they frame the board, in the teams' colours.
    const std::pair<const char*, const platform::Shape*> banks[] = {{"shpBank1", &board.Shape1},
                                                                    {"shpBank2", &board.Shape2},
                                                                    {"shpBank3", &board.Shape3},
                                                                    {"shpBank4", &board.Shape4}};
    for (std::size_t i = 0; i < banks_.size(); ++i) {
        platform::Shape& shape =
            addShape(*this, banks[i].first, onMap(banks[i].second->rect()), platform::ShapeKind::Rectangle);
        shape.setBorderWidth(0);
        shape.setAccessibleRole(platform::AccessibleRole::None);
        banks_[i] = {&shape, banks[i].second};
    }
    for (std::size_t i = 0; i < Stone.size(); ++i) {
        const TwipsRect home = onMap(Wadewayfm::stoneHome(static_cast<int>(i)));
        auto button = std::make_unique<platform::Button>(
            "Stone",
            TwipsRect{home.left + (home.width - kMapStoneWidth) / 2,
                      home.top + (home.height - kMapStoneHeight) / 2, kMapStoneWidth, kMapStoneHeight});
        button->setIndex(static_cast<int>(i));
        button->setFont(platform::font("Arial", 8.25f, true));
        button->setGraphical(true);
        // A stone on the map plays the board's stone as a click in the middle
        // of its caption would, and only when the board would take that click.
        button->onClick = [this, i] {
            platform::ControlSite* stone = board_.RoundButton1[i];
            if (stone != nullptr) {
                const TwipsRect box = stone->label().box();
                stone->clickAt(box.left + box.width / 2, box.top + box.height / 2);
            }
        };
        Stone[i] = &add(std::move(button));
    }

    buttons_ = {{{&btnStart, &board.btnStart},
                 {&btnAnswer, &board.btnAnswer},
                 {&btnRight, &board.btnRight},
                 {&btnWrong, &board.btnWrong},
                 {&btnPauseTimer, &board.btnPauseTimer},
                 {&btnAWins, &board.btnAWins},
                 {&btnBWins, &board.btnBWins},
                 {&btnDraw, &board.btnDraw},
                 {&btnStopSound, &board.btnStopSound}}};
    for (const auto& [view, boards] : buttons_) {
        platform::Button* target = boards;
        // The board's click: its handler runs only when the board's button
        // can be pressed, whatever this one shows.
        view->onClick = [target] { target->click(); };
    }

    onLoad = [this] {
        follow(true);
        refresh();
    };
    onUnload = [this](bool& cancel) {
        cancel = false;
        follow(false);
    };
}

QuizmasterView::~QuizmasterView() {
    follow(false);
}

void QuizmasterView::follow(bool on) {
    if (on) {
        board_.onControlChanged = [this](platform::Control&) { refresh(); };
    } else {
        board_.onControlChanged = nullptr;
    }
}

void QuizmasterView::refresh() {
    const Wadewayfm& board = board_;
    // The question is on show from the moment it was looked up; its answer
    // belongs to it, long before Get Answer puts it on the board.
    const bool asked = !board.QuestionBox.caption().empty();
    platform::ControlSite* inPlay = board.RoundButton1.at(static_cast<std::size_t>(board.CurrentStone));
    show(lblStone, asked && inPlay != nullptr ? inPlay->caption() : std::string());
    show(lblQuestion, board.QuestionBox.caption());
    show(lblAnswer, asked ? board.CurrentAnswer : std::string());
    show(lblTimer, countdownText(board));

    mirror(shpLamp, board.Lamp1);
    if (shpLamp.accessibleName() != board.Lamp1.accessibleName()) {
        shpLamp.setAccessibleName(board.Lamp1.accessibleName());
    }
    show(lblTurn, board.Lamp1.accessibleName());
    for (const auto& [view, boards] : banks_) {
        mirror(*view, *boards);
    }
    for (const auto& [view, boards] : buttons_) {
        mirror(*view, *boards);
    }

    for (std::size_t i = 0; i < Stone.size(); ++i) {
        platform::ControlSite* stone = board.RoundButton1[i];
        platform::Button& mapped = *Stone[i];
        if (stone == nullptr) {
            continue;
        }
        // The team's letter tells a won stone by more than its colour.
        const char* letter = stone->teamAWon() ? " A" : stone->teamBWon() ? " B" : "";
        const std::string caption = std::to_string(i + 1) + letter;
        if (mapped.caption() != caption) {
            mapped.setCaption(caption);
        }
        const std::string name = stone->caption();
        if (mapped.accessibleName() != name && !name.empty()) {
            mapped.setAccessibleName(name);
        }
        if (mapped.toolTip() != name) {
            mapped.setToolTip(name);
        }
        mapped.setAccessibleDescription(stone->accessibleDescription());
        if (mapped.backColor() != stone->fillColor()) {
            mapped.setBackColor(stone->fillColor());
        }
        if (mapped.enabled() != stone->enabled()) {
            mapped.setEnabled(stone->enabled());
        }
        if (mapped.accessiblySelected() != stone->accessiblySelected()) {
            mapped.setAccessiblySelected(stone->accessiblySelected());
        }
    }
}

void Wadewayfm::mnuQuizmaster_Click() {
    if (!quizmasterView_) {
        quizmasterView_ = std::make_unique<QuizmasterView>(*this);
    }
    // Shown again when it is up already: there is only ever the one view.
    platform_.show(*quizmasterView_);
}

void Wadewayfm::CloseQuizmasterView() {
    if (quizmasterView_ && quizmasterView_->loaded()) {
        platform_.unload(*quizmasterView_);
    }
}

}  // namespace wadeway
