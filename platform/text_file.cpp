// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <system_error>

#include "platform/regular_file.h"
#include "platform/translation.h"

namespace platform {

namespace {

// `what` is a translated pattern: %1 the file, %2 the system's reason.
std::string describeErrno(const std::string& what, const std::filesystem::path& path, int err) {
    return fill(what, {path.string(), std::strerror(err)});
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

void syncFolder(const std::filesystem::path& folder) {
    // Makes the rename itself durable. Some file systems refuse fsync on a
    // folder; the new file is already whole on disk, so that is not a failure.
    const FileDescriptor dir(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid()) {
        ::fsync(dir.get());
    }
}

// Windows-1252 bytes 0x80..0x9F as Unicode code points. The five bytes the
// code page leaves undefined map to the C1 control of the same number, as
// the system's own conversion does, so every byte decodes to something.
constexpr std::array<char32_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t cp1252ToUnicode(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F) {
        return kCp1252High[b - 0x80];
    }
    return b;
}

// The Windows-1252 byte for a code point, or -1 where the code page has none.
int unicodeToCp1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<int>(c);
    }
    for (std::size_t i = 0; i < kCp1252High.size(); ++i) {
        if (kCp1252High[i] == c) {
            return static_cast<int>(0x80 + i);
        }
    }
    return -1;
}

// Decodes one UTF-8 sequence at `pos` strictly (no overlong forms, no
// surrogates, nothing past U+10FFFF). Returns false where the bytes are not
// well-formed UTF-8.
bool nextUtf8(std::string_view s, std::size_t& pos, char32_t& out) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        out = b0;
        ++pos;
        return true;
    }
    std::size_t len = 0;
    char32_t c = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        c = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        c = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        c = b0 & 0x07;
        min = 0x10000;
    } else {
        return false;
    }
    if (pos + len > s.size()) {
        return false;
    }
    for (std::size_t i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) {
            return false;
        }
        c = (c << 6) | (b & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return false;
    }
    out = c;
    pos += len;
    return true;
}

bool isValidUtf8(std::string_view s) {
    std::size_t pos = 0;
    char32_t c = 0;
    while (pos < s.size()) {
        if (!nextUtf8(s, pos, c)) {
            return false;
        }
    }
    return true;
}

// Finds the line ends in a file's blocks and hands the lines to a sink. Until
// the first CR LF, a lone LF ends a line too; should a CR LF follow one, every
// line found so far may be wrong and the read starts again in the form with
// CR LF. A refusal before that stands: the file has passed its limit in the
// only form it has shown so far, and reading on through a huge or endless file
// for a CR LF that might change that is what the limit is there to avoid.
class LineSplitter {
  public:
    enum class Step { Continue, Refused, Restart, TooLong };

    // A line of more than `maxLineBytes` ends the read as TooLong once its
    // bytes up to the limit have gone to the sink.
    explicit LineSplitter(LineSink& sink, std::size_t maxLineBytes = kNoLineLimit)
        : sink_(sink), maxLineBytes_(maxLineBytes) {}

    Step feed(std::string_view block) {
        const char* p = block.data();
        const char* const end = p + block.size();
        if (afterCr_ && p < end) {
            afterCr_ = false;
            if (*p == '\n') {
                ++p;
                if (crLfSeen() == Step::Restart) {
                    return Step::Restart;
                }
            }
        }
        const char* cr = nullptr;  // the next CR at or after p, or end
        const char* lf = nullptr;  // the next LF at or after p, or end
        while (p < end) {
            if (cr == nullptr || cr < p) {
                cr = find(p, end, '\r');
            }
            const char* stop = cr;
            if (!crLf_) {
                if (lf == nullptr || lf < p) {
                    lf = find(p, end, '\n');
                }
                stop = std::min(cr, lf);
            }
            if (stop == end) {
                open_ = true;
                return take(p, end, false);
            }
            open_ = false;
            if (const Step step = take(p, stop, true); step != Step::Continue) {
                return step;
            }
            p = stop + 1;
            if (*stop == '\n') {
                loneLf_ = true;
            } else if (p == end) {
                afterCr_ = true;
            } else if (*p == '\n') {
                ++p;
                if (crLfSeen() == Step::Restart) {
                    return Step::Restart;
                }
            }
        }
        return Step::Continue;
    }

    // The end of the bytes: a last line without an end still counts.
    bool finish() { return !open_ || sink_.take({}, true); }

    void restartAsCrLf() {
        sink_.restart();
        crLf_ = true;
        loneLf_ = false;
        afterCr_ = false;
        open_ = false;
        lineBytes_ = 0;
    }

  private:
    // Hands the bytes from `from` to `to` to the sink as the next piece of
    // the current line. Past the line limit, the bytes up to it still go,
    // so that a refusal of the sink's own, earlier in the file, comes first.
    Step take(const char* from, const char* to, bool ends) {
        const auto n = static_cast<std::size_t>(to - from);
        const std::size_t room = maxLineBytes_ - lineBytes_;
        if (n > room) {
            if (room > 0 && !sink_.take({from, room}, false)) {
                return Step::Refused;
            }
            return Step::TooLong;
        }
        lineBytes_ = ends ? 0 : lineBytes_ + n;
        return sink_.take({from, n}, ends) ? Step::Continue : Step::Refused;
    }

    static const char* find(const char* from, const char* end, char c) {
        const void* at = std::memchr(from, c, static_cast<std::size_t>(end - from));
        return at != nullptr ? static_cast<const char*>(at) : end;
    }

    Step crLfSeen() {
        if (!crLf_) {
            if (loneLf_) {
                return Step::Restart;
            }
            crLf_ = true;  // every line so far ended at a lone CR, the same in both forms
        }
        return Step::Continue;
    }

    LineSink& sink_;
    bool crLf_ = false;     // the file holds a CR LF: a lone LF is part of its line
    bool loneLf_ = false;   // a lone LF has ended a line
    bool afterCr_ = false;  // the last block ended with a CR that ended a line
    bool open_ = false;     // bytes of a line without its end have gone to the sink

    std::size_t maxLineBytes_ = kNoLineLimit;
    std::size_t lineBytes_ = 0;  // bytes of the current line so far
};

// Keeps the lines, refusing the file once it has more than `maxLines`.
class LineCollector final : public LineSink {
  public:
    explicit LineCollector(std::size_t maxLines) : maxLines_(maxLines) {}

    bool take(std::string_view piece, bool ends) override {
        if (lines_.size() >= maxLines_) {
            return false;  // any piece starts one more line
        }
        if (!ends) {
            pending_.append(piece);
        } else if (pending_.empty()) {
            lines_.emplace_back(piece);
        } else {
            pending_.append(piece);
            lines_.push_back(std::move(pending_));
            pending_.clear();
        }
        return true;
    }
    void restart() override {
        lines_.clear();
        pending_.clear();
    }
    std::vector<std::string> release() { return std::move(lines_); }

    // Room for the lines of a file of `bytes` bytes at a guess of a short
    // line's length, never more than the limit allows: the store is then
    // made once instead of grown (and copied) step by step.
    void expectBytes(std::uintmax_t bytes) {
        constexpr std::uintmax_t kShortLine = 8;
        lines_.reserve(static_cast<std::size_t>(std::min<std::uintmax_t>(bytes / kShortLine + 1, maxLines_)));
    }

  private:
    std::size_t maxLines_;
    std::vector<std::string> lines_;
    std::string pending_;
};

}  // namespace

std::string lowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::vector<std::string> splitLines(std::string_view bytes) {
    LineCollector collector(kNoLineLimit);
    streamTextLines(bytes, collector);
    return collector.release();
}

TextReadOutcome streamTextLines(std::string_view bytes, LineSink& sink) {
    LineSplitter splitter(sink);
    for (;;) {
        switch (splitter.feed(bytes)) {
            case LineSplitter::Step::Continue:
                return splitter.finish() ? TextReadOutcome::Read : TextReadOutcome::Refused;
            case LineSplitter::Step::Refused:
            case LineSplitter::Step::TooLong:
                return TextReadOutcome::Refused;
            case LineSplitter::Step::Restart:
                splitter.restartAsCrLf();
                break;
        }
    }
}

TextStreamResult streamTextLines(const std::filesystem::path& path, LineSink& sink,
                                 const TextLimits& limits) {
    TextStreamResult result;
    RegularFile file = RegularFile::open(path);
    if (!file.ok()) {
        result.error =
            file.notAFile()
                ? fill(tr("Cannot read \"%1\": it is %2, not a file"), {path.string(), file.reason()})
                : describeErrno(tr("Cannot open \"%1\": %2"), path, file.errorNumber());
        return result;
    }
    const auto refuseAsTooLarge = [&] {
        result.outcome = TextReadOutcome::Refused;
        result.error =
            "\"" + path.string() + "\" is larger than " + std::to_string(limits.fileBytes) + " bytes";
        return result;
    };
    if (file.size() > limits.fileBytes) {
        return refuseAsTooLarge();
    }
    FileDescriptor fd(file.release());
    try {
        LineSplitter splitter(sink, limits.lineBytes);
        // Left uninitialised, as each read fills what is used of it.
        const std::unique_ptr<char[]> buffer(new char[kTextReadBlock]);
        std::uintmax_t taken = 0;  // bytes read since the first, to hold the file to its limit as it grows
        for (;;) {
            const ssize_t n = ::read(fd.get(), buffer.get(), kTextReadBlock);
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                result.error = describeErrno(tr("Cannot read \"%1\": %2"), path, errno);
                return result;
            }
            if (n == 0) {
                result.outcome = splitter.finish() ? TextReadOutcome::Read : TextReadOutcome::Refused;
                return result;
            }
            taken += static_cast<std::uintmax_t>(n);
            if (taken > limits.fileBytes) {
                return refuseAsTooLarge();
            }
            switch (splitter.feed({buffer.get(), static_cast<std::size_t>(n)})) {
                case LineSplitter::Step::Continue:
                    break;
                case LineSplitter::Step::Refused:
                    result.outcome = TextReadOutcome::Refused;
                    return result;
                case LineSplitter::Step::TooLong:
                    result.outcome = TextReadOutcome::Refused;
                    result.error = fill(tr("\"%1\" has a line longer than %2 bytes"),
                                        {path.string(), std::to_string(limits.lineBytes)});
                    return result;
                case LineSplitter::Step::Restart:
                    if (::lseek(fd.get(), 0, SEEK_SET) != 0) {
                        result.error = describeErrno(tr("Cannot read \"%1\": %2"), path, errno);
                        return result;
                    }
                    taken = 0;
                    splitter.restartAsCrLf();
                    break;
            }
        }
    } catch (const std::bad_alloc&) {
        result.error = describeErrno(tr("Cannot read \"%1\": %2"), path, ENOMEM);
    } catch (const std::length_error&) {
        result.error = describeErrno(tr("Cannot read \"%1\": %2"), path, ENOMEM);
    }
    return result;
}

TextReadResult readTextLines(const std::filesystem::path& path, std::size_t maxLines) {
    TextReadResult result;
    LineCollector collector(maxLines);
    std::error_code ec;
    if (const auto size = std::filesystem::file_size(path, ec); !ec) {
        collector.expectBytes(size);
    }
    // A caller that sets no line limit reads a file of its own making and
    // takes it whole, as long as its lines are.
    TextLimits limits{kNoLineLimit, kNoByteLimit};
    if (maxLines != kNoLineLimit) {
        limits.lineBytes = kMaxLineBytes;
        limits.fileBytes = static_cast<std::uintmax_t>(maxLines) * kMaxAverageLineBytes;
    }
    auto streamed = streamTextLines(path, collector, limits);
    switch (streamed.outcome) {
        case TextReadOutcome::Read:
            result.lines = collector.release();
            result.ok = true;
            break;
        case TextReadOutcome::Refused:
            if (!streamed.error.empty()) {
                result.error = std::move(streamed.error);  // a byte limit, not the line count
                break;
            }
            result.tooManyLines = true;
            result.error.append("\"").append(path.string()).append("\" has more than ");
            result.error.append(std::to_string(maxLines)).append(" lines");
            break;
        case TextReadOutcome::Failed:
            result.error = std::move(streamed.error);
            break;
    }
    return result;
}

TextWriteResult replaceTextFile(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    std::string bytes;
    std::size_t total = 0;
    for (const auto& line : lines) {
        total += line.size() + 2;
    }
    try {
        bytes.reserve(total);
    } catch (const std::bad_alloc&) {
        return {false, describeErrno(tr("Cannot write \"%1\": %2"), path, ENOMEM)};
    }
    for (const auto& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return replaceFileContents(path, bytes);
}

TextWriteResult replaceFileContents(const std::filesystem::path& path, std::string_view bytes) {
    TextWriteResult result;
    const std::filesystem::path target = targetOf(path);
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();

    // An existing file keeps its mode; a new one gets what the umask allows.
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    // The rename needs only the folder's permission; the teacher's protection
    // of the file itself is what decides.
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT) {
        result.error = describeErrno(tr("Cannot write \"%1\": %2"), target, errno);
        return result;
    }
    removeLeftovers(folder, target.filename().string());

    const auto fail = [&](int err) {
        result.error = describeErrno(tr("Cannot write \"%1\": %2"), target, err);
        return result;
    };
    const auto finish = [&](FileDescriptor& fd) -> int {
        int err = 0;
        if (!writeAll(fd.get(), bytes.data(), bytes.size(), err)) {
            return err;
        }
        if (exists && ::fchmod(fd.get(), old.st_mode & 07777) != 0) {
            return errno;
        }
        if (::fsync(fd.get()) != 0) {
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
    result.ok = true;
    return result;
}

char32_t windows1252ToUnicode(unsigned char byte) {
    return cp1252ToUnicode(byte);
}

std::string decodeForDisplay(std::string_view bytes) {
    if (isValidUtf8(bytes)) {
        return std::string(bytes);
    }
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char ch : bytes) {
        appendUtf8(out, cp1252ToUnicode(static_cast<unsigned char>(ch)));
    }
    return out;
}

std::string encodeForFile(std::string_view utf8) {
    if (!isValidUtf8(utf8)) {
        // Not text that was typed: keep the bytes rather than guess.
        return std::string(utf8);
    }
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    char32_t c = 0;
    while (pos < utf8.size()) {
        nextUtf8(utf8, pos, c);
        const int b = unicodeToCp1252(c);
        if (b < 0) {
            return std::string(utf8);
        }
        out += static_cast<char>(b);
    }
    return out;
}

}  // namespace platform
