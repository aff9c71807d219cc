// SPDX-License-Identifier: GPL-3.0-or-later
#include "writer/form1.h"

#include <stdexcept>
#include <utility>

#include "platform/text/encodings.h"
#include "platform/text/translation.h"
#include "writer/form2.h"
#include "writer/report_window.h"

namespace quizscribe {

using platform::Alignment;
using platform::Color;
using platform::TwipsRect;

namespace {

constexpr Color kOrange = 0x000080FF;
using platform::kRed;

const char* const kDingFile = "C:\\Program Files\\Wadeway\\Sound Files\\Ding.wav";

enum class Kind { Label, TextBox, Button };

// One row of the window's design: where a control stands, what it says and
// how it looks. A row without a font name keeps the window's default font.
struct Row {
    const char* name = "";
    Kind kind = Kind::Label;
    TwipsRect rect{};
    const char* caption = "";
    const char* fontName = nullptr;
    float fontSize = 0;
    Alignment alignment = Alignment::Left;
    int tabIndex = -1;
    Color foreColor = platform::kSystemWindowText;
    Color backColor = platform::kSystemButtonFace;
    bool graphical = false;
    bool visible = true;
};

// The tab order runs question, answer, ENTER, key, Quit, Save, Help, so that
// a teacher types a question, its answer and presses ENTER without the mouse.
const Row kDesign[] = {
    {.name = "Label4",
     .kind = Kind::Label,
     .rect = {885, 465, 1290, 435},
     .caption = platform::trNoop("Key:"),
     .fontName = "Arial Black",
     .fontSize = 12,
     .alignment = Alignment::Right},
    {.name = "Text4",
     .kind = Kind::TextBox,
     .rect = {2265, 240, 2460, 585},
     .fontName = "Arial Black",
     .fontSize = 12,
     .tabIndex = 3,
     .backColor = platform::kSystemWindowBackground},
    {.name = "Label2",
     .kind = Kind::Label,
     .rect = {585, 1110, 1545, 570},
     .caption = platform::trNoop("Question:"),
     .fontName = "Arial Black",
     .fontSize = 12,
     .alignment = Alignment::Right},
    {.name = "Text1",
     .kind = Kind::TextBox,
     .rect = {2250, 900, 7470, 1650},
     .fontName = "Arial Black",
     .fontSize = 12,
     .tabIndex = 0,
     .backColor = platform::kSystemWindowBackground},
    {.name = "Label3",
     .kind = Kind::Label,
     .rect = {780, 2730, 1365, 555},
     .caption = platform::trNoop("Answer:"),
     .fontName = "Arial Black",
     .fontSize = 12,
     .alignment = Alignment::Right},
    {.name = "Text2",
     .kind = Kind::TextBox,
     .rect = {2250, 2700, 7470, 1650},
     .fontName = "Arial Black",
     .fontSize = 12,
     .tabIndex = 1,
     .backColor = platform::kSystemWindowBackground},
    {.name = "btnStore",
     .kind = Kind::Button,
     .rect = {2250, 4455, 2310, 495},
     .caption = platform::trNoop("ENTER"),
     .fontName = "Arial Black",
     .fontSize = 9.75f,
     .tabIndex = 2,
     .backColor = kOrange,
     .graphical = true},
    {.name = "btnFiles",
     .kind = Kind::Button,
     .rect = {4845, 4470, 2310, 495},
     .caption = platform::trNoop("Save"),
     .fontName = "Arial Black",
     .fontSize = 9.75f,
     .tabIndex = 5},
    {.name = "btnQuit",
     .kind = Kind::Button,
     .rect = {7440, 4455, 2310, 495},
     .caption = platform::trNoop("Quit"),
     .fontName = "Arial Black",
     .fontSize = 9.75f,
     .tabIndex = 4},
    {.name = "btnHelp",
     .kind = Kind::Button,
     .rect = {8550, 210, 1170, 600},
     .caption = platform::trNoop("Help and Instructions"),
     .tabIndex = 6},
    {.name = "Label1",
     .kind = Kind::Label,
     .rect = {2235, 5130, 7515, 420},
     .caption =
         platform::trNoop("DINGING? If you try to enter another question before clicking ENTER you will "
                          "hear a Ding to remind you to save your data."),
     .foreColor = kRed,
     .visible = false},
};

const Row& designOf(const std::string& name, Kind kind) {
    for (const Row& row : kDesign) {
        if (name == row.name && row.kind == kind) {
            return row;
        }
    }
    throw std::logic_error("no design row for " + name);
}

template <class Control>
void applyCommon(Control& control, const Row& row) {
    if (row.fontName != nullptr) {
        control.setFont(platform::font(row.fontName, row.fontSize));
    }
    control.setTabIndex(row.tabIndex);
    control.setVisible(row.visible);
    control.setForeColor(row.foreColor);
    control.setBackColor(row.backColor);
}

platform::Label& addLabel(platform::Window& w, const std::string& name) {
    const Row& row = designOf(name, Kind::Label);
    auto label = std::make_unique<platform::Label>(name, row.rect);
    label->setCaption(platform::tr(row.caption));
    label->setAlignment(row.alignment);
    applyCommon(*label, row);
    return w.add(std::move(label));
}

platform::TextBox& addTextBox(platform::Window& w, const std::string& name) {
    const Row& row = designOf(name, Kind::TextBox);
    auto box = std::make_unique<platform::TextBox>(name, row.rect);
    applyCommon(*box, row);
    return w.add(std::move(box));
}

platform::Button& addButton(platform::Window& w, const std::string& name) {
    const Row& row = designOf(name, Kind::Button);
    auto button = std::make_unique<platform::Button>(name, row.rect);
    button->setCaption(platform::tr(row.caption));
    button->setGraphical(row.graphical);
    applyCommon(*button, row);
    return w.add(std::move(button));
}

platform::MultimediaControl& addWavePlayer(platform::Window& w, platform::Platform& platform,
                                           const std::string& name) {
    auto player = std::make_unique<platform::MultimediaControl>(name, platform.createWaveDevice(name));
    // The player's design settings: the ding that the reminder plays.
    player->setDeviceType("WaveAudio");
    player->setFileName(kDingFile);
    return w.add(std::move(player));
}

platform::MenuItem& addTopMenu(platform::Window& w, const char* name, const char* caption) {
    return w.addMenu(std::make_unique<platform::MenuItem>(name, platform::tr(caption)));
}

platform::MenuItem& addItem(platform::MenuItem& menu, const char* name, const char* caption) {
    return menu.add(std::make_unique<platform::MenuItem>(name, platform::tr(caption)));
}

// Grows a list by one slot, contents kept, and fills the new slot.
void growInto(std::vector<std::string>& list, std::int16_t count, std::string text) {
    list.resize(static_cast<std::size_t>(count) + 1);
    list[static_cast<std::size_t>(count)] = std::move(text);
}

}  // namespace

Form1::Form1(platform::Platform& platform, const platform::ProgramFolder& folder, KeyOrder keyOrder)
    : Window("Form1"),
      Label4(addLabel(*this, "Label4")),
      Text4(addTextBox(*this, "Text4")),
      Label2(addLabel(*this, "Label2")),
      Text1(addTextBox(*this, "Text1")),
      Label3(addLabel(*this, "Label3")),
      Text2(addTextBox(*this, "Text2")),
      btnStore(addButton(*this, "btnStore")),
      btnFiles(addButton(*this, "btnFiles")),
      btnQuit(addButton(*this, "btnQuit")),
      btnHelp(addButton(*this, "btnHelp")),
      Label1(addLabel(*this, "Label1")),
      MMControl1(addWavePlayer(*this, platform, "MMControl1")),
      mnuFile(addTopMenu(*this, "mnuFile", platform::trNoop("&File"))),
      mnuCheck(addItem(mnuFile, "mnuCheck", platform::trNoop("&Check a question file..."))),
      mnuImport(addItem(mnuFile, "mnuImport", platform::trNoop("&Import from a spreadsheet (CSV)..."))),
      mnuExport(addItem(mnuFile, "mnuExport", platform::trNoop("&Export to a spreadsheet (CSV)..."))),
      platform_(platform),
      keyOrder_(std::move(keyOrder)),
      form2_(std::make_unique<Form2>(platform, folder, *this)),
      report_(std::make_unique<ReportWindow>(platform)) {
    setCaption(platform::tr("Wadeway Q&A File Generator"));
    setDesignRect({0, 0, 10860, 5865});
    CommonDialog1.defaultExt = "txt";
    // Save's dialogs open where the question files are kept.
    CommonDialog1.initialDir = "c:\\program files\\wadeway";

    onLoad = [this] { Form_Load(); };
    // The writer's only window: closing it ends the program without a
    // question; what it held unsaved stays kept for the next start.
    onUnload = [this](bool&) {
        if (keeper_) {
            keeper_->flush();
        }
        platform_.endProgram();
    };
    btnStore.onClick = [this] { btnStore_Click(); };
    Text2.onChange = [this] { Text2_Change(); };
    Text1.onChange = [this] { Text1_Change(); };
    Text4.onChange = [this] { Text4_Change(); };
    btnQuit.onClick = [this] { btnQuit_Click(); };
    btnFiles.onClick = [this] { btnFiles_Click(); };
    btnHelp.onClick = [this] { btnHelp_Click(); };
    mnuCheck.onClick = [this] { mnuCheck_Click(); };
    mnuImport.onClick = [this] { mnuImport_Click(); };
    mnuExport.onClick = [this] { mnuExport_Click(); };
}

Form1::~Form1() = default;

void Form1::Form_Load() {
    EntryCount = 0;
    DingArmed = false;
    WorkSaved = false;
}

void Form1::btnStore_Click() {
    Label1.setVisible(false);
    if (Text2.text().empty()) {
        platform_.messageBox({platform::tr("You must provide an answer to each question"),
                              platform::tr("Data entry"), platform::MessageButtons::Ok,
                              platform::MessageIcon::Stop});
        return;
    }
    Entry entry{platform::encodeForFile(Text4.text()), platform::encodeForFile(Text1.text()),
                platform::encodeForFile(Text2.text())};
    // Text that the file would read as structure is refused here, with the
    // typed text kept for mending: once written, it would cut the file short
    // for the game and for every later Insert.
    if (const std::string problem = entryProblem(entry); !problem.empty()) {
        platform_.messageBox(
            {problem, platform::tr("Data entry"), platform::MessageButtons::Ok, platform::MessageIcon::Stop});
        return;
    }
    if (EntryCount >= kMaxEntries) {
        platform_.messageBox(
            {platform::fill(platform::tr("The list is full: it holds %1 entries, the most it can "
                                         "take.\r\nSave your data to start a new list."),
                            {std::to_string(kMaxEntries)}),
             platform::tr("Data entry"), platform::MessageButtons::Ok, platform::MessageIcon::Exclamation});
        return;
    }
    storeEntry(std::move(entry));
    // Emptying the answer box is a change of it, which arms the reminder;
    // it is disarmed again after, so the next question types in silence.
    DingArmed = false;
    Text1.setText("");
    Text2.setText("");
    DingArmed = false;
    // The boxes emptied say nothing to someone who cannot see them.
    btnStore.announce(platform::fill(platform::tr("Entry stored, %1 in the list"), {std::to_string(EntryCount)}));
    workChanged();
}

void Form1::storeEntry(Entry entry) {
    // An entry stored after a save is unsaved work again: Quit warns.
    WorkSaved = false;
    ++EntryCount;
    growInto(EntryKeys, EntryCount, std::move(entry.key));
    growInto(EntryQuestions, EntryCount, std::move(entry.question));
    growInto(EntryAnswers, EntryCount, std::move(entry.answer));
}

void Form1::Text2_Change() {
    DingArmed = true;
    workChanged();
}

void Form1::Text4_Change() {
    workChanged();
}

void Form1::Text1_Change() {
    workChanged();
    if (!DingArmed) {
        return;
    }
    Label1.setVisible(true);
    // The close ends a ding still sounding; the play returns at once, so the
    // ding sounds while the teacher goes on typing.
    MMControl1.playSequence();
}

void Form1::btnQuit_Click() {
    if (!WorkSaved) {
        // Cancel has the focus: the tab order runs from the key box to Quit,
        // so a teacher who tabs on and keeps typing must never answer OK by
        // a space or ENTER meant for the next box.
        const auto reply = platform_.messageBox(
            {.text = platform::tr(
                 "You have not saved your work, click CANCEL to return and save it or OK to quit"),
             .title = platform::tr("WARNING - Save"),
             .buttons = platform::MessageButtons::OkCancel,
             .icon = platform::MessageIcon::None,
             .defaultButton = 1});
        if (reply != platform::MessageResult::Ok) {
            return;
        }
    }
    // The teacher chose to end: nothing is offered back at the next start.
    if (keeper_) {
        keeper_->forget();
    }
    platform_.endProgram();
}

EntryKeeper& Form1::keepUnsavedWorkIn(std::filesystem::path file, KeptIn place) {
    keeper_ = std::make_unique<EntryKeeper>(*this, platform_, std::move(file), place);
    return *keeper_;
}

void Form1::workChanged() {
    if (keeper_) {
        keeper_->changed();
    }
}

void Form1::btnHelp_Click() {
    platform_.hide(*this);
    platform_.show(*form2_);
}

}  // namespace quizscribe
