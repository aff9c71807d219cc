// SPDX-License-Identifier: GPL-3.0-or-later
// The writer's windows and messages with the German catalogue of the build.
#include <gtest/gtest.h>

#include <locale>
#include <set>
#include <string>
#include <vector>

#include "platform/files/program_folder.h"
#include "platform/headless/headless_platform.h"
#include "platform/text/translation.h"
#include "tests/support/temp_folder.h"
#include "tests/support/untranslated_texts.h"
#include "writer/form1.h"
#include "writer/form2.h"
#include "writer/report_window.h"

namespace {

using wadeway_test::TempFolder;

// The German catalogue built for "de" is put in force before any window is made; then the test
// checks two captions, the texts the catalogue leaves untranslated in each window, the access
// keys, and the message for a question with no answer.
TEST(WriterTranslatedTextsTest, InGermanTheWindowsAndAMessageSpeakGermanWithNothingLeftInEnglish) {
    auto german = wadeway_test::builtCatalogue("de");
    ASSERT_TRUE(german);
    // Declared before the windows, so it is in force while they are built and, by reverse
    // destruction order, is destroyed only after them.
    const platform::ScopedCatalogue language(german);
    TempFolder scratch("quizscribe-language");
    platform::headless::HeadlessPlatform platform;
    const platform::ProgramFolder folder(scratch / "program");
    // The classic locale keeps the key order the same on every machine.
    quizscribe::Form1 form(platform, folder, quizscribe::KeyOrder(std::locale::classic()));
    quizscribe::Form2 help(platform, folder, form);
    quizscribe::ReportWindow report(platform);
    platform.show(form);

    EXPECT_EQ(form.mnuFile.caption(), "&Datei");
    EXPECT_EQ(form.btnStore.caption(), "EINTRAGEN");
    EXPECT_EQ(wadeway_test::untranslatedTexts(form, *german), std::vector<std::string>{});
    EXPECT_EQ(wadeway_test::untranslatedTexts(help, *german), std::vector<std::string>{});
    EXPECT_EQ(wadeway_test::untranslatedTexts(report, *german), std::vector<std::string>{});
    EXPECT_EQ(wadeway_test::accessKeyProblems(form), std::vector<std::string>{});

    // A question with no answer, so storing it must show exactly one message, in German, with a
    // German title.
    form.Text1.setText("Hauptstadt von Frankreich?");
    form.btnStore.click();
    ASSERT_EQ(platform.messages().size(), 1u);
    EXPECT_EQ(platform.messages()[0].text, "Zu jeder Frage muss eine Antwort angegeben werden");
    EXPECT_EQ(platform.messages()[0].title, "Dateneingabe");
}

}  // namespace
