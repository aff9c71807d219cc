// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/as_ordinary_user.h"
#include "tests/support/bytes_read.h"
#include "tests/support/under_node.h"
#include "writer_fixture.h"

namespace quizscribe::testing {
namespace {

// The two lines every complete file ends with, each terminated by CR LF.
const std::string kClosing = "[EndOfFile]\r\n(Please do not delete the line above [EndOfFile])\r\n";

struct SaveCase {
    const char* name;
    std::vector<Entry> typed;
    // An existing file to insert (Save, Yes); without one the save starts a new file (Save, No).
    std::optional<std::string> existing;
    // The output goes to the file just read.
    bool sameFile = false;
    std::string expected;
};

// Gives the parameter's name to gtest's printer, so failures show the case name rather than a dump
// of its bytes.
void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveScenario : public WriterTest, public ::testing::WithParamInterface<SaveCase> {};

// The replies are queued in the order the save asks for them. For Yes this is the file to read and
// then the output; for No it is the output alone.
TEST_P(SaveScenario, WritesExactlyTheseBytes) {
    const SaveCase& c = GetParam();
    for (const Entry& e : c.typed) {
        enter(e.key, e.question, e.answer);
    }
    const fs::path input = folder / "existing.txt";
    const fs::path output = c.sameFile ? input : folder / "output.txt";
    if (c.existing) {
        writeBytes(input, *c.existing);
        answerSave(MessageResult::Yes);
        answerFile(input);
    } else {
        answerSave(MessageResult::No);
    }
    answerFile(output);

    form->btnFiles.click();

    EXPECT_EQ(readBytes(output), c.expected);
    // A completed save shows nothing after the first box.
    EXPECT_EQ(platform.messages().size(), 1u);
}

// Each group is written as a Key= line and a Use=1 line, followed by its questions and answers.
// Typed entries come before file entries under an equal key: "A" lands ahead of the old "a". Loose
// questions before the first Key= line join the key typed last, and are dropped when nothing was
// typed. A change in a key's exact text opens a new group, which is why b, B, b make three groups.
// Keys equal but for case end up next to each other, so the 1st and 3rd typed sit together ahead
// of the 2nd. A lone CR splits a line, while a lone LF inside a CR LF file stays in its line.
INSTANTIATE_TEST_SUITE_P(
    Writer, SaveScenario,
    ::testing::Values(
        SaveCase{
            "typed_b_a_b_sorted_with_b_entries_in_typed_order",
            {{"b", "B one?", "1"}, {"a", "A one?", "2"}, {"b", "B two?", "3"}},
            std::nullopt,
            false,
            "Key=a\r\nUse=1\r\nA one?\r\n2\r\nKey=b\r\nUse=1\r\nB one?\r\n1\r\nB two?\r\n3\r\n" + kClosing},
        SaveCase{"no_entries_writes_only_the_closing_lines", {}, std::nullopt, false, kClosing},
        SaveCase{"insert_puts_new_capital_A_before_old_a_and_resets_usage",
                 {{"A", "New?", "new"}},
                 "Key=a\r\nUse=4\r\nOld?\r\nold\r\n" + kClosing,
                 false,
                 "Key=A\r\nUse=1\r\nNew?\r\nnew\r\nKey=a\r\nUse=1\r\nOld?\r\nold\r\n" + kClosing},
        SaveCase{"insert_keeps_a_second_question_under_its_key",
                 {},
                 "Key=k\r\nUse=2\r\nQ1\r\nA1\r\nQ2\r\nA2\r\n" + kClosing,
                 false,
                 "Key=k\r\nUse=1\r\nQ1\r\nA1\r\nQ2\r\nA2\r\n" + kClosing},
        SaveCase{"loose_first_questions_take_the_key_typed_last",
                 {{"z", "Typed?", "t"}},
                 "Loose?\r\nl\r\nKey=m\r\nUse=1\r\nM?\r\nm\r\n" + kClosing,
                 false,
                 "Key=m\r\nUse=1\r\nM?\r\nm\r\nKey=z\r\nUse=1\r\nTyped?\r\nt\r\nLoose?\r\nl\r\n" + kClosing},
        SaveCase{"loose_first_questions_without_a_typed_entry_are_left_out",
                 {},
                 "Loose?\r\nl\r\nKey=m\r\nUse=1\r\nM?\r\nm\r\n" + kClosing,
                 false,
                 "Key=m\r\nUse=1\r\nM?\r\nm\r\n" + kClosing},
        SaveCase{"same_file_in_and_out_ends_up_merged",
                 {{"b", "New b?", "nb"}, {"a", "New a?", "na"}},
                 "Key=c\r\nUse=3\r\nC1\r\nc1\r\nC2\r\nc2\r\nKey=a\r\nUse=2\r\nOld a?\r\noa\r\n" + kClosing,
                 true,
                 "Key=a\r\nUse=1\r\nNew a?\r\nna\r\nOld a?\r\noa\r\nKey=b\r\nUse=1\r\nNew b?\r\nnb\r\n"
                 "Key=c\r\nUse=1\r\nC1\r\nc1\r\nC2\r\nc2\r\n" +
                     kClosing},
        // ENTER refuses "[EndOfFile]" as a question; a file written before
        // that rule may still hold one inside a group, where Insert reads it
        // as the group's text.
        SaveCase{"end_line_as_the_last_question_suppresses_the_closing_lines",
                 {{"a", "Q?", "q"}},
                 "Key=z\r\nUse=1\r\n[EndOfFile]\r\nx\r\n",
                 false,
                 "Key=a\r\nUse=1\r\nQ?\r\nq\r\nKey=z\r\nUse=1\r\n[EndOfFile]\r\nx\r\n"},
        SaveCase{"end_line_in_an_earlier_slot_keeps_the_closing_lines",
                 {{"b", "New?", "n"}},
                 "Key=a\r\nUse=1\r\n[EndOfFile]\r\nx\r\n" + kClosing,
                 false,
                 "Key=a\r\nUse=1\r\n[EndOfFile]\r\nx\r\nKey=b\r\nUse=1\r\nNew?\r\nn\r\n" + kClosing},
        SaveCase{"end_line_as_a_usage_line_or_an_answer_is_read_as_part_of_its_group",
                 {},
                 "Key=a\r\n[EndOfFile]\r\nQ?\r\n[endoffile]\r\nKey=b\r\nUse=1\r\nB?\r\nb\r\n" + kClosing,
                 false,
                 "Key=a\r\nUse=1\r\nQ?\r\n[endoffile]\r\nKey=b\r\nUse=1\r\nB?\r\nb\r\n" + kClosing},
        SaveCase{"keys_differing_in_case_keep_typed_order_and_each_change_opens_a_group",
                 {{"b", "1?", "1"}, {"B", "2?", "2"}, {"b", "3?", "3"}},
                 std::nullopt,
                 false,
                 "Key=b\r\nUse=1\r\n1?\r\n1\r\nKey=B\r\nUse=1\r\n2?\r\n2\r\nKey=b\r\nUse=1\r\n3?\r\n3\r\n" +
                     kClosing},
        SaveCase{"keys_equal_but_for_letter_case_sort_together_whatever_letters_lie_between",
                 {{"\xC3\x9A", "1?", "1"},
                  {"\xC3\x9D", "2?", "2"},
                  {"\xC3\xBA", "3?", "3"},
                  {"\xD0\x8A", "4?", "4"},
                  {"\xD0\x9A", "5?", "5"},
                  {"\xD1\x9A", "6?", "6"}},
                 std::nullopt,
                 false,
                 // Typed Latin letters fit Windows-1252 and are written so; Cyrillic stays UTF-8.
                 "Key=\xDA\r\nUse=1\r\n1?\r\n1\r\nKey=\xFA\r\nUse=1\r\n3?\r\n3\r\n"
                 "Key=\xDD\r\nUse=1\r\n2?\r\n2\r\n"
                 "Key=\xD0\x9A\r\nUse=1\r\n5?\r\n5\r\nKey=\xD0\x8A\r\nUse=1\r\n4?\r\n4\r\n"
                 "Key=\xD1\x9A\r\nUse=1\r\n6?\r\n6\r\n" +
                     kClosing},
        SaveCase{"entries_with_an_empty_key_are_left_out",
                 {{"", "Keyless?", "k"}, {"k", "Q?", "q"}},
                 std::nullopt,
                 false,
                 "Key=k\r\nUse=1\r\nQ?\r\nq\r\n" + kClosing},
        SaveCase{"nothing_after_the_first_end_line_of_any_case_is_read",
                 {},
                 "Key=a\r\nUse=1\r\nQ?\r\nq\r\n[endoffile]\r\nKey=b\r\nUse=1\r\nLost?\r\nl\r\n" + kClosing,
                 false,
                 "Key=a\r\nUse=1\r\nQ?\r\nq\r\n" + kClosing},
        SaveCase{"a_file_cut_after_a_question_gives_an_empty_answer",
                 {},
                 "Key=a\r\nUse=1\r\nQ?\r\nq\r\nKey=b\r\nUse=1\r\nCut?",
                 false,
                 "Key=a\r\nUse=1\r\nQ?\r\nq\r\nKey=b\r\nUse=1\r\nCut?\r\n\r\n" + kClosing},
        SaveCase{"a_file_cut_before_any_question_drops_that_key",
                 {},
                 "Key=a\r\nUse=1\r\nQ?\r\nq\r\nKey=c\r\nUse=1\r\n",
                 false,
                 "Key=a\r\nUse=1\r\nQ?\r\nq\r\n" + kClosing},
        SaveCase{"key_lines_of_any_case_are_read_and_written_as_Key",
                 {},
                 "KEY=x\r\nuse=5\r\nQ?\r\nq\r\n" + kClosing,
                 false,
                 "Key=x\r\nUse=1\r\nQ?\r\nq\r\n" + kClosing},
        SaveCase{"typed_text_is_written_in_windows_1252_where_it_fits_and_utf8_where_not",
                 {{"caf\xC3\xA9", "5 \xE2\x82\xAC?", "\xCE\xA9 ohm"}},
                 std::nullopt,
                 false,
                 "Key=caf\xE9\r\nUse=1\r\n5 \x80?\r\n\xCE\xA9 ohm\r\n" + kClosing},
        SaveCase{"bytes_read_from_a_file_are_written_back_unchanged",
                 {},
                 "Key=\xE9t\xE9\r\nUse=1\r\nCaf\xC3\xA9?\r\n\xFF\r\n" + kClosing,
                 false,
                 "Key=\xE9t\xE9\r\nUse=1\r\nCaf\xC3\xA9?\r\n\xFF\r\n" + kClosing},
        SaveCase{"a_file_without_cr_lf_has_lines_ending_in_cr_or_lf_alone",
                 {},
                 "Key=a\rUse=1\nQ?\rq\n[EndOfFile]\n(Please do not delete the line above [EndOfFile])\n",
                 false,
                 "Key=a\r\nUse=1\r\nQ?\r\nq\r\n" + kClosing},
        SaveCase{"a_lone_lf_in_a_cr_lf_file_stays_in_its_line_and_comes_back_as_it_was",
                 {},
                 "Key=a\r\nUse=1\r\nTwo\nlines?\r\nan\nswer\r\nQ?\rq\r\n" + kClosing,
                 true,
                 "Key=a\r\nUse=1\r\nTwo\nlines?\r\nan\nswer\r\nQ?\r\nq\r\n" + kClosing}),
    [](const ::testing::TestParamInfo<SaveCase>& p) { return std::string(p.param.name); });

// A file the writer wrote, inserted into itself with nothing typed, comes
// back byte for byte: nothing in it is read as something else.
TEST_F(WriterTest, AWrittenFileInsertedIntoItselfComesBackByteForByte) {
    // Each file is inserted into itself twice with nothing typed. The second round shows that the
    // rewritten bytes are also stable.
    const std::string files[] = {
        // Groups whose UTF-8 keys share bytes, and capital and small of one letter.
        "Key=\xC3\x8A\r\nUse=1\r\nE?\r\ne\r\nKey=\xC3\x9A\r\nUse=1\r\nU?\r\nu\r\n"
        "Key=\xC3\xBA\r\nUse=1\r\nu?\r\nu\r\nKey=\xD0\x9A\r\nUse=1\r\nKa?\r\nk\r\n"
        "Key=\xD0\x8A\r\nUse=1\r\nNje?\r\nn\r\n" +
            kClosing,
        // An end line inside a group, from a file written before ENTER refused it.
        "Key=a\r\nUse=1\r\n[EndOfFile]\r\nx\r\nKey=b\r\nUse=1\r\nB?\r\nb\r\n" + kClosing,
    };
    const fs::path file = folder / "round trip.txt";
    for (const std::string& bytes : files) {
        writeBytes(file, bytes);
        for (int round = 0; round < 2; ++round) {
            answerSave(MessageResult::Yes);
            // The first reply names the file to read and the second the output: the same path, so
            // the file is read and then replaced.
            answerFile(file);
            answerFile(file);
            form->btnFiles.click();
            EXPECT_EQ(readBytes(file), bytes) << "round " << round;
        }
    }
}

// The boxes are filled after the store, so the save can be shown to leave them alone.
TEST_F(WriterTest, ACompletedSaveEmptiesTheListAndMarksTheWorkSaved) {
    enter("k", "Q?", "q");
    form->Text4.setText("kept key");
    form->Text1.setText("kept question");
    answerSave(MessageResult::No);
    answerFile(folder / "out.txt");

    form->btnFiles.click();

    // A completed save shrinks the lists back to slot 0 and marks the work saved.
    EXPECT_EQ(form->EntryCount, 0);
    EXPECT_EQ(form->EntryKeys.size(), 1u);
    EXPECT_TRUE(form->WorkSaved);
    // The boxes are not touched by a save.
    EXPECT_EQ(form->Text4.text(), "kept key");
    EXPECT_EQ(form->Text1.text(), "kept question");

    // The next save starts from an empty list.
    enter("n", "N?", "n");
    answerSave(MessageResult::No);
    answerFile(folder / "next.txt");
    form->btnFiles.click();
    // Only the entry stored after the first save is written.
    EXPECT_EQ(readBytes(folder / "next.txt"), "Key=n\r\nUse=1\r\nN?\r\nn\r\n" + kClosing);
}

TEST_F(WriterTest, SaveAsksWithTheThreeButtonBoxAndBothDialogsAreOpenDialogsWithTheirSettings) {
    const fs::path input = folder / "in.txt";
    writeBytes(input, kClosing);
    answerSave(MessageResult::Yes);
    answerFile(input);
    answerFile(folder / "out.txt");

    form->btnFiles.click();

    ASSERT_FALSE(platform.messages().empty());
    const auto& box = platform.messages().front();
    EXPECT_EQ(box.text,
              "Please answer YES if you want to INSERT the NEW data into an EXISTING file\r\n"
              " and answer NO if you want to start a brand NEW file. Click CANCEL if you \r\n"
              " don't want to save the data now (you will be returned to the program");
    EXPECT_EQ(box.title, "Saving Data");
    EXPECT_EQ(box.buttons, platform::MessageButtons::YesNoCancel);
    EXPECT_EQ(box.icon, platform::MessageIcon::None);

    // Both dialogs use the same settings. fileMustExist is false even for the input, so a missing
    // input is caught only when it is read.
    ASSERT_EQ(platform.openDialogs().size(), 2u);
    EXPECT_EQ(platform.openDialogs()[0].title, "Open an existing file. Get original data to add to");
    EXPECT_EQ(platform.openDialogs()[1].title, "Open the OUTPUT file to store the new and original data");
    for (const auto& dialog : platform.openDialogs()) {
        EXPECT_EQ(dialog.filter, "Q and A files (*.txt)|*.txt|All files (*.*)|*.*");
        EXPECT_EQ(dialog.filterIndex, 1);
        EXPECT_EQ(dialog.defaultExt, "txt");
        EXPECT_TRUE(dialog.hideReadOnly);
        EXPECT_TRUE(dialog.createPrompt);
        EXPECT_TRUE(dialog.pathMustExist);
        EXPECT_FALSE(dialog.fileMustExist);
    }
    // The output dialog offers the file just read, as the dialog keeps its file name.
    EXPECT_EQ(platform.openDialogs()[1].fileName, input.string());
}

// Every way a save can stop short: what the user answers, and what the last
// message must say. The entries stay exactly as they were, nothing is
// written, and a later save still writes them.
struct StopCase {
    // input and output give the answer for the first and the second dialog. None queues no answer,
    // for dialogs that are never reached.
    const char* name;
    MessageResult reply;
    // Huge: a file of a million empty lines; Protected: the
    // existing file, made read-only in a folder open to all.
    enum class Dialog { None, Cancel, Existing, Missing, Folder, Huge, Protected } input, output;
    std::vector<std::string> lastMessageHas;
};

// Names the case in gtest's output instead of printing its fields.
void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveStopsShort : public WriterTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(SaveStopsShort, KeepsTheEntriesAndTheFiles) {
    using Dialog = StopCase::Dialog;
    const StopCase& c = GetParam();
    // The Huge file is skipped where wadeway_test::kNoThreads applies, that is, when running under
    // node.
    if (wadeway_test::kUnderNode && (c.input == Dialog::Huge || c.output == Dialog::Huge)) {
        GTEST_SKIP() << wadeway_test::kNoThreads;
    }
    enter("b", "B?", "b");
    enter("a", "A?", "a");
    // The lists are copied before the save so they can be compared element by element after it
    // stops.
    const auto keys = form->EntryKeys;
    const auto questions = form->EntryQuestions;
    const auto answers = form->EntryAnswers;
    const fs::path existing = folder / "existing.txt";
    const std::string existingBytes = "Key=c\r\nUse=2\r\nC?\r\nc\r\n" + kClosing;
    writeBytes(existing, existingBytes);
    fs::create_directory(folder / "a folder");
    // One million newline bytes make a file of one million lines. Reading stops after the
    // 131,070-line limit, about 131,071 bytes, well below the 500,000 allowed.
    constexpr std::size_t kHugeLines = 1000000;
    bool huge = false;
    std::optional<wadeway_test::AsOrdinaryUser> user;

    answerSave(c.reply);
    // Dialog answers are queued in the order the save asks for them, first then second.
    for (Dialog d : {c.input, c.output}) {
        switch (d) {
            case Dialog::None:
                break;
            case Dialog::Cancel:
                cancelFile();
                break;
            case Dialog::Existing:
                answerFile(existing);
                break;
            case Dialog::Missing:
                answerFile(folder / "missing.txt");
                break;
            case Dialog::Folder:
                answerFile(folder / "a folder");
                break;
            case Dialog::Huge:
                huge = true;
                writeBytes(folder / "huge.txt", std::string(kHugeLines, '\n'));
                answerFile(folder / "huge.txt");
                break;
            case Dialog::Protected:
                ::chmod(existing.c_str(), 0444);
                ::chmod(folder.c_str(), 0777);
                answerFile(existing);
                break;
        }
    }

    if (c.input == Dialog::Protected || c.output == Dialog::Protected) {
        // The existing file is read-only inside a folder anyone may write to, so the write can
        // only fail because of the file's own mode.
        user.emplace();  // root would write it whatever its mode
    }
    // The difference in the read counter measures only what the click read.
    const std::uint64_t before = huge ? wadeway_test::bytesReadSoFar() : 0;
    form->btnFiles.click();
    const std::uint64_t read = huge ? wadeway_test::bytesReadSoFar() - before : 0;
    // The ordinary-user switch ends here, before the later save writes later.txt.
    user.reset();
    if (huge) {
        EXPECT_LT(read, kHugeLines / 2) << "the whole file was read before its lines were counted";
    }

    for (const std::string& part : c.lastMessageHas) {
        EXPECT_NE(lastMessage().text.find(part), std::string::npos) << lastMessage().text;
    }
    EXPECT_EQ(lastMessage().title, "Saving Data");
    EXPECT_EQ(form->EntryCount, 2);
    EXPECT_EQ(form->EntryKeys, keys);
    EXPECT_EQ(form->EntryQuestions, questions);
    EXPECT_EQ(form->EntryAnswers, answers);
    EXPECT_FALSE(form->WorkSaved);
    // The existing file keeps its bytes, and a missing input is never created.
    EXPECT_EQ(readBytes(existing), existingBytes);
    EXPECT_FALSE(fs::exists(folder / "missing.txt"));

    // A new-file save afterwards writes both kept entries, sorted a then b, which proves they
    // survived intact.
    answerSave(MessageResult::No);
    answerFile(folder / "later.txt");
    form->btnFiles.click();
    EXPECT_EQ(readBytes(folder / "later.txt"),
              "Key=a\r\nUse=1\r\nA?\r\na\r\nKey=b\r\nUse=1\r\nB?\r\nb\r\n" + kClosing);
}

const std::string kNotSaved = "You have been returned to the program, your data HAS NOT BEEN SAVED";
using D = StopCase::Dialog;

// A reply of No asks only for the output, so the new-file cancel case puts its Cancel in the first
// slot. Without a file read, no output dialog is reached, which is why the input-failure cases
// queue no second answer.
INSTANTIATE_TEST_SUITE_P(
    Writer, SaveStopsShort,
    ::testing::Values(
        StopCase{"cancel_in_the_first_box", MessageResult::Cancel, D::None, D::None, {kNotSaved}},
        StopCase{
            "insert_with_the_input_dialog_cancelled", MessageResult::Yes, D::Cancel, D::None, {kNotSaved}},
        StopCase{"insert_with_the_output_dialog_cancelled",
                 MessageResult::Yes,
                 D::Existing,
                 D::Cancel,
                 {kNotSaved}},
        StopCase{
            "new_file_with_the_output_dialog_cancelled", MessageResult::No, D::Cancel, D::None, {kNotSaved}},
        StopCase{"insert_of_a_file_that_does_not_exist",
                 MessageResult::Yes,
                 D::Missing,
                 D::None,
                 {"Could not read the file", "missing.txt", "HAS NOT BEEN SAVED"}},
        StopCase{"new_file_that_cannot_be_written",
                 MessageResult::No,
                 D::Folder,
                 D::None,
                 {"Could not write the file", "a folder", "HAS NOT BEEN SAVED"}},
        StopCase{"insert_into_an_output_that_cannot_be_written",
                 MessageResult::Yes,
                 D::Existing,
                 D::Folder,
                 {"Could not write the file", "a folder", "HAS NOT BEEN SAVED"}},
        StopCase{"insert_of_a_million_empty_lines",
                 MessageResult::Yes,
                 D::Huge,
                 D::None,
                 {"Could not read the file", "huge.txt", "more than 131070 lines", "HAS NOT BEEN SAVED"}},
        StopCase{"insert_into_a_write_protected_file",
                 MessageResult::Yes,
                 D::Existing,
                 D::Protected,
                 {"Could not write the file", "existing.txt", "HAS NOT BEEN SAVED"}}),
    [](const ::testing::TestParamInfo<StopCase>& p) { return std::string(p.param.name); });

// A file that is not text is refused as unreadable when it is to be added
// to, before the output is asked for, so it can never be written back garbled.
TEST_F(WriterTest, AnInsertOfAFileThatIsNotTextIsRefusedAndTheFileIsLeftAsItWas) {
    using namespace std::string_literals;
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // The s suffix makes each literal a std::string that keeps its embedded NUL bytes. The
    // big-endian case has no NUL, so only its mark can cause the refusal.
    const Case cases[] = {
        {"a program",
         "\x7F"
         "ELF\x02\x01\x01\0\0\0\r\nKey=a\r\n"s,
         "NUL bytes"},
        {"UTF-16 with its mark", "\xFF\xFEK\0e\0y\0=\0a\0\r\0\n\0"s, "UTF-16"},
        {"UTF-16 big-endian with its mark and no NUL", "\xFE\xFF\x4E\x2D\r\n", "UTF-16"},
        {"UTF-32 with its mark", "\xFF\xFE\0\0K\0\0\0"s, "UTF-32"},
    };
    // One stored entry gives the save something to write.
    enter("b", "B?", "b");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path existing = folder / "existing.txt";
        writeBytes(existing, c.bytes);
        platform.clearRecords();
        answerSave(MessageResult::Yes);
        answerFile(existing);

        form->btnFiles.click();

        // Only the input dialog was used: the refusal comes before the output is asked for.
        EXPECT_EQ(platform.openDialogs().size(), 1u) << "the output was asked for";
        for (const char* part : {"Could not read the file", "existing.txt", c.reason, "HAS NOT BEEN SAVED"}) {
            EXPECT_NE(lastMessage().text.find(part), std::string::npos) << lastMessage().text;
        }
        EXPECT_EQ(readBytes(existing), c.bytes);
        EXPECT_EQ(form->EntryCount, 1);
        EXPECT_FALSE(form->WorkSaved);
    }
}

TEST_F(WriterTest, CancelInTheFirstBoxShowsTheReturnedMessageAndAsksForNoFile) {
    enter("k", "Q?", "q");
    answerSave(MessageResult::Cancel);

    form->btnFiles.click();

    // Cancel in the first box gives two boxes, the question and then the not-saved notice, and
    // opens no file dialog.
    ASSERT_EQ(platform.messages().size(), 2u);
    EXPECT_EQ(lastMessage().text, kNotSaved);
    EXPECT_EQ(lastMessage().icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(lastMessage().buttons, platform::MessageButtons::Ok);
    EXPECT_TRUE(platform.openDialogs().empty());
}

// Fills the list to `count` entries without typing each one.
void fillList(Form1& form, std::int16_t count) {
    // The vectors hold count + 1 elements with slot 0 empty. A count of 3, for example, gives 4
    // elements with indices 1 to 3 filled.
    form.EntryKeys.assign(static_cast<std::size_t>(count) + 1, "k");
    form.EntryQuestions.assign(static_cast<std::size_t>(count) + 1, "Q?");
    form.EntryAnswers.assign(static_cast<std::size_t>(count) + 1, "q");
    form.EntryKeys[0] = form.EntryQuestions[0] = form.EntryAnswers[0] = "";
    form.EntryCount = count;
}

TEST_F(WriterTest, AnInsertThatWouldOverfillTheListSavesNothing) {
    // kMaxEntries - 1 stored entries plus the file's two questions would reach kMaxEntries + 1,
    // one more than the list holds.
    fillList(*form, kMaxEntries - 1);
    const fs::path input = folder / "two.txt";
    writeBytes(input, "Key=x\r\nUse=1\r\nX1?\r\nx1\r\nX2?\r\nx2\r\n" + kClosing);
    answerSave(MessageResult::Yes);
    answerFile(input);
    answerFile(folder / "out.txt");

    form->btnFiles.click();

    EXPECT_NE(lastMessage().text.find("The list is full"), std::string::npos);
    EXPECT_NE(lastMessage().text.find("two.txt"), std::string::npos);
    // The check happens after reading and before the output dialog, so out.txt is never created
    // and the lists keep their kMaxEntries elements.
    EXPECT_EQ(platform.openDialogs().size(), 1u);
    EXPECT_FALSE(fs::exists(folder / "out.txt"));
    EXPECT_EQ(form->EntryCount, kMaxEntries - 1);
    EXPECT_EQ(form->EntryKeys.size(), static_cast<std::size_t>(kMaxEntries));
}

TEST_F(WriterTest, AnInsertThatFillsTheListExactlyIsSaved) {
    // kMaxEntries - 1 stored entries plus the file's one question make exactly kMaxEntries, so the
    // save goes ahead.
    fillList(*form, kMaxEntries - 1);
    const fs::path input = folder / "one.txt";
    writeBytes(input, "Key=a\r\nUse=1\r\nA?\r\na\r\n" + kClosing);
    answerSave(MessageResult::Yes);
    answerFile(input);
    answerFile(input);

    form->btnFiles.click();

    EXPECT_TRUE(form->WorkSaved);
    const std::string written = readBytes(input);
    // rfind from position 0 checks for a prefix: the file's "a" group sorts ahead of the stored
    // "k" entries.
    EXPECT_EQ(written.rfind("Key=a\r\nUse=1\r\nA?\r\na\r\nKey=k\r\nUse=1\r\nQ?\r\nq\r\n", 0), 0u);
}

}  // namespace
}  // namespace quizscribe::testing
