// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <unistd.h>

namespace wadeway_test {

// Root writes anywhere whatever a file's or folder's mode says, so a test of
// a protection runs the write as an ordinary user (while it is in scope).
class AsOrdinaryUser {
  public:
    AsOrdinaryUser() {
        if (::geteuid() == 0) {
            switched_ = ::seteuid(65534) == 0;
        }
    }
    ~AsOrdinaryUser() {
        if (switched_) {
            [[maybe_unused]] const int rc = ::seteuid(0);
        }
    }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

  private:
    bool switched_ = false;
};

}  // namespace wadeway_test
