// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/wadewayfm.h"

#include <memory>
#include <stdexcept>
#include <utility>

#include "game/quizmaster_view.h"
#include "platform/text/translation.h"

namespace wadeway {

using platform::Color;
using platform::FontDesc;
using platform::kBlack;
using platform::kBlue;
using platform::kGreen;
using platform::kRed;
using platform::kYellow;
using platform::trNoop;
using platform::TwipsRect;

namespace {

// The Row default colour: the back colour of every button row that names none.
constexpr Color kDarkRed = 0x000000C0;
// Fore colour of the frame captions.
constexpr Color kPaleYellow = 0x0080FFFF;

// Ends in a backslash so addPlayer can append a bare file name.
const char* const kSoundFolder = "C:\\Program Files\\Wadeway\\sound files\\";

// Selects how a row is drawn. addShape makes a Lamp a circle with a blue border of width 5 and
// anything else a rectangle, and addLabel centres only Kind::Label. The helper called in the
// constructor decides the control type; the kind does not.
enum class Kind { Bank, Lamp, Label, Panel, Frame, Button };

// One row of the window's design: where a control stands, what it says and
// how it looks. The board's stones are placed from kStoneHomes.
struct Row {
    const char* name;
    Kind kind;
    TwipsRect rect;
    // Text marked with trNoop and translated through tr when the control is made; empty for banks,
    // the lamp and the two boxes.
    const char* caption = "";
    const char* fontName = "Arial";
    // Bank and lamp rows pass "" and 0 here, which addShape never reads.
    float fontSize = 8.25f;
    bool bold = false;
    // Banks and the lamp use it as fill, buttons as back colour; labels and frames ignore it.
    Color color = kDarkRed;  // fill of a bank or lamp, back colour of a button
    // Frames and buttons pass it through tr, and the other helpers never read it.
    const char* toolTip = "";
};

// Looked up by name from the constructor's initialisers. Drawing order comes from the member order
// in the header, not from this table, and designOf takes the first row whose name matches.
const Row kDesign[] = {
    {"Shape1", Kind::Bank, {825, 300, 8580, 825}, "", "", 0, false, kYellow},
    {"Shape2", Kind::Bank, {825, 9195, 8580, 825}, "", "", 0, false, kYellow},
    {"Shape3", Kind::Bank, {8520, 705, 885, 8910}, "", "", 0, false, kRed},
    {"Shape4", Kind::Bank, {825, 780, 885, 8805}, "", "", 0, false, kRed},
    {"Label1", Kind::Label, {9555, 675, 870, 615}, trNoop("Next Player"), "Arial", 12},
    {"Lamp1", Kind::Lamp, {9653, 1455, 675, 675}, "", "", 0, false, kRed},
    {"Label3", Kind::Panel, {10590, 180, 1725, 360}, trNoop("Question"), "Arial Black", 12},
    {"QuestionBox", Kind::Panel, {10590, 540, 4395, 3105}, "", "Arial Black", 12},
    {"Label4", Kind::Panel, {10605, 3675, 1725, 360}, trNoop("Answer"), "Arial Black", 12},
    {"AnswerBox", Kind::Panel, {10590, 4020, 4395, 1125}, "", "Arial Black", 12},
    {"Frame1",
     Kind::Frame,
     {10575, 5325, 4395, 1200},
     trNoop("Possible results"),
     "Arial",
     8.25f,
     false,
     kBlack,
     trNoop("Each play must result in one of these")},
    {"Frame2",
     Kind::Frame,
     {10575, 6495, 4395, 2265},
     trNoop("Quizmaster controls"),
     "Arial",
     8.25f,
     false,
     kBlack},
    {"Frame3",
     Kind::Frame,
     {10575, 8745, 4395, 1305},
     trNoop("Sounds"),
     "Arial",
     8.25f,
     false,
     kBlack,
     trNoop("Sound can be stopped in the Adjustments Menu")},
    {"btnRight", Kind::Button, {10695, 5700, 930, 600}, trNoop("Right"), "Arial", 9.75f, true, kGreen},
    {"btnAnswer", Kind::Button, {11610, 5700, 2310, 600}, trNoop("Get Answer"), "Arial", 12, true},
    {"btnWrong", Kind::Button, {13905, 5700, 930, 600}, trNoop("Wrong"), "Arial", 9.75f, true, kRed},
    {"btnPauseTimer", Kind::Button, {10890, 7005, 950, 600}, trNoop("Pause timer"), "Arial", 8.25f},
    {"btnStart", Kind::Button, {12337, 7005, 950, 600}, trNoop("Start"), "Arial", 9.75f, true},
    {"Quitbtn", Kind::Button, {13785, 7005, 950, 600}, trNoop("Quit"), "Arial", 9.75f, true},
    {"btnAWins", Kind::Button, {10890, 7875, 950, 600}, trNoop("Team A Wins"), "Arial", 8.25f},
    {"btnBWins", Kind::Button, {12337, 7875, 950, 600}, trNoop("Team B Wins"), "Arial", 8.25f},
    {"btnDraw", Kind::Button, {13785, 7875, 950, 600}, trNoop("No Winner"), "Arial", 8.25f},
    {"btnSoundA", Kind::Button, {10755, 9255, 660, 600}, trNoop("Clap"), "Arial", 8.25f},
    {"btnSoundB", Kind::Button, {11508, 9255, 660, 600}, trNoop("Laugh"), "Arial", 8.25f},
    {"btnSoundC", Kind::Button, {12261, 9255, 660, 600}, trNoop("Whistle"), "Arial", 8.25f},
    {"btnSoundD", Kind::Button, {13014, 9255, 660, 600}, trNoop("Snore"), "Arial", 8.25f},
    {"btnStopSound",
     Kind::Button,
     {13770, 9255, 1050, 600},
     trNoop("Stop the sound"),
     "Arial",
     8.25f,
     false,
     kDarkRed,
     trNoop("Use this to stop the sound or wait until its natural end")},
};

// Linear search by exact name. When no row matches it throws logic_error naming the control, so
// construction fails instead of yielding a control with no design.
const Row& designOf(const std::string& name) {
    for (const Row& row : kDesign) {
        if (name == row.name) {
            return row;
        }
    }
    throw std::logic_error("no design row for " + name);
}

// Bold comes from the row and defaults to false.
FontDesc fontOf(const Row& row) {
    return platform::font(row.fontName, row.fontSize, row.bold);
}

// Left and top of each stone at home, by index.
constexpr std::array<std::pair<float, float>, 23> kStoneHomes = {{
    {1170, 585},  {4095, 585},  {7110, 585},   //
    {2580, 1485}, {5610, 1485},                //
    {1170, 2400}, {4095, 2400}, {7110, 2400},  //
    {2580, 3360}, {5610, 3360},                //
    {1170, 4260}, {4095, 4260}, {7110, 4260},  //
    {2580, 5220}, {5610, 5220},                //
    {1185, 6015}, {4095, 6015}, {7110, 6015},  //
    {2580, 7095}, {5610, 7095},                //
    {1185, 7770}, {4095, 7770}, {7110, 7770},  //
}};

// The side of each square stone. With kStoneHomes, stone 0 covers 1170..3105 by 585..2520, ending
// before stone 1 starts at 4095.
constexpr float kStoneSize = 1935;

// Indexed by player number. Entry 0 is empty to line up with the unused MMControl[0], so addPlayer
// must get a number from 1 to 10; for example, 8 gives the sound folder plus "Click01.wav".
const char* const kDesignSoundFiles[] = {
    "",         "Applause.wav",  "Clapping.wav", "Laughing.wav", "SexyWhistle.wav", "GroupSnore.wav",
    "Burp.wav", "Calculate.wav", "Click01.wav",  "FlyinOff.wav", "Click02.wav"};

// Every shape is solid-filled with the row's colour. Only a lamp gets the circle and the thick
// blue border.
platform::Shape& addShape(platform::Window& w, const std::string& name) {
    const Row& row = designOf(name);
    auto shape = std::make_unique<platform::Shape>(name, row.rect);
    shape->setShape(row.kind == Kind::Lamp ? platform::ShapeKind::Circle : platform::ShapeKind::Rectangle);
    shape->setFillStyle(platform::kFillSolid);
    shape->setFillColor(row.color);
    if (row.kind == Kind::Lamp) {
        shape->setBorderColor(kBlue);
        shape->setBorderWidth(5);
    }
    return w.add(std::move(shape));
}

// Every label is transparent with yellow text and word wrap, and Kind::Label rows are also
// centred. The border depends on the name rather than the kind, so only QuestionBox and AnswerBox
// get one.
platform::Label& addLabel(platform::Window& w, const std::string& name) {
    const Row& row = designOf(name);
    auto label = std::make_unique<platform::Label>(name, row.rect);
    label->setCaption(platform::tr(row.caption));
    label->setFont(fontOf(row));
    label->setForeColor(kYellow);
    label->setTransparent(true);
    if (row.kind == Kind::Label) {
        label->setAlignment(platform::Alignment::Center);
    }
    // The two panels carry a single border; the question wraps.
    const bool box = name == "QuestionBox" || name == "AnswerBox";
    label->setBorder(box);
    label->setWordWrap(true);
    return w.add(std::move(label));
}

// Frames get a black back, pale yellow caption and the row's tooltip; they hold no children, since
// the buttons are added to the window.
platform::Frame& addFrame(platform::Window& w, const std::string& name) {
    const Row& row = designOf(name);
    auto frame = std::make_unique<platform::Frame>(name, row.rect);
    frame->setCaption(platform::tr(row.caption));
    frame->setFont(fontOf(row));
    frame->setBackColor(kBlack);
    frame->setForeColor(kPaleYellow);
    frame->setToolTip(platform::tr(row.toolTip));
    return w.add(std::move(frame));
}

// Graphical, with the row's colour as back colour. Buttons whose row names no colour take
// kDarkRed.
platform::Button& addButton(platform::Window& w, const std::string& name) {
    const Row& row = designOf(name);
    // The buttons stand on the window over their frames, not inside them.
    auto button = std::make_unique<platform::Button>(name, row.rect);
    button->setCaption(platform::tr(row.caption));
    button->setFont(fontOf(row));
    button->setGraphical(true);
    button->setBackColor(row.color);
    button->setToolTip(platform::tr(row.toolTip));
    return w.add(std::move(button));
}

// The interval is in milliseconds: Timer1's 1000 gives the countdown its one tick a second. The
// timer runs on the platform's timer service.
platform::Timer& addTimer(platform::Window& w, platform::Platform& p, const char* name,
                          std::int32_t interval) {
    return w.add(std::make_unique<platform::Timer>(name, p.timers(), interval, false));
}

// The player's name, "MMControl" plus the number, also names its wave device. Its file is preset
// from kSoundFolder and kDesignSoundFiles, so number must be 1 to 10.
platform::MultimediaControl& addPlayer(platform::Window& w, platform::Platform& p, int number) {
    const std::string name = "MMControl" + std::to_string(number);
    auto player = std::make_unique<platform::MultimediaControl>(name, p.createWaveDevice(name));
    player->setFileName(std::string(kSoundFolder) + kDesignSoundFiles[number]);
    return w.add(std::move(player));
}

// Captions are translated once, when the menu is made.
platform::MenuItem& addTopMenu(platform::Window& w, const char* name, const char* caption) {
    return w.addMenu(std::make_unique<platform::MenuItem>(name, platform::tr(caption)));
}

// The item is owned by `menu`; the returned reference stays valid as long as the menu does.
platform::MenuItem& addItem(platform::MenuItem& menu, const char* name, const char* caption) {
    return menu.add(std::make_unique<platform::MenuItem>(name, platform::tr(caption)));
}

}  // namespace

// Members are initialised in header order, which is the drawing order, so later controls lie on
// top. The helpers take the `platform` parameter because platform_, random_ and folder_ are
// declared last and are not yet bound while the controls are being made.
Wadewayfm::Wadewayfm(platform::Platform& platform, platform::RandomSource& random,
                     const platform::ProgramFolder& folder)
    : platform::Window("Wadewayfm"),
      Shape1(addShape(*this, "Shape1")),
      Shape2(addShape(*this, "Shape2")),
      Shape3(addShape(*this, "Shape3")),
      Shape4(addShape(*this, "Shape4")),
      Label1(addLabel(*this, "Label1")),
      Lamp1(addShape(*this, "Lamp1")),
      Label3(addLabel(*this, "Label3")),
      QuestionBox(addLabel(*this, "QuestionBox")),
      Label4(addLabel(*this, "Label4")),
      AnswerBox(addLabel(*this, "AnswerBox")),
      Frame1(addFrame(*this, "Frame1")),
      Frame2(addFrame(*this, "Frame2")),
      Frame3(addFrame(*this, "Frame3")),
      btnRight(addButton(*this, "btnRight")),
      btnAnswer(addButton(*this, "btnAnswer")),
      btnWrong(addButton(*this, "btnWrong")),
      btnPauseTimer(addButton(*this, "btnPauseTimer")),
      btnStart(addButton(*this, "btnStart")),
      Quitbtn(addButton(*this, "Quitbtn")),
      btnAWins(addButton(*this, "btnAWins")),
      btnBWins(addButton(*this, "btnBWins")),
      btnDraw(addButton(*this, "btnDraw")),
      btnSoundA(addButton(*this, "btnSoundA")),
      btnSoundB(addButton(*this, "btnSoundB")),
      btnSoundC(addButton(*this, "btnSoundC")),
      btnSoundD(addButton(*this, "btnSoundD")),
      btnStopSound(addButton(*this, "btnStopSound")),
      Timer1(addTimer(*this, platform, "Timer1", 1000)),
      Timer3(addTimer(*this, platform, "Timer3", 250)),
      Timer4(addTimer(*this, platform, "Timer4", 600)),
      Timer5(addTimer(*this, platform, "Timer5", 500)),
      MMControl1(addPlayer(*this, platform, 1)),
      MMControl2(addPlayer(*this, platform, 2)),
      MMControl3(addPlayer(*this, platform, 3)),
      MMControl4(addPlayer(*this, platform, 4)),
      MMControl5(addPlayer(*this, platform, 5)),
      MMControl6(addPlayer(*this, platform, 6)),
      MMControl7(addPlayer(*this, platform, 7)),
      MMControl8(addPlayer(*this, platform, 8)),
      MMControl9(addPlayer(*this, platform, 9)),
      MMControl10(addPlayer(*this, platform, 10)),
      mnuNoName(addTopMenu(*this, "mnuNoName", "                |")),
      mnuFile(addTopMenu(*this, "mnuFile", trNoop("&File"))),
      mnuReset(addItem(mnuFile, "mnuReset", trNoop("&Reset data file"))),
      mnuQuit(addItem(mnuFile, "mnuQuit", trNoop("&Quit"))),
      mnuAdjust(addTopMenu(*this, "mnuAdjust", trNoop("&Game Play"))),
      mnuNoSound(addItem(mnuAdjust, "mnuNoSound", trNoop("&No Sounds"))),
      mnuAnotherGame(addItem(mnuAdjust, "mnuAnotherGame", trNoop("Another &Game"))),
      mnuJoggle(addItem(mnuAdjust, "mnuJoggle", trNoop("&Joggle"))),
      mnuAutoJog(addItem(mnuAdjust, "mnuAutoJog", trNoop("&Auto Joggle"))),
      mnuUnJoggle(addItem(mnuAdjust, "mnuUnJoggle", trNoop("&Un-Joggle"))),
      mnuAlternate(addItem(mnuAdjust, "mnuAlternate", trNoop("A&lternate"))),
      mnuChangeTime(addItem(mnuAdjust, "mnuChangeTime", trNoop("&Change timer"))),
      mnuTeamLetters(addItem(mnuAdjust, "mnuTeamLetters", trNoop("&Team Letters on Won Stones"))),
      mnuQuizmaster(addItem(mnuAdjust, "mnuQuizmaster", trNoop("&Quizmaster's view"))),
      mnuHelpSuite(addTopMenu(*this, "mnuHelpSuite", trNoop("&Help"))),
      mnuAbout(addItem(mnuHelpSuite, "mnuAbout", trNoop("&About"))),
      mnuHelp(addItem(mnuHelpSuite, "mnuHelp", trNoop("&Help"))),
      platform_(platform),
      random_(random),
      folder_(folder) {
    setCaption("Quillmere Wadeway");
    setBackColor(kBlack);
    setWindowState(platform::WindowState::Maximized);
    // On a projector the board alone fills the screen.
    setFullScreenKey(true);
    // The layout reaches 14970 x 10050 twips; the design size holds it whole.
    setDesignRect({0, 0, 15090, 10740});
    // Slot 0 stays null so MMControl[i] is MMControl<i>. btnStopSound_Click walks 1 to 10 and
    // never touches slot 0.
    MMControl = {nullptr,     &MMControl1, &MMControl2, &MMControl3, &MMControl4, &MMControl5,
                 &MMControl6, &MMControl7, &MMControl8, &MMControl9, &MMControl10};

    // Only the title, extension and folder are set here; set-up adds the filter and flags before
    // the dialog is shown.
    CommonDialog1.title = platform::tr("Open Q and A file");
    CommonDialog1.defaultExt = ".txt";
    CommonDialog1.initialDir = "c:\\program files\\wadeway";

    // Set-up and the first play start from the load event, not from the constructor.
    onLoad = [this] { Form_Load(); };

    // Handlers of sounds, Quit and the quizmaster view are wired here, and the connect calls below
    // wire set-up, menus, play and accessibility.
    Timer4.onTick = [this] { Timer4_Timer(); };
    btnSoundA.onClick = [this] { btnSoundA_Click(); };
    btnSoundB.onClick = [this] { btnSoundB_Click(); };
    btnSoundC.onClick = [this] { btnSoundC_Click(); };
    btnSoundD.onClick = [this] { btnSoundD_Click(); };
    btnStopSound.onClick = [this] { btnStopSound_Click(); };
    mnuNoSound.onClick = [this] { mnuNoSound_Click(); };
    Quitbtn.onClick = [this] { Quit(); };
    mnuQuit.onClick = [this] { Quit(); };
    mnuQuizmaster.onClick = [this] { mnuQuizmaster_Click(); };
    // The cancel flag reaches Form_Unload by reference, so whatever that handler sets is what the
    // platform sees.
    onUnload = [this](bool& cancel) { Form_Unload(cancel); };
    connectSetUp();
    connectMenus();
    connectPlay();
    connectAccessibility();
}

// Defined here, where quizmaster_view.h makes QuizmasterView complete. The header only declares
// it, and unique_ptr needs the full type to delete it.
Wadewayfm::~Wadewayfm() = default;

// at() throws std::out_of_range for an index outside 0..22. For example, index 11, the centre
// stone that Start opens on, gives {4095, 4260, 1935, 1935}.
TwipsRect Wadewayfm::stoneHome(int index) {
    return {kStoneHomes.at(static_cast<std::size_t>(index)).first,
            kStoneHomes.at(static_cast<std::size_t>(index)).second, kStoneSize, kStoneSize};
}

}  // namespace wadeway
