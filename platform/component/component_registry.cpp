// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/component/component_registry.h"

#include "platform/files/atomic_save.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace platform::com {

namespace fs = std::filesystem;

namespace {

// Spaces and tabs are stripped at the front, and spaces, tabs and carriage returns at the back. A
// file saved with CRLF line ends therefore parses the same as one with LF.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

std::optional<ClassEntry> parseLine(std::string_view line, const fs::path& folder) {
    line = trimmed(line);
    // Comments are recognised only after trimming, so an indented '#' line is a comment too.
    if (line.empty() || line.front() == '#') {
        return std::nullopt;
    }
    const auto firstTab = line.find('\t');
    if (firstTab == std::string_view::npos) {
        return std::nullopt;
    }
    // Only the first two tabs split the line, and any further tabs stay in the library field. For
    // example, "{id}<TAB>name<TAB>lib/x.so" gives three fields.
    const auto secondTab = line.find('\t', firstTab + 1);
    if (secondTab == std::string_view::npos) {
        return std::nullopt;
    }
    const auto classId = Guid::parse(trimmed(line.substr(0, firstTab)));
    const std::string_view progId = trimmed(line.substr(firstTab + 1, secondTab - firstTab - 1));
    const std::string_view library = trimmed(line.substr(secondTab + 1));
    // The programmatic id may be empty. Only an unparsable class id or an empty library path drops
    // the line.
    if (!classId || library.empty()) {
        return std::nullopt;
    }
    fs::path path{std::string(library)};
    // A relative path is taken from the list file's folder, not the working directory. For
    // example, "lib/a.so" in /opt/x/list becomes /opt/x/lib/a.so.
    if (path.is_relative()) {
        path = folder / path;
    }
    return ClassEntry{*classId, std::string(progId), path.lexically_normal()};
}

}  // namespace

std::vector<ClassEntry> readClassList(const fs::path& file) {
    std::vector<ClassEntry> entries;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return entries;
    }
    const fs::path folder = file.parent_path();
    std::string line;
    while (std::getline(in, line)) {
        if (auto entry = parseLine(line, folder)) {
            entries.push_back(std::move(*entry));
        }
    }
    return entries;
}

Status writeClassList(const fs::path& file, const std::vector<ClassEntry>& entries,
                      std::string_view heading) {
    std::error_code ec;
    // A bare file name has no parent folder to create.
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path(), ec);
        if (ec) {
            return Status::error(
                StatusCode::RegistryFailed,
                "cannot create the folder " + file.parent_path().string() + ": " + ec.message());
        }
    }
    // The heading starts with '#', so readClassList skips it when the file is read back. Entries
    // are written in the given order, unsorted.
    std::string bytes = "# " + std::string(heading) + "\n";
    for (const ClassEntry& e : entries) {
        bytes += e.classId.toString() + '\t' + e.progId + '\t' + e.library.string() + '\n';
    }
    // The same atomic replace as every file the programs rewrite: a crash
    // leaves the old registry or the new one, and no stray copy beside it.
    const platform::Result<void> written = replaceFileContents(file, bytes);
    if (!written.ok()) {
        return Status::error(StatusCode::RegistryFailed, written.error());
    }
    return Status::success();
}

fs::path defaultManifestFile() {
    std::error_code ec;
    // The program's folder comes from the /proc/self/exe link. If that link cannot be read, the
    // current working directory is used instead.
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    const fs::path programDir = ec ? fs::current_path(ec) : program.parent_path();
    const fs::path beside = programDir / kManifestFileName;
#ifdef WADEWAY_COMPONENTS_FROM_BINDIR
    // Installed, the manifest lives with the library in its private folder,
    // found from the program's own folder so that the tree can be moved.
    if (!fs::exists(beside, ec)) {
        // The macro names a folder relative to the program's folder. This path is returned only
        // when no manifest sits beside the program and this one exists.
        const fs::path installed =
            (programDir / WADEWAY_COMPONENTS_FROM_BINDIR / kManifestFileName).lexically_normal();
        if (fs::exists(installed, ec)) {
            return installed;
        }
    }
#endif
    // This path is returned even if the file does not exist; readClassList then lists nothing.
    return beside;
}

fs::path ComponentRegistry::defaultFile() {
    fs::path config;
    // XDG_CONFIG_HOME counts only when it is an absolute path. An unset, empty or relative value
    // falls through to HOME/.config, and without HOME to the temporary folder.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg == '/') {
        config = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        config = fs::path(home) / ".config";
    } else {
        config = fs::temp_directory_path();
    }
    return config / "wadeway" / "components.registry";
}

namespace {
constexpr std::string_view kRegistryHeading =
    "Component classes of this user: class id, programmatic id, library";
}

// The whole file is read, changed and rewritten. Each new class first removes any entry with its
// id and is then appended, so a re-registered class moves to the end, and of duplicate ids in
// `classes` only the last survives.
Status ComponentRegistry::add(const std::vector<ClassEntry>& classes) const {
    std::vector<ClassEntry> entries = readClassList(file_);
    for (const ClassEntry& c : classes) {
        std::erase_if(entries, [&](const ClassEntry& e) { return e.classId == c.classId; });
        entries.push_back(c);
    }
    return writeClassList(file_, entries, kRegistryHeading);
}

Status ComponentRegistry::remove(const std::vector<Guid>& classIds) const {
    std::vector<ClassEntry> entries = readClassList(file_);
    const auto before = entries.size();
    std::erase_if(entries, [&](const ClassEntry& e) {
        return std::find(classIds.begin(), classIds.end(), e.classId) != classIds.end();
    });
    // When nothing matched, the file is not rewritten, and not created if it was missing.
    if (entries.size() == before) {
        return Status::success();
    }
    return writeClassList(file_, entries, kRegistryHeading);
}

}  // namespace platform::com
