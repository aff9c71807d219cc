// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Unicode's full case folding (the default rule, no Turkic special case) of
// valid UTF-8. One implementation per build, chosen by the build: ICU on the
// desktop, the JavaScript engine's own Unicode tables in the browser. Both are
// held to the same table of cases by the text comparison's tests.
std::string foldUnicodeCase(std::string_view utf8);

// Whether `line` (bytes as read: UTF-8 where valid, Windows-1252 otherwise)
// folds to exactly `folded`, a text already folded, where the line's first
// `from` bytes are ASCII and already found to match. The lookup asks this of
// every line that its ASCII bytes cannot decide, so each build answers it as
// fast as its Unicode tables allow.
bool foldedTailMatches(std::string_view folded, std::string_view line, std::size_t from);

}  // namespace platform
