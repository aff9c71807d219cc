// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/file_bytes.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/files/regular_file.h"
#include "platform/text/translation.h"

namespace platform {

FileBytes readFileBytes(const std::filesystem::path& path, std::size_t maxBytes) {
    FileBytes result;
    const RegularFile file = RegularFile::open(path);
    if (!file.ok()) {
        result.error = file.notAFile()
                           ? fill(tr("\"%1\" is %2, not a file"), {path.string(), file.reason()})
                           : fill(tr("\"%1\" cannot be opened: %2"), {path.string(), file.reason()});
        return result;
    }
    if (file.size() > maxBytes) {
        result.error = fill(tr("\"%1\" is larger than %2 MB, too large for a list of questions"),
                            {path.string(), std::to_string(maxBytes / (1024 * 1024))});
        return result;
    }
    // Read to the end even where the size has changed since, but never past the limit.
    constexpr std::size_t kBlock = std::size_t{1} << 16;
    const std::unique_ptr<char[]> block(new char[kBlock]);  // each read fills what is used of it
    for (;;) {
        const ssize_t n = ::read(file.fd(), block.get(), kBlock);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            result.bytes.clear();
            result.error = fill(tr("\"%1\" could not be read: %2"), {path.string(), std::strerror(errno)});
            return result;
        }
        if (n == 0) {
            break;
        }
        result.bytes.append(block.get(), static_cast<std::size_t>(n));
        if (result.bytes.size() > maxBytes) {
            result.bytes.clear();
            result.error = fill(tr("\"%1\" is too large for a list of questions"), {path.string()});
            return result;
        }
    }
    result.ok = true;
    return result;
}

}  // namespace platform
