// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/ui/controls.h"
#include "platform/ui/window.h"

namespace quizscribe {

// A window that shows a report (a file check, an import) as lines of text
// that the teacher can scroll, select and copy, with a button to close it.
class ReportWindow final : public platform::Window {
  public:
    explicit ReportWindow(platform::Platform& platform);

    platform::TextBox& txtReport;
    platform::Button& btnClose;

    // Shows the report under `title`, replacing whatever it showed before.
    void showReport(const std::string& title, const std::vector<std::string>& lines);

  private:
    platform::Platform& platform_;
};

}  // namespace quizscribe
