// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/files/program_folder.h"
#include "platform/platform.h"
#include "platform/ui/controls.h"
#include "platform/ui/window.h"

namespace quizscribe {

// The command line that shows the instructions. The editor's platform takes
// the rest of the line after the program as the one file to open; here the
// program starter splits it and opens the file with the desktop's editor.
inline constexpr const char* kInstructionsCommand =
    "c:\\windows\\notepad.exe c:\\program files\\wadeway\\help files\\instructions.txt";
inline constexpr const char* kInstructionsFile = "c:\\program files\\wadeway\\help files\\instructions.txt";

// The small window that stands in for the writer's window while the
// instructions are open in the editor: its one button brings the writer back.
class Form2 final : public platform::Window {
  public:
    Form2(platform::Platform& platform, const platform::ProgramFolder& folder, platform::Window& entryWindow);

    platform::Button& btnClose;

    void Form_Load();
    void Form_Unload(bool& cancel);
    void btnClose_Click();

  private:
    platform::Platform& platform_;
    const platform::ProgramFolder& folder_;
    platform::Window& entryWindow_;
};

}  // namespace quizscribe
