// SPDX-License-Identifier: GPL-3.0-or-later
// What a window shows that its language's catalogue does not hold as a
// translation: a text shown without passing tr().
#pragma once

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/text/translation.h"
#include "platform/ui/controls.h"
#include "platform/ui/window.h"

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

// The access key of a caption: the letter after its one "&", in lower case,
// or 0 ("&&" is a plain "&").
inline char accessKeyOf(const std::string& caption) {
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] == '&' && caption[i + 1] == '&') {
            ++i;
        } else if (caption[i] == '&') {
            const auto c = static_cast<unsigned char>(caption[i + 1]);
            return c < 0x80 ? static_cast<char>(std::tolower(c)) : caption[i + 1];
        }
    }
    return 0;
}

// Menus whose captions (the menu bar's, and each menu's items) lack an
// access key or share one, each as "menu: captions".
inline std::vector<std::string> accessKeyProblems(const platform::Window& window) {
    std::vector<std::string> out;
    const auto checkRow = [&out](const std::string& where,
                                 const std::vector<const platform::MenuItem*>& row) {
        std::set<char> seen;
        for (const platform::MenuItem* item : row) {
            const std::string& caption = item->caption();
            const bool word = std::any_of(caption.begin(), caption.end(), [](char c) {
                return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
            });
            if (!word) {
                continue;  // a spacer or a separator
            }
            const char key = accessKeyOf(caption);
            if (key == 0 || !seen.insert(key).second) {
                out.push_back(where + ": " + caption);
            }
        }
    };
    std::vector<const platform::MenuItem*> bar;
    for (const auto& menu : window.menus()) {
        bar.push_back(menu.get());
        std::vector<const platform::MenuItem*> items;
        for (const auto& item : menu->items()) {
            items.push_back(item.get());
        }
        checkRow(menu->name(), items);
    }
    checkRow(window.name() + " menu bar", bar);
    return out;
}

}  // namespace wadeway_test
