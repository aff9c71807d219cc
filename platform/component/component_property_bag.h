// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/component/component_host.h"

namespace platform::com {

// A property bag in memory: the values in the order they were first stored.
// Fonts are kept as values: storing one stores a copy, and every read hands
// out a new object, so instances restored from one bag never share a font.
class MemoryPropertyBag final : public PropertyBag {
  public:
    MemoryPropertyBag() = default;
    // A bag with these values, stored as they stand (as a saved form holds them).
    explicit MemoryPropertyBag(std::vector<std::pair<std::string, Variant>> entries);

    Result<Variant> read(std::string_view name, const Variant& defaultValue) override;
    Status write(std::string_view name, const Variant& value, const Variant& defaultValue) override;

    // Stores the value whatever it is, replacing one of the same name.
    void set(std::string_view name, const Variant& value);
    bool contains(std::string_view name) const;
    const std::vector<std::pair<std::string, Variant>>& entries() const { return entries_; }

  private:
    std::vector<std::pair<std::string, Variant>>::iterator find(std::string_view name);
    std::vector<std::pair<std::string, Variant>>::const_iterator find(std::string_view name) const;

    std::vector<std::pair<std::string, Variant>> entries_;
};

}  // namespace platform::com
