// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/question_file.h"
#include "platform/files/program_folder.h"
#include "platform/platform.h"
#include "platform/sound/wave_player.h"
#include "platform/types.h"
#include "platform/ui/controls.h"
#include "platform/ui/window.h"

namespace platform {
class ControlSite;
}

namespace wadeway {
class QuizmasterView;
}

namespace wadeway {

// Creates the board's stones: one hosted round-button control per index,
// restored from the window's stored bag and placed at `rect`. Returns null and
// fills `error` (which class, which library, why) when it cannot.
using StoneFactory = std::function<platform::ControlSite*(platform::Window& window, int index,
                                                          platform::TwipsRect rect, std::string& error)>;

// How the countdown reads aloud: "14 seconds left".
std::string secondsLeftText(int seconds);

// The game's main window: the board that the players see and the
// quizmaster's console. It owns its controls and the game's variables under
// their given names; the handlers of each concern live in their own source file.
class Wadewayfm final : public platform::Window {
  public:
    Wadewayfm(platform::Platform& platform, platform::RandomSource& random,
              const platform::ProgramFolder& folder);
    ~Wadewayfm() override;

    // Creates the 23 stones through `factory`. False (with the reason in
    // `error`) when any stone cannot be created; the window then has none.
    bool CreateStones(const StoneFactory& factory, std::string& error);
    // Where stone `index` stands at home, 1935 twips square.
    static platform::TwipsRect stoneHome(int index);

    // --- Controls, in drawing order (later ones on top).
    platform::Shape& Shape1;  // top bank, Team A
    platform::Shape& Shape2;  // bottom bank, Team A
    platform::Shape& Shape3;  // right bank, Team B
    platform::Shape& Shape4;  // left bank, Team B
    platform::Label& Label1;  // "Next Player"
    platform::Shape& Lamp1;
    platform::Label& Label3;
    platform::Label& QuestionBox;
    platform::Label& Label4;
    platform::Label& AnswerBox;
    platform::Frame& Frame1;
    platform::Frame& Frame2;
    platform::Frame& Frame3;
    platform::Button& btnRight;
    platform::Button& btnAnswer;
    platform::Button& btnWrong;
    platform::Button& btnPauseTimer;
    platform::Button& btnStart;
    platform::Button& Quitbtn;
    platform::Button& btnAWins;
    platform::Button& btnBWins;
    platform::Button& btnDraw;
    platform::Button& btnSoundA;
    platform::Button& btnSoundB;
    platform::Button& btnSoundC;
    platform::Button& btnSoundD;
    platform::Button& btnStopSound;
    platform::Timer& Timer1;
    platform::Timer& Timer3;
    platform::Timer& Timer4;
    platform::Timer& Timer5;
    // MMControl[1] .. MMControl[10]; index 0 is unused, so the numbers read as named.
    std::array<platform::MultimediaControl*, 11> MMControl{};
    platform::MultimediaControl& MMControl1;
    platform::MultimediaControl& MMControl2;
    platform::MultimediaControl& MMControl3;
    platform::MultimediaControl& MMControl4;
    platform::MultimediaControl& MMControl5;
    platform::MultimediaControl& MMControl6;
    platform::MultimediaControl& MMControl7;
    platform::MultimediaControl& MMControl8;
    platform::MultimediaControl& MMControl9;
    platform::MultimediaControl& MMControl10;
    // The common dialog's design settings; set-up adds the filter and flags.
    platform::OpenDialogRequest CommonDialog1;
    // The control array RoundButton1(0..22); empty until CreateStones.
    std::array<platform::ControlSite*, 23> RoundButton1{};

    // --- Menus.
    platform::MenuItem& mnuNoName;
    platform::MenuItem& mnuFile;
    platform::MenuItem& mnuReset;
    platform::MenuItem& mnuQuit;
    platform::MenuItem& mnuAdjust;
    platform::MenuItem& mnuNoSound;
    platform::MenuItem& mnuAnotherGame;
    platform::MenuItem& mnuJoggle;
    platform::MenuItem& mnuAutoJog;
    platform::MenuItem& mnuUnJoggle;
    platform::MenuItem& mnuAlternate;
    platform::MenuItem& mnuChangeTime;
    // Puts the winning team's letter on each won stone, so that a won stone
    // is told by more than its colour. Off at first; like Alternate, it
    // carries over into later games.
    platform::MenuItem& mnuTeamLetters;
    // Opens the quizmaster's view, a window of its own beside the board.
    platform::MenuItem& mnuQuizmaster;
    platform::MenuItem& mnuHelpSuite;
    platform::MenuItem& mnuAbout;
    platform::MenuItem& mnuHelp;

    // --- The game's variables, in declared order. Booleans are 16-bit truth
    // values, integers 16-bit, colours 32-bit; all zero, False or empty at creation.
    platform::Bool16 NoSounds;
    std::string SettingsItem;
    std::int16_t PanelFontSize = 0;
    std::int16_t TimerSeconds = 0;
    std::string ColorWord;
    std::string StoneColorWord;
    platform::Color StoneColor = 0;
    platform::Color TeamAColor = 0;
    platform::Color TeamBColor = 0;
    platform::Color BackgroundColor = 0;
    std::string SoundSwitch;
    platform::Bool16 SoundTick;
    platform::Bool16 FlashTick;
    std::int16_t SettingsItemCount = 0;
    std::string QuestionFilePath;
    std::string QuestionFileLine;
    std::array<std::string, 51> StoneLabels{};
    std::int16_t KeyLineCount = 0;
    std::array<std::int16_t, 23> StoneOrder{};
    std::vector<std::string> QuestionLines;
    std::int16_t QuestionLineCount = 0;
    std::string CurrentQuestion;
    std::string CurrentAnswer;
    std::int16_t SecondsElapsed = 0;
    platform::Bool16 TimerPaused;
    std::int16_t CurrentStone = 0;
    platform::Bool16 TeamAToPlay;
    platform::Bool16 AutoJoggle;
    std::int16_t LoopIndex = 0;
    std::int16_t DistinctLabelCount = 0;
    std::int16_t ProblemReply = 0;
    platform::Bool16 StartTick;
    // Kept by their timer handlers between ticks.
    platform::Bool16 TimerBlink;
    platform::Bool16 StartBlink;

    // Counts the runs of SetUpGame. A loop that lets events through (the
    // shuffle, the lookup) compares it before and after: a set-up chosen in
    // between has taken the board over, and the older operation stops at once.
    std::uint64_t SetUpGeneration = 0;

    // The file the lines of QuestionLines were read from, and those lines as
    // read: a save writes only there, only as many lines as were read, and
    // only when one has changed. Empty while the lines belong to no file (from
    // the start of a set-up until its read has succeeded), so a failed set-up
    // leaves nothing that a save could write.
    QuestionFileOrigin LoadedQuestionFile;

    // --- Settings file.
    void ConvertColor(const std::string& word, platform::Color& color);
    // False when the file cannot be used and the set-up must show its problem message.
    bool ReadSettingsFile();

    // --- Question file.
    // Reads QuestionFilePath once, for the labels and for the lines the lookup
    // plays from. Only when the file can be played (readable, text, within
    // its limits of lines and labels) are StoneLabels, KeyLineCount,
    // LoopIndex, the store and its count replaced; false otherwise.
    bool LoadQuestionFile();
    // True when a question was found for the key.
    bool LookUpQuestion(const std::string& key);
    void ResetUsageCounters();
    // Writes the store back to the file it was read from when a line has
    // changed. A failure is shown with Retry and Cancel.
    void SaveQuestionFile();

    // --- Set-up and the stone click.
    // Prepares a game: resets the play state, reads the settings, paints the
    // board, asks for a question file, labels and shuffles the stones, loads the
    // file. A failure ends in the problem message (OK tries again, Cancel quits).
    void SetUpGame();
    // A random permutation of 0..count-1 into StoneOrder, whose slots must all
    // be 255 beforehand. Lets pending events through after every draw.
    void ShuffleStoneOrder(std::int16_t count);
    void LabelStones();
    void mnuAnotherGame_Click();
    void mnuReset_Click();

    // --- Menus and dialogs.
    void mnuAlternate_Click();
    void mnuChangeTime_Click();
    void mnuAbout_Click();
    void mnuHelp_Click();
    // The close box: warns that nothing is saved, closes the players.
    void Form_Unload(bool& Cancel);

    // --- Handlers of the board.
    void Form_Load();
    void RoundButton1_Click(std::int16_t Index);

    // --- Board locking: during a question nothing on the board reacts;
    // between plays every stone not yet won does.
    void LockBoard();
    void UnlockBoard();

    // --- Sound effects. Each does nothing while NoSounds is True.
    void PlayApplause();
    void PlayClick();
    void PlayTickSound();
    void PlayTimeUpSound();
    // Play a sound cut to one Timer4 interval and hold the caller until the
    // first Timer4 tick (or until Timer4 is stopped under them).
    void PlayRightSound();
    void PlayWrongSound();
    // True while a right or wrong sound holds its caller: a second Right or
    // Wrong arriving then must be ignored, or the first wait would lose its tick.
    bool CutSoundPending() const { return CutSoundPending_; }
    void btnSoundA_Click();
    void btnSoundB_Click();
    void btnSoundC_Click();
    void btnSoundD_Click();
    void btnStopSound_Click();
    void mnuNoSound_Click();
    void Timer4_Timer();

    // --- Turn flow.
    void btnStart_Click();
    // The countdown: one tick a second while a question runs.
    void Timer1_Timer();
    // The pace of the Start draw.
    void Timer3_Timer();
    // The blink of the Start button while the game waits for Start.
    void Timer5_Timer();
    void btnPauseTimer_Click();
    void btnAnswer_Click();
    void btnRight_Click();
    void btnWrong_Click();
    // The colour of the side whose turn it is.
    platform::Color playingColor() const;
    // Passes the turn; the lamp shows the new side in the same step, so the
    // two never disagree.
    void passTurn();
    // The same, but shown only: the flips of the Start draw, which are no
    // turn of their own until the draw ends.
    void flipTurn();
    // Waits, with events handled, until a tick of `timer` sets `flag`, then
    // clears it. False when the timer was stopped under the wait (Another
    // Game) or the window was closed: no tick could come any more, and the
    // caller gives up its operation.
    bool waitForTick(platform::Bool16& flag, const platform::Timer& timer);

    // --- Outcome: the quizmaster ends a game; the winners' stones flash.
    void btnAWins_Click();
    void btnBWins_Click();
    void btnDraw_Click();

    // --- Joggle.
    void mnuJoggle_Click();
    void mnuUnJoggle_Click();
    void mnuAutoJog_Click();

    // --- What assistive technology is told: each stone's state (still to
    // play, in play, won by which team) and its team letter when that option
    // is on, and whose turn the lamp shows.
    void DescribeStones();
    // The lamp's name says whose turn it is, its description how many stones
    // each team holds.
    void DescribeTurn();
    // Says whose turn it is, also when it stays with the same side.
    void AnnounceTurn();
    // Where the focus goes when the game hides or disables the control that
    // has it: on to the play's next step, never along the tab order to Quit.
    void DescribeFocusOrder();
    void mnuTeamLetters_Click();

    // --- The quizmaster's view: one at a time, opened again after it was
    // closed; a game that ends (Quit, Another Game, the close box) closes it.
    void mnuQuizmaster_Click();
    void CloseQuizmasterView();
    QuizmasterView* quizmasterView() const { return quizmasterView_.get(); }

    // --- Quit (the button and the menu item): save the question file, then
    // end the program at once, with no unload handler and no message.
    void Quit();
    // The splash window, which the end of set-up unloads (null once gone).
    platform::Window* Spash = nullptr;

  private:
    // Wires the handlers of the turn flow, the outcome buttons and joggle.
    void connectPlay();
    enum class Outcome { TeamAWins, TeamBWins, NoWinner };
    void celebrate(Outcome outcome);
    bool openVerdict(void (Wadewayfm::*playSound)(), platform::Button& pressed, platform::Button& other);
    void closeVerdict();

    // The play sequence on `player`, unless sounds are off.
    void playSound(platform::MultimediaControl& player, const std::string* fileName = nullptr);
    void playCutSound(platform::MultimediaControl& player);

    bool CutSoundPending_ = false;
    enum class SetUpEnd { Done, Failed, Overtaken };
    // One run of the set-up, from the first reset to the applause.
    SetUpEnd runSetUp();
    // Give the controls of set-up and of the menus their handlers.
    void connectSetUp();
    void connectMenus();
    void connectAccessibility();
    // A stone has been chosen and its play is not over yet.
    bool StoneInPlay_ = false;

    std::unique_ptr<QuizmasterView> quizmasterView_;

    platform::Platform& platform_;
    platform::RandomSource& random_;
    const platform::ProgramFolder& folder_;
};

}  // namespace wadeway
