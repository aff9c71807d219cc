// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text/translation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

using platform::Catalogue;
using wadeway_test::TempFolder;

// A compiled catalogue as msgfmt lays it out: the header, the two tables of
// lengths and offsets, then the strings, each with its NUL.
std::string moBytes(const std::vector<std::pair<std::string, std::string>>& entries, bool bigEndian = false) {
    std::string out;
    // Writes one 32-bit word with shifts 0, 8, 16, 24 for little-endian and 24, 16, 8, 0 for
    // big-endian, so 0x950412de comes out as de 12 04 95 or as 95 04 12 de.
    const auto put = [&out, bigEndian](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            const int shift = bigEndian ? 8 * (3 - i) : 8 * i;
            out += static_cast<char>((v >> shift) & 0xFF);
        }
    };
    const auto count = static_cast<std::uint32_t>(entries.size());
    // The header is seven 4-byte words, so the originals' table starts at 28. Each table entry is
    // a length and an offset of 8 bytes, so for the six entries of kGerman the translations' table
    // is at 76 and the strings begin at 124.
    const std::uint32_t originals = 28;
    const std::uint32_t translations = originals + 8 * count;
    std::uint32_t at = translations + 8 * count;
    // The words are the format's magic number, a revision of 0, the count, the two table offsets,
    // and an empty hash table placed where the strings start.
    put(0x950412deU);
    put(0);
    put(count);
    put(originals);
    put(translations);
    put(0);
    put(at);
    std::string strings;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> originalSpans;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> translationSpans;
    for (const auto& [original, translation] : entries) {
        originalSpans.emplace_back(static_cast<std::uint32_t>(original.size()), at);
        // Lengths leave out the terminating NUL, but the next offset steps past it.
        at += static_cast<std::uint32_t>(original.size()) + 1;
        strings += original + '\0';
    }
    for (const auto& [original, translation] : entries) {
        translationSpans.emplace_back(static_cast<std::uint32_t>(translation.size()), at);
        at += static_cast<std::uint32_t>(translation.size()) + 1;
        strings += translation + '\0';
    }
    for (const auto& [length, offset] : originalSpans) {
        put(length);
        put(offset);
    }
    for (const auto& [length, offset] : translationSpans) {
        put(length);
        put(offset);
    }
    // The tables were put into out after the header; the strings follow them, at the offsets
    // already recorded.
    return out + strings;
}

// The header entry, the \x04 context separator, the NUL-joined plural pair and the empty
// translation all have to be left out by the reader. The plural strings are built with explicit
// lengths, 14 and 18, because construction from a plain literal would stop at the embedded NUL.
const std::vector<std::pair<std::string, std::string>> kGerman = {
    {"", "Content-Type: text/plain; charset=UTF-8\n"},
    {"&File", "&Datei"},
    {"Line %1: ", "Zeile %1: "},
    {"menu\x04Open", "Öffnen (Menü)"},
    {std::string("%1 key\0%1 keys", 14), std::string("%1 Thema\0%1 Themen", 18)},
    {"Untranslated", ""},
};

TEST(CatalogueTest, ReadsTheTranslationsInEitherByteOrderAndLeavesOutWhatTheSuiteDoesNotUse) {
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        std::string error;
        const auto catalogue = Catalogue::fromBytes(moBytes(kGerman, bigEndian), error);
        ASSERT_TRUE(catalogue) << error;
        ASSERT_NE(catalogue->find("&File"), nullptr);
        EXPECT_EQ(*catalogue->find("&File"), "&Datei");
        EXPECT_EQ(*catalogue->find("Line %1: "), "Zeile %1: ");
        // The header, a context, a plural form and an empty translation are
        // no translations of a text.
        const std::map<std::string, std::string> expected = {{"&File", "&Datei"},
                                                             {"Line %1: ", "Zeile %1: "}};
        // Copying into a std::map compares the entries without depending on the order in which
        // entries() yields them.
        const std::map<std::string, std::string> read(catalogue->entries().begin(),
                                                      catalogue->entries().end());
        EXPECT_EQ(read, expected);
        EXPECT_EQ(catalogue->find("Untranslated"), nullptr);
        EXPECT_EQ(catalogue->find(""), nullptr);
    }
}

TEST(CatalogueTest, RefusesBytesThatAreNoCatalogueWithoutReadingBeyondThem) {
    const std::string good = moBytes(kGerman);
    std::string wrongMagic = good;
    wrongMagic[0] = 'x';
    std::string tableBeyond = good;
    tableBeyond[12] = '\x7f';  // the originals' table far past the end
    std::string stringBeyond = good;
    // Index 42 is the third byte of the second original's offset in little-endian order, so 0x7f
    // there adds 0x7f shifted left by 16 to an offset that was within the file.
    stringBeyond[28 + 8 + 4 + 2] = '\x7f';  // the second original's offset past the end
    // "Cut short" removes the last 20 bytes, all inside the strings, so some offsets then point
    // past the end.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"shorter than the header", good.substr(0, 20)},
        {"no magic number", wrongMagic},
        {"a table beyond the end", tableBeyond},
        {"a string beyond the end", stringBeyond},
        {"cut short", good.substr(0, good.size() - 20)},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        std::string error;
        EXPECT_FALSE(Catalogue::fromBytes(bytes, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(TranslationTest, FillPutsEachArgumentInPlaceOfItsNumberWhereverTheTranslationHasIt) {
    struct Case {
        const char* pattern;
        std::vector<std::string> args;
        const char* expected;
    };
    const Case cases[] = {
        {"Line %1: ", {"7"}, "Line 7: "},   {"%2 auf %1", {"a", "b"}, "b auf a"},
        {"%1 and %1", {"x"}, "x and x"},    {"100%% of %1", {"it"}, "100% of it"},
        {"%1 %3", {"a"}, "a %3"},                                  // no third argument: the placeholder stays
        {"ends with %", {}, "ends with %"}, {"%1", {"%2"}, "%2"},  // an argument is never read as a pattern
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        std::string result;
        // The cases hold at most two arguments, so each count is passed as its own braced list.
        switch (c.args.size()) {
            case 0:
                result = platform::fill(c.pattern, {});
                break;
            case 1:
                result = platform::fill(c.pattern, {c.args[0]});
                break;
            default:
                result = platform::fill(c.pattern, {c.args[0], c.args[1]});
                break;
        }
        EXPECT_EQ(result, c.expected);
    }
}

TEST(TranslationTest, TrShowsTheCataloguesTextAndTheEnglishWhereItHasNone) {
    EXPECT_EQ(platform::tr("&File"), "&File");
    std::string error;
    {
        // Each ScopedCatalogue is expected to install its catalogue for its scope and give back
        // the one before it on leaving, as the checks after each closing brace show.
        const platform::ScopedCatalogue german(Catalogue::fromBytes(moBytes(kGerman), error));
        EXPECT_EQ(platform::tr("&File"), "&Datei");
        EXPECT_EQ(platform::tr("Not in the catalogue"), "Not in the catalogue");
        EXPECT_EQ(platform::tr("Untranslated"), "Untranslated");
        {
            // An empty optional installs no catalogue, so tr falls back to the English text even
            // inside the German scope.
            const platform::ScopedCatalogue english(std::nullopt);
            EXPECT_EQ(platform::tr("&File"), "&File");
        }
        EXPECT_EQ(platform::tr("&File"), "&Datei");
    }
    EXPECT_EQ(platform::tr("&File"), "&File");
}

TEST(TranslationTest, TheWantedLanguagesComeFromTheEnvironmentAsGettextReadsIt) {
    struct Case {
        std::map<std::string, std::string> env;
        std::vector<std::string> expected;
    };
    // The cases fix gettext's order: a non-empty LANGUAGE list comes first, otherwise the first of
    // LC_ALL, LC_MESSAGES and LANG. The codeset is dropped, each name also yields its shorter
    // forms, and a modifier such as @latin is kept on each.
    const Case cases[] = {
        {{}, {}},
        {{{"LANGUAGE", "de"}}, {"de"}},
        {{{"LANGUAGE", "fr:de_AT"}, {"LANG", "it_IT.UTF-8"}}, {"fr", "de_AT", "de"}},
        {{{"LANG", "de_DE.UTF-8"}}, {"de_DE", "de"}},
        {{{"LC_ALL", "fr_FR.UTF-8"}, {"LC_MESSAGES", "it_IT"}, {"LANG", "de_DE"}}, {"fr_FR", "fr"}},
        {{{"LC_MESSAGES", "it_IT"}, {"LANG", "de_DE"}}, {"it_IT", "it"}},
        {{{"LANGUAGE", ""}, {"LANG", "de_DE"}}, {"de_DE", "de"}},
        {{{"LANG", "sr_RS.UTF-8@latin"}}, {"sr_RS@latin", "sr_RS", "sr@latin", "sr"}},
        // C and POSIX are the texts as written: nothing after them counts.
        {{{"LANGUAGE", "C"}}, {}},
        {{{"LANG", "C.UTF-8"}}, {}},
        {{{"LC_ALL", "POSIX"}, {"LANG", "de_DE"}}, {}},
        {{{"LANGUAGE", "de:C:fr"}}, {"de"}},
        {{{"LANGUAGE", "::de::"}}, {"de"}},
        // The browser's names.
        {{{"LANGUAGE", "de-AT:en-US"}}, {"de_AT", "de", "en_US", "en"}},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& [name, value] : c.env) {
            shown += name + "=" + value + " ";
        }
        SCOPED_TRACE(shown);
        // The lambda answers for the environment from the case's map, returning nullptr for a
        // variable it lacks.
        const auto getenv = [&c](const char* name) -> const char* {
            const auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(platform::wantedLanguages(getenv), c.expected);
    }
}

TEST(TranslationTest, TheFirstWantedLanguageWithACatalogueWinsAndEnglishEndsTheSearch) {
    TempFolder installed("wadeway-locale");
    TempFolder beside("wadeway-locale");
    installed.write("de/LC_MESSAGES/wadeway.mo", moBytes(kGerman));
    installed.write("fr/LC_MESSAGES/wadeway.mo", moBytes({{"&File", "&Fichier"}}));
    beside.write("fr/LC_MESSAGES/wadeway.mo", moBytes({{"&File", "&Fichier (beside)"}}));
    installed.write("it/LC_MESSAGES/wadeway.mo", "not a catalogue");
    installed.write("nl/LC_MESSAGES/other.mo", moBytes({{"&File", "&Bestand"}}));
    // beside comes first in dirs, so its French catalogue wins over the installed one.
    const std::vector<std::filesystem::path> dirs = {beside.path(), installed.path()};
    struct Case {
        std::vector<std::string> languages;
        const char* found;  // nullptr: English
        const char* file;
    };
    // A language is taken only if its folder holds a readable wadeway.mo. English in any form
    // stops the search before later languages, and no match leaves tr showing English.
    const Case cases[] = {
        {{"de"}, "de", "&Datei"},
        {{"xx", "de"}, "de", "&Datei"},
        {{"it", "de"}, "de", "&Datei"},  // a damaged catalogue is passed over
        {{"nl"}, nullptr, "&File"},      // another program's catalogue is not ours
        {{"fr"}, "fr", "&Fichier (beside)"},
        {{"en", "de"}, nullptr, "&File"},
        {{"en_GB", "de"}, nullptr, "&File"},
        {{"xx"}, nullptr, "&File"},
        {{}, nullptr, "&File"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.languages));
        std::string language = "unchanged";
        // language starts as "unchanged" and is compared only when a catalogue is found.
        const platform::ScopedCatalogue chosen(
            platform::findCatalogue(c.languages, dirs, "wadeway", &language));
        // With no match, findCatalogue's result must leave no current catalogue while chosen
        // lives.
        EXPECT_EQ(platform::currentCatalogue() != nullptr, c.found != nullptr);
        if (c.found != nullptr) {
            EXPECT_EQ(language, c.found);
        }
        EXPECT_EQ(platform::tr("&File"), c.file);
    }
}

}  // namespace
