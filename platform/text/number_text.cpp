// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text/number_text.h"

#include <locale.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace platform {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether [p, last) starts with `word` in any letter case.
bool startsWithWord(const char* p, const char* last, const char* word) {
    const std::size_t n = std::strlen(word);
    if (static_cast<std::size_t>(last - p) < n) {
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (lower(p[i]) != word[i]) {
            return false;
        }
    }
    return true;
}

struct Scanned {
    const char* end = nullptr;  // null: no number
    bool finite = false;
    bool nonZeroDigit = false;
};

// The extent of the number at `first`, by the grammar of std::from_chars in
// its general format, which the C library's strtod does not share (it takes
// blanks, '+' and hexadecimal numbers too).
Scanned scan(const char* first, const char* last) {
    Scanned s;
    const char* p = first;
    if (p != last && *p == '-') {
        ++p;
    }
    if (startsWithWord(p, last, "inf")) {
        s.end = p + (startsWithWord(p, last, "infinity") ? 8 : 3);
        return s;
    }
    if (startsWithWord(p, last, "nan")) {
        p += 3;
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last && (isDigit(*q) || (lower(*q) >= 'a' && lower(*q) <= 'z') || *q == '_')) {
                ++q;
            }
            if (q != last && *q == ')') {
                p = q + 1;
            }
        }
        s.end = p;
        return s;
    }
    bool digits = false;
    for (; p != last && isDigit(*p); ++p) {
        digits = true;
        s.nonZeroDigit = s.nonZeroDigit || *p != '0';
    }
    if (p != last && *p == '.') {
        ++p;
        for (; p != last && isDigit(*p); ++p) {
            digits = true;
            s.nonZeroDigit = s.nonZeroDigit || *p != '0';
        }
    }
    if (!digits) {
        return s;
    }
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) {
            ++q;
        }
        if (q != last && isDigit(*q)) {
            while (q != last && isDigit(*q)) {
                ++q;
            }
            p = q;
        }
    }
    s.end = p;
    s.finite = true;
    return s;
}

// The "C" locale, so that the decimal point is '.' whatever the program's
// locale (the Qt programs take the user's).
locale_t cLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

template <class T>
std::from_chars_result readNumber(const char* first, const char* last, T& value) {
    const Scanned s = scan(first, last);
    if (s.end == nullptr) {
        return {first, std::errc::invalid_argument};
    }
    const std::string text(first, s.end);
    T read;
    if constexpr (std::is_same_v<T, float>) {
        read = strtof_l(text.c_str(), nullptr, cLocale());
    } else {
        read = strtod_l(text.c_str(), nullptr, cLocale());
    }
    if (s.finite && (std::isinf(read) || (read == 0 && s.nonZeroDigit))) {
        return {s.end, std::errc::result_out_of_range};
    }
    value = read;
    return {s.end, std::errc()};
}

// A decimal d.ddd x 10^exponent with `digits` holding the d's.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

float readBack(const Decimal& d) {
    std::string text = d.digits.substr(0, 1) + "." + d.digits.substr(1) + "e" + std::to_string(d.exponent);
    float f = 0;
    readNumber(text.data(), text.data() + text.size(), f);
    return f;
}

// The printed decimal of `value` rounded to `precision` digits.
Decimal rounded(float value, int precision) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, static_cast<double>(value));
    Decimal d;
    const char* p = buffer;
    for (; *p != '\0' && *p != 'e'; ++p) {
        if (isDigit(*p)) {
            d.digits.push_back(*p);
        }
    }
    d.exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    return d;
}

// The decimal one unit up or down in its last digit.
Decimal step(Decimal d, int by) {
    std::string& s = d.digits;
    int i = static_cast<int>(s.size()) - 1;
    if (by > 0) {
        while (i >= 0 && s[i] == '9') {
            s[i--] = '0';
        }
        if (i < 0) {
            s.insert(s.begin(), '1');
            s.pop_back();
            ++d.exponent;
        } else {
            ++s[i];
        }
    } else {
        while (i >= 0 && s[i] == '0') {
            s[i--] = '9';
        }
        if (i < 0) {
            return {};
        }
        --s[i];
        if (s[0] == '0') {
            if (s.size() == 1) {
                return {};
            }
            s.erase(s.begin());
            s.push_back('9');
            --d.exponent;
        }
    }
    return d;
}

double distance(const Decimal& d, float value) {
    const std::string text =
        d.digits.substr(0, 1) + "." + d.digits.substr(1) + "e" + std::to_string(d.exponent);
    double x = 0;
    readNumber(text.data(), text.data() + text.size(), x);
    return std::fabs(x - static_cast<double>(value));
}

// The fewest digits that read back as `value` (positive, finite, not zero);
// of those, the closest to it. The printed rounding is the closest, but next
// to a power of two the interval that reads back is lopsided and a neighbour
// of it may read back where it does not.
Decimal shortest(float value) {
    for (int precision = 1;; ++precision) {
        const Decimal nearest = rounded(value, precision);
        if (precision >= std::numeric_limits<float>::max_digits10 || readBack(nearest) == value) {
            return nearest;
        }
        Decimal best;
        for (const int by : {-1, 1}) {
            const Decimal other = step(nearest, by);
            if (!other.digits.empty() && readBack(other) == value &&
                (best.digits.empty() || distance(other, value) < distance(best, value))) {
                best = other;
            }
        }
        if (!best.digits.empty()) {
            return best;
        }
    }
}

std::string scientific(const Decimal& d) {
    std::string out = d.digits.substr(0, 1);
    if (d.digits.size() > 1) {
        out += "." + d.digits.substr(1);
    }
    const int e = std::abs(d.exponent);
    out += d.exponent < 0 ? "e-" : "e+";
    if (e < 10) {
        out += '0';
    }
    return out + std::to_string(e);
}

std::string fixed(const Decimal& d) {
    const int n = static_cast<int>(d.digits.size());
    if (d.exponent < 0) {
        return "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
    }
    if (n <= d.exponent + 1) {
        return d.digits + std::string(static_cast<std::size_t>(d.exponent + 1 - n), '0');
    }
    return d.digits.substr(0, static_cast<std::size_t>(d.exponent + 1)) + "." +
           d.digits.substr(static_cast<std::size_t>(d.exponent + 1));
}

std::string shortestText(float value) {
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) {
        return sign + "nan";
    }
    if (std::isinf(value)) {
        return sign + "inf";
    }
    if (value == 0) {
        return sign + "0";
    }
    Decimal d = shortest(std::fabs(value));
    while (d.digits.size() > 1 && d.digits.back() == '0') {
        d.digits.pop_back();
    }
    const std::string f = fixed(d);
    const std::string s = scientific(d);
    if (f.size() > s.size()) {
        return sign + s;
    }
    if (f.find('.') == std::string::npos) {
        // Every integer text of that length is as short, and of those the
        // closest is the value's own integer, digits beyond the shortest and
        // all (every float from 2^24 up is an integer).
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(std::fabs(value)));
        return sign + buffer;
    }
    return sign + f;
}

}  // namespace

std::from_chars_result fromChars(const char* first, const char* last, double& value) {
    return readNumber(first, last, value);
}

std::from_chars_result fromChars(const char* first, const char* last, float& value) {
    return readNumber(first, last, value);
}

std::to_chars_result toChars(char* first, char* last, float value) {
    const std::string text = shortestText(value);
    if (static_cast<std::size_t>(last - first) < text.size()) {
        return {last, std::errc::value_too_large};
    }
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

}  // namespace platform
