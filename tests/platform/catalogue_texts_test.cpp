// SPDX-License-Identifier: GPL-3.0-or-later
// The compiled catalogues of po/ held to their English texts: what the
// program fills in or takes a key from must survive the translation.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/translation.h"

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

// The accelerators of a caption: an "&" before a letter ("&&" is a plain "&").
int acceleratorsOf(const std::string& text) {
    int count = 0;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '&' && text[i + 1] == '&') {
            ++i;
        } else if (text[i] == '&' && text[i + 1] != ' ') {
            ++count;
        }
    }
    return count;
}

TEST(CatalogueTextsTest, EveryLanguageOfThePoFolderIsBuilt) {
    const std::vector<std::string> languages = languagesOfThePoFolder();
    ASSERT_FALSE(languages.empty());
    for (const std::string& language : languages) {
        SCOPED_TRACE(language);
        EXPECT_FALSE(builtCatalogue(language).entries().empty());
    }
}

TEST(CatalogueTextsTest, EveryTranslationKeepsThePlaceholdersAndTheAcceleratorOfItsEnglishText) {
    for (const std::string& language : languagesOfThePoFolder()) {
        for (const auto& [english, translated] : builtCatalogue(language).entries()) {
            SCOPED_TRACE(language + ": " + english);
            EXPECT_EQ(placeholdersOf(translated), placeholdersOf(english)) << translated;
            EXPECT_EQ(acceleratorsOf(translated), acceleratorsOf(english)) << translated;
        }
    }
}

TEST(CatalogueTextsTest, TheHelpersSeeWhatTheyLookFor) {
    EXPECT_EQ(placeholdersOf("%2 of %1, 100%% %s"), (std::vector<std::string>{"%1", "%2", "%s"}));
    EXPECT_EQ(placeholdersOf("no holes"), std::vector<std::string>{});
    EXPECT_EQ(acceleratorsOf("Q&&A &File"), 1);
    EXPECT_EQ(acceleratorsOf("Data & more"), 0);
}

}  // namespace
