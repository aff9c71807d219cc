// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A text as a JSON string, quotes included: decoded as it is shown (UTF-8
// where valid, Windows-1252 otherwise), so that what is written is always
// valid JSON whatever bytes a teacher's file held.
std::string jsonQuoted(std::string_view bytes);

// Texts as a JSON array of such strings.
std::string jsonQuotedList(const std::vector<std::string>& texts);

}  // namespace platform
