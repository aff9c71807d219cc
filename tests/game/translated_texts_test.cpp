// SPDX-License-Identifier: GPL-3.0-or-later
// The game's windows in the language the environment asks for, with the
// catalogues of the build, as a program's main chooses them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/spash.h"
#include "game/wadewayfm.h"
#include "platform/events/clock_random.h"
#include "platform/headless/headless_platform.h"
#include "platform/text/translation.h"
#include "platform/ui/dispatch.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/temp_folder.h"
#include "tests/support/untranslated_texts.h"

namespace {

using wadeway_test::ScopedEnvironment;
using wadeway_test::TempFolder;

// What main() does before its first text, with the build's catalogues.
std::optional<platform::Catalogue> catalogueOfTheEnvironment() {
    // The languages are read through a lambda over std::getenv, so the variables set by the test
    // loop just before this call decide the result. The catalogue is searched in folders derived
    // from WADEWAY_BIN_DIR, the build's own output.
    return platform::findCatalogue(
        platform::wantedLanguages([](const char* name) { return std::getenv(name); }),
        platform::localeDirsFor(WADEWAY_BIN_DIR, {}), platform::kTextDomain);
}

// Holds the expected strings for one language: the menu, button and label captions checked right
// after construction, plus the About text, the timer prompt and the refusal message.
struct Texts {
    std::string file;
    std::string gamePlay;
    std::string anotherGame;
    std::string teamAWins;
    std::string nextPlayer;
    std::string about;
    std::string timerPrompt;
    std::string timerRefused;
};

// Used whenever no catalogue is chosen. The strings stay exactly as the source writes them,
// including the \r\n line breaks that the message boxes receive.
const Texts kEnglish = {
    "&File",
    "&Game Play",
    "Another &Game",
    "Team A Wins",
    "Next Player",
    "Quillmere Wadeway\r\n\r\nVersion History:\r\n    First issue",
    "Enter a new timer value in seconds",
    "The timer takes a whole number of seconds from -32768 to 32767.\r\nThe countdown stays at 15 seconds.",
};

// The refusal message is split across two literals, which join into one string, so it must match
// the catalogue entry character for character.
const Texts kGerman = {
    "&Datei",
    "&Spielablauf",
    "&Neues Spiel",
    "Team A gewinnt",
    "Am Zug",
    "Quillmere Wadeway\r\n\r\nVersionsgeschichte:\r\n    Erste Ausgabe",
    "Neue Zeit für den Countdown in Sekunden eingeben",
    "Der Countdown nimmt eine ganze Zahl von Sekunden zwischen -32768 und 32767.\r\nEr bleibt bei 15 "
    "Sekunden.",
};

// The cases cover several rules. LANGUAGE comes before LANG. An unknown entry such as "xx" is
// skipped in favour of the next one, "de". "C" in LANGUAGE or LC_ALL means English even when LANG
// names German. In "en:de", English is listed first and wins. An empty environment gives English.
TEST(TranslatedTextsTest, MenusCaptionsAndMessagesComeInTheLanguageOfTheEnvironmentElseInEnglishAsWritten) {
    struct Case {
        std::map<std::string, std::string> env;
        const Texts& texts;
    };
    const Case cases[] = {
        {{{"LANGUAGE", "de"}}, kGerman},
        {{{"LANG", "de_AT.UTF-8"}}, kGerman},
        {{{"LANGUAGE", "xx:de"}, {"LANG", "en_US.UTF-8"}}, kGerman},
        {{{"LANGUAGE", "C"}, {"LANG", "de_DE.UTF-8"}}, kEnglish},
        {{{"LC_ALL", "C"}, {"LANG", "de_DE.UTF-8"}}, kEnglish},
        {{{"LANGUAGE", "xx_YY"}}, kEnglish},
        {{{"LANG", "tlh"}}, kEnglish},
        {{{"LANGUAGE", "en:de"}}, kEnglish},
        {{}, kEnglish},
    };
    for (const Case& c : cases) {
        ScopedEnvironment environment;
        std::string shown;
        // Each of the four variables is either set from the case or unset. That way a value left
        // in the process environment cannot decide the language. Only the set ones go into the
        // trace text.
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            const auto it = c.env.find(name);
            if (it == c.env.end()) {
                environment.unset(name);
            } else {
                environment.set(name, it->second);
                shown += it->first + "=" + it->second + " ";
            }
        }
        SCOPED_TRACE(shown);
        // The catalogue is chosen before the form is built and stays in force for the whole
        // iteration, so captions read right after construction already come from it.
        const platform::ScopedCatalogue language(catalogueOfTheEnvironment());

        TempFolder scratch("wadeway-language");
        platform::headless::HeadlessPlatform platform;
        platform::ClockRandom random;
        const platform::ProgramFolder folder(scratch.path());
        wadeway::Wadewayfm form(platform, random, folder);

        EXPECT_EQ(form.mnuFile.caption(), c.texts.file);
        EXPECT_EQ(form.mnuAdjust.caption(), c.texts.gamePlay);
        EXPECT_EQ(form.mnuAnotherGame.caption(), c.texts.anotherGame);
        EXPECT_EQ(form.btnAWins.caption(), c.texts.teamAWins);
        EXPECT_EQ(form.Label1.caption(), c.texts.nextPlayer);

        // The countdown is set to 15 seconds so that the refusal text, which names 15 seconds,
        // matches. The queued answer "99999" is above 32767, so Change Time refuses it.
        form.TimerSeconds = 15;
        platform.answerInput("99999");
        // Each click is dispatched as its own event. About shows message 0, and Change Time asks
        // for input and then shows the refusal as message 1.
        platform::dispatchEvent([&] { form.mnuAbout.click(); });
        platform::dispatchEvent([&] { form.mnuChangeTime.click(); });
        // Exactly two messages and one input are expected. Without the size checks, the indexing
        // below would read past the end.
        ASSERT_EQ(platform.messages().size(), 2u);
        // The version follows the About text on a line of its own.
        EXPECT_TRUE(platform.messages()[0].text.starts_with(c.texts.about + "\r\n\r\nVersion "))
            << platform.messages()[0].text;
        // The program's name is a name in every language.
        EXPECT_EQ(platform.messages()[0].title, "Wadeway");
        EXPECT_EQ(platform.messages()[1].text, c.texts.timerRefused);
        // The prompt is checked separately from the messages, because the headless platform
        // records input requests in their own list.
        ASSERT_EQ(platform.inputs().size(), 1u);
        EXPECT_EQ(platform.inputs()[0].prompt, c.texts.timerPrompt);
    }
}

}  // namespace

namespace {

TEST(TranslatedTextsTest, InGermanNoCaptionToolTipOrMenuOfTheGameIsLeftInEnglish) {
    // The German catalogue is built directly here, not found through the environment, so this test
    // does not depend on the language variables.
    auto german = wadeway_test::builtCatalogue("de");
    // The test stops if the catalogue is missing, because it is dereferenced below.
    ASSERT_TRUE(german);
    const platform::ScopedCatalogue language(german);
    TempFolder scratch("wadeway-language");
    platform::headless::HeadlessPlatform platform;
    platform::ClockRandom random;
    const platform::ProgramFolder folder(scratch.path());
    wadeway::Wadewayfm form(platform, random, folder);
    // The splash window is checked against the same catalogue as the main form.
    wadeway::Spash spash(platform);
    // The program's and its maker's names stay as they are.
    const std::set<std::string> names = {"Quillmere Wadeway", "Wadeway"};
    // Any text of the window that the catalogue leaves unchanged, apart from the two names, is
    // reported. An empty list means everything was translated.
    EXPECT_EQ(wadeway_test::untranslatedTexts(form, *german, names), std::vector<std::string>{});
    EXPECT_EQ(wadeway_test::untranslatedTexts(spash, *german, names), std::vector<std::string>{});
}

TEST(TranslatedTextsTest, EveryMenuKeepsOneAccessKeyPerCaptionNoneTwiceInALanguage) {
    for (const char* language : {"en", "de"}) {
        SCOPED_TRACE(language);
        const platform::ScopedCatalogue chosen(
            std::string(language) == "en" ? std::nullopt : wadeway_test::builtCatalogue(language));
        TempFolder scratch("wadeway-language");
        platform::headless::HeadlessPlatform platform;
        platform::ClockRandom random;
        const platform::ProgramFolder folder(scratch.path());
        wadeway::Wadewayfm form(platform, random, folder);
        EXPECT_EQ(wadeway_test::accessKeyProblems(form), std::vector<std::string>{});
    }
}

}  // namespace
