// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/text_kind.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

using namespace std::string_literals;

// Each case is written to a file and read back. For text, the lines must equal a plain split of
// the bytes. For a refusal, the reader and the separate check must give one and the same message,
// naming the file.
TEST(SingleByteText, NulBytesAndWideByteOrderMarksAreRefusedAndEveryOtherByteIsText) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* refusal;  // a part of the reason, or nullptr where the bytes are text
    };
    // Cases holding a NUL use the s suffix, so the std::string keeps every byte up to the closing
    // quote instead of stopping at the first NUL.
    const Case cases[] = {
        {"an empty file", "", nullptr},
        {"Windows-1252 letters", "Key=Caf\xE9\r\n\xFF\xFE in the middle\r\n", nullptr},
        {"UTF-8 with its byte-order mark", "\xEF\xBB\xBFKey=A\r\n", nullptr},
        {"control characters other than NUL", "Key=\x01\x1B\x7F\r\n", nullptr},
        {"a NUL in the last line", "Key=A\r\nUse=1\r\nQ\0?"s, "NUL bytes"},
        {"a NUL alone on a line", "Key=A\r\n\0\r\nQ"s, "NUL bytes"},
        {"UTF-16 little-endian with its mark", "\xFF\xFEK\0e\0y\0"s, "UTF-16"},
        {"UTF-16 big-endian with its mark and no NUL", "\xFE\xFF\x4E\x2D", "UTF-16"},
        {"UTF-16 without a mark", "K\0e\0y\0"s, "NUL bytes"},
        {"UTF-32 little-endian with its mark", "\xFF\xFE\0\0K\0\0\0"s, "UTF-32"},
        {"UTF-32 big-endian with its mark", "\0\0\xFE\xFF\0\0\0K"s, "UTF-32"},
        {"a lone UTF-16 mark", "\xFF\xFE", "UTF-16"},
    };
    wadeway_test::TempFolder scratch{"wadeway-text-kind"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case writes the same name, so each one replaces the file of the case before.
        const auto path = scratch.write("file.txt", c.bytes);
        const auto read = platform::readSingleByteTextLines(path);
        if (c.refusal == nullptr) {
            ASSERT_TRUE(read.ok) << read.error;
            // Text is handed back byte for byte, so Windows-1252 bytes and control characters come
            // through as written.
            EXPECT_EQ(read.lines, platform::splitLines(c.bytes));
            EXPECT_EQ(platform::whyNotSingleByteText(path, read.lines), "");
            continue;
        }
        EXPECT_FALSE(read.ok);
        EXPECT_TRUE(read.lines.empty());
        EXPECT_NE(read.error.find(path.string()), std::string::npos) << read.error;
        EXPECT_NE(read.error.find(c.refusal), std::string::npos) << read.error;
        // The check works on lines that are already split, and from them it must reach the same
        // message as the reader.
        EXPECT_EQ(platform::whyNotSingleByteText(path, platform::splitLines(c.bytes)), read.error);
    }
}

TEST(SingleByteText, TheReadersOwnFailuresAndLimitsComeThroughAsTheyAre) {
    wadeway_test::TempFolder scratch{"wadeway-text-kind"};
    const auto missing = platform::readSingleByteTextLines(scratch / "missing.txt");
    EXPECT_FALSE(missing.ok);
    // A file that cannot be opened gives the plain reader's own message, not one from the text
    // check.
    EXPECT_EQ(missing.error, platform::readTextLines(scratch / "missing.txt").error);

    const auto path = scratch.write("three.txt", "a\r\nb\r\nc\r\n");
    // The limit of 2 is below the three lines, so the reader's line limit must show as
    // tooManyLines.
    const auto limited = platform::readSingleByteTextLines(path, 2);
    EXPECT_FALSE(limited.ok);
    EXPECT_TRUE(limited.tooManyLines);
}

}  // namespace
