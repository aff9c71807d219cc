// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "writer_fixture.h"

namespace quizscribe::testing {
namespace {

using platform::headless::WaveRecord;

// The play sequence of one ding, as the player receives it.
std::vector<std::pair<std::string, std::string>> dingSequence() {
    // The seven records the player gets for one ding: three settings, the device type, then Close,
    // Open and Play in that order. Tests compare whole sequences, so any change in the count or
    // order of these records shows up as a mismatch.
    return {{"Notify", "False"},  {"Wait", "True"},    {"Shareable", "False"}, {"DeviceType", "WaveAudio"},
            {"Command", "Close"}, {"Command", "Open"}, {"Command", "Play"}};
}

// Keeps the what/value pairs the platform recorded for the control named "MMControl1", in the
// order they were recorded. The result can then be compared with one or more copies of
// dingSequence() joined end to end.
std::vector<std::pair<std::string, std::string>> playerRecords(
    const platform::headless::HeadlessPlatform& p) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const WaveRecord& r : p.waveRecordsOf("MMControl1")) {
        out.emplace_back(r.what, r.value);
    }
    return out;
}

// A fresh form has no stored entries, no armed ding, no save and a hidden reminder. The player's
// file name is already set before anything is typed.
TEST_F(WriterTest, StartsWithEmptyBoxesNoEntriesAndTheReminderHidden) {
    EXPECT_EQ(form->caption(), "Wadeway Q&A File Generator");
    EXPECT_EQ(form->EntryCount, 0);
    EXPECT_FALSE(form->DingArmed);
    EXPECT_FALSE(form->WorkSaved);
    EXPECT_FALSE(form->Label1.visible());
    // Joining the three texts checks all three boxes at once: a single non-empty box makes the sum
    // non-empty.
    EXPECT_EQ(form->Text4.text() + form->Text1.text() + form->Text2.text(), "");
    EXPECT_EQ(form->MMControl1.fileName(), "C:\\Program Files\\Wadeway\\Sound Files\\Ding.wav");
}

// The ring starts and ends at Text1. The eight steps from Text1 therefore record one full lap, and
// the reversed ring also starts at Text1, which lets the backward walk use the same list.
TEST_F(WriterTest, TabGoesRoundQuestionAnswerEnterKeyQuitSaveHelpAndBack) {
    const std::vector<std::string> ring = {"Text1",   "Text2",    "btnStore", "Text4",
                                           "btnQuit", "btnFiles", "btnHelp",  "Text1"};
    std::vector<std::string> forward;
    const platform::Control* at = &form->Text1;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        forward.push_back(at->name());
        at = form->nextTabStop(at);
        // A null here would mean the ring is broken. Asserting stops the loop before the next pass
        // calls name() through it.
        ASSERT_NE(at, nullptr);
    }
    EXPECT_EQ(forward, ring);

    std::vector<std::string> backward;
    at = &form->Text1;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        backward.push_back(at->name());
        at = form->nextTabStop(at, false);
    }
    // Walking backward from Text1 records Text1, btnHelp, btnFiles, btnQuit, Text4, btnStore,
    // Text2, Text1, which is the ring read from its end.
    EXPECT_EQ(backward, std::vector<std::string>(ring.rbegin(), ring.rend()));
}

// The key box is not emptied by a store, so the second click reuses "Cap" without retyping it.
TEST_F(WriterTest, EnterStoresTheEntryInTheNextSlotKeepsTheKeyAndEmptiesQuestionAndAnswer) {
    enter("Cap", "Capital of France?", "Paris");
    form->Text1.setText("Capital of Spain?");
    form->Text2.setText("Madrid");
    form->btnStore.click();

    EXPECT_EQ(form->EntryCount, 2);
    // Slot 0 of each list is never filled. Stored entries start at index 1, so after two stores
    // each vector holds three elements.
    EXPECT_EQ(form->EntryKeys, (std::vector<std::string>{"", "Cap", "Cap"}));
    EXPECT_EQ(form->EntryQuestions,
              (std::vector<std::string>{"", "Capital of France?", "Capital of Spain?"}));
    EXPECT_EQ(form->EntryAnswers, (std::vector<std::string>{"", "Paris", "Madrid"}));
    EXPECT_EQ(form->Text4.text(), "Cap");
    EXPECT_EQ(form->Text1.text(), "");
    EXPECT_EQ(form->Text2.text(), "");
    // A completed store leaves the ding disarmed, so typing the next question is silent.
    EXPECT_FALSE(form->DingArmed);
    // A store that succeeds shows no message box.
    EXPECT_TRUE(platform.messages().empty());
}

// Only the answer is required: a blank key and a blank question still count as an entry.
TEST_F(WriterTest, EnterAcceptsAnEmptyKeyAndAnEmptyQuestion) {
    enter("", "", "An answer");
    EXPECT_EQ(form->EntryCount, 1);
    EXPECT_TRUE(platform.messages().empty());
}

TEST_F(WriterTest, EnterWithoutAnAnswerWarnsAndKeepsWhatWasTyped) {
    form->Text4.setText("K");
    form->Text1.type("Q?");

    form->btnStore.click();

    // Exactly one box, with a Stop icon and only OK, explains the refusal.
    ASSERT_EQ(platform.messages().size(), 1u);
    EXPECT_EQ(lastMessage().text, "You must provide an answer to each question");
    EXPECT_EQ(lastMessage().title, "Data entry");
    EXPECT_EQ(lastMessage().icon, platform::MessageIcon::Stop);
    EXPECT_EQ(lastMessage().buttons, platform::MessageButtons::Ok);
    EXPECT_EQ(form->EntryCount, 0);
    // A size of 1 means only slot 0 exists: nothing was appended by the refused store.
    EXPECT_EQ(form->EntryKeys.size(), 1u);
    EXPECT_EQ(form->Text4.text(), "K");
    EXPECT_EQ(form->Text1.text(), "Q?");
}

namespace {

// Joins `times` copies of `piece`; zero copies give an empty string. It builds text whose byte
// length is known, such as 32,769 two-byte letters making 65,538 bytes.
std::string repeated(const std::string& piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

}  // namespace

// Text that the question file would read as structure, or that would split
// an entry over two lines, never reaches the list: the teacher is told why
// and finds the typed text as it was, to mend it.
TEST_F(WriterTest, EnterRefusesTextThatTheFileWouldReadAsStructureAndKeepsWhatWasTyped) {
    // Pairs the typed entry with a fragment of the expected message. The fragment is matched with
    // find, so the rest of the message may change freely.
    struct Case {
        Entry typed;
        const char* why;  // a piece of the message
    };
    // The checks ignore letter case, as "[endoffile]", "kEY=" and "USE=" show. A lone CR, a lone
    // LF and CR LF all count as line breaks. NUL text is built with an explicit length, since a
    // plain literal would end at the NUL. The length limit is 65,536 bytes per line: a 65,537-byte
    // question is one byte over. A key line carries "Key=", which is 4 bytes, so a key of 65,533
    // bytes makes 65,537 and the key limit is 65,532.
    const Case refused[] = {
        {{"k", "[EndOfFile]", "a"}, "The question cannot be \"[EndOfFile]\""},
        {{"k", "q", "[endoffile]"}, "The answer cannot be \"[EndOfFile]\""},
        {{"k", "Key=Paris", "a"}, "The question cannot begin with \"Key=\""},
        {{"k", "q", "kEY="}, "The answer cannot begin with \"Key=\""},
        {{"k", "USE=3 eggs", "a"}, "The question cannot begin with \"Use=\""},
        {{"k", "Two\nlines", "a"}, "The question must be one line"},
        {{"k", "q", "Two\r\nlines"}, "The answer must be one line"},
        {{"a\rb", "q", "a"}, "The key must be one line"},
        {{"k", "q", std::string("x\0y", 3)}, "The answer holds a NUL character"},
        {{std::string("\0", 1), "q", "a"}, "The key holds a NUL character"},
        // One byte past the longest line the game reads, counting "Key=" for the key.
        {{"k", std::string(65537, 'q'), "a"}, "The question is too long: it would take 65,537 bytes"},
        {{"k", "q", std::string(65537, 'a')}, "The answer is too long"},
        {{std::string(65533, 'k'), "q", "a"}, "where a line holds at most 65,532"},
        // Counted in the file's bytes: 32,769 letters that take two bytes each.
        {{"k", "q", repeated("\xCF\x80", 32769)}, "The answer is too long: it would take 65,538 bytes"},
    };
    // Each case clears the records first, so a size of 1 counts this case's box alone. Every case
    // is refused, so the list stays at slot 0 throughout.
    for (const Case& c : refused) {
        SCOPED_TRACE(c.why);
        platform.clearRecords();
        enter(c.typed.key, c.typed.question, c.typed.answer);

        ASSERT_EQ(platform.messages().size(), 1u);
        EXPECT_NE(lastMessage().text.find(c.why), std::string::npos) << lastMessage().text;
        EXPECT_EQ(lastMessage().title, "Data entry");
        EXPECT_EQ(lastMessage().icon, platform::MessageIcon::Stop);
        EXPECT_EQ(lastMessage().buttons, platform::MessageButtons::Ok);
        EXPECT_EQ(form->EntryCount, 0);
        EXPECT_EQ(form->EntryQuestions.size(), 1u);
        // The boxes hold exactly what was typed, NULs and line breaks included, so the teacher can
        // correct it in place.
        EXPECT_EQ(form->Text4.text(), c.typed.key);
        EXPECT_EQ(form->Text1.text(), c.typed.question);
        EXPECT_EQ(form->Text2.text(), c.typed.answer);
    }

    // Text that only looks like structure is a question like any other.
    platform.clearRecords();
    // Only whole-line "[EndOfFile]" and the exact prefixes "Key=" and "Use=" are refused. A
    // leading or trailing space, "Keys=" and "User=" pass. The last entry sits exactly at the
    // limits: 65,532 bytes of key plus 4 for "Key=" make 65,536, and the question and answer are
    // 65,536 bytes each.
    const Entry accepted[] = {{"Key=", " Key=x", "a"},
                              {"k", "[EndOfFile] ", "a"},
                              {"k", "Keys=3", "[EndOfFile]?"},
                              {"k", "q", "User=x"},
                              // The longest lines the game still reads.
                              {std::string(65532, 'k'), std::string(65536, 'q'), std::string(65536, 'a')}};
    for (const Entry& e : accepted) {
        enter(e.key, e.question, e.answer);
    }
    EXPECT_TRUE(platform.messages().empty());
    // All five accepted entries are stored, with no box shown.
    EXPECT_EQ(form->EntryCount, 5);
}

TEST_F(WriterTest, EditingTheQuestionAfterTheAnswerDingsAtEveryKeystrokeUntilEnter) {
    platform.clearRecords();
    form->Text2.type("Paris");
    // Typing into the answer box alone makes no sound; it only arms the ding.
    EXPECT_TRUE(playerRecords(platform).empty());

    form->Text1.type("Ca");

    // "Ca" is two keystrokes, so two full ding sequences are expected, one after the other.
    auto expected = dingSequence();
    const auto once = dingSequence();
    expected.insert(expected.end(), once.begin(), once.end());
    EXPECT_EQ(playerRecords(platform), expected);
    EXPECT_TRUE(form->Label1.visible());

    // Enter disarms the ding and hides the reminder.
    form->btnStore.click();
    EXPECT_FALSE(form->Label1.visible());

    // The next question types in silence, though emptying the answer box was a change of it.
    platform.clearRecords();
    form->Text1.type("Next question?");
    EXPECT_TRUE(playerRecords(platform).empty());
    EXPECT_FALSE(form->Label1.visible());
}

// The ding was armed by typing into the answer, and emptying the answer afterwards does not disarm
// it. The reminder is therefore still up when Enter refuses the entry.
TEST_F(WriterTest, EnterWithoutAnAnswerStillHidesTheReminder) {
    form->Text2.type("x");
    form->Text1.type("y");
    form->Text2.setText("");
    ASSERT_TRUE(form->Label1.visible());

    form->btnStore.click();

    EXPECT_FALSE(form->Label1.visible());
    EXPECT_EQ(lastMessage().text, "You must provide an answer to each question");
}

TEST_F(WriterTest, EnterOnAFullListSaysSoAndStoresNothing) {
    // The lists hold kMaxEntries + 1 elements because of slot 0, so kMaxEntries is the largest
    // count a full list can reach.
    const auto full = static_cast<std::size_t>(kMaxEntries) + 1;
    form->EntryKeys.assign(full, "k");
    form->EntryQuestions.assign(full, "q");
    form->EntryAnswers.assign(full, "a");
    form->EntryCount = kMaxEntries;

    enter("k", "One more?", "no");

    EXPECT_NE(lastMessage().text.find("The list is full"), std::string::npos);
    EXPECT_EQ(lastMessage().title, "Data entry");
    EXPECT_EQ(form->EntryCount, kMaxEntries);
    // The vectors keep their full size: the refused entry appended nothing. The question and
    // answer boxes keep what was typed.
    EXPECT_EQ(form->EntryKeys.size(), full);
    EXPECT_EQ(form->Text1.text(), "One more?");
    EXPECT_EQ(form->Text2.text(), "no");
}

TEST_F(WriterTest, QuitBeforeAnySaveWarnsAndCancelKeepsTheWindowAndEntries) {
    enter("k", "Q?", "q");
    // The queued reply answers the next box shown, here the unsaved-work warning raised by Quit.
    platform.answerMessage(MessageResult::Cancel);

    form->btnQuit.click();

    EXPECT_FALSE(platform.programEnded());
    ASSERT_EQ(platform.messages().size(), 1u);
    EXPECT_EQ(lastMessage().text,
              "You have not saved your work, click CANCEL to return and save it or OK to quit");
    EXPECT_EQ(lastMessage().title, "WARNING - Save");
    EXPECT_EQ(lastMessage().buttons, platform::MessageButtons::OkCancel);
    EXPECT_EQ(lastMessage().icon, platform::MessageIcon::None);
    EXPECT_EQ(form->EntryCount, 1);
}

TEST_F(WriterTest, QuitBeforeAnySaveEndsTheProgramOnOk) {
    // Even with nothing stored, WorkSaved starts false, so Quit still warns. OK then ends the
    // program.
    platform.answerMessage(MessageResult::Ok);
    form->btnQuit.click();
    EXPECT_TRUE(platform.programEnded());
}

TEST_F(WriterTest, QuitWarnsWithCancelAsItsDefaultButton) {
    // Typing on after a Tab from the key box lands on Quit: a space or ENTER
    // meant for the question must answer Cancel, never OK.
    platform.answerMessage(MessageResult::Cancel);
    form->btnQuit.click();
    ASSERT_EQ(platform.messages().size(), 1u);
    EXPECT_EQ(lastMessage().buttons, platform::MessageButtons::OkCancel);
    // The buttons are OK then Cancel; counting from zero, a default of 1 names Cancel.
    EXPECT_EQ(lastMessage().defaultButton, 1);
}

TEST_F(WriterTest, QuitAfterASaveWarnsWhenAnEntryWasStoredSince) {
    enter("k", "Saved?", "yes");
    // Answering No starts a new file, so only the output dialog is used.
    answerSave(MessageResult::No);
    answerFile(folder / "out.txt");
    form->btnFiles.click();
    enter("new", "Unsaved?", "yes");
    platform.clearRecords();
    platform.answerMessage(MessageResult::Cancel);

    form->btnQuit.click();

    EXPECT_FALSE(platform.programEnded());
    ASSERT_EQ(platform.messages().size(), 1u);
    EXPECT_EQ(lastMessage().title, "WARNING - Save");
    // The earlier save emptied the list, so only the entry stored after it remains.
    EXPECT_EQ(form->EntryCount, 1);

    // Saved again: nothing is unsaved, and Quit ends at once.
    answerSave(MessageResult::Yes);
    // With Yes, the first queued file is read and the second is written. Both being out.txt
    // inserts the file into itself, so the saved and unsaved questions end up merged.
    answerFile(folder / "out.txt");
    answerFile(folder / "out.txt");
    form->btnFiles.click();
    platform.clearRecords();
    form->btnQuit.click();
    EXPECT_TRUE(platform.programEnded());
    EXPECT_TRUE(platform.messages().empty());
    const std::string saved = readBytes(folder / "out.txt");
    EXPECT_NE(saved.find("Saved?"), std::string::npos);
    EXPECT_NE(saved.find("Unsaved?"), std::string::npos);
}

TEST_F(WriterTest, QuitAfterASaveWithNothingStoredSinceEndsAtOnce) {
    enter("k", "Saved?", "yes");
    answerSave(MessageResult::No);
    answerFile(folder / "out.txt");
    form->btnFiles.click();
    // Nothing was stored since the save, so Quit ends at once without a box.
    platform.clearRecords();

    form->btnQuit.click();

    EXPECT_TRUE(platform.programEnded());
    EXPECT_TRUE(platform.messages().empty());
}

TEST_F(WriterTest, ClosingTheWindowEndsTheProgramWithoutAQuestion) {
    enter("k", "Q?", "q");
    // Closing the entry window ends the program with no unsaved-work warning, even though an entry
    // is stored.
    platform::dispatchEvent([&] { platform.unload(*form); });
    EXPECT_TRUE(platform.programEnded());
    EXPECT_TRUE(platform.messages().empty());
}

}  // namespace
}  // namespace quizscribe::testing
