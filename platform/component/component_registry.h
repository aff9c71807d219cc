// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component/component_types.h"

// Where the component run time finds the library that serves a class: a
// manifest file beside the programs (written by the build, so a freshly built
// or installed tree needs no registration step), then the user's registry,
// which a library enters itself in.
namespace platform::com {

struct ClassEntry {
    Guid classId;
    std::string progId;
    std::filesystem::path library;
    friend bool operator==(const ClassEntry&, const ClassEntry&) = default;
};

// A class list file: one class a line, "{class id}<TAB>prog id<TAB>library",
// blank lines and lines starting with '#' ignored, malformed lines skipped.
// A relative library path is relative to the file's folder. A missing or
// unreadable file lists nothing.
std::vector<ClassEntry> readClassList(const std::filesystem::path& file);

// Writes a class list, replacing the file atomically (a sibling that is
// renamed over it), creating its folder if needed.
Status writeClassList(const std::filesystem::path& file, const std::vector<ClassEntry>& entries,
                      std::string_view heading);

// The registration-free manifest beside the running program.
std::filesystem::path defaultManifestFile();
inline constexpr const char* kManifestFileName = "wadeway-components.manifest";

// The user's component registry: $XDG_CONFIG_HOME/wadeway/components.registry
// (~/.config by default).
class ComponentRegistry {
  public:
    explicit ComponentRegistry(std::filesystem::path file) : file_(std::move(file)) {}
    static std::filesystem::path defaultFile();

    const std::filesystem::path& file() const { return file_; }
    std::vector<ClassEntry> entries() const { return readClassList(file_); }
    // Enters the classes, replacing any entry with the same class id.
    Status add(const std::vector<ClassEntry>& classes) const;
    // Removes the entries of these class ids.
    Status remove(const std::vector<Guid>& classIds) const;

  private:
    std::filesystem::path file_;
};

}  // namespace platform::com
