// SPDX-License-Identifier: GPL-3.0-or-later
// Setting up a game, and the stone click that starts each play.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "game/question_file.h"
#include "game/wadewayfm.h"
#include "platform/component/control_site.h"
#include "platform/files/line_reading.h"
#include "platform/text/translation.h"

namespace wadeway {

namespace {

// A slot of StoneOrder that the shuffle has not filled yet.
constexpr std::int16_t kUnfilled = 255;
constexpr std::size_t kStones = 23;
// Below this many key lines the captions carry the stone's number, since
// labels then repeat across the board.
constexpr std::int16_t kNumberedBelow = 23;
constexpr float kNumberedFontSize = 14;

// TRANSLATORS: descriptions and patterns alternate between the "|"; keep the patterns.
constexpr const char* kQuestionFilter = platform::trNoop("Q and A files (*.txt)|*.txt|All files (*.*)|*.*");
constexpr const char* kProblemText = platform::trNoop(
    " ... we have a problem: You either cancelled the file load, in which case just try again, \r\n"
    "or either of the ini file or the data (Q&A) file is missing or corrupt, in which case you\r\n"
    "may have to QUIT and check these files exist and are properly formatted (see Help).");
constexpr const char* kProblemTitle = platform::trNoop("Wadeway error handler");

// The key a stone's caption stands for: the label in front of the " (n )"
// that numbered captions end with, or the whole caption. A caption that
// begins with "(" names no key (labels must not hold brackets).
std::optional<std::string> keyOfCaption(const std::string& caption) {
    const std::size_t bracket = caption.find('(');
    if (bracket == std::string::npos) {
        return caption;
    }
    if (bracket == 0) {
        return std::nullopt;
    }
    return caption.substr(0, bracket - 1);
}

}  // namespace

void Wadewayfm::connectSetUp() {
    mnuAnotherGame.onClick = [this] { mnuAnotherGame_Click(); };
    mnuReset.onClick = [this] { mnuReset_Click(); };
}

void Wadewayfm::SetUpGame() {
    // OK in the problem message runs the set-up again from its first step;
    // a loop rather than a call, so that retries do not pile up on the stack.
    for (;;) {
        const SetUpEnd end = runSetUp();
        if (end != SetUpEnd::Failed) {
            return;
        }
        ProblemReply = static_cast<std::int16_t>(
            platform_.messageBox({platform::tr(kProblemText), platform::tr(kProblemTitle),
                                  platform::MessageButtons::OkCancel, platform::MessageIcon::None}));
        if (ProblemReply != static_cast<std::int16_t>(platform::MessageResult::Ok)) {
            Quit();
            return;
        }
    }
}

Wadewayfm::SetUpEnd Wadewayfm::runSetUp() {
    const std::uint64_t generation = ++SetUpGeneration;
    // A newer set-up owns the board, or the window was closed: either way
    // this run stops where it is, without a message.
    const auto overtaken = [this, generation] { return SetUpGeneration != generation || unloaded(); };

    LockBoard();
    SoundTick = platform::kFalse;
    FlashTick = platform::kFalse;
    SecondsElapsed = 0;

    TeamAColor = platform::kRed;
    TeamBColor = platform::kYellow;
    StoneColor = platform::kCyan;
    TimerSeconds = 15;

    btnStart.setVisible(true);
    btnPauseTimer.setEnabled(false);
    btnRight.setVisible(false);
    btnWrong.setVisible(false);
    btnAnswer.setVisible(false);
    Timer5.setEnabled(true);

    TimerPaused = platform::kFalse;
    AutoJoggle = platform::kFalse;
    mnuAutoJog.setChecked(false);
    NoSounds = platform::kFalse;
    mnuNoSound.setChecked(false);

    StoneOrder.fill(kUnfilled);

    // The last game's lines were saved before this set-up (Another Game) or
    // belong to no file yet. Until this run has read its file they belong to
    // none, so that a Quit after a failure here writes nothing anywhere.
    LoadedQuestionFile = {};

    // From here on every failure ends this run in the problem message.
    if (!ReadSettingsFile()) {
        return overtaken() ? SetUpEnd::Overtaken : SetUpEnd::Failed;
    }
    if (overtaken()) {
        return SetUpEnd::Overtaken;
    }

    Shape1.setFillColor(TeamAColor);
    Shape2.setFillColor(TeamAColor);
    btnAWins.setBackColor(TeamAColor);
    Shape3.setFillColor(TeamBColor);
    Shape4.setFillColor(TeamBColor);
    btnBWins.setBackColor(TeamBColor);
    for (platform::ControlSite* stone : RoundButton1) {
        if (stone != nullptr) {
            stone->setFillColor(StoneColor);
        }
    }
    btnDraw.setBackColor(StoneColor);

    CommonDialog1.filter = platform::tr(kQuestionFilter);
    CommonDialog1.hideReadOnly = true;
    CommonDialog1.filterIndex = 1;
    // The counters of the questions asked are written back to the file.
    CommonDialog1.access = platform::FileAccess::ReadWrite;
    // The most the game's reader takes: a larger file is refused by its size.
    CommonDialog1.largestFile = std::uintmax_t{kMaxQuestionLines} * platform::kMaxAverageLineBytes;
    const platform::OpenDialogResult chosen = platform_.showOpen(CommonDialog1);
    if (overtaken()) {
        return SetUpEnd::Overtaken;
    }
    // A cancelled dialog gives no name, at the first set-up and at every later one.
    QuestionFilePath = chosen.cancelled ? std::string() : chosen.fileName;
    if (QuestionFilePath.empty()) {
        return SetUpEnd::Failed;
    }

    // One read of the file gives the labels, in file order, and the lines the
    // lookup plays from and the save writes back. The count of lines is set
    // only by a read that succeeded.
    LoopIndex = 0;
    KeyLineCount = 0;
    if (!LoadQuestionFile()) {
        return SetUpEnd::Failed;
    }

    // Fewer than 23 labels repeat in file order until every stone has one.
    if (LoopIndex < static_cast<std::int16_t>(kStones)) {
        DistinctLabelCount = LoopIndex;
        if (DistinctLabelCount > 0) {
            for (std::size_t x = static_cast<std::size_t>(LoopIndex); x < kStones; ++x) {
                StoneLabels[x] = StoneLabels[x - static_cast<std::size_t>(DistinctLabelCount)];
            }
        }
    }

    ShuffleStoneOrder(static_cast<std::int16_t>(kStones));
    if (overtaken()) {
        return SetUpEnd::Overtaken;
    }
    LabelStones();

    if (Spash != nullptr) {
        platform::Window* splash = Spash;
        Spash = nullptr;
        platform_.unload(*splash);
    }
    PlayApplause();
    return SetUpEnd::Done;
}

void Wadewayfm::ShuffleStoneOrder(std::int16_t count) {
    const std::uint64_t generation = SetUpGeneration;
    const std::int16_t slots = std::min<std::int16_t>(count, static_cast<std::int16_t>(StoneOrder.size()));
    std::int16_t i = 0;
    platform::TimeSliceYield yield(platform_.events());
    while (i != slots) {
        const auto slot = std::min<std::size_t>(static_cast<std::size_t>(slots * random_.next()),
                                                static_cast<std::size_t>(slots - 1));
        if (StoneOrder[slot] == kUnfilled) {
            StoneOrder[slot] = i;
            ++i;
        }
        // A set-up chosen meanwhile has filled StoneOrder afresh and owns the
        // board: drawing on would never find a free slot again. A closed
        // window has no board left to shuffle.
        if (yield() && (SetUpGeneration != generation || unloaded())) {
            return;
        }
    }
}

void Wadewayfm::LabelStones() {
    for (std::size_t i = 0; i < kStones; ++i) {
        const std::int16_t index = StoneOrder[i];
        if (index < 0 || static_cast<std::size_t>(index) >= kStones) {
            continue;
        }
        platform::ControlSite* stone = RoundButton1[static_cast<std::size_t>(index)];
        if (stone == nullptr) {
            continue;
        }
        if (KeyLineCount < kNumberedBelow) {
            stone->setFontSize(kNumberedFontSize);
            stone->setCaption(StoneLabels[i] + " (" + std::to_string(index + 1) + " )");
        } else {
            stone->setCaption(StoneLabels[i]);
        }
    }
}

void Wadewayfm::RoundButton1_Click(std::int16_t Index) {
    platform::ControlSite* stone = RoundButton1.at(static_cast<std::size_t>(Index));
    if (stone == nullptr || stone->selected()) {
        return;
    }
    LockBoard();
    PlayClick();
    AnswerBox.setCaption("");
    QuestionBox.setCaption("");
    btnPauseTimer.setEnabled(true);
    btnAnswer.setVisible(true);
    btnRight.setVisible(false);
    btnWrong.setVisible(false);
    CurrentStone = Index;
    StoneInPlay_ = true;
    DescribeStones();

    const std::uint64_t generation = SetUpGeneration;
    bool found = false;
    if (const auto key = keyOfCaption(stone->caption())) {
        found = LookUpQuestion(*key);
    } else {
        CurrentQuestion = platform::tr(kNoQuestion);
        CurrentAnswer.clear();
    }
    // A new game set up while the lookup let events through owns the board
    // now; a window closed meanwhile starts no countdown.
    if (SetUpGeneration != generation || unloaded()) {
        return;
    }
    if (found) {
        Timer1.setEnabled(true);
    }
    QuestionBox.setCaption(CurrentQuestion);
}

void Wadewayfm::mnuAnotherGame_Click() {
    SaveQuestionFile();
    CloseQuizmasterView();
    for (platform::ControlSite* stone : RoundButton1) {
        if (stone != nullptr) {
            stone->setTeamAWon(false);
            stone->setTeamBWon(false);
            stone->setSelected(false);
        }
    }
    Timer1.setEnabled(false);
    Timer3.setEnabled(false);
    Timer4.setEnabled(false);
    AnswerBox.setCaption("");
    QuestionBox.setCaption("");
    mnuReset.setEnabled(true);
    LockBoard();
    SetUpGame();
}

void Wadewayfm::mnuReset_Click() {
    ResetUsageCounters();
}

}  // namespace wadeway
