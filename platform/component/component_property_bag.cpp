// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/component/component_property_bag.h"

#include <algorithm>

#include "platform/text/text_compare.h"

namespace platform::com {

namespace {

// A font goes in and out of the bag as a value.
Variant detached(const Variant& value) {
    // Only a font variant is cloned; every other kind is returned as it stands, and so is a font
    // whose toFont() fails.
    if (value.kind() == Variant::Kind::Font) {
        if (auto font = value.toFont(); font.ok()) {
            return Variant((*font)->clone());
        }
    }
    return value;
}

}  // namespace

// Each pair goes through set(), so a later entry whose name matches an earlier one, ignoring
// letter case, replaces the earlier value instead of adding a second entry.
MemoryPropertyBag::MemoryPropertyBag(std::vector<std::pair<std::string, Variant>> entries) {
    for (auto& [name, value] : entries) {
        set(name, value);
    }
}

std::vector<std::pair<std::string, Variant>>::iterator MemoryPropertyBag::find(std::string_view name) {
    // A linear search that compares names ignoring letter case. The first match wins, and set()
    // keeps at most one entry per name in that sense.
    return std::find_if(entries_.begin(), entries_.end(),
                        [name](const auto& e) { return equalsIgnoringCase(e.first, name); });
}

std::vector<std::pair<std::string, Variant>>::const_iterator MemoryPropertyBag::find(
    std::string_view name) const {
    return std::find_if(entries_.begin(), entries_.end(),
                        [name](const auto& e) { return equalsIgnoringCase(e.first, name); });
}

Result<Variant> MemoryPropertyBag::read(std::string_view name, const Variant& defaultValue) {
    const auto it = find(name);
    // A missing name yields the caller's default as given. A stored font comes back as a fresh
    // clone on every read.
    return it == entries_.end() ? defaultValue : detached(it->second);
}

Status MemoryPropertyBag::write(std::string_view name, const Variant& value, const Variant& defaultValue) {
    // A value equal to the default is never stored, so the bag holds only values that differ from
    // it. For example, writing 0 with a default of 0 erases an existing entry of that name.
    if (Variant::sameValue(value, defaultValue)) {
        // Absent means "the default", so a stale entry of that name goes too.
        if (const auto it = find(name); it != entries_.end()) {
            entries_.erase(it);
        }
        return Status::success();
    }
    set(name, value);
    return Status::success();
}

void MemoryPropertyBag::set(std::string_view name, const Variant& value) {
    if (const auto it = find(name); it != entries_.end()) {
        // Replacing a value keeps the entry's position and the spelling of the name it was first
        // stored under.
        it->second = detached(value);
        return;
    }
    entries_.emplace_back(std::string(name), detached(value));
}

bool MemoryPropertyBag::contains(std::string_view name) const {
    return find(name) != entries_.end();
}

}  // namespace platform::com
