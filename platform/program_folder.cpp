/*
 * Maps the fixed Windows install paths that the game and the writer use onto a folder on this
 * machine, and seeds that folder with default files. resolve() splits a path into components,
 * checks for the drive, "program files" and program-folder prefix, and rebuilds the remainder
 * under root_, taking each component's spelling on disk from matchComponent(). defaultRoot() and
 * findDefaults() only choose folders, and fillFrom() copies files into root_. Because resolve()
 * reads what is on disk, files copied by an earlier fillFrom() are found with their own spelling.
 * The filesystem calls in matchComponent() and fillFrom() take a std::error_code, so a failure
 * ends a loop or skips a file instead of throwing.
 */
#include "platform/program_folder.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

// Folds each byte through std::tolower as an unsigned char, so bytes above 127 are never passed as
// negative values; every case-insensitive comparison here uses it.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Splits a Windows or POSIX path at either slash, dropping empty components.
std::vector<std::string> components(const std::string& path) {
    std::vector<std::string> out;
    std::string part;
    // Example: "C:\Program Files//x" gives "C:", "Program Files" and "x"; the doubled slash
    // produces no empty part.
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
    // The exact spelling costs one lookup and is tried first. An error from exists() counts as
    // absent and falls through to the scan.
    if (fs::exists(folder / name, ec)) {
        return name;
    }
    const std::string wanted = lower(name);
    std::string best;
    // An iteration error ends the scan quietly and keeps any match found so far. When several
    // names fold to the wanted one, the smallest spelling wins, so the choice does not depend on
    // directory order.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string candidate = it->path().filename().string();
        if (lower(candidate) == wanted && (best.empty() || candidate < best)) {
            best = candidate;
        }
    }
    // With no match, or an unreadable folder, the caller's spelling is kept, so a path to a file
    // not yet created still resolves.
    return best.empty() ? name : best;
}

}  // namespace

ProgramFolder::ProgramFolder(fs::path root) : root_(std::move(root)) {}

fs::path ProgramFolder::defaultRoot() {
    // XDG_DATA_HOME counts only when it is absolute; an empty or relative value falls through to
    // HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
        return fs::path(xdg) / "wadeway";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return fs::path(home) / ".local" / "share" / "wadeway";
    }
    // With neither variable usable, the folder goes under the system temporary directory.
    return fs::temp_directory_path() / "wadeway";
}

fs::path ProgramFolder::resolve(const std::string& path) const {
    std::vector<std::string> parts = components(path);
    // "c:" "program files" "wadeway" ... names the program's install folder.
    const bool driveLetter =
        path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
    // parts[0] is the drive and is not checked further; parts 1 and 2 must match after case
    // folding, and the file path starts at index 3. Fewer than three components, or a different
    // folder, returns the text unchanged.
    if (!driveLetter || parts.size() < 3 || lower(parts[1]) != "program files" ||
        lower(parts[2]) != "wadeway") {
        return fs::path(path);
    }
    // Building from root_ one component at a time lets matchComponent() search the folder already
    // resolved, so case matching follows the real tree level by level.
    fs::path result = root_;
    for (std::size_t i = 3; i < parts.size(); ++i) {
        if (parts[i] == "." || parts[i] == "..") {
            // The fixed paths never climb; one that tries stays inside the folder.
            continue;
        }
        result /= matchComponent(result, parts[i]);
    }
    return result;
}

fs::path ProgramFolder::findDefaults(const fs::path& programDir, const fs::path& sourceData,
                                     const fs::path& configuredData) {
    std::error_code ec;
    // The order sets the priority: a share folder beside the program, then the source tree, then
    // the configured place. For example, a programDir of /usr/bin becomes /usr/share/... after
    // lexically_normal().
    for (const fs::path& candidate : {programDir / ".." / "share" / "wadeway", sourceData, configuredData}) {
        if (fs::is_directory(candidate, ec)) {
            return candidate.lexically_normal();
        }
    }
    // When no candidate exists, the configured path comes back unnormalised; fillFrom() then finds
    // no directory and copies nothing.
    return configuredData;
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
        const fs::path relative = fs::relative(it->path(), defaults, ec);
        // A failed relative() skips only that file. The data folder's CMakeLists.txt is never
        // copied.
        if (ec || relative.filename() == "CMakeLists.txt") {
            ec.clear();
            continue;
        }
        const fs::path target = root_ / relative;
        // A file already present keeps its content, whatever it is.
        if (fs::exists(target, ec)) {
            continue;
        }
        fs::create_directories(target.parent_path(), ec);
        // With skip_existing, copy_file returns false without an error if a file appeared
        // meanwhile, so only real copies are listed. ec is cleared after each file because the
        // loop condition tests it, and one failed copy must not end the walk.
        if (!ec && fs::copy_file(it->path(), target, fs::copy_options::skip_existing, ec) && !ec) {
            copied.push_back(relative);
        }
        ec.clear();
    }
    return copied;
}

}  // namespace platform
