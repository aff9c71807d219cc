// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"

// What the page's modal boxes show, worked out in C++ so that the buttons,
// the default button and the answer to Escape are the desktop's for every
// kind of box. The page only draws what it is given and sends back which
// button was chosen.
namespace platform::web {

// {"type":"message","title":...,"text":...,"icon":...,"buttons":[{"label","answer","key"}],
//  "defaultButton":0,"escape":"..."}. An empty title reads "Wadeway".
std::string describeMessageBox(const MessageBoxRequest& request);
// The result for the page's answer: a button's answer word, or "escape"
// (Escape or the box's close button) for the box's escape button.
MessageResult messageResultOf(MessageButtons buttons, const std::string& answer);

std::string describeInputBox(const InputBoxRequest& request);

// The patterns of the chosen filter ("Q and A files (*.txt)|*.txt|All files (*.*)|*.*"
// with index 1 gives "*.txt"); several are separated by ";".
std::vector<std::string> filterPatterns(const std::string& filter, int filterIndex);
// Whether a file name matches a pattern ("*.txt", "*.*", "Quiz?.txt"),
// without regard to letter case.
bool matchesPattern(const std::string& name, const std::string& pattern);
// The regular files of `folder` that match the dialog's chosen filter, sorted by name.
std::vector<std::string> filesIn(const std::filesystem::path& folder, const std::string& filter,
                                 int filterIndex = 1);
std::string describeOpenDialog(const OpenDialogRequest& request, const std::string& folder,
                               const std::vector<std::string>& files);

// The help file named, whose pages the site carries under help/.
std::string describeHelp(const std::string& fileName);

}  // namespace platform::web
