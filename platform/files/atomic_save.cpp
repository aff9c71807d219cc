// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/atomic_save.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <system_error>

#include "platform/text/translation.h"

namespace platform {

namespace {

// Why a save failed, for a message: the file and the system's reason.
std::string cannotWrite(const std::filesystem::path& path, int err) {
    return fill(tr("Cannot write \"%1\": %2"), {path.string(), std::strerror(err)});
}

// Closes a descriptor on every way out of a function.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { close(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Returns the error of close(2) (0 when it succeeded), so that a write that
    // only fails at close is still reported.
    int close() {
        if (fd_ < 0) {
            return 0;
        }
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc == 0 ? 0 : errno;
    }

  private:
    int fd_ = -1;
};

bool writeAll(int fd, const char* data, std::size_t size, int& err) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            err = errno;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// A name for the sibling that no one else uses at the same moment: the
// process id and a counter, so that two saves in flight never share one,
// and a save that finds a sibling of a process that is gone knows it for a
// leftover.
std::filesystem::path siblingFor(const std::filesystem::path& target, unsigned attempt) {
    static std::atomic<std::uint64_t> counter{0};
    const std::uint64_t n = counter.fetch_add(1);
    std::string name = ".";
    name.append(target.filename().string()).append(".tmp-").append(std::to_string(::getpid()));
    name.append("-").append(std::to_string(n)).append("-").append(std::to_string(attempt));
    return target.parent_path() / name;
}

// The process id in a sibling's name made by siblingFor for `fileName`, or 0
// where `entry` is not such a name.
pid_t siblingOwner(std::string_view entry, const std::string& fileName) {
    const std::string prefix = "." + fileName + ".tmp-";
    if (!entry.starts_with(prefix)) {
        return 0;
    }
    entry.remove_prefix(prefix.size());
    std::uint64_t pid = 0;
    int numbers = 0;
    while (!entry.empty()) {
        std::size_t digits = 0;
        std::uint64_t value = 0;
        while (digits < entry.size() && entry[digits] >= '0' && entry[digits] <= '9' && digits < 19) {
            value = value * 10 + static_cast<std::uint64_t>(entry[digits] - '0');
            ++digits;
        }
        if (digits == 0) {
            return 0;
        }
        if (numbers++ == 0) {
            pid = value;
        }
        entry.remove_prefix(digits);
        if (!entry.empty()) {
            if (entry.front() != '-' || entry.size() == 1) {
                return 0;
            }
            entry.remove_prefix(1);
        }
    }
    if (numbers != 3 || pid == 0 || pid > static_cast<std::uint64_t>(std::numeric_limits<pid_t>::max())) {
        return 0;
    }
    return static_cast<pid_t>(pid);
}

bool processIsAlive(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// Removes the siblings of `fileName` that saves of processes now gone left
// behind (killed between linking their file in and renaming it). A sibling
// of a process that still runs may be a save in flight and stays.
void removeLeftovers(const std::filesystem::path& folder, const std::string& fileName) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
    if (!dir) {
        return;
    }
    while (const dirent* entry = ::readdir(dir.get())) {
        const pid_t owner = siblingOwner(entry->d_name, fileName);
        if (owner == 0 || processIsAlive(owner)) {
            continue;
        }
        struct stat st {};
        if (::fstatat(::dirfd(dir.get()), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode)) {
            ::unlinkat(::dirfd(dir.get()), entry->d_name, 0);
        }
    }
}

// Gives the unnamed file behind `fd` a sibling's name. Through /proc, which
// needs no privilege; false where that is not possible.
bool linkUnnamed(int fd, const std::filesystem::path& target, std::filesystem::path& sibling) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        sibling = siblingFor(target, attempt);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, sibling.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            return true;
        }
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}

// Creates a new named sibling for writing; -1 with `err` set on failure.
int createSibling(const std::filesystem::path& target, std::filesystem::path& sibling, int& err) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        sibling = siblingFor(target, attempt);
        const int fd = ::open(sibling.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            return fd;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    err = errno;
    return -1;
}

// Where the bytes really go: a link to a teacher's file keeps being a link,
// and the file it points at is the one replaced.
std::filesystem::path targetOf(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::is_symlink(path, ec)) {
        auto real = std::filesystem::weakly_canonical(path, ec);
        if (!ec) {
            return real;
        }
    }
    return path;
}

// In the browser the program folder lives in memory, and fsync copies what
// changed in the whole folder to the browser's storage, in one transaction.
// The sync after the rename carries the new file whole, in place of the old
// one; a sync of the sibling before it would only write the bytes twice (and
// keep the save waiting on the storage twice).
#if defined(__EMSCRIPTEN__)
constexpr bool kSyncFileBeforeRename = false;
#else
constexpr bool kSyncFileBeforeRename = true;
#endif

void syncFolder(const std::filesystem::path& folder) {
    // Makes the rename itself durable. Some file systems refuse fsync on a
    // folder; the new file is already whole on disk, so that is not a failure.
    const FileDescriptor dir(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid()) {
        ::fsync(dir.get());
    }
}

}  // namespace

Result<void> replaceTextFile(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    std::string bytes;
    std::size_t total = 0;
    for (const auto& line : lines) {
        total += line.size() + 2;
    }
    try {
        bytes.reserve(total);
    } catch (const std::bad_alloc&) {
        return cannotWrite(path, ENOMEM);
    }
    for (const auto& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return replaceFileContents(path, bytes);
}

Result<void> replaceFileContents(const std::filesystem::path& path, std::string_view bytes) {
    const std::filesystem::path target = targetOf(path);
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();

    // An existing file keeps its mode; a new one gets what the umask allows.
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    // The rename needs only the folder's permission; the teacher's protection
    // of the file itself is what decides.
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT) {
        return cannotWrite(target, errno);
    }
    removeLeftovers(folder, target.filename().string());

    const auto fail = [&](int err) { return Result<void>(cannotWrite(target, err)); };
    const auto finish = [&](FileDescriptor& fd) -> int {
        int err = 0;
        if (!writeAll(fd.get(), bytes.data(), bytes.size(), err)) {
            return err;
        }
        if (exists && ::fchmod(fd.get(), old.st_mode & 07777) != 0) {
            return errno;
        }
        if (kSyncFileBeforeRename && ::fsync(fd.get()) != 0) {
            return errno;
        }
        return 0;
    };

    std::filesystem::path sibling;
    bool placed = false;
    // First choice: a file with no name until it is whole, so that a kill
    // while it is written leaves nothing; it is linked in under a sibling's
    // name only for the instant before the rename.
    FileDescriptor unnamed(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (unnamed.valid()) {
        if (const int err = finish(unnamed); err != 0) {
            return fail(err);
        }
        placed = linkUnnamed(unnamed.get(), target, sibling);
        if (const int closeErr = unnamed.close(); closeErr != 0) {
            if (placed) {
                ::unlink(sibling.c_str());
            }
            return fail(closeErr);
        }
    }
    if (!placed) {
        // File systems without unnamed files, or no /proc to link one in
        // through: a named sibling, which the next save removes should this
        // one die before the rename.
        int err = 0;
        FileDescriptor named(createSibling(target, sibling, err));
        if (!named.valid()) {
            return fail(err);
        }
        err = finish(named);
        if (err == 0) {
            err = named.close();
        }
        if (err != 0) {
            named.close();
            ::unlink(sibling.c_str());
            return fail(err);
        }
    }
    if (::rename(sibling.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(sibling.c_str());
        return fail(err);
    }
    syncFolder(folder);
    return Result<void>::success();
}

}  // namespace platform
