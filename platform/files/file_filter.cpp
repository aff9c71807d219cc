// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/file_filter.h"

#include <utility>

namespace platform {

namespace {

// Only spaces and tabs are stripped. A string made only of them yields an empty string.
std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// Always yields at least one part, and empty parts are kept: "a;;b" gives "a", "", "b", and ""
// gives one empty part.
std::vector<std::string> split(const std::string& s, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = s.find(separator, start);
        parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) {
            return parts;
        }
        start = at + 1;
    }
}

// Blank patterns are dropped and "*.*" becomes "*". A choice left with no pattern at all shows
// every file.
std::vector<std::string> patternsOf(const std::string& text) {
    std::vector<std::string> patterns;
    for (const std::string& part : split(text, ';')) {
        std::string p = trimmed(part);
        if (p.empty()) {
            continue;
        }
        if (p == "*.*") {
            p = "*";
        }
        patterns.push_back(std::move(p));
    }
    if (patterns.empty()) {
        patterns.push_back("*");
    }
    return patterns;
}

}  // namespace

// Parts are taken in pairs of description and patterns. "Text|*.txt; *.csv|All|*.*" gives Text
// with "*.txt" and "*.csv", then All with "*". The description is kept untrimmed.
std::vector<NameFilter> parseFilter(const std::string& filter) {
    std::vector<NameFilter> filters;
    if (filter.empty()) {
        return filters;
    }
    const std::vector<std::string> parts = split(filter, '|');
    // `i + 1 < size` drops a trailing description that has no patterns.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        filters.push_back({parts[i], patternsOf(parts[i + 1])});
    }
    return filters;
}

// With two choices, index 2 gives position 1, while 0, 3 or a negative index give 0.
int filterPosition(int filterIndex, std::size_t filterCount) {
    if (filterIndex < 1 || static_cast<std::size_t>(filterIndex) > filterCount) {
        return 0;
    }
    return filterIndex - 1;
}

}  // namespace platform
