// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <charconv>

namespace platform {

// Floating-point numbers to and from text as std::from_chars and
// std::to_chars read and write them (independent of the locale, general
// format, the shortest text that reads back as the same number), for the
// standard libraries that have those only for integers. The same results as
// the standard's on every build, so that the files the programs write do not
// depend on where they run.

// Reads [-]digits[.digits][e[+-]digits], "inf", "infinity" or "nan[(chars)]"
// in any letter case; no leading blank or '+'. On success `value` is set and
// `ptr` points past the number; a number beyond the type's range (too large,
// or too small to be anything but zero) leaves `value` alone and says
// result_out_of_range; no number at all says invalid_argument with ptr at first.
std::from_chars_result fromChars(const char* first, const char* last, double& value);
std::from_chars_result fromChars(const char* first, const char* last, float& value);

// Writes the shortest text that reads back as `value`, in fixed or scientific
// form, whichever is shorter (fixed on a tie): 0.1 as "0.1", 1e10 as "1e+10",
// 0.0001 as "1e-04".
std::to_chars_result toChars(char* first, char* last, float value);

}  // namespace platform
