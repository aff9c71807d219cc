// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/atomic_save.h"
#include "platform/files/line_reading.h"
#include "platform/text/encodings.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include "tests/support/as_ordinary_user.h"
#include "tests/support/bytes_read.h"
#include "tests/support/temp_folder.h"
#include "tests/support/under_node.h"

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>
#include <new>

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

class TextFileTest : public ::testing::Test {
  protected:
    // Binary mode, so no line-end translation alters the bytes.
    static void writeBytes(const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }
    static std::string readBytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Lists every name in the test folder, so a temporary sibling left by a save shows up.
    // Directory order is unspecified, so comparisons use one name or sort.
    std::vector<std::string> folderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    // Declared before folder, whose initializer reads it. Members initialize in declaration order.
    wadeway_test::TempFolder scratch{"wadeway-text"};
    fs::path folder = scratch.path();
};

using wadeway_test::AsOrdinaryUser;

TEST(SplitLines, AFileWithACrLfEndsLinesAtCrLfOrLoneCrAndOneWithoutEndsThemAtLoneCrOrLf) {
    struct Case {
        std::string bytes;
        Lines expected;
    };
    // Rule by example: with a CR LF anywhere, only CR LF and lone CR end lines. "a\r\nb\rc\nd"
    // gives "a", "b" and "c\nd". Without one, CR and LF each end a line, so "a\n\rb" gives "a", ""
    // and "b". A final line end adds no empty line, "\r\n" is one empty line, and NUL bytes are
    // kept.
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        // With a CR LF anywhere, a lone LF is a character of its line, before
        // the first CR LF as after it.
        {"a\r\nb\rc\nd", {"a", "b", "c\nd"}},
        {"a\nb\rc\r\nd\n", {"a\nb", "c", "d\n"}},
        {"a\n\r\n", {"a\n"}},
        {"\n\r\n\n", {"\n", "\n"}},
        {"a\n\rb", {"a", "", "b"}},  // LF then CR is two line ends, not one
        {"\r\n", {""}},
        {"\r\n\r\n", {"", ""}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\r", {"a"}},
        {"a\r\r\n", {"a", ""}},
        {std::string("x\0y\r\n", 5), {std::string("x\0y", 3)}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::splitLines(c.bytes), c.expected)
            << "bytes: " << ::testing::PrintToString(c.bytes);
    }
}

TEST_F(TextFileTest, CrLfFileWithWindows1252AndUtf8BytesComesBackByteForByte) {
    // Windows-1252 and UTF-8 bytes mixed, with an empty line, in six CR LF lines. Lines are kept
    // as raw bytes, so writing them back with CR LF reproduces the file exactly.
    const std::string bytes =
        "Key=Caf\xE9\r\nUse=1\r\n\xE2\x82\xAC 5 \x80 \xFF\r\n\r\n\x93quoted\x94, comma\r\n[EndOfFile]\r\n";
    const fs::path file = folder / "round.txt";
    writeBytes(file, bytes);

    const auto read = platform::readTextLines(file);
    ASSERT_TRUE(read.ok) << read.error;
    ASSERT_EQ(read.lines.size(), 6u);
    EXPECT_EQ(read.lines[0], "Key=Caf\xE9");

    const auto written = platform::replaceTextFile(file, read.lines);
    ASSERT_TRUE(written.ok()) << written.error();
    EXPECT_EQ(readBytes(file), bytes);
    // The save must leave no temporary file beside the result.
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"round.txt"}) << "no sibling may stay behind";
}

TEST_F(TextFileTest, EveryWrittenLineEndsWithCrLfWhateverTheFileUsedBefore) {
    const fs::path file = folder / "mixed.txt";
    // No CR LF, so LF and CR both end lines: three lines. The last, which had no line end, gains
    // one when written.
    writeBytes(file, "a\nb\rc");
    const auto read = platform::readTextLines(file);
    ASSERT_TRUE(read.ok);
    ASSERT_TRUE(platform::replaceTextFile(file, read.lines).ok());
    EXPECT_EQ(readBytes(file), "a\r\nb\r\nc\r\n");
}

TEST_F(TextFileTest, ReadingAMissingFileOrAFolderFailsWithAReason) {
    // The test folder itself serves as the folder case.
    for (const fs::path& p : {folder / "absent.txt", folder}) {
        const auto read = platform::readTextLines(p);
        EXPECT_FALSE(read.ok) << p;
        EXPECT_FALSE(read.error.empty()) << p;
        EXPECT_TRUE(read.lines.empty()) << p;
    }
}

TEST_F(TextFileTest, WriteIntoAFolderThatCannotBeWrittenFailsAndLeavesTheOldFileWhole) {
    if (wadeway_test::kUnderNode) {
        GTEST_SKIP() << wadeway_test::kNoOtherUser;
    }
    const fs::path file = folder / "locked.txt";
    writeBytes(file, "old\r\n");
    ::chmod(file.c_str(), 0666);
    // Read and search only, for everyone: no new entry can be made in the folder.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);

    // The lambda ends the AsOrdinaryUser scope before the checks run.
    const auto result = [&] {
        AsOrdinaryUser user;
        return platform::replaceTextFile(file, {"new"});
    }();
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(result.error().empty());
    EXPECT_EQ(readBytes(file), "old\r\n");
    // No sibling could be created, and none remains.
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"locked.txt"});
}

TEST_F(TextFileTest, WriteThatRunsOutOfSpaceFailsAndLeavesTheOldFileWholeWithNoSiblingBehind) {
    if (wadeway_test::kUnderNode) {
        GTEST_SKIP() << "node has no file-size limit (setrlimit) to make a write fail part way";
    }
    const fs::path file = folder / "full.txt";
    writeBytes(file, "old\r\n");

    // A file-size limit makes the sibling's write fail part way, as a full disk would.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
    // process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so the saved limits can be set back.
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // A 1000-byte line cannot fit under 64 bytes, so the sibling's write fails part way.
    const auto result = platform::replaceTextFile(file, {std::string(1000, 'x')});
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(result.ok());
    EXPECT_EQ(readBytes(file), "old\r\n");
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"full.txt"});
}

TEST_F(TextFileTest, ReplacingKeepsTheFilesPermissions) {
    for (const mode_t mode : {0600, 0640, 0604, 0755}) {
        const fs::path file = folder / "perm.txt";
        writeBytes(file, "old\r\n");
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        ASSERT_TRUE(platform::replaceTextFile(file, {"new"}).ok());
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        // The mask keeps the set-id and sticky bits as well as the permission bits.
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(readBytes(file), "new\r\n");
    }
}

TEST_F(TextFileTest, ReplacingThroughALinkRewritesTheFileItPointsAtAndKeepsTheLink) {
    const fs::path real = folder / "real.txt";
    const fs::path link = folder / "link.txt";
    writeBytes(real, "old\r\n");
    // A relative target, resolved against the link's own folder.
    fs::create_symlink(real.filename(), link);
    ASSERT_TRUE(platform::replaceTextFile(link, {"new"}).ok());
    // The link is still a link, and the file it names received the new text.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readBytes(real), "new\r\n");
}

TEST_F(TextFileTest, WritingANewFileCreatesIt) {
    const fs::path file = folder / "new.txt";
    ASSERT_TRUE(platform::replaceTextFile(file, {"a", "", "b"}).ok());
    EXPECT_EQ(readBytes(file), "a\r\n\r\nb\r\n");
    // No lines write an empty file, without even a CR LF.
    EXPECT_TRUE(platform::replaceTextFile(folder / "empty.txt", {}).ok());
    EXPECT_EQ(readBytes(folder / "empty.txt"), "");
}

TEST_F(TextFileTest, LinesThatCrossTheReadBlocksComeOutAsFromOneBlock) {
    const std::size_t block = platform::kTextReadBlock;
    // block - 3 bytes, so "ab" + fill or "a\n" + fill fill a block but one byte, and the next byte
    // is the last of the first block.
    const std::string fill(block - 3, 'x');
    struct Case {
        const char* what;
        std::string bytes;
        Lines expected;
    };
    // In the first three cases the CR falls on the first block's last byte, so whether it is a
    // lone CR or half a CR LF depends on the next block. In the third, a CR LF found after the
    // lone LF still makes that LF part of its line. The fourth spans three whole blocks.
    const Case cases[] = {
        {"a CR LF split between two blocks", "ab" + fill + "\r\nc\r\n", {"ab" + fill, "c"}},
        {"a lone CR as the last byte of a block", "ab" + fill + "\rc\nd", {"ab" + fill, "c", "d"}},
        {"a CR LF across the blocks after a lone LF makes the LF part of its line",
         "a\n" + fill + "\r\nb\nc\r\n",
         {"a\n" + fill, "b\nc"}},
        {"a line three blocks long", std::string(3 * block, 'y') + "\nz", {std::string(3 * block, 'y'), "z"}},
    };
    for (const auto& c : cases) {
        const fs::path file = folder / "blocks.txt";
        writeBytes(file, c.bytes);
        const auto read = platform::readTextLines(file);
        ASSERT_TRUE(read.ok) << c.what;
        EXPECT_EQ(read.lines, c.expected) << c.what;
    }
}

TEST_F(TextFileTest, ALineLimitRefusesTheFirstLineBeyondItEvenWithoutItsEnd) {
    struct Case {
        std::string bytes;
        bool ok;
    };
    // With a limit of 3: three lines pass, with or without a final line end. A fourth line fails
    // whether it is empty ("\r\n\r\n"), has no end ("x") or follows lone CRs.
    const Case cases[] = {
        {"1\r\n2\r\n3\r\n", true}, {"1\n2\n3", true},         {"1\r\n2\r\n3\r\n\r\n", false},
        {"1\n2\n3\nx", false},     {"1\r2\r3\r4\r\n", false},
    };
    for (const auto& c : cases) {
        const fs::path file = folder / "limit.txt";
        writeBytes(file, c.bytes);
        const auto read = platform::readTextLines(file, 3);
        EXPECT_EQ(read.ok, c.ok) << ::testing::PrintToString(c.bytes);
        EXPECT_EQ(read.tooManyLines, !c.ok) << ::testing::PrintToString(c.bytes);
        // A refused file returns no lines at all.
        EXPECT_EQ(read.lines.size(), c.ok ? 3u : 0u) << ::testing::PrintToString(c.bytes);
    }
}

// A file read with a line limit is held to the byte limits too: a line of
// more than kMaxLineBytes, and a file of more bytes than its line limit times
// kMaxAverageLineBytes, are refused with the limit named, having read no
// more than a block or two of it; a file just inside both is read whole.
TEST_F(TextFileTest, ALineOrAFilePastItsByteLimitIsRefusedEarly) {
    // 200 lines at the 512-byte average give 200 × 512 = 102,400 bytes.
    constexpr std::size_t kMaxLines = 200;     // 102,400 bytes
    // 32767 × 512 = 16,776,704 bytes, the size in the 17 MB case's message.
    constexpr std::size_t kGameLines = 32767;  // 16 MB
    // Exactly kMaxLineBytes, which the messages give as 65536. A line this long still passes, so
    // the limit counts no line-end bytes.
    const std::string longest(platform::kMaxLineBytes, 'q');
    // count lines of 998 + 2 = 1000 bytes, plus a last line of lastBytes including its CR LF.
    // linesOf(102, 400) is 102,000 + 400 = 102,400, exactly the limit for 200 lines, and 401 is
    // one byte past.
    const auto linesOf = [](std::size_t count, std::size_t lastBytes) {
        std::string bytes;
        for (std::size_t i = 0; i < count; ++i) {
            bytes += std::string(998, 'a') + "\r\n";
        }
        return bytes + std::string(lastBytes - 2, 'b') + "\r\n";
    };
    struct Case {
        const char* what;
        std::string bytes;
        const char* refusal;  // nullptr: the file is read
        std::size_t maxLines = kMaxLines;
    };
    const Case cases[] = {
        {"8 MB without a line break", std::string(8u << 20, 'x'), "has a line longer than 65536 bytes",
         kGameLines},
        {"17 MB of line ends", std::string(17u << 20, '\n'), "is larger than 16776704 bytes", kGameLines},
        {"a line a byte too long, ended", "Key=A\r\n" + longest + "x\r\n",
         "has a line longer than 65536 bytes"},
        {"a line a byte too long, the last", "Key=A\n" + longest + "x", "has a line longer than 65536 bytes"},
        {"a line of the longest length, CR LF", "Key=A\r\n" + longest + "\r\nA\r\n", nullptr},
        {"a line of the longest length, LF", longest + "\nKey=A\n", nullptr},
        {"a file a byte past its limit", linesOf(102, 401), "is larger than 102400 bytes"},
        {"a file at its limit", linesOf(102, 400), nullptr},
    };
    for (const auto& c : cases) {
        const fs::path file = folder / "limits.txt";
        writeBytes(file, c.bytes);
        // The difference in the counter is what this read alone consumed.
        const std::uint64_t before = wadeway_test::bytesReadSoFar();
        const auto read = platform::readTextLines(file, c.maxLines);
        const std::uint64_t taken = wadeway_test::bytesReadSoFar() - before;
        if (c.refusal == nullptr) {
            ASSERT_TRUE(read.ok) << c.what << ": " << read.error;
            // An accepted file must split exactly as splitLines splits the same bytes.
            EXPECT_EQ(read.lines, platform::splitLines(c.bytes)) << c.what;
            continue;
        }
        EXPECT_FALSE(read.ok) << c.what;
        // A byte-limit refusal is not reported as too many lines.
        EXPECT_FALSE(read.tooManyLines) << c.what;
        EXPECT_TRUE(read.lines.empty()) << c.what;
        EXPECT_NE(read.error.find(c.refusal), std::string::npos) << c.what << ": " << read.error;
        EXPECT_NE(read.error.find("limits.txt"), std::string::npos) << c.what << ": " << read.error;
        EXPECT_LE(taken, 2 * platform::kTextReadBlock) << c.what << ": read on past the limit";
    }
}

TEST_F(TextFileTest, AnAllocationFailureWhileReadingFailsTheReadInsteadOfEndingTheProgram) {
    // Its first take throws, standing for an allocation failing mid-read. The read must catch it
    // and report Failed with the file's name.
    struct Greedy final : platform::LineSink {
        bool take(std::string_view, bool) override { throw std::bad_alloc(); }
        void restart() override {}
    } greedy;
    const fs::path file = folder / "any.txt";
    writeBytes(file, "a\r\n");
    const auto read = platform::streamTextLines(file, greedy);
    EXPECT_EQ(read.outcome, platform::TextReadOutcome::Failed);
    EXPECT_NE(read.error.find("any.txt"), std::string::npos) << read.error;
}

TEST_F(TextFileTest, AWriteProtectedFileIsNotReplacedThoughItsFolderIsWritable) {
    const fs::path file = folder / "protected.txt";
    writeBytes(file, "old\r\n");
    ::chmod(folder.c_str(), 0777);
    // 0444 runs first and keeps "old"; 0666 then replaces it with "new". The folder allows
    // creating entries both times, so only the file's own write bit decides.
    for (const mode_t mode : {0444, 0666}) {
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        const auto result = [&] {
            AsOrdinaryUser user;
            return platform::replaceTextFile(file, {"new"});
        }();
        EXPECT_EQ(result.ok(), mode == 0666) << std::oct << mode;
        EXPECT_EQ(readBytes(file), mode == 0666 ? "new\r\n" : "old\r\n") << std::oct << mode;
        // Neither outcome leaves a sibling.
        EXPECT_EQ(folderEntries(), std::vector<std::string>{"protected.txt"});
    }
}

TEST_F(TextFileTest, ASaveRemovesTheSiblingsThatDeadSavesOfTheSameFileLeftBehind) {
    if (wadeway_test::kUnderNode) {
        GTEST_SKIP() << "node runs no second process (fork) whose save could die and leave a sibling";
    }
    // The child exits at once and is reaped below, so its process ID names a process no longer
    // running.
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string dead = std::to_string(child);
    const std::string alive = std::to_string(::getpid());

    const fs::path file = folder / "quiz.txt";
    writeBytes(file, "old\r\n");
    // These survive the save: a sibling of a running save, a name not in the save pattern, another
    // file's sibling, and an unrelated file.
    const std::vector<std::string> kept = {
        ".quiz.txt.tmp-" + alive + "-0-0",  // a save in flight
        ".quiz.txt.tmp-" + dead + "-0-0x",  // not a name a save makes
        ".other.txt.tmp-" + dead + "-0-0",  // another file's
        "notes.txt",
    };
    for (const auto& name : kept) {
        writeBytes(folder / name, "x");
    }
    // These two match .quiz.txt.tmp-<pid>-<n>-<n> for the dead process, one half written and one
    // empty, and the save removes both.
    writeBytes(folder / (".quiz.txt.tmp-" + dead + "-3-0"), "half a sa");
    writeBytes(folder / (".quiz.txt.tmp-" + dead + "-12-1"), "");

    ASSERT_TRUE(platform::replaceTextFile(file, {"new"}).ok());
    auto entries = folderEntries();
    // Directory order is unspecified, so both lists are sorted before comparing.
    std::sort(entries.begin(), entries.end());
    auto expected = kept;
    expected.push_back("quiz.txt");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries, expected);
    EXPECT_EQ(readBytes(file), "new\r\n");
}

TEST(DecodeForDisplay, KeepsValidUtf8AndDecodesEverythingElseAsWindows1252) {
    struct Case {
        std::string bytes;
        std::string shown;
    };
    // The whole text is decided at once. Valid UTF-8 is kept. Otherwise every byte is read as
    // Windows-1252, with undefined bytes shown as the C1 controls of the same number. Overlong
    // forms, surrogates and cut sequences count as invalid, so in the last case the valid é pair
    // becomes two characters.
    const Case cases[] = {
        {"", ""},
        {"plain ASCII", "plain ASCII"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},  // UTF-8 as it stands
        {"\xE2\x82\xAC\xF0\x9F\x98\x80", "\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"caf\xE9", "caf\xC3\xA9"},                                            // é in Windows-1252
        {"\x80", "\xE2\x82\xAC"},                                              // €
        {"\x93q\x94", "\xE2\x80\x9Cq\xE2\x80\x9D"},                            // curly quotes
        {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},  // undefined bytes still show
        {"\xFF", "\xC3\xBF"},
        {"\xC0\xAF", "\xC3\x80\xC2\xAF"},                      // overlong form is not UTF-8
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},      // nor is a surrogate
        {"\xC3", "\xC3\x83"},                                  // nor a cut sequence
        {"caf\xC3\xA9 \xE9", "caf\xC3\x83\xC2\xA9 \xC3\xA9"},  // one bad byte: the whole text is 1252
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::decodeForDisplay(c.bytes), c.shown)
            << "bytes: " << ::testing::PrintToString(c.bytes);
    }
}

TEST(EncodeForFile, UsesWindows1252WhereEveryCharacterFitsAndUtf8Otherwise) {
    struct Case {
        std::string typed;
        std::string bytes;
    };
    // Text whose every character has a Windows-1252 byte is written in it. One character without
    // one keeps the whole text UTF-8. U+0081 maps back to byte 0x81, and input that is not UTF-8
    // passes through as bytes.
    const Case cases[] = {
        {"", ""},
        {"plain ASCII", "plain ASCII"},
        {"caf\xC3\xA9", "caf\xE9"},
        {"\xE2\x82\xAC 5", "\x80 5"},
        {"\xC3\xBF", "\xFF"},
        {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC"},  // no 1252 form: UTF-8 kept
        {"caf\xC3\xA9 \xE6\x97\xA5", "caf\xC3\xA9 \xE6\x97\xA5"},  // one misfit keeps all UTF-8
        {"\xC2\x81", "\x81"},                                      // the C1 control maps back
        {"caf\xE9", "caf\xE9"},                                    // not UTF-8: kept as bytes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::encodeForFile(c.typed), c.bytes)
            << "typed: " << ::testing::PrintToString(c.typed);
    }
}

TEST(EncodeForFile, WhatIsEncodedDecodesBackToTheSameText) {
    for (const std::string text :
         {"caf\xC3\xA9", "\xE2\x82\xAC\xE2\x80\x9C\xC5\xA0", "\xE6\x97\xA5", "a, b (c) = d"}) {
        // Each sample fits Windows-1252 or is kept as UTF-8, and decoding either form gives back
        // the typed text.
        EXPECT_EQ(platform::decodeForDisplay(platform::encodeForFile(text)), text);
    }
}

}  // namespace
