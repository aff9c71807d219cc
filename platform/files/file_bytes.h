// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace platform {

struct FileBytes {
    bool ok = false;
    std::string bytes;
    std::string error;  // why the file could not be read, for a message
};

// Reads a whole file whose records may span lines (a spreadsheet's CSV).
// A file larger than `maxBytes` is refused before any of it is read, and so
// is anything but a regular file (a folder, a named pipe, a socket, a
// device) before it is opened.
FileBytes readFileBytes(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace platform
