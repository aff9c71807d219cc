// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// One choice of a file dialog's filter: what the user reads, and the name
// patterns it shows.
struct NameFilter {
    std::string description;
    std::vector<std::string> patterns;
    friend bool operator==(const NameFilter&, const NameFilter&) = default;
};

// "description|pattern|description|pattern": patterns within one choice are
// parted by ";", and "*.*" means every file (a "*.*" taken as it stands would
// ask for a dot). A description without its pattern at the end is dropped.
// Every backend reads a dialog's filter with this, so that each offers the
// same choices.
std::vector<NameFilter> parseFilter(const std::string& filter);

// The position of the choice that `filterIndex` (counting from 1) picks; an
// index out of range picks the first, as 0 does.
int filterPosition(int filterIndex, std::size_t filterCount);

}  // namespace platform
