// SPDX-License-Identifier: GPL-3.0-or-later
// The compiled catalogues of po/ held to their English texts: what the
// program fills in must survive the translation. (The menus' access keys are
// held in the programs' own tests, on their menus.)
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/text/translation.h"

namespace {

std::vector<std::string> languagesOfThePoFolder() {
    std::vector<std::string> out;
    std::ifstream in(std::filesystem::path(WADEWAY_SOURCE_DIR) / "po" / "LINGUAS");
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#') {
            out.push_back(line);
        }
    }
    return out;
}

platform::Catalogue builtCatalogue(const std::string& language) {
    const auto file = std::filesystem::path(WADEWAY_BIN_DIR) / ".." / "share" / "locale" / language /
                      "LC_MESSAGES" / "wadeway.mo";
    std::string error;
    auto catalogue = platform::Catalogue::load(file, error);
    if (!catalogue) {
        ADD_FAILURE() << file << ": " << error;
        return {};
    }
    return *catalogue;
}

// The placeholders of a text, sorted: %1 ... %9 as fill() reads them, and the
// printf kinds (%s, %d) that a text might carry; "%%" is a plain "%".
std::vector<std::string> placeholdersOf(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '%') {
            continue;
        }
        const char next = text[i + 1];
        if (next == '%') {
            ++i;
        } else if ((next >= '1' && next <= '9') || next == 's' || next == 'd') {
            out.push_back(text.substr(i, 2));
            ++i;
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(CatalogueTextsTest, EveryLanguageOfThePoFolderIsBuilt) {
    const std::vector<std::string> languages = languagesOfThePoFolder();
    ASSERT_FALSE(languages.empty());
    for (const std::string& language : languages) {
        SCOPED_TRACE(language);
        EXPECT_FALSE(builtCatalogue(language).entries().empty());
    }
}

TEST(CatalogueTextsTest, EveryTranslationKeepsThePlaceholdersOfItsEnglishText) {
    for (const std::string& language : languagesOfThePoFolder()) {
        const platform::Catalogue catalogue = builtCatalogue(language);
        for (const auto& [english, translated] : catalogue.entries()) {
            SCOPED_TRACE(language + ": " + english);
            EXPECT_EQ(placeholdersOf(translated), placeholdersOf(english)) << translated;
        }
    }
}

TEST(CatalogueTextsTest, TheHelpersSeeWhatTheyLookFor) {
    EXPECT_EQ(placeholdersOf("%2 of %1, 100%% %s"), (std::vector<std::string>{"%1", "%2", "%s"}));
    EXPECT_EQ(placeholdersOf("no holes"), std::vector<std::string>{});
}

}  // namespace
