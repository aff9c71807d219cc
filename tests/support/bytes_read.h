// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

namespace wadeway_test {

// Bytes this process has read from files and pipes so far, as the kernel
// counts them (/proc/self/io). The difference around a call shows whether a
// reader stops at a limit or reads a whole file first.
inline std::uint64_t bytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value) {
        if (key == "rchar:") {
            return value;
        }
    }
    return 0;
}

}  // namespace wadeway_test
