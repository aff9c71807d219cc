// SPDX-License-Identifier: GPL-3.0-or-later
#include "writer/form2.h"

#include <memory>
#include <string>
#include "platform/text/translation.h"

namespace quizscribe {

namespace {

// The window's design: its one button, in the window's default font.
struct Row {
    const char* name = "";
    platform::TwipsRect rect{};
    const char* caption = "";
};

// The one row is read as kDesign[0] by the constructor.
const Row kDesign[] = {
    {.name = "btnClose", .rect = {270, 165, 1080, 375}, .caption = platform::trNoop("Close Help")},
};

// Builds the button from its row, translating the caption as it is built, and hands it to the
// window, returning the reference the window keeps.
platform::Button& addButton(platform::Window& w, const Row& row) {
    auto button = std::make_unique<platform::Button>(row.name, row.rect);
    button->setCaption(platform::tr(row.caption));
    return w.add(std::move(button));
}

}  // namespace

Form2::Form2(platform::Platform& platform, const platform::ProgramFolder& folder,
             platform::Window& entryWindow)
    : Window("Form2"),
      btnClose(addButton(*this, kDesign[0])),
      platform_(platform),
      folder_(folder),
      entryWindow_(entryWindow) {
    setCaption(platform::tr("Help"));
    // Placed at a fixed spot, without minimize and maximize boxes.
    setDesignRect({12825, 9705, 1635, 885});
    setSizable(false);
    // ESC brings the writer back, as Close Help does.
    btnClose.setCancel(true);

    onLoad = [this] { Form_Load(); };
    onUnload = [this](bool& cancel) { Form_Unload(cancel); };
    btnClose.onClick = [this] { btnClose_Click(); };
}

void Form2::Form_Load() {
    // The instructions open in a separate program; when it starts, nothing more is shown.
    const platform::StartResult started = platform_.startProgram(kInstructionsCommand);
    if (started.started) {
        return;
    }
    // A reason is added only when the platform gives one; the file's full path is always added, so
    // the instructions can still be found by hand.
    std::string text = started.error.empty()
                           ? platform::tr("The text editor could not be started to show the instructions")
                           : platform::fill(platform::tr("The text editor could not be started to show the "
                                                         "instructions:\r\n%1"),
                                            {started.error});
    text += "\r\n\r\n" + platform::fill(platform::tr("The instructions are in the file\r\n%1"),
                                        {folder_.resolve(kInstructionsFile).string()});
    platform_.messageBox(
        {text, platform::tr("Help"), platform::MessageButtons::Ok, platform::MessageIcon::Exclamation});
}

// Cancel is left unset, so closing is never refused; Form1's Help hid the entry window, so any
// close of this one shows it again.
void Form2::Form_Unload(bool& /*cancel*/) {
    platform_.show(entryWindow_);
}

// The entry window is shown before this window unloads, as ESC does too through the cancel button.
void Form2::btnClose_Click() {
    platform_.show(entryWindow_);
    platform_.unload(*this);
}

}  // namespace quizscribe
