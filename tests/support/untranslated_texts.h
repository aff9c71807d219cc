// SPDX-License-Identifier: GPL-3.0-or-later
// What a window shows that its language's catalogue does not hold as a
// translation: a text shown without passing tr().
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/translation.h"
#include "platform/window.h"

namespace wadeway_test {

// The catalogue the build compiled for `language`.
inline std::optional<platform::Catalogue> builtCatalogue(const std::string& language) {
    std::string error;
    return platform::Catalogue::load(std::filesystem::path(WADEWAY_BIN_DIR) / ".." / "share" / "locale" /
                                         language / "LC_MESSAGES" / "wadeway.mo",
                                     error);
}

// Captions, tool tips and menus of `window` (texts without a letter, such as
// a menu's spacer, are no words) that are not one of the catalogue's
// translations, each as "control: text".
inline std::vector<std::string> untranslatedTexts(const platform::Window& window,
                                                  const platform::Catalogue& catalogue,
                                                  const std::set<std::string>& names = {}) {
    std::set<std::string> translations;
    for (const auto& [english, translated] : catalogue.entries()) {
        translations.insert(translated);
    }
    std::vector<std::string> out;
    const auto check = [&](const std::string& where, const std::string& text) {
        bool word = false;
        for (const char c : text) {
            word = word || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        }
        if (word && !names.contains(text) && !translations.contains(text)) {
            out.push_back(where + ": " + text);
        }
    };
    for (const auto& control : window.controls()) {
        if (const auto* captioned = dynamic_cast<const platform::CaptionedControl*>(control.get())) {
            check(control->name(), captioned->caption());
        }
        check(control->name() + " tool tip", control->toolTip());
    }
    std::vector<const platform::MenuItem*> menus;
    for (const auto& menu : window.menus()) {
        menus.push_back(menu.get());
    }
    while (!menus.empty()) {
        const platform::MenuItem* menu = menus.back();
        menus.pop_back();
        check(menu->name(), menu->caption());
        for (const auto& item : menu->items()) {
            menus.push_back(item.get());
        }
    }
    check(window.name() + " caption", window.caption());
    return out;
}

}  // namespace wadeway_test
