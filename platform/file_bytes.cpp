// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_bytes.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace platform {

// Folders are refused by name before opening. A failing is_directory check only sets `ec`, so the
// open below reports the error instead. `ok` is set only at the end, and every refusal leaves
// `bytes` empty.
FileBytes readFileBytes(const std::filesystem::path& path, std::size_t maxBytes) {
    FileBytes result;
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        result.error = "\"" + path.string() + "\" is a folder, not a file";
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.error = "\"" + path.string() + "\" cannot be opened: " + std::strerror(errno);
        return result;
    }
    // Where the size cannot be learned, `ec` skips this early refusal, and the read loop below
    // enforces the limit on its own.
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > maxBytes) {
        // The figure is rounded down to whole mebibytes: a limit of 1.5 MiB reads "1 MB".
        result.error = "\"" + path.string() + "\" is larger than " +
                       std::to_string(maxBytes / (1024 * 1024)) + " MB, too large for a list of questions";
        return result;
    }
    // Read to the end even where the size was unknown, but never past the limit.
    char block[1 << 16];
    // A short last block fails the read but still sets gcount, so its bytes are kept. The loop
    // ends once a read yields nothing. With a 1 MiB limit, the seventeenth 64 KiB block brings the
    // total to 1114112 bytes and is refused.
    while (in.read(block, sizeof block) || in.gcount() > 0) {
        result.bytes.append(block, static_cast<std::size_t>(in.gcount()));
        if (result.bytes.size() > maxBytes) {
            result.bytes.clear();
            result.error = "\"" + path.string() + "\" is too large for a list of questions";
            return result;
        }
    }
    // End of file sets only eof and fail, so bad() singles out a real read error.
    if (in.bad()) {
        result.bytes.clear();
        result.error = "\"" + path.string() + "\" could not be read";
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace platform
