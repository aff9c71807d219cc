// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace platform {

// A file chosen by a user, opened for reading only when it is a regular file
// (a link to one counts). A named pipe would block the open until some writer
// came, a device may never end and a socket or a folder holds no file at all:
// each is refused before anything of it is opened or read, so a wrong choice
// in a dialog can never hang the program.
class RegularFile {
  public:
    // Looks at what `path` names, then opens it without waiting and looks
    // again at what was opened, so a path swapped for a pipe in between is
    // refused as well. The descriptor is left blocking, like any other.
    static RegularFile open(const std::filesystem::path& path);

    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    bool ok() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // The size when it was opened.
    std::uintmax_t size() const { return size_; }
    // Hands the descriptor over to a caller that closes it itself.
    int release();

    // Why the file was not opened: true when the path names something other
    // than a regular file, false when opening it failed (errorNumber says why).
    bool notAFile() const { return notAFile_; }
    int errorNumber() const { return error_; }
    // What the path names instead ("a folder", "a named pipe", "a socket",
    // "a device"), or the system's words for the failure, for a message.
    const std::string& reason() const { return reason_; }

  private:
    RegularFile() = default;
    int fd_ = -1;
    std::uintmax_t size_ = 0;
    bool notAFile_ = false;
    int error_ = 0;
    std::string reason_;
};

}  // namespace platform
