// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files/atomic_save.h"
#include "platform/files/line_reading.h"
#include "platform/ui/dispatch.h"
#include "tests/writer/writer_fixture.h"
#include "writer/unsaved_entries.h"

namespace quizscribe::testing {
namespace {

using UnsavedEntriesTest = WriterTest;

// Kept work goes through the storage's file and back into a fresh writer:
// the same list, the same boxes, and a save writes the same bytes as the
// writer that typed them.
TEST_F(UnsavedEntriesTest, KeptWorkComesBackWholeAndSavesTheSameBytes) {
    // Three entries, the second with an empty key, plus a key and a question typed but not
    // entered, so the kept lines must carry both the list and the boxes.
    enter("Rivers", "Longest river in Africa?", "Nile");
    enter("", "Caf\xC3\xA9 is French for?", "Coffee");
    enter("Capitals", "Capital of France?", "Paris");
    form->Text4.setText("Half");
    form->Text1.setText("typed, not entered");
    const fs::path kept = folder / "unsaved entries.txt";
    // Writing and then reading the file, rather than handing the lines straight over, puts the
    // file's encoding inside the round trip.
    ASSERT_TRUE(platform::replaceTextFile(kept, unsavedEntryLines(*form)).ok());

    const platform::TextReadResult read = platform::readTextLines(kept);
    ASSERT_TRUE(read.ok);
    UnsavedEntries entries;
    ASSERT_TRUE(readUnsavedEntries(read.lines, entries));
    EXPECT_FALSE(entries.empty());

    // A second writer on the same platform and program folder stands in for the next start of the
    // program.
    Form1 again(platform, *programFolder, KeyOrder(std::locale::classic()));
    platform.show(again);
    restoreUnsavedEntries(entries, again);
    EXPECT_EQ(again.EntryCount, 3);
    EXPECT_EQ(again.EntryKeys, form->EntryKeys);
    EXPECT_EQ(again.EntryQuestions, form->EntryQuestions);
    EXPECT_EQ(again.EntryAnswers, form->EntryAnswers);
    EXPECT_EQ(again.Text4.text(), "Half");
    EXPECT_EQ(again.Text1.text(), "typed, not entered");
    // A box that held nothing stays empty, and Label1 stays hidden after the restore.
    EXPECT_EQ(again.Text2.text(), "");
    EXPECT_FALSE(again.Label1.visible());
    EXPECT_EQ(unsavedState(again), unsavedState(*form));

    // Each writer saves to its own file, answering No to the save question and then naming the
    // path; equal bytes show that the restored list saves exactly as the typed one did.
    for (Form1* writer : {form.get(), &again}) {
        const fs::path out = folder / (writer == &again ? "again.txt" : "first.txt");
        answerSave(MessageResult::No);
        answerFile(out);
        writer->btnFiles.click();
    }
    EXPECT_EQ(readBytes(folder / "again.txt"), readBytes(folder / "first.txt"));
    EXPECT_NE(readBytes(folder / "first.txt").find("Nile"), std::string::npos);
}

// Each broken case must be refused and must leave the target as it was. The heading with three
// empty box lines is the shortest input accepted, and it yields nothing kept. An entry with only a
// key and a question is refused.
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

// The writer keeps its unsaved work in a file of its own as it changes: an
// entry at once, typing once it rests; the file goes once nothing is
// unsaved.
class EntryKeeperTest : public WriterTest {
  protected:
    // Every test in this fixture starts with the keeper attached; its file lies in a "state"
    // folder that does not exist yet.
    EntryKeeperTest() { keeper = &form->keepUnsavedWorkIn(kept, KeptIn::ThisComputer); }

    // Reads and parses the kept file, and fails the current test if either step fails.
    UnsavedEntries keptWork() const {
        UnsavedEntries work;
        const platform::TextReadResult read = platform::readTextLines(kept);
        EXPECT_TRUE(read.ok);
        EXPECT_TRUE(readUnsavedEntries(read.lines, work));
        return work;
    }

    const fs::path kept = folder / "state" / "unsaved entries.txt";
    EntryKeeper* keeper = nullptr;
};

// An entry is written at once. Typing is written only after kKeepAfterTypingMs without change: one
// millisecond short, the box is still empty on disk; one more and it is there. The typing write
// adds no entry.
TEST_F(EntryKeeperTest, KeepsAnEntryAtOnceAndTypingOnceItRests) {
    EXPECT_FALSE(fs::exists(kept));
    enter("Rivers", "Longest river in Africa?", "Nile");
    ASSERT_TRUE(fs::exists(kept));
    EXPECT_EQ(keptWork().answers.back(), "Nile");

    form->Text1.setText("Longest river in Eur");
    platform.advance(kKeepAfterTypingMs - 1);
    EXPECT_EQ(keptWork().boxes[1], "");
    platform.advance(1);
    EXPECT_EQ(keptWork().boxes[1], "Longest river in Eur");
    EXPECT_EQ(keptWork().keys.size(), 2u);
}

// A save removes the file. Cancel on the quit question keeps the program and the file; Ok ends the
// program and removes the file.
TEST_F(EntryKeeperTest, TheFileGoesAfterASaveAndAfterAConfirmedQuit) {
    enter("Rivers", "Longest?", "Nile");
    answerSave(MessageResult::No);
    answerFile(folder / "out.txt");
    form->btnFiles.click();
    // The key stays in its box after a save: on its own it is no work.
    EXPECT_EQ(form->Text4.text(), "Rivers");
    EXPECT_FALSE(fs::exists(kept));

    enter("Rivers", "Shortest?", "Reprua");
    ASSERT_TRUE(fs::exists(kept));
    platform.answerMessage(MessageResult::Cancel);
    form->btnQuit.click();
    EXPECT_TRUE(fs::exists(kept));
    platform.answerMessage(MessageResult::Ok);
    form->btnQuit.click();
    EXPECT_TRUE(platform.programEnded());
    EXPECT_FALSE(fs::exists(kept));
}

TEST_F(EntryKeeperTest, TheCloseBoxKeepsWhatWasBeingTypedAndTheNextStartOffersItBack) {
    enter("Rivers", "Longest?", "Nile");
    form->Text1.setText("Half a question");
    // Unloading the form as an event stands for the close box: the program ends, but the
    // half-typed question stays kept.
    platform::dispatchEvent([&] { platform.unload(*form); });
    EXPECT_TRUE(platform.programEnded());
    EXPECT_EQ(keptWork().boxes[1], "Half a question");

    // No runs first, then Yes; each round uses a fresh platform and writer on the same file and
    // queues the reply before offerBack asks.
    for (const MessageResult reply : {MessageResult::No, MessageResult::Yes}) {
        SCOPED_TRACE(reply == MessageResult::Yes ? "taken back" : "thrown away");
        const std::string before = readBytes(kept);
        platform::headless::HeadlessPlatform next;
        Form1 again(next, *programFolder, KeyOrder(std::locale::classic()));
        EntryKeeper& keeper = again.keepUnsavedWorkIn(kept, KeptIn::ThisComputer);
        next.show(again);
        next.answerMessage(reply);
        keeper.offerBack();
        ASSERT_EQ(next.messages().size(), 1u);
        EXPECT_EQ(next.messages()[0].text,
                  "One entry you typed was not saved when the writer last closed.\r\n\r\n"
                  "Answer YES to take it back into the list, NO to throw it away.");
        if (reply == MessageResult::No) {
            EXPECT_EQ(again.EntryCount, 0);
            EXPECT_FALSE(fs::exists(kept));
            // Thrown away once; the next round puts it back as it was.
            writeBytes(kept, before);
        } else {
            EXPECT_EQ(again.EntryCount, 1);
            EXPECT_EQ(again.EntryAnswers[1], "Nile");
            EXPECT_EQ(again.Text1.text(), "Half a question");
            // Taken-back work counts as unsaved, and the kept file is left byte for byte as it
            // was.
            EXPECT_FALSE(again.WorkSaved);
            EXPECT_EQ(readBytes(kept), before);
        }
    }
}

// A key alone is no work, so even after the full rest time no file is written and nothing is
// offered.
TEST_F(EntryKeeperTest, NothingIsOfferedWhenNothingIsKept) {
    form->Text4.setText("Rivers");
    platform.advance(kKeepAfterTypingMs);
    EXPECT_FALSE(fs::exists(kept));
    keeper->offerBack();
    EXPECT_TRUE(platform.messages().empty());
}

}  // namespace
}  // namespace quizscribe::testing
