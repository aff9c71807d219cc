// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/program_folder.h"
#include "platform/platform.h"

namespace platform::qt {

// How a command line will be started on this machine.
struct LaunchPlan {
    enum class Kind {
        // Start `program` with `arguments`, one by one, never through a shell.
        Program,
        // The program is a path of another system that this machine lacks
        // (its text editor, say): open `file` in the desktop's own application.
        OpenFile,
        // Nothing can be started; `error` says why.
        Fail,
    };
    Kind kind = Kind::Fail;
    std::string program;
    std::vector<std::string> arguments;
    std::filesystem::path file;
    std::string error;
};

// Splits the command line and finds its program: a fixed program path is
// found inside the program folder (its arguments too), a bare name on PATH.
LaunchPlan planLaunch(const std::string& commandLine, const ProgramFolder& folder);

// Starts what the plan says, without waiting. An OpenFile plan tries the
// desktop's default application, then $VISUAL or $EDITOR.
StartResult launch(const LaunchPlan& plan);

}  // namespace platform::qt
