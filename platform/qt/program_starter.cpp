// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/program_starter.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <cctype>
#include <cstdlib>
#include <system_error>

#include "platform/qt/command_line.h"
#include "platform/qt/qt_conversions.h"
#include "platform/text/translation.h"

namespace platform::qt {

namespace {

// "c:\windows\notepad.exe", "\\server\share\x.exe", "tools\x.exe".
bool isForeignPath(const std::string& path) {
    // A letter and colon at the start ("c:" counts even alone) or a backslash anywhere marks a
    // path of the other system.
    const bool drive =
        path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
    return drive || path.find('\\') != std::string::npos;
}

// Purely textual: both paths are made absolute against the working folder and normalised, so "."
// and ".." steps are settled without the disk. For root /p, /p/bin/x gives "bin/x" and is inside;
// /q/x gives "../q/x" and is not; an empty relative result counts as outside too.
bool insideFolder(const std::filesystem::path& path, const std::filesystem::path& folder) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec).lexically_normal();
    const std::filesystem::path root = std::filesystem::absolute(folder, ec).lexically_normal();
    if (ec || folder.empty()) {
        return false;
    }
    const std::filesystem::path relative = full.lexically_relative(root);
    return !relative.empty() && *relative.begin() != "..";
}

QStringList toQStringList(const std::vector<std::string>& list) {
    QStringList out;
    for (const std::string& s : list) {
        out << toQString(s);
    }
    return out;
}

// VISUAL is tried before EDITOR; a variable that is blank or fails to start is passed over, and
// false comes only when neither starts.
bool startEditor(const std::filesystem::path& file) {
    for (const char* variable : {"VISUAL", "EDITOR"}) {
        const QString value = qEnvironmentVariable(variable).trimmed();
        if (value.isEmpty()) {
            continue;
        }
        // The variable may carry options ("gedit -s"): split as a shell would, but run without one.
        QStringList parts = QProcess::splitCommand(value);
        if (parts.isEmpty()) {
            continue;
        }
        // For "gedit -s" the program is gedit, and the arguments are "-s" then the file, which
        // stays one argument whatever spaces it holds.
        const QString program = parts.takeFirst();
        parts << QString::fromStdString(file.string());
        if (QProcess::startDetached(program, parts)) {
            return true;
        }
    }
    return false;
}

}  // namespace

LaunchPlan planLaunch(const std::string& commandLine, const ProgramFolder& folder) {
    LaunchPlan plan;
    const std::vector<std::string> args = splitCommandLine(commandLine);
    // An empty command line, or an empty first word, gives a Fail plan.
    if (args.empty() || args.front().empty()) {
        plan.error = platform::tr("The command line names no program.");
        return plan;
    }
    const std::string& name = args.front();
    std::error_code ec;
    std::string found;
    if (isForeignPath(name)) {
        // A fixed program path of the other system names a program here only
        // where the program folder maps it. Taken as it stands it would be a
        // file name relative to the working folder, where anyone may have put
        // a file of that name.
        const std::filesystem::path program = folder.resolve(name);
        // The mapped path must still lie under the folder's root after normalising and be an
        // existing regular file.
        if (insideFolder(program, folder.root()) && std::filesystem::is_regular_file(program, ec)) {
            found = std::filesystem::absolute(program, ec).string();  // never searched for on PATH
        }
    } else if (std::filesystem::is_regular_file(name, ec)) {
        found = name;
    } else {
        // The PATH search gives an empty string when nothing is found, which leads on to the
        // failure cases below.
        found = QStandardPaths::findExecutable(toQString(name)).toStdString();
    }
    if (!found.empty()) {
        plan.kind = LaunchPlan::Kind::Program;
        plan.program = found;
        // Each later argument goes through the same folder mapping as the program and is passed on
        // as one separate argument.
        for (std::size_t i = 1; i < args.size(); ++i) {
            plan.arguments.push_back(folder.resolve(args[i]).string());
        }
        return plan;
    }
    const std::string file = fileArgumentOf(commandLine);
    // Only a foreign program name with a file argument turns into opening that file; a bare name
    // missing from PATH fails.
    if (isForeignPath(name) && !file.empty()) {
        plan.kind = LaunchPlan::Kind::OpenFile;
        plan.file = folder.resolve(file);
        return plan;
    }
    plan.error = platform::fill(platform::tr("The program %1 cannot be found."), {name});
    return plan;
}

StartResult launch(const LaunchPlan& plan) {
    switch (plan.kind) {
        case LaunchPlan::Kind::Program:
            // The call returns once the process starts, and the arguments arrive as given, with no
            // shell to split or expand them.
            if (QProcess::startDetached(toQString(plan.program), toQStringList(plan.arguments))) {
                return {true, {}};
            }
            return {false,
                    platform::fill(platform::tr("The program %1 could not be started."), {plan.program})};
        case LaunchPlan::Kind::OpenFile:
            // The editor is tried only when the desktop's default application fails, as || stops
            // at the first success.
            if (QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(plan.file.string()))) ||
                startEditor(plan.file)) {
                return {true, {}};
            }
            return {false, platform::fill(platform::tr("No application could be started to open %1."),
                                          {plan.file.string()})};
        // A Fail plan leaves the switch and returns its own error.
        case LaunchPlan::Kind::Fail:
            break;
    }
    return {false, plan.error};
}

}  // namespace platform::qt
