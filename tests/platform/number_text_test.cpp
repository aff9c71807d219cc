// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <system_error>

namespace {

std::string text(float value) {
    char buffer[64];
    const auto [end, error] = platform::toChars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(error, std::errc());
    return std::string(buffer, end);
}

// The texts the standard's std::to_chars writes for these floats (checked
// against it where it exists): the form files and the property bag's texts
// hold them, so a browser build must write the same.
TEST(NumberText, AFloatIsWrittenAsTheShortestTextInTheShorterForm) {
    const struct {
        float value;
        const char* expected;
    } cases[] = {
        {0.1f, "0.1"},
        {8.25f, "8.25"},
        {-1.5f, "-1.5"},
        {123456.7f, "123456.7"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {1e10f, "1e+10"},
        {0.0001f, "1e-04"},
        {0.001f, "0.001"},
        {1e-45f, "1e-45"},
        {3.4028235e38f, "3.4028235e+38"},
        {16777216.0f, "16777216"},
        // Integers written in full where the fixed form is chosen: every
        // text of that length is as short, and the exact one is closest.
        {475674976.0f, "475674976"},
        {-2039511168.0f, "-2039511168"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text(c.value), c.expected) << c.expected;
    }
}

TEST(NumberText, EveryFloatReadsBackFromItsText) {
    std::mt19937 bits(20261213);
    for (int i = 0; i < 100000; ++i) {
        const std::uint32_t pattern = bits();
        float value = 0;
        std::memcpy(&value, &pattern, sizeof value);
        if (std::isnan(value)) {
            continue;
        }
        const std::string written = text(value);
        float read = 0;
        const auto [end, error] = platform::fromChars(written.data(), written.data() + written.size(), read);
        ASSERT_EQ(error, std::errc()) << written;
        ASSERT_EQ(end, written.data() + written.size()) << written;
        ASSERT_EQ(std::memcmp(&read, &value, sizeof value), 0) << written;
    }
}

TEST(NumberText, ATooSmallBufferIsRefused) {
    char buffer[3];
    EXPECT_EQ(platform::toChars(buffer, buffer + sizeof buffer, 123.5f).ec, std::errc::value_too_large);
}

// The grammar and the range of std::from_chars in its general format: what
// a settings file or a form file holds is read the same on every build.
TEST(NumberText, ANumberIsReadAsFromCharsReadsIt) {
    const double untouched = -99;
    const struct {
        const char* input;
        std::size_t used;
        std::errc error;
        double value;  // as a double; untouched when the read fails
        bool asFloatOutOfRange = false;
    } cases[] = {
        {"12.5", 4, std::errc(), 12.5},
        {"-.5e-2", 6, std::errc(), -0.005},
        {"5.", 2, std::errc(), 5},
        {"00012.5000", 10, std::errc(), 12.5},
        {"1.5E+3", 6, std::errc(), 1500},
        {"1e", 1, std::errc(), 1},
        {"1e+x", 1, std::errc(), 1},
        {"1_0", 1, std::errc(), 1},
        {"0x10", 1, std::errc(), 0},
        {"-0", 2, std::errc(), -0.0},
        {"1e39", 4, std::errc(), 1e39, true},
        {"1e-310", 6, std::errc(), 1e-310, true},
        {"1e400", 5, std::errc::result_out_of_range, untouched, true},
        {"-1e-400", 7, std::errc::result_out_of_range, untouched, true},
        {"1.7976931348623159e308", 22, std::errc::result_out_of_range, untouched, true},
        {"0e999999", 8, std::errc(), 0},
        {"+1", 0, std::errc::invalid_argument, untouched},
        {" 1", 0, std::errc::invalid_argument, untouched},
        {".", 0, std::errc::invalid_argument, untouched},
        {"-", 0, std::errc::invalid_argument, untouched},
        {"e5", 0, std::errc::invalid_argument, untouched},
        {"", 0, std::errc::invalid_argument, untouched},
        {"-INFINITY", 9, std::errc(), -std::numeric_limits<double>::infinity()},
        {"infinit", 3, std::errc(), std::numeric_limits<double>::infinity()},
    };
    for (const auto& c : cases) {
        const std::size_t size = std::strlen(c.input);
        double d = untouched;
        const auto [end, error] = platform::fromChars(c.input, c.input + size, d);
        EXPECT_EQ(static_cast<std::size_t>(end - c.input), c.used) << c.input;
        EXPECT_EQ(error, c.error) << c.input;
        EXPECT_EQ(d, c.value) << c.input;
        EXPECT_EQ(std::signbit(d), std::signbit(c.value)) << c.input;

        float f = -99;
        const auto [fend, ferror] = platform::fromChars(c.input, c.input + size, f);
        EXPECT_EQ(fend, end) << c.input;
        if (c.asFloatOutOfRange) {
            EXPECT_EQ(ferror, std::errc::result_out_of_range) << c.input;
            EXPECT_EQ(f, -99) << c.input;
        } else {
            EXPECT_EQ(ferror, c.error) << c.input;
        }
    }
}

TEST(NumberText, NotANumberIsReadWithItsOptionalPayload) {
    for (const char* input : {"nan", "NaN(abc_1)", "-nan"}) {
        double d = 0;
        const auto [end, error] = platform::fromChars(input, input + std::strlen(input), d);
        EXPECT_EQ(error, std::errc()) << input;
        EXPECT_EQ(end, input + std::strlen(input)) << input;
        EXPECT_TRUE(std::isnan(d)) << input;
    }
    // A payload that is not closed, or holds other characters, is not read.
    const std::string open = "nan(a-b)";
    double d = 0;
    EXPECT_EQ(platform::fromChars(open.data(), open.data() + open.size(), d).ptr, open.data() + 3);
}

}  // namespace
