// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/file_bytes.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/files/regular_file.h"
#include "platform/text/translation.h"

namespace platform {

// RegularFile refuses anything but a regular file. The size check uses the open descriptor's size,
// and a raw read loop then holds the bytes to `maxBytes` even if the file has grown since.
Result<std::string> readFileBytes(const std::filesystem::path& path, std::size_t maxBytes) {
    using Bytes = Result<std::string>;
    const RegularFile file = RegularFile::open(path);
    if (!file.ok()) {
        // notAFile picks the message naming what the path is; otherwise the system's reason for
        // the failed open is given.
        return Bytes::failure(file.notAFile()
                                  ? fill(tr("\"%1\" is %2, not a file"), {path.string(), file.reason()})
                                  : fill(tr("\"%1\" cannot be opened: %2"), {path.string(), file.reason()}));
    }
    if (file.size() > maxBytes) {
        // The figure is rounded down, so a limit of 3 MiB plus one byte still reads "3 MB".
        return Bytes::failure(fill(tr("\"%1\" is larger than %2 MB, too large for a list of questions"),
                                   {path.string(), std::to_string(maxBytes / (1024 * 1024))}));
    }
    std::string bytes;
    // Read to the end even where the size has changed since, but never past the limit.
    constexpr std::size_t kBlock = std::size_t{1} << 16;
    const std::unique_ptr<char[]> block(new char[kBlock]);  // each read fills what is used of it
    for (;;) {
        // An interrupted read is simply retried. Any other error ends the read with the system's
        // reason, and a read of zero means the end of the file.
        const ssize_t n = ::read(file.fd(), block.get(), kBlock);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Bytes::failure(fill(tr("\"%1\" could not be read: %2"), {path.string(), std::strerror(errno)}));
        }
        if (n == 0) {
            break;
        }
        bytes.append(block.get(), static_cast<std::size_t>(n));
        // This catches a file that grew past the limit after the size check.
        if (bytes.size() > maxBytes) {
            return Bytes::failure(fill(tr("\"%1\" is too large for a list of questions"), {path.string()}));
        }
    }
    return bytes;
}

}  // namespace platform
