// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/result.h"

namespace platform {

// Reads a whole file whose records may span lines (a spreadsheet's CSV):
// its bytes, or why it could not be read, for a message.
// A file larger than `maxBytes` is refused before any of it is read, and so
// is anything but a regular file (a folder, a named pipe, a socket, a
// device) before it is opened.
Result<std::string> readFileBytes(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace platform
