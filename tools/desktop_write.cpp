// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a question file as the desktop writer writes it, for the browser's
// end-to-end test and benchmark to compare with: the entries of a CSV file
// (Key, Question, Answer; the writer's own CSV reader) are typed into the
// writer's boxes one by one and entered, then Save, No (a brand new file), and
// the output file chosen. The writer's window runs on the headless platform,
// so everything between the boxes and the file is the desktop writer's code.
//
// Usage: desktop_write <entries.csv> <out file> [--time]
// With --time, prints "save_ms <milliseconds>": the Save click to the file
// written (the dialogs answered at once).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/files/program_folder.h"
#include "platform/headless/headless_platform.h"
#include "writer/form1.h"
#include "writer/spreadsheet.h"

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4 || (argc == 4 && std::string(argv[3]) != "--time")) {
        std::fprintf(stderr, "usage: desktop_write <entries.csv> <out file> [--time]\n");
        return 2;
    }
    const fs::path out = fs::absolute(argv[2]);
    const quizscribe::SpreadsheetImport rows = quizscribe::importSpreadsheet(readAll(argv[1]));
    if (!rows.ok || !rows.skipped.empty()) {
        std::fprintf(stderr, "desktop_write: %s has rows the writer does not take\n", argv[1]);
        return 1;
    }

    std::string pattern = (fs::temp_directory_path() / "desktop-write-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("desktop_write");
        return 1;
    }
    const fs::path scratch(pattern);
    int status = 0;
    {
        platform::headless::HeadlessPlatform platform;
        platform::ProgramFolder folder(scratch / "program");
        auto form = std::make_unique<quizscribe::Form1>(
            platform, folder, quizscribe::KeyOrder(quizscribe::KeyOrder::userLocale()));
        platform.show(*form);
        for (const quizscribe::Entry& entry : rows.entries) {
            form->Text4.setText(entry.key);
            form->Text1.setText(entry.question);
            form->Text2.setText(entry.answer);
            form->btnStore.click();
        }
        if (static_cast<std::size_t>(form->EntryCount) != rows.entries.size()) {
            std::fprintf(stderr, "desktop_write: the writer took %d of %zu entries\n", form->EntryCount,
                         rows.entries.size());
            status = 1;
        } else {
            platform.answerMessage(platform::MessageResult::No);
            platform.answerOpen(platform::OpenDialogResult{false, out.string()});
            const auto start = std::chrono::steady_clock::now();
            form->btnFiles.click();
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            if (!form->WorkSaved) {
                std::fprintf(stderr, "desktop_write: the save did not complete\n");
                status = 1;
            } else if (argc == 4) {
                std::printf("save_ms %.3f\n", took.count());
            }
        }
        form.reset();
    }
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    return status;
}
