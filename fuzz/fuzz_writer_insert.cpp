// SPDX-License-Identifier: GPL-3.0-or-later
// Inserts arbitrary bytes as an existing question file into the writer's
// list, through the writer's own Save button on the headless platform: the
// streaming read with its line limit, the entries of the file, the list-full
// check and the sort (the output dialog is cancelled, so nothing is written).
// Checks that the typed entries stay whatever the file holds, and that the
// sort leaves the file's entries in key order, stably, none lost.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <locale>
#include <numeric>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/files/line_reading.h"
#include "platform/files/program_folder.h"
#include "platform/headless/headless_platform.h"
#include "writer/form1.h"
#include "writer/question_writer.h"

namespace {

using platform::MessageResult;
using platform::OpenDialogResult;

const quizscribe::KeyOrder& keyOrder() {
    static const quizscribe::KeyOrder order(std::locale::classic());
    return order;
}

// The sort on the entries as read: slot 0 stays in place, every other slot
// ends in key order, entries of equal keys keep their file order.
void checkSort(const std::vector<quizscribe::Entry>& entries) {
    std::vector<std::string> keys(1);
    std::vector<std::string> questions(1);
    std::vector<std::string> answers(1);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        keys.push_back(entries[i].key);
        questions.push_back(entries[i].question);
        answers.push_back(std::to_string(i));  // the file position, to check stability
    }
    quizscribe::sortEntries(keys, questions, answers, keyOrder());
    fuzz::check(keys.size() == entries.size() + 1 && keys[0].empty() && answers[0].empty());
    std::vector<bool> seen(entries.size());
    for (std::size_t slot = 1; slot < keys.size(); ++slot) {
        const std::size_t from = std::stoul(answers[slot]);
        fuzz::check(from < entries.size() && !seen[from]);
        seen[from] = true;
        fuzz::check(keys[slot] == entries[from].key && questions[slot] == entries[from].question);
        if (slot > 1) {
            const bool before = keyOrder().less(keys[slot], keys[slot - 1]);
            const bool after = keyOrder().less(keys[slot - 1], keys[slot]);
            fuzz::check(!before);
            fuzz::check(after || std::stoul(answers[slot - 1]) < from);
        }
    }
    quizscribe::questionFileLines(keys, questions, answers);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte says how many entries were typed before the save.
    const std::size_t typed = data[0] % 4;
    const auto bytes = fuzz::asBytes(data + 1, size - 1);
    const auto file = fuzz::scratch().write("existing.txt", bytes);

    platform::headless::HeadlessPlatform host;
    const platform::ProgramFolder programFolder(fuzz::scratch().path() / "program");
    quizscribe::Form1 form(host, programFolder, keyOrder());
    host.show(form);
    for (std::size_t i = 0; i < typed; ++i) {
        form.EntryKeys.push_back(i == 1 ? std::string() : "k" + std::to_string(i));
        form.EntryQuestions.push_back("Q" + std::to_string(i) + "?");
        form.EntryAnswers.push_back("a" + std::to_string(i));
    }
    form.EntryCount = static_cast<std::int16_t>(typed);
    const auto keysBefore = form.EntryKeys;
    const auto questionsBefore = form.EntryQuestions;
    const auto answersBefore = form.EntryAnswers;

    host.answerMessage(MessageResult::Yes);
    host.answerOpen(OpenDialogResult{false, file.string()});
    host.answerOpen(OpenDialogResult{true, {}});
    form.btnFiles.click();

    // Nothing was written, so the typed entries are all still there.
    fuzz::check(!form.WorkSaved && form.EntryCount == static_cast<std::int16_t>(typed));
    fuzz::check(form.EntryKeys == keysBefore && form.EntryQuestions == questionsBefore &&
                form.EntryAnswers == answersBefore);
    fuzz::check(!host.messages().empty());
    const std::string& said = host.messages().back().text;
    if (said.rfind("Could not read the file", 0) == 0) {
        return 0;  // too many lines for the list, or not text: refused while reading
    }
    fuzz::check(said.rfind("The list is full", 0) == 0 || said.rfind("You have been returned", 0) == 0);
    checkSort(quizscribe::entriesOfFile(platform::splitLines(bytes), keysBefore.back()));
    return 0;
}
