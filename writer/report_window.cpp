// SPDX-License-Identifier: GPL-3.0-or-later
#include "writer/report_window.h"

#include <memory>
#include "platform/text/translation.h"

namespace quizscribe {

namespace {

platform::TextBox& addReportBox(platform::Window& w) {
    auto box = std::make_unique<platform::TextBox>("txtReport", platform::TwipsRect{120, 120, 10620, 6000});
    box->setMultiLine(true);
    // A report to read and copy from, not to type into.
    box->setReadOnly(true);
    box->setFont(platform::font("Arial", 10));
    box->setBackColor(platform::kSystemWindowBackground);
    box->setTabIndex(0);
    return w.add(std::move(box));
}

platform::Button& addCloseButton(platform::Window& w) {
    auto button = std::make_unique<platform::Button>("btnClose", platform::TwipsRect{9270, 6240, 1470, 420});
    button->setCaption(platform::tr("Close"));
    button->setTabIndex(1);
    // ESC closes the report, as it closes a dialog.
    button->setCancel(true);
    return w.add(std::move(button));
}

}  // namespace

ReportWindow::ReportWindow(platform::Platform& platform)
    : Window("frmReport"),
      txtReport(addReportBox(*this)),
      btnClose(addCloseButton(*this)),
      platform_(platform) {
    setDesignRect({0, 0, 10860, 6780});
    setSizable(false);
    setCentred(true);
    btnClose.onClick = [this] { platform_.unload(*this); };
}

void ReportWindow::showReport(const std::string& title, const std::vector<std::string>& lines) {
    setCaption(title);
    // No label stands beside the report: the box is named by what it reports.
    txtReport.setAccessibleName(title);
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    txtReport.setText(std::move(text));
    platform_.show(*this);
}

}  // namespace quizscribe
