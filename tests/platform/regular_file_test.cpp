// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/regular_file.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include "tests/support/fed_fifo.h"
#include "tests/support/temp_folder.h"

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/files/file_bytes.h"
#include "platform/files/line_reading.h"
#include "platform/help/compiled_help.h"

namespace fs = std::filesystem;

namespace {

using wadeway_test::TempFolder;

// A listening-less socket bound to a path, as a program would leave one.
class BoundSocket {
  public:
    // Creates a Unix stream socket and binds it without listening. The address is zeroed, and at
    // most one byte less than sun_path is copied, so the path stays terminated. bound_ is false if
    // either the socket or the bind failed. A successful bind leaves a socket file at the path.
    explicit BoundSocket(const fs::path& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        bound_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    // Closing the descriptor does not remove the socket file from the folder.
    ~BoundSocket() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    // Not copyable, so the descriptor is closed exactly once.
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;
    bool bound() const { return bound_; }

  private:
    int fd_ = -1;
    bool bound_ = false;
};

// What each reader of a user's file says when the file is not one.
struct Reader {
    // Shown in failure messages, and compared with "help file" below to skip the path and word
    // checks for that reader.
    const char* name;
    // Reads `path`; returns the reader's message, empty when it read a file.
    std::function<std::string(const fs::path&)> read;
};

// Each reader is wrapped to the same form: empty when it read a file, its error text otherwise.
const Reader kReaders[] = {
    {"text lines",
     [](const fs::path& p) {
         // With a 100-line limit, so the line-limited path is the one exercised.
         const auto read = platform::readTextLines(p, 100);
         return read.ok ? std::string() : read.error;
     }},
    {"text stream",
     [](const fs::path& p) {
         // Accepts every line and ignores restarts, so only the file's kind can make the stream
         // fail.
         struct Ignore final : platform::LineSink {
             bool take(std::string_view, bool) override { return true; }
             void restart() override {}
         } sink;
         const auto read = platform::streamTextLines(p, sink);
         // Any outcome other than Read counts as a refusal.
         return read.outcome == platform::TextReadOutcome::Read ? std::string() : read.error;
     }},
    {"file bytes",
     [](const fs::path& p) {
         // With a 1 MiB cap on the bytes read.
         const auto read = platform::readFileBytes(p, 1 << 20);
         return read.ok() ? std::string() : read.error();
     }},
    {"help file",
     [](const fs::path& p) {
         // Any other error maps to empty, which the non-empty check below then reports as a
         // failure.
         const auto help = platform::help::CompiledHelp::open(p);
         // Plain text is no help file either: only the refusal before reading counts here.
         return help.error() == "It is not a file that can be read." ? help.error() : std::string();
     }},
};

enum class Kind { Pipe, Folder, Socket, Device };

struct KindCase {
    const char* name;
    Kind kind;
    const char* word;  // what the text and byte readers call it
};

// Each kind's word must appear in the text and byte readers' messages.
const KindCase kKinds[] = {
    {"named pipe", Kind::Pipe, "named pipe"},
    {"folder", Kind::Folder, "folder"},
    {"socket", Kind::Socket, "socket"},
    {"device", Kind::Device, "device"},
};

// A named pipe, a folder, a socket and a device, each also behind a link:
// every reader refuses them without opening them, so the pipe, which a
// thread stands ready to feed, is never opened, and /dev/zero is never read.
TEST(RegularFileOnly, EveryReaderRefusesWhatIsNotARegularFileBeforeItCanBlock) {
    // Four readers times four kinds, direct and through a link: 32 cases, each in a fresh
    // temporary folder.
    for (const Reader& reader : kReaders) {
        for (const KindCase& k : kKinds) {
            for (const bool linked : {false, true}) {
                TempFolder folder("wadeway-regular");
                // Held in optionals so only the pipe and socket cases build them, and each is gone
                // when its iteration ends.
                std::optional<wadeway_test::FedFifo> pipe;
                std::optional<BoundSocket> socket;
                fs::path target;
                switch (k.kind) {
                    case Kind::Pipe:
                        pipe.emplace(folder / "pipe.txt", "Key=A\r\n", 4096);
                        target = pipe->path();
                        break;
                    case Kind::Folder:
                        target = folder / "folder.txt";
                        fs::create_directory(target);
                        break;
                    case Kind::Socket:
                        target = folder / "socket.txt";
                        socket.emplace(target);
                        // An unbound socket ends the whole test, since the case would test
                        // nothing.
                        ASSERT_TRUE(socket->bound());
                        break;
                    case Kind::Device:
                        // Reading this device never reaches an end, so a reader that opened and
                        // read it would not return.
                        target = "/dev/zero";
                        break;
                }
                fs::path path = target;
                if (linked) {
                    // The message must name the link as given, not its target.
                    path = folder / "link.txt";
                    fs::create_symlink(target, path);
                }
                const std::string what =
                    std::string(reader.name) + ", " + k.name + (linked ? " behind a link" : "");

                const std::string message = reader.read(path);

                EXPECT_FALSE(message.empty()) << what;
                // The help reader's refusal is a fixed sentence without path or kind.
                if (std::string(reader.name) != "help file") {
                    EXPECT_NE(message.find(path.string()), std::string::npos) << what << ": " << message;
                    EXPECT_NE(message.find(k.word), std::string::npos) << what << ": " << message;
                }
                if (pipe) {
                    // A count of zero means the feeding side never wrote, so no reader opened the
                    // pipe.
                    EXPECT_EQ(pipe->fed(), 0u) << what << ": the pipe was opened and read";
                }
            }
        }
    }
}

TEST(RegularFileOnly, ARegularFileAndALinkToOneAreRead) {
    TempFolder folder("wadeway-regular");
    const fs::path file = folder.write("quiz.txt", "Key=A\r\n");
    fs::create_symlink(file, folder / "link.txt");
    for (const fs::path& p : {file, folder / "link.txt"}) {
        // A link to a regular file opens like the file itself.
        const platform::RegularFile opened = platform::RegularFile::open(p);
        ASSERT_TRUE(opened.ok()) << p;
        // "Key=A\r\n" is 5 + 2 = 7 bytes.
        EXPECT_EQ(opened.size(), 7u);
        char bytes[16] = {};
        // A single read from the start returns all 7 bytes.
        EXPECT_EQ(::read(opened.fd(), bytes, sizeof bytes), 7) << "the descriptor reads as a blocking one";
        const auto read = platform::readTextLines(p, 100);
        ASSERT_TRUE(read.ok) << read.error;
        // The CR LF is stripped from the one line.
        EXPECT_EQ(read.lines, std::vector<std::string>{"Key=A"});
    }
    const platform::RegularFile missing = platform::RegularFile::open(folder / "missing.txt");
    EXPECT_FALSE(missing.ok());
    // Nothing exists at the path, so it is not a wrong kind of file, and the error number tells
    // the two apart.
    EXPECT_FALSE(missing.notAFile());
    EXPECT_EQ(missing.errorNumber(), ENOENT);
}

}  // namespace
