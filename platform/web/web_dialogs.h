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

// Where the page keeps files: the program folder in the browser's storage,
// the files a teacher keeps there ("My files"), and the folders outside the
// storage where it puts what was chosen on this computer (a file it writes
// back to, and a stand-in for a file too large to read).
struct PagePaths {
    std::string storage;
    std::string kept;
    std::string chosen;
    std::string tooLarge;
};

// What the page's Open dialog lists: the files of the folder it opens in and
// those kept in this browser, each as the dialog's chosen filter picks them.
struct DialogFiles {
    std::string folder;
    std::vector<std::string> files;
    std::vector<std::string> keptFiles;
};

// {"type":"open","title","folder","files","kept","keptFiles","chosen","tooLarge",
//  "listName","types":[{"description","extensions"}],"accept","create","access",
//  "name","largest"}: the list named by what the chosen filter holds, the
// browser's pickers offered every choice of the filter that names
// extensions (the chosen one first), and the name the desktop's dialog
// offers in its name box.
std::string describeOpenDialog(const OpenDialogRequest& request, const PagePaths& paths,
                               const DialogFiles& files);

// `text` for the user, with every path of the page's own in it named as the
// teacher knows the file: its name, and that it is kept in this browser
// where it is. A path runs to the end of its line or to a closing quote.
std::string namedAsKnown(const std::string& text, const PagePaths& paths);

// The help file named, whose pages the site carries under help/.
std::string describeHelp(const std::string& fileName);

}  // namespace platform::web
