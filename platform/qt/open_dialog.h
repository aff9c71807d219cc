// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/file_filter.h"
#include "platform/files/program_folder.h"
#include "platform/platform.h"

class QWidget;

namespace platform::qt {

// Qt's name filters for the choices: "description (patterns)". The dialog
// hides the part in brackets, so the user reads each description as written.
QStringList toQtNameFilters(const std::vector<NameFilter>& filters);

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
