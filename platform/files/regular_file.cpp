// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include "platform/text/translation.h"

namespace platform {

namespace {

// Gives the words that reason() reports for a path that stat found to be something other than a
// regular file. Folder, named pipe, socket and character or block device are checked in that
// order, and any other kind falls to the general wording.
std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return tr("a folder");
    }
    if (S_ISFIFO(mode)) {
        return tr("a named pipe");
    }
    if (S_ISSOCK(mode)) {
        return tr("a socket");
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return tr("a device");
    }
    return tr("not a regular file");
}

}  // namespace

// Each way out that gives no descriptor goes through one of the two lambdas. `refuse` sets
// notAFile_, and `fail` keeps errno and the system's text for it. On both, fd_ stays -1, so ok()
// is false.
RegularFile RegularFile::open(const std::filesystem::path& path) {
    RegularFile file;
    const auto refuse = [&file](mode_t mode) {
        file.notAFile_ = true;
        file.reason_ = kindOf(mode);
        return std::move(file);
    };
    const auto fail = [&file](int err) {
        file.error_ = err;
        file.reason_ = std::strerror(err);
        return std::move(file);
    };
    // A device is never opened at all: opening one may already act on it.
    struct stat st {};
    // stat follows links, so a link to a regular file passes. A missing path fails here with its
    // errno.
    if (::stat(path.c_str(), &st) != 0) {
        return fail(errno);
    }
    if (!S_ISREG(st.st_mode)) {
        return refuse(st.st_mode);
    }
    // If a pipe took the path's place after the stat, O_NONBLOCK makes the open return at once
    // instead of waiting for a writer. O_NOCTTY keeps a terminal from becoming the controlling
    // one. O_CLOEXEC keeps the descriptor out of programs started later.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return fail(errno);
    }
    if (::fstat(fd, &st) != 0) {
        // errno is saved before close, which may overwrite it.
        const int err = errno;
        ::close(fd);
        return fail(err);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse(st.st_mode);
    }
    // Reads of a regular file never wait anyway; the flag is cleared so that
    // the descriptor is an ordinary one for whoever reads it.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int err = errno;
        ::close(fd);
        return fail(err);
    }
    file.fd_ = fd;
    // The size comes from the fstat of the opened descriptor, not from the first stat of the path.
    file.size_ = static_cast<std::uintmax_t>(st.st_size);
    return file;
}

// The moved-from object is left with -1, so its destructor does not close the descriptor that now
// belongs here.
RegularFile::RegularFile(RegularFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      size_(other.size_),
      notAFile_(other.notAFile_),
      error_(other.error_),
      reason_(std::move(other.reason_)) {}

// The object closes its own descriptor before it takes the other's. The self check keeps a
// self-move from closing the only descriptor.
RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
        size_ = other.size_;
        notAFile_ = other.notAFile_;
        error_ = other.error_;
        reason_ = std::move(other.reason_);
    }
    return *this;
}

RegularFile::~RegularFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

// After this call the destructor no longer closes the descriptor.
int RegularFile::release() {
    return std::exchange(fd_, -1);
}

}  // namespace platform
