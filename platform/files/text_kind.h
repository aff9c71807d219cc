// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/line_reading.h"

namespace platform {

// Whether a file can be text in a single-byte code page (or UTF-8) at all, so
// that its lines may be kept as bytes and written back with CR LF. A NUL byte
// anywhere (a program, a picture, UTF-16 or UTF-32 without a byte-order mark)
// or a UTF-16 or UTF-32 byte-order mark at the start says it cannot: such a
// file, written back line by line, would be damaged. Returns why not, naming
// `path`, or an empty text when the lines can be such text.
std::string whyNotSingleByteText(const std::filesystem::path& path, const std::vector<std::string>& lines);

// readTextLines for a file that a program may write back: a file that cannot
// be single-byte text is refused as a file that cannot be read, with no lines
// kept and the reason in `error`.
TextReadResult readSingleByteTextLines(const std::filesystem::path& path,
                                       std::size_t maxLines = kNoLineLimit);

}  // namespace platform
