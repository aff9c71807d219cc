#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace platform {

namespace {

std::string describeErrno(const std::string& what, const std::filesystem::path& path, int err) {
    return what + " \"" + path.string() + "\": " + std::strerror(err);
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
// process id and a counter, so that two saves in flight never share one.
std::filesystem::path siblingFor(const std::filesystem::path& target, unsigned attempt) {
    static std::atomic<std::uint64_t> counter{0};
    const std::uint64_t n = counter.fetch_add(1);
    std::string name = "." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                       std::to_string(n) + "-" + std::to_string(attempt);
    return target.parent_path() / name;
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

}  // namespace

std::vector<std::string> splitLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const char ch = bytes[i];
        if (ch == '\r' || ch == '\n') {
            lines.emplace_back(bytes.substr(start, i - start));
            if (ch == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++i;
            }
            start = ++i;
        } else {
            ++i;
        }
    }
    if (start < bytes.size()) {
        lines.emplace_back(bytes.substr(start));
    }
    return lines;
}

TextReadResult readTextLines(const std::filesystem::path& path) {
    TextReadResult result;
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) {
        result.error = describeErrno("Cannot open", path, errno);
        return result;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        result.error = describeErrno("Cannot read", path, errno);
        return result;
    }
    if (S_ISDIR(st.st_mode)) {
        result.error = describeErrno("Cannot read", path, EISDIR);
        return result;
    }
    std::string bytes;
    std::array<char, 65536> buffer{};
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            result.error = describeErrno("Cannot read", path, errno);
            return result;
        }
        if (n == 0) {
            break;
        }
        bytes.append(buffer.data(), static_cast<std::size_t>(n));
    }
    result.lines = splitLines(bytes);
    result.ok = true;
    return result;
}

TextWriteResult replaceTextFile(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    TextWriteResult result;
    const std::filesystem::path target = targetOf(path);

    std::string bytes;
    std::size_t total = 0;
    for (const auto& line : lines) {
        total += line.size() + 2;
    }
    bytes.reserve(total);
    for (const auto& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }

    // An existing file keeps its mode; a new one gets what the umask allows.
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;

    std::filesystem::path sibling;
    int fdNumber = -1;
    for (unsigned attempt = 0; attempt < 100 && fdNumber < 0; ++attempt) {
        sibling = siblingFor(target, attempt);
        fdNumber = ::open(sibling.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fdNumber < 0 && errno != EEXIST) {
            break;
        }
    }
    FileDescriptor fd(fdNumber);
    if (!fd.valid()) {
        result.error = describeErrno("Cannot write", target, errno);
        return result;
    }

    auto fail = [&](int err) {
        fd.close();
        ::unlink(sibling.c_str());
        result.error = describeErrno("Cannot write", target, err);
        return result;
    };

    int err = 0;
    if (!writeAll(fd.get(), bytes.data(), bytes.size(), err)) {
        return fail(err);
    }
    if (exists && ::fchmod(fd.get(), old.st_mode & 07777) != 0) {
        return fail(errno);
    }
    if (::fsync(fd.get()) != 0) {
        return fail(errno);
    }
    if (const int closeErr = fd.close(); closeErr != 0) {
        return fail(closeErr);
    }
    if (::rename(sibling.c_str(), target.c_str()) != 0) {
        return fail(errno);
    }
    syncFolder(target.parent_path());
    result.ok = true;
    return result;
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
