// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/help/compiled_help.h"

#include <mspack.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/files/regular_file.h"
#include "platform/text/encodings.h"

namespace platform::help {

namespace {

// Only `s`'s tail is lowered, so `tail` must already be lower case, as every caller's literal is;
// "/Intro.HTM" ends with ".htm" because ".HTM" lowers to it.
bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && lowerAscii(s.substr(s.size() - tail.size())) == tail;
}

// Any letter case counts, so "/A.HTML" is a page; chooseDefaultTopic uses this for its last-resort
// pick.
bool isPage(std::string_view name) {
    return endsWith(name, ".htm") || endsWith(name, ".html");
}

// The library reads and writes through this table; every "file" it opens is
// a stretch of memory: the archive for reading, a string for an unpacked entry.
struct MemoryFile {
    // A reading file has `data` set and a writing file has `out` set; memOpen sets only one of
    // them, and read and seek refuse a file without `data`, while write refuses one without `out`.
    const char* data = nullptr;  // reading
    std::size_t size = 0;
    std::size_t pos = 0;
    std::string* out = nullptr;  // writing
};

// The library passes back the table pointer it was created with. Because `table` is the first
// member, that pointer can be cast back to MemorySystem to reach `archive` and `output`.
struct MemorySystem {
    mspack_system table{};  // first, so the library's pointer to it is one to us
    std::string_view archive;
    // Set by read() only for the span of one extract call, so a write-open at any other time
    // fails.
    std::string* output = nullptr;  // where the next entry opened for writing goes
};

// The filename is ignored: every read-open gets a fresh cursor at 0 over the same archive bytes. A
// write-open succeeds only while read() has set `output`, and any other mode gives nullptr.
mspack_file* memOpen(mspack_system* self, const char* /*filename*/, int mode) {
    auto* sys = reinterpret_cast<MemorySystem*>(self);
    auto* file = new MemoryFile;
    if (mode == MSPACK_SYS_OPEN_READ) {
        file->data = sys->archive.data();
        file->size = sys->archive.size();
    } else if (mode == MSPACK_SYS_OPEN_WRITE && sys->output != nullptr) {
        file->out = sys->output;
    } else {
        delete file;
        return nullptr;
    }
    return reinterpret_cast<mspack_file*>(file);
}

// Frees only the cursor; the archive bytes and the output string belong to Archive and to read().
void memClose(mspack_file* file) {
    delete reinterpret_cast<MemoryFile*>(file);
}

// Copies up to `bytes` from the cursor and fewer at the end, returning 0 once the data is used up.
// With size 100, pos 90 and 32 asked, n is 10 and pos becomes 100.
int memRead(mspack_file* handle, void* buffer, int bytes) {
    auto* file = reinterpret_cast<MemoryFile*>(handle);
    if (file->data == nullptr || bytes < 0) {
        return -1;
    }
    const std::size_t n = std::min(static_cast<std::size_t>(bytes), file->size - file->pos);
    std::memcpy(buffer, file->data + file->pos, n);
    file->pos += n;
    return static_cast<int>(n);
}

// Returning -1 once the total would pass kMaxEntryBytes makes the extract fail, so read() gives
// nothing instead of growing the string without bound.
int memWrite(mspack_file* handle, void* buffer, int bytes) {
    auto* file = reinterpret_cast<MemoryFile*>(handle);
    if (file->out == nullptr || bytes < 0 ||
        file->out->size() + static_cast<std::size_t>(bytes) > CompiledHelp::kMaxEntryBytes) {
        return -1;
    }
    file->out->append(static_cast<const char*>(buffer), static_cast<std::size_t>(bytes));
    return bytes;
}

// An unknown mode gives base -1 and fails, as does any seek on a writing file.
int memSeek(mspack_file* handle, off_t offset, int mode) {
    auto* file = reinterpret_cast<MemoryFile*>(handle);
    const off_t base = mode == MSPACK_SYS_SEEK_START ? 0
                       : mode == MSPACK_SYS_SEEK_CUR ? static_cast<off_t>(file->pos)
                       : mode == MSPACK_SYS_SEEK_END ? static_cast<off_t>(file->size)
                                                     : -1;
    if (base < 0 || file->data == nullptr) {
        return -1;
    }
    // Overflow-safe: both sides are within the archive's size or the seek fails.
    if (offset < -base || offset > static_cast<off_t>(file->size) - base) {
        return -1;
    }
    // The target lies in [0, size]. With size 100 and pos 40 under SEEK_CUR, offset 70 is refused
    // because 70 > 100 - 40, while offset -40 reaches 0 and is accepted.
    file->pos = static_cast<std::size_t>(base + offset);
    return 0;
}

// For an entry being written, the position is how much has been appended so far; for reading, it
// is the cursor.
off_t memTell(mspack_file* handle) {
    auto* file = reinterpret_cast<MemoryFile*>(handle);
    return file->out != nullptr ? static_cast<off_t>(file->out->size()) : static_cast<off_t>(file->pos);
}

// The library's remarks about damaged files are not for the quizmaster.
void memMessage(mspack_file* /*file*/, const char* /*format*/, ...) {}

void* memAlloc(mspack_system* /*self*/, std::size_t bytes) {
    return std::malloc(bytes);
}

void memFree(void* ptr) {
    std::free(ptr);
}

// The library gives the source first and memcpy wants the destination first, hence the swapped
// arguments.
void memCopy(void* src, void* dest, std::size_t bytes) {
    std::memcpy(dest, src, bytes);
}

// Read and seek failures both mean the directory points past the data. Every code not listed falls
// to the plain "damaged".
std::string describe(int error) {
    switch (error) {
        case MSPACK_ERR_SIGNATURE:
            return "It is not a compiled help file.";
        case MSPACK_ERR_NOMEMORY:
            return "There is not enough memory to read it.";
        case MSPACK_ERR_READ:
        case MSPACK_ERR_SEEK:
            return "It is shorter than its contents say: it may be damaged.";
        default:
            return "It is damaged.";
    }
}

// The file header carries two fixed 16-byte identifiers, the second equal to
// the first but for its first byte (0x10, then 0x11). Some help compilers,
// chmcmd among them, write the first one twice; libmspack insists on both, so
// that slip is put right in the copy in memory. Nothing else is changed.
void repairHeaderIdentifiers(std::string& bytes) {
    constexpr std::size_t kFirst = 0x18;
    constexpr std::size_t kSecond = 0x28;
    // Only a file that starts with "ITSF", is long enough for both identifiers, has them equal and
    // has 0x10 as the first byte is touched. Any other file is left for the library to judge.
    if (bytes.size() < kSecond + 16 || bytes.compare(0, 4, "ITSF") != 0 ||
        bytes.compare(kFirst, 16, bytes, kSecond, 16) != 0 || bytes[kFirst] != '\x10') {
        return;
    }
    // The first byte is the only one in which the two identifiers differ.
    bytes[kSecond] = '\x11';
}

// Little-endian: the bytes 0x34 0x12 give 0x1234.
std::uint32_t le16(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8;
}

}  // namespace

// The archive lives behind a unique_ptr, so moving a CompiledHelp never moves the string that
// `system.archive` views or the table the decompressor points to.
struct CompiledHelp::Archive {
    std::string bytes;
    MemorySystem system;
    mschm_decompressor* decompressor = nullptr;
    mschmd_header* header = nullptr;
    // Keys are filenames lowered for case-insensitive lookup. When two names lower to the same
    // key, emplace keeps the first.
    std::map<std::string, mschmd_file*> byName;  // lower-case name, "/" first

    // Every read and write the decompressor makes goes through these callbacks to memory, none to
    // disk.
    Archive() {
        system.table.open = memOpen;
        system.table.close = memClose;
        system.table.read = memRead;
        system.table.write = memWrite;
        system.table.seek = memSeek;
        system.table.tell = memTell;
        system.table.message = memMessage;
        system.table.alloc = memAlloc;
        system.table.free = memFree;
        system.table.copy = memCopy;
        system.table.null_ptr = nullptr;
    }
    // The header is closed before the decompressor that produced it is destroyed. A header is only
    // ever set after a decompressor exists.
    ~Archive() {
        if (header != nullptr) {
            decompressor->close(decompressor, header);
        }
        if (decompressor != nullptr) {
            mspack_destroy_chm_decompressor(decompressor);
        }
    }
    // The library holds a pointer to `system.table`, and `system.archive` views `bytes`; both live
    // inside this object, so it cannot be copied.
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;
};

CompiledHelp::CompiledHelp() = default;
CompiledHelp::CompiledHelp(CompiledHelp&&) noexcept = default;
CompiledHelp& CompiledHelp::operator=(CompiledHelp&&) noexcept = default;
CompiledHelp::~CompiledHelp() = default;

CompiledHelp CompiledHelp::open(const std::filesystem::path& file) {
    const RegularFile opened = RegularFile::open(file);
    // A refused CompiledHelp has only `error_` set and no archive, so entryNames and read return
    // nothing.
    const auto refuse = [](const char* why) {
        CompiledHelp help;
        help.error_ = why;
        return help;
    };
    if (!opened.ok()) {
        if (opened.notAFile()) {
            return refuse("It is not a file that can be read.");
        }
        return refuse(opened.errorNumber() == ENOENT
                          ? "The file is not there."
                          : "It could not be read (no permission, or a read error).");
    }
    // The size is checked before the string is allocated, so an oversized file is never read into
    // memory.
    if (opened.size() > kMaxFileBytes) {
        return refuse("It is too large to be a help file.");
    }
    std::string bytes(static_cast<std::size_t>(opened.size()), '\0');
    std::size_t got = 0;
    // read may return fewer bytes than asked, so it is repeated until the buffer is full. EINTR
    // retries, and 0 before the expected size counts as a read error.
    while (got < bytes.size()) {
        const ssize_t n = ::read(opened.fd(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return refuse("It could not be read (no permission, or a read error).");
        }
        got += static_cast<std::size_t>(n);
    }
    return fromBytes(std::move(bytes));
}

// After the decompressor exists, a failure leaves `archive_` set with a null header; entryNames
// and read check for that.
CompiledHelp CompiledHelp::fromBytes(std::string bytes) {
    CompiledHelp help;
    if (bytes.size() > kMaxFileBytes) {
        help.error_ = "It is too large to be a help file.";
        return help;
    }
    int selftest = MSPACK_ERR_OK;
    // The library's own check that it and this program agree on its types; without it the
    // callbacks could be handed mis-sized values.
    MSPACK_SYS_SELFTEST(selftest);
    if (selftest != MSPACK_ERR_OK) {
        help.error_ = "The help reader was built wrongly for this system.";
        return help;
    }
    // The repair runs before the bytes move into the Archive, so the library only ever sees the
    // corrected header.
    repairHeaderIdentifiers(bytes);
    help.archive_ = std::make_unique<Archive>();
    Archive& a = *help.archive_;
    a.bytes = std::move(bytes);
    // The view is taken after the move into `a.bytes`, so it points at the buffer the Archive
    // keeps.
    a.system.archive = a.bytes;
    a.decompressor = mspack_create_chm_decompressor(&a.system.table);
    if (a.decompressor == nullptr) {
        help.error_ = describe(MSPACK_ERR_NOMEMORY);
        return help;
    }
    // The name is only a label, since memOpen ignores it.
    a.header = a.decompressor->open(a.decompressor, "help");
    if (a.header == nullptr) {
        help.error_ = describe(a.decompressor->last_error(a.decompressor));
        return help;
    }
    // Both the system entries and the ordinary files are indexed, so read can reach entries such
    // as "/#SYSTEM" that entryNames hides.
    for (mschmd_file* list : {a.header->sysfiles, a.header->files}) {
        for (mschmd_file* f = list; f != nullptr; f = f->next) {
            if (f->filename != nullptr) {
                a.byName.emplace(lowerAscii(f->filename), f);
            }
        }
    }
    // The order matters: readSystemEntry fills `defaultTopic_` and `contentsFile_`, which the next
    // two check against `byName`.
    help.readSystemEntry();
    help.chooseDefaultTopic();
    help.readContents();
    return help;
}

std::vector<std::string> CompiledHelp::entryNames() const {
    std::vector<std::string> names;
    if (!archive_ || archive_->header == nullptr) {
        return names;
    }
    for (mschmd_file* f = archive_->header->files; f != nullptr; f = f->next) {
        const std::string_view name = f->filename != nullptr ? f->filename : "";
        // Names that are empty or only "/", that start "/#" or "/$", or that end in "/"
        // (directories) are dropped, so "/pics/" and "/#SYSTEM" never appear.
        if (name.size() > 1 && name[0] == '/' && name[1] != '#' && name[1] != '$' && name.back() != '/') {
            names.emplace_back(name);
        }
    }
    return names;
}

std::optional<std::string> CompiledHelp::read(std::string_view name) const {
    // An empty name is refused first, so `key.front()` always has a character to read.
    if (!archive_ || archive_->header == nullptr || name.empty()) {
        return std::nullopt;
    }
    std::string key = lowerAscii(name);
    if (key.front() != '/') {
        key.insert(key.begin(), '/');
    }
    const auto it = archive_->byName.find(key);
    if (it == archive_->byName.end()) {
        return std::nullopt;
    }
    mschmd_file* file = it->second;
    // The claimed length is checked before anything is reserved, so a header cannot force a large
    // allocation; memWrite enforces the same bound on what is actually unpacked.
    if (file->length < 0 || static_cast<std::uint64_t>(file->length) > kMaxEntryBytes) {
        return std::nullopt;
    }
    std::string out;
    out.reserve(static_cast<std::size_t>(file->length));
    // `output` is cleared right after the extract, so no later write-open can reach this local
    // string.
    archive_->system.output = &out;
    const int result = archive_->decompressor->extract(archive_->decompressor, file, "entry");
    archive_->system.output = nullptr;
    if (result != MSPACK_ERR_OK) {
        return std::nullopt;
    }
    return out;
}

// The archive's "#SYSTEM" entry: a version, then records of a 16-bit code, a
// 16-bit length and that many bytes. Code 0 names the contents file, 2 the
// default page, 3 the title; their text ends at a NUL.
void CompiledHelp::readSystemEntry() {
    const auto system = read("/#SYSTEM");
    // The first four bytes are the version and are skipped.
    if (!system || system->size() < 4) {
        return;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(system->data());
    std::size_t pos = 4;
    while (pos + 4 <= system->size()) {
        const std::uint32_t code = le16(p + pos);
        const std::size_t length = le16(p + pos + 2);
        pos += 4;
        // A record whose length runs past the end stops the loop, keeping what was already read.
        // Later records with the same code overwrite earlier ones, and unknown codes are skipped.
        if (length > system->size() - pos) {
            break;
        }
        std::string text(system->data() + pos, length);
        // Cuts at the first NUL. For a code 3 record of length 6 holding "Quiz" and two NULs, the
        // title is "Quiz"; text with no NUL keeps its full length.
        text.resize(std::strlen(text.c_str()));
        if (code == 0) {
            contentsFile_ = text;
        } else if (code == 2) {
            defaultTopic_ = text;
        } else if (code == 3) {
            title_ = text;
        }
        pos += length;
    }
}

// Only called from fromBytes once a header exists, so `archive_` is set. A named topic such as
// "intro.htm#top" becomes "/intro.htm#top" and is kept, in its own case, if "/intro.htm" is an
// entry.
void CompiledHelp::chooseDefaultTopic() {
    if (!defaultTopic_.empty()) {
        if (defaultTopic_.front() != '/') {
            defaultTopic_.insert(defaultTopic_.begin(), '/');
        }
        if (archive_->byName.count(lowerAscii(defaultTopic_.substr(0, defaultTopic_.find('#')))) != 0) {
            return;
        }
    }
    defaultTopic_.clear();
    // The fallback takes the file's own spelling of the name. The lower-case literals can be
    // looked up directly because every key in `byName` is lower case.
    for (const char* name : {"/index.htm", "/index.html", "/default.htm", "/default.html"}) {
        if (archive_->byName.count(name) != 0) {
            defaultTopic_ = archive_->byName.find(name)->second->filename;
            return;
        }
    }
    for (const std::string& name : entryNames()) {
        if (isPage(name)) {
            defaultTopic_ = name;
            return;
        }
    }
}

void CompiledHelp::readContents() {
    std::string name = contentsFile_;
    // A leading "/" is added only for the check, and read adds it again itself. When the named
    // file is absent, the first ".hhc" entry is used; with none, or if it cannot be read,
    // `contents_` stays empty.
    if (name.empty() || archive_->byName.count(lowerAscii(name.front() == '/' ? name : "/" + name)) == 0) {
        name.clear();
        for (const std::string& entry : entryNames()) {
            if (endsWith(entry, ".hhc")) {
                name = entry;
                break;
            }
        }
    }
    if (const auto sitemap = name.empty() ? std::nullopt : read(name)) {
        contents_ = parseSitemap(*sitemap);
    }
}

}  // namespace platform::help
