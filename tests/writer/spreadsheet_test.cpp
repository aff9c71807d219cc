// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/encodings.h"
#include "writer/csv_file.h"
#include "writer/report_window.h"
#include "writer/spreadsheet.h"
#include "writer_fixture.h"

namespace quizscribe::testing {
namespace {

struct ImportCase {
    const char* name;
    std::string csv;
    std::vector<Entry> entries;  // typed text, UTF-8
    std::vector<std::size_t> skippedRows;
};

void PrintTo(const ImportCase& c, std::ostream* os) {
    *os << c.name;
}

class CsvImport : public ::testing::TestWithParam<ImportCase> {};

TEST_P(CsvImport, TakesTheRowsThatMakeEntriesAndNamesTheOthers) {
    const ImportCase& c = GetParam();
    const SpreadsheetImport result = importSpreadsheet(c.csv);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.entries, c.entries);
    std::vector<std::size_t> rows;
    for (const SkippedRow& row : result.skipped) {
        rows.push_back(row.row);
        EXPECT_FALSE(row.reason.empty());
    }
    EXPECT_EQ(rows, c.skippedRows);
}

INSTANTIATE_TEST_SUITE_P(
    Spreadsheet, CsvImport,
    ::testing::Values(
        ImportCase{
            "header_skipped", "Key,Question,Answer\r\nMaths,7 x 8?,56\r\n", {{"Maths", "7 x 8?", "56"}}, {}},
        ImportCase{
            "no_header_and_no_last_line_end", "A,Q1,A1\nB,Q2,A2", {{"A", "Q1", "A1"}, {"B", "Q2", "A2"}}, {}},
        ImportCase{"header_in_any_case_and_order_sets_the_columns",
                   "answer;KEY;Question\r\n42;Maths;Six times seven?\r\n",
                   {{"Maths", "Six times seven?", "42"}},
                   {}},
        ImportCase{"quotes_hold_commas_and_doubled_quotes",
                   "A,\"Paris, France?\",\"He said \"\"yes\"\"\"\r\n",
                   {{"A", "Paris, France?", "He said \"yes\""}},
                   {}},
        ImportCase{"semicolons_leave_decimal_commas_in_the_text",
                   "Maths;What is 1,5 + 1?;2,5\r\nMaths;\"Half; of 5\";2,5\r\n",
                   {{"Maths", "What is 1,5 + 1?", "2,5"}, {"Maths", "Half; of 5", "2,5"}},
                   {}},
        ImportCase{"utf8_with_byte_order_mark",
                   "\xEF\xBB\xBFKey,Question,Answer\r\n\xC3\x89t\xC3\xA9,Saison?,\xC3\xA9t\xC3\xA9\r\n",
                   {{"\xC3\x89t\xC3\xA9", "Saison?", "\xC3\xA9t\xC3\xA9"}},
                   {}},
        ImportCase{"windows_1252",
                   "Caf\xE9,It\x92s what?,\x80 5\r\n",
                   {{"Caf\xC3\xA9", "It\xE2\x80\x99s what?", "\xE2\x82\xAC 5"}},
                   {}},
        ImportCase{"blank_rows_are_passed_over",
                   "Key,Question,Answer\r\n\r\nA,Q,R\r\n,,\r\n  ,\t,\r\nB,Q,R\r\n\r\n",
                   {{"A", "Q", "R"}, {"B", "Q", "R"}},
                   {}},
        ImportCase{"sep_line_names_the_separator",
                   "sep=;\r\nKey;Question;Answer\r\nA;Q, or not;R\r\n",
                   {{"A", "Q, or not", "R"}},
                   {}},
        // Rows count as a spreadsheet counts them: the header is row 1, a
        // record with a quoted line break is one row.
        ImportCase{"bad_rows_are_left_out_with_their_numbers",
                   "Key,Question,Answer\r\n"
                   "A,No answer,\r\n"                  // 2
                   "A,\"Two\nlines\",R\r\n"            // 3
                   "A,Key=B,R\r\n"                     // 4
                   "A,Q,[endoffile]\r\n"               // 5
                   ",No key,R\r\n"                     // 6
                   "A,Q,R,extra\r\n"                   // 7
                   "A,Q,R,,\r\n"                       // 8: empty extra columns are fine
                   "A,\"never closed,R\r\nB,Q,R\r\n",  // 9 runs to the end
                   {{"A", "Q", "R"}},
                   {2, 3, 4, 5, 6, 7, 9}},
        // A question one byte longer than the game reads is left out; one at
        // the limit is taken.
        ImportCase{"texts_longer_than_a_line_of_the_file_are_left_out",
                   "A," + std::string(65537, 'q') + ",R\r\nA," + std::string(65536, 'q') + ",R\r\n",
                   {{"A", std::string(65536, 'q'), "R"}},
                   {1}}));

TEST(CsvImport, RefusesUnicodeTextWithAReason) {
    const SpreadsheetImport result = importSpreadsheet(std::string("\xFF\xFEK\0e\0", 6));
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("UTF-16"), std::string::npos);
    EXPECT_TRUE(result.entries.empty());
}

// Binary bytes with commas and line ends in them would make rows, and some
// rows entries; a NUL byte says the file is no text at all.
TEST(CsvImport, RefusesAFileWithNulBytesAsNotText) {
    for (const std::string& csv :
         {std::string("A,\0Q,R\r\nB,Q,R\r\n", 15), std::string("K\0e\0y\0,\0Q\0", 10)}) {
        const SpreadsheetImport result = importSpreadsheet(csv);
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.error.find("The file is not text"), std::string::npos) << result.error;
        EXPECT_TRUE(result.entries.empty());
    }
}

TEST(CsvExport, QuotesWhatASpreadsheetWouldSplitAndMarksTheFileAsUtf8) {
    const std::vector<std::string> records =
        exportSpreadsheet({{"A", "Paris, France?", "He said \"yes\""}, {"Caf\xE9", " lead", "x;y"}});
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0], "\xEF\xBB\xBFKey,Question,Answer");
    EXPECT_EQ(records[1], "A,\"Paris, France?\",\"He said \"\"yes\"\"\"");
    EXPECT_EQ(records[2], "Caf\xC3\xA9,\" lead\",x;y");
}

// A cell as a shared question file may hold it, the cell the export writes,
// and the same text again after an import.
struct FormulaCase {
    const char* text;
    const char* cell;
};

TEST(CsvExport, WritesNoCellASpreadsheetWouldTakeAsAFormulaAndImportGivesItBack) {
    const FormulaCase cases[] = {
        {"=1+1", "'=1+1"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"-2+3", "'-2+3"},
        {"+A", "'+A"},
        {"=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0"},
        {"\t=1+1", "'\t=1+1"},
        {"-", "'-"},
        // Plain numbers are numbers to a spreadsheet, never formulas.
        {"-5", "-5"},
        {"+3", "+3"},
        {"-2.5", "-2.5"},
        {"12", "12"},
        // Text that only holds the characters later, or a lone apostrophe.
        {"1+1=2", "1+1=2"},
        {"a=b", "a=b"},
        {"'", "'"},
        {"'quoted'", "'quoted'"},
        // A text that begins with apostrophes before a formula gets one more,
        // so that the one taken off on import leaves it as it was.
        {"'=1+1", "''=1+1"},
        {"''-x", "'''-x"},
    };
    for (const FormulaCase& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<std::string> records = exportSpreadsheet({{"K", c.text, "A"}});
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[1], "K," + csvField(c.cell) + ",A");
        // Every column is marked alike.
        EXPECT_EQ(exportSpreadsheet({{c.text, "Q", c.text}})[1], csvField(c.cell) + ",Q," + csvField(c.cell));

        const SpreadsheetImport back = importSpreadsheet(records[0] + "\r\n" + records[1] + "\r\n");
        ASSERT_EQ(back.entries.size(), 1u);
        EXPECT_EQ(back.entries[0].question, c.text);
    }
}

// The whole road through the writer's menu: a question file exported to CSV,
// the CSV imported into an empty list, saved as a new file.
class SpreadsheetRoundTrip : public WriterTest {};

TEST_F(SpreadsheetRoundTrip, QuestionFileToCsvAndBackIsByteExact) {
    const std::string original =
        "Key=Caf\xE9\r\nUse=1\r\nIt\x92s \x80 5?\r\nYes\r\n"
        "Key=caf\xE9\r\nUse=1\r\nSecond group, other case\r\nx\r\n"
        "Key=Capitals\r\nUse=1\r\nParis, France: which country?\r\nFrance\r\n"
        "He said \"yes\"; to what?\r\n  Leading and trailing blanks  \r\n"
        "Key=Maths\r\nUse=1\r\n=1+2\r\n3\r\n-2+3\r\n@SUM(A1)\r\n'=x\r\n-5\r\n"
        "An answer that reads as a formula?\r\n=cmd|' /C calc'!A0\r\n"
        "[EndOfFile]\r\n(Please do not delete the line above [EndOfFile])\r\n";
    const fs::path source = folder / "quiz.txt";
    const fs::path csv = folder / "quiz.csv";
    const fs::path again = folder / "again.txt";
    writeBytes(source, original);

    answerFile(source);
    answerFile(csv);
    form->mnuExport.click();
    ASSERT_EQ(readBytes(csv).substr(0, 3), "\xEF\xBB\xBF");

    answerFile(csv);
    form->mnuImport.click();
    EXPECT_EQ(form->EntryCount, 8);

    answerSave(MessageResult::No);
    answerFile(again);
    form->btnFiles.click();
    EXPECT_EQ(readBytes(again), original);
}

TEST_F(SpreadsheetRoundTrip, ImportAddsEntriesAsEnterDoesAndReportsLeftOutRows) {
    enter("Typed", "First?", "1");
    const fs::path csv = folder / "in.csv";
    writeBytes(csv, "Key;Question;Answer\r\nCaf\xE9;Q;R\r\nA;Q;\r\n");
    answerFile(csv);
    form->mnuImport.click();

    ASSERT_EQ(form->EntryCount, 2);
    // The same bytes ENTER stores for the same typed text.
    EXPECT_EQ(form->EntryKeys[2], platform::encodeForFile("Caf\xC3\xA9"));
    EXPECT_EQ(form->EntryQuestions[2], "Q");
    EXPECT_EQ(form->EntryAnswers[2], "R");
    const std::string report = form->reportWindow().txtReport.text();
    EXPECT_NE(report.find("1 entry was added"), std::string::npos) << report;
    EXPECT_NE(report.find("Row 3: it has no answer."), std::string::npos) << report;
}

TEST_F(SpreadsheetRoundTrip, ImportStopsAtAFullListAndSaysFromWhichRow) {
    const auto full = static_cast<std::size_t>(kMaxEntries);
    form->EntryKeys.resize(full);
    form->EntryQuestions.resize(full);
    form->EntryAnswers.resize(full);
    form->EntryCount = static_cast<std::int16_t>(kMaxEntries - 1);
    const fs::path csv = folder / "in.csv";
    writeBytes(csv, "A,Q1,R\r\nA,Q2,R\r\nA,Q3,R\r\n");
    answerFile(csv);
    form->mnuImport.click();

    EXPECT_EQ(form->EntryCount, kMaxEntries);
    EXPECT_EQ(form->EntryQuestions.back(), "Q1");
    const std::string report = form->reportWindow().txtReport.text();
    EXPECT_NE(report.find("Row 2: this row and 1 more after it were not taken: the list is full"),
              std::string::npos)
        << report;
}

}  // namespace
}  // namespace quizscribe::testing
