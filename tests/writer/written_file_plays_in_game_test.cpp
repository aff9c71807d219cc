// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "game/question_file.h"
#include "writer_fixture.h"

namespace quizscribe::testing {
namespace {

// What the game does with a file: load it, find its labels, and play keys.
struct GamePlay {
    std::vector<std::string> lines;
    // The line count is narrowed to 16 bits for lookUpQuestion, so this holds only while the file
    // stays below 32768 lines.
    std::int16_t count = 0;
    // A headless platform of its own, whose event queue is handed to each lookup.
    platform::headless::HeadlessPlatform events;

    explicit GamePlay(const fs::path& file) {
        auto load = wadeway::loadQuestionLines(file);
        // EXPECT rather than ASSERT, so a failed load still goes on, with no lines.
        EXPECT_TRUE(load.ok) << load.error;
        lines = load.lines;
        count = static_cast<std::int16_t>(lines.size());
    }
    // Joins question and answer into one string, so each play is checked in one comparison.
    std::string play(const std::string& key) {
        std::string question;
        std::string answer;
        wadeway::lookUpQuestion(lines, count, key, events.events(), question, answer);
        return question + " -> " + answer;
    }
};

class WrittenFileTest : public WriterTest {};

TEST_F(WrittenFileTest, ATeachersNewFileAndItsLaterAdditionsPlayInTheGame) {
    const fs::path quiz = folder / "capitals.txt";
    enter("Europe", "Capital of France?", "Paris");
    enter("Asia", "Capital of Japan?", "Tokyo");
    enter("Europe", "Capital of Italy?", "Rome");
    // No to the first box, followed by a single file dialog, writes a brand new file.
    answerSave(MessageResult::No);
    answerFile(quiz);
    form->btnFiles.click();

    GamePlay first(quiz);
    // The labels come back sorted, not in entry order: Asia was entered after Europe.
    EXPECT_EQ(wadeway::collectKeyLabels(first.lines).labels, (std::vector<std::string>{"Asia", "Europe"}));
    EXPECT_EQ(first.play("Europe"), "Capital of France? -> Paris");
    // The lowercase key still finds Europe and continues its turn from France to Italy, then wraps
    // back to France.
    EXPECT_EQ(first.play("europe"), "Capital of Italy? -> Rome");
    EXPECT_EQ(first.play("Europe"), "Capital of France? -> Paris");
    EXPECT_EQ(first.play("Asia"), "Capital of Japan? -> Tokyo");

    // Later the teacher adds to the same file: the new question of a key
    // comes before its old ones, and every key starts again at its first.
    enter("Europe", "Capital of Spain?", "Madrid");
    enter("Africa", "Capital of Kenya?", "Nairobi");
    // Yes adds to an existing file and is followed by two file dialogs, both answered with the
    // same file.
    answerSave(MessageResult::Yes);
    answerFile(quiz);
    answerFile(quiz);
    form->btnFiles.click();

    GamePlay second(quiz);
    EXPECT_EQ(wadeway::collectKeyLabels(second.lines).labels,
              (std::vector<std::string>{"Africa", "Asia", "Europe"}));
    EXPECT_EQ(second.play("Europe"), "Capital of Spain? -> Madrid");
    EXPECT_EQ(second.play("Europe"), "Capital of France? -> Paris");
    EXPECT_EQ(second.play("Europe"), "Capital of Italy? -> Rome");
    EXPECT_EQ(second.play("Europe"), "Capital of Spain? -> Madrid");
    EXPECT_EQ(second.play("Africa"), "Capital of Kenya? -> Nairobi");
    // The game's loaded lines end with the file's end marker.
    EXPECT_EQ(second.lines.back(), "(Please do not delete the line above [EndOfFile])");
}

}  // namespace
}  // namespace quizscribe::testing
