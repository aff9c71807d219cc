// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/program_folder.h"
#include "platform/platform.h"

class QWidget;

namespace platform::qt {

// One choice of an Open dialog's filter: what the user reads, and the name
// patterns it shows (already in the form Qt matches).
struct NameFilter {
    std::string description;
    std::vector<std::string> patterns;
    friend bool operator==(const NameFilter&, const NameFilter&) = default;
};

// "description|pattern|description|pattern": patterns within one choice are
// parted by ";", and "*.*" means every file (Qt's "*.*" would ask for a dot).
// A description without its pattern at the end is dropped.
std::vector<NameFilter> parseFilter(const std::string& filter);

// Qt's name filters for the choices: "description (patterns)". The dialog
// hides the part in brackets, so the user reads each description as written.
QStringList toQtNameFilters(const std::vector<NameFilter>& filters);

// The name filter that `filterIndex` (counting from 1) picks; an index out of
// range picks the first, as 0 does.
int filterPosition(int filterIndex, std::size_t filterCount);

// `path` with `defaultExt` (given with or without its dot) appended when its
// file name has no extension.
std::string withDefaultExtension(const std::string& path, const std::string& defaultExt);

// Where the dialog opens: the request's folder found through the program
// folder, or the home folder when there is none or it does not exist.
std::filesystem::path initialFolder(const std::string& initialDir, const ProgramFolder& folder);

// Shows a modal Open dialog and returns the chosen path, or cancelled.
OpenDialogResult runOpenDialog(const OpenDialogRequest& request, const ProgramFolder& folder,
                               QWidget* parent);

}  // namespace platform::qt
