// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files/atomic_save.h"
#include "platform/files/line_reading.h"
#include "tests/writer/writer_fixture.h"
#include "writer/unsaved_entries.h"

namespace quizscribe::testing {
namespace {

using UnsavedEntriesTest = WriterTest;

// Kept work goes through the storage's file and back into a fresh writer:
// the same list, the same boxes, and a save writes the same bytes as the
// writer that typed them.
TEST_F(UnsavedEntriesTest, KeptWorkComesBackWholeAndSavesTheSameBytes) {
    enter("Rivers", "Longest river in Africa?", "Nile");
    enter("", "Caf\xC3\xA9 is French for?", "Coffee");
    enter("Capitals", "Capital of France?", "Paris");
    form->Text4.setText("Half");
    form->Text1.setText("typed, not entered");
    const fs::path kept = folder / "unsaved entries.txt";
    ASSERT_TRUE(platform::replaceTextFile(kept, unsavedEntryLines(*form)).ok);

    const platform::TextReadResult read = platform::readTextLines(kept);
    ASSERT_TRUE(read.ok);
    UnsavedEntries entries;
    ASSERT_TRUE(readUnsavedEntries(read.lines, entries));
    EXPECT_FALSE(entries.empty());

    Form1 again(platform, *programFolder, KeyOrder(std::locale::classic()));
    platform.show(again);
    restoreUnsavedEntries(entries, again);
    EXPECT_EQ(again.EntryCount, 3);
    EXPECT_EQ(again.EntryKeys, form->EntryKeys);
    EXPECT_EQ(again.EntryQuestions, form->EntryQuestions);
    EXPECT_EQ(again.EntryAnswers, form->EntryAnswers);
    EXPECT_EQ(again.Text4.text(), "Half");
    EXPECT_EQ(again.Text1.text(), "typed, not entered");
    EXPECT_EQ(again.Text2.text(), "");
    EXPECT_FALSE(again.Label1.visible());
    EXPECT_EQ(unsavedState(again), unsavedState(*form));

    for (Form1* writer : {form.get(), &again}) {
        const fs::path out = folder / (writer == &again ? "again.txt" : "first.txt");
        answerSave(MessageResult::No);
        answerFile(out);
        writer->btnFiles.click();
    }
    EXPECT_EQ(readBytes(folder / "again.txt"), readBytes(folder / "first.txt"));
    EXPECT_NE(readBytes(folder / "first.txt").find("Nile"), std::string::npos);
}

TEST_F(UnsavedEntriesTest, LinesItDidNotWriteAreNotTakenForKeptWork) {
    const std::string heading = "Quizscribe unsaved entries 1";
    const struct {
        const char* what;
        std::vector<std::string> lines;
    } cases[] = {
        {"empty", {}},
        {"another file", {"Key=Rivers", "Use=1", "Q", "A"}},
        {"boxes cut short", {heading, "k", "q"}},
        {"an entry cut short", {heading, "", "", "", "Rivers", "Longest?"}},
    };
    for (const auto& c : cases) {
        UnsavedEntries kept;
        kept.boxes[0] = "untouched";
        EXPECT_FALSE(readUnsavedEntries(c.lines, kept)) << c.what;
        EXPECT_EQ(kept.boxes[0], "untouched") << c.what;
    }
    UnsavedEntries nothing;
    ASSERT_TRUE(readUnsavedEntries({heading, "", "", ""}, nothing));
    EXPECT_TRUE(nothing.empty());
}

}  // namespace
}  // namespace quizscribe::testing
