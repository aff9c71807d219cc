// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/program_folder.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>
#include "platform/text/translation.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Splits a Windows or POSIX path at either slash, dropping empty components.
std::vector<std::string> components(const std::string& path) {
    std::vector<std::string> out;
    std::string part;
    for (char c : path) {
        if (c == '\\' || c == '/') {
            if (!part.empty()) {
                out.push_back(part);
            }
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) {
        out.push_back(part);
    }
    return out;
}

// The component spelled as it exists in `folder`, ignoring letter case; an
// exact match wins over a case-folded one, so two files that differ only in
// case stay reachable.
std::string matchComponent(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    if (fs::exists(folder / name, ec)) {
        return name;
    }
    const std::string wanted = lower(name);
    std::string best;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string candidate = it->path().filename().string();
        if (lower(candidate) == wanted && (best.empty() || candidate < best)) {
            best = candidate;
        }
    }
    return best.empty() ? name : best;
}

// The path given to a fixed program path's components below a base folder,
// each spelled as it exists there.
fs::path locate(const fs::path& base, const std::vector<std::string>& parts) {
    fs::path result = base;
    for (const std::string& part : parts) {
        result /= matchComponent(result, part);
    }
    return result;
}

bool isFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

bool sameBytes(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (fs::file_size(a, ec) != fs::file_size(b, ec) || ec) {
        return false;
    }
    std::ifstream left(a, std::ios::binary);
    std::ifstream right(b, std::ios::binary);
    return left && right &&
           std::equal(std::istreambuf_iterator<char>(left), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(right), std::istreambuf_iterator<char>());
}

// $NAME when it holds an absolute path (the XDG rule: a relative one is
// ignored), else the fallback below the home folder.
fs::path xdgFolder(const char* name, const fs::path& fallbackBelowHome) {
    if (const char* value = std::getenv(name); value != nullptr && *value == '/') {
        return fs::path(value);
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return fs::path(home) / fallbackBelowHome;
    }
    return fs::temp_directory_path() / fallbackBelowHome;
}

// The value of one line `XDG_DOCUMENTS_DIR="$HOME/Documents"` of
// user-dirs.dirs: "$HOME" or "$HOME/..." or an absolute path, in double
// quotes; anything else is not for us to read.
std::string userDirValue(const std::string& line, const std::string& key, const fs::path& home) {
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line.compare(at, key.size(), key) != 0) {
        return {};
    }
    at += key.size();
    if (line.compare(at, 2, "=\"") != 0) {
        return {};
    }
    const std::size_t close = line.find('"', at + 2);
    if (close == std::string::npos) {
        return {};
    }
    const std::string value = line.substr(at + 2, close - at - 2);
    if (value == "$HOME") {
        return home.string();
    }
    if (value.rfind("$HOME/", 0) == 0) {
        return (home / value.substr(6)).string();
    }
    return !value.empty() && value.front() == '/' ? value : std::string{};
}

// Moves a file, across file systems too; the source goes only once the
// copy is whole.
bool moveFile(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::create_directories(to.parent_path(), ec);
    fs::rename(from, to, ec);
    if (!ec) {
        return true;
    }
    ec.clear();
    if (!fs::copy_file(from, to, fs::copy_options::none, ec) || ec) {
        fs::remove(to, ec);
        return false;
    }
    fs::remove(from, ec);
    return true;
}

// The question files at the top of a folder (every file but the settings).
std::vector<fs::path> topLevelQuestionFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        if (it->is_regular_file(fileEc) && lower(it->path().filename().string()) != "wadeway.ini" &&
            it->path().filename() != "CMakeLists.txt") {
            files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

ProgramFolder::ProgramFolder(fs::path root) : places_{root, root, root, root} {}

ProgramFolder::ProgramFolder(Places places) : places_(std::move(places)) {}

ProgramFolder::Places ProgramFolder::userPlaces(const fs::path& installed) {
    return Places{xdgFolder("XDG_CONFIG_HOME", ".config") / "wadeway", defaultRoot(), installed,
                  documentsFolder() / "Wadeway"};
}

fs::path ProgramFolder::defaultRoot() {
    return xdgFolder("XDG_DATA_HOME", fs::path(".local") / "share") / "wadeway";
}

fs::path ProgramFolder::stateFolder() {
    return xdgFolder("XDG_STATE_HOME", fs::path(".local") / "state") / "wadeway";
}

fs::path ProgramFolder::documentsFolder() {
    const char* homeValue = std::getenv("HOME");
    const fs::path home =
        homeValue != nullptr && *homeValue != '\0' ? fs::path(homeValue) : fs::temp_directory_path();
    // As xdg-user-dir reads it: the user's user-dirs.dirs first, then the
    // variable itself.
    std::ifstream dirs(xdgFolder("XDG_CONFIG_HOME", ".config") / "user-dirs.dirs");
    std::string found;
    for (std::string line; std::getline(dirs, line);) {
        if (std::string value = userDirValue(line, "XDG_DOCUMENTS_DIR", home); !value.empty()) {
            found = value;
        }
    }
    if (!found.empty()) {
        return fs::path(found);
    }
    if (const char* value = std::getenv("XDG_DOCUMENTS_DIR"); value != nullptr && *value == '/') {
        return fs::path(value);
    }
    return home / "Documents";
}

fs::path ProgramFolder::resolve(const std::string& path) const {
    std::vector<std::string> parts = components(path);
    // "c:" "program files" "wadeway" ... names the program's install folder.
    const bool driveLetter =
        path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
    if (!driveLetter || parts.size() < 3 || lower(parts[1]) != "program files" ||
        lower(parts[2]) != "wadeway") {
        return fs::path(path);
    }
    std::vector<std::string> rest;
    for (std::size_t i = 3; i < parts.size(); ++i) {
        // The fixed paths never climb; one that tries stays inside the folder.
        if (parts[i] != "." && parts[i] != "..") {
            rest.push_back(parts[i]);
        }
    }
    if (rest.empty()) {
        return places_.questions;
    }
    if (rest.size() == 1) {
        // The settings file or a question file; one that only the earlier
        // layout's folder holds is used from there.
        const fs::path& home = lower(rest.front()) == "wadeway.ini" ? places_.settings : places_.questions;
        const fs::path here = locate(home, rest);
        const fs::path earlier = locate(places_.userData, rest);
        return !isFile(here) && isFile(earlier) ? earlier : here;
    }
    // Sounds and help: the user's own file of that name, else the installed one.
    const fs::path own = locate(places_.userData, rest);
    if (isFile(own) || places_.installed.empty()) {
        return own;
    }
    return locate(places_.installed, rest);
}

fs::path ProgramFolder::findDefaults(const fs::path& programDir, const fs::path& sourceData,
                                     const fs::path& configuredData) {
    std::error_code ec;
    for (const fs::path& candidate : {programDir / ".." / "share" / "wadeway", sourceData, configuredData}) {
        if (fs::is_directory(candidate, ec)) {
            return candidate.lexically_normal();
        }
    }
    return configuredData;
}

std::vector<std::string> ProgramFolder::settle() const {
    std::vector<std::string> notes;
    std::error_code ec;
    const fs::path settings = places_.settings / "wadeway.ini";
    if (places_.settings != places_.userData && !isFile(settings)) {
        const fs::path earlier = locate(places_.userData, {"wadeway.ini"});
        if (isFile(earlier) && moveFile(earlier, settings)) {
            notes.push_back(
                fill(tr("The settings file %1 has moved to %2."), {earlier.string(), settings.string()}));
            // The earlier layout copied every sound and help file into the
            // user's folder; a copy the user never changed would hide the
            // files of every later version, so it goes.
            for (const fs::path& sub : {fs::path("sound files"), fs::path("help files")}) {
                const fs::path own = locate(places_.userData, {sub.string()});
                const fs::path installed = locate(places_.installed, {sub.string()});
                for (fs::directory_iterator it(own, ec), end; !ec && it != end; it.increment(ec)) {
                    const fs::path twin = installed / it->path().filename();
                    if (isFile(it->path()) && isFile(twin) && sameBytes(it->path(), twin)) {
                        std::error_code removeEc;
                        fs::remove(it->path(), removeEc);
                    }
                }
                ec.clear();
            }
        }
    }
    if (!isFile(settings)) {
        const fs::path earlier = locate(places_.userData, {"wadeway.ini"});
        const fs::path templateFile = locate(places_.installed, {"wadeway.ini"});
        if (!isFile(earlier) && isFile(templateFile)) {
            fs::create_directories(places_.settings, ec);
            fs::copy_file(templateFile, settings, fs::copy_options::skip_existing, ec);
            ec.clear();
        }
    }
    if (places_.questions != places_.userData && !fs::exists(places_.questions, ec)) {
        ec.clear();
        if (fs::create_directories(places_.questions, ec) && !ec) {
            // The teacher's own files of the earlier layout first, with the
            // progress they hold; then the samples that are not there yet.
            const std::vector<fs::path> earlier = topLevelQuestionFiles(places_.userData);
            for (const fs::path& file : earlier) {
                fs::copy_file(file, places_.questions / file.filename(), fs::copy_options::skip_existing, ec);
                ec.clear();
            }
            if (!earlier.empty()) {
                notes.push_back(
                    fill(tr("The question files of %1 are copied to %2; the originals stay where they were."),
                         {places_.userData.string(), places_.questions.string()}));
            }
            for (const fs::path& file : topLevelQuestionFiles(places_.installed)) {
                fs::copy_file(file, places_.questions / file.filename(), fs::copy_options::skip_existing, ec);
                ec.clear();
            }
        }
    }
    return notes;
}

std::vector<fs::path> ProgramFolder::fillFrom(const fs::path& defaults) const {
    std::vector<fs::path> copied;
    std::error_code ec;
    if (!fs::is_directory(defaults, ec)) {
        return copied;
    }
    for (fs::recursive_directory_iterator it(defaults, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) {
            continue;
        }
        // The walk's paths are the defaults' own path and a name below it, so
        // the part below is read from the path alone: no file is looked at
        // for it (in the browser every look is a call out to the page's script), and
        // a link among the defaults is copied under its own name, never under
        // the place it points to.
        const fs::path relative = it->path().lexically_relative(defaults);
        if (relative.empty() || *relative.begin() == ".." || relative.filename() == "CMakeLists.txt") {
            continue;
        }
        const fs::path target = places_.userData / relative;
        if (fs::exists(target, ec)) {
            continue;
        }
        fs::create_directories(target.parent_path(), ec);
        if (!ec && fs::copy_file(it->path(), target, fs::copy_options::skip_existing, ec) && !ec) {
            copied.push_back(relative);
        }
        ec.clear();
    }
    return copied;
}

}  // namespace platform
