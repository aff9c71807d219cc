// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <locale>
#include <memory>
#include <string>

#include "platform/files/program_folder.h"
#include "platform/headless/headless_platform.h"
#include "platform/ui/dispatch.h"
#include "writer/form1.h"
#include "writer/form2.h"

namespace quizscribe::testing {

namespace fs = std::filesystem;
using platform::MessageResult;
using platform::OpenDialogResult;

inline std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The writer's window, loaded and shown on the headless platform, with a
// temporary folder for question files and the program folder.
class WriterTest : public ::testing::Test {
  protected:
    WriterTest() {
        std::string pattern = (fs::temp_directory_path() / "quizscribe-test-XXXXXX").string();
        folder = fs::path(::mkdtemp(pattern.data()));
        programFolder = std::make_unique<platform::ProgramFolder>(folder / "program");
        form = std::make_unique<Form1>(platform, *programFolder, KeyOrder(std::locale::classic()));
        platform.show(*form);
    }
    ~WriterTest() override {
        form.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // Types an entry into the three boxes and presses ENTER.
    void enter(const std::string& key, const std::string& question, const std::string& answer) {
        form->Text4.setText(key);
        form->Text1.setText(question);
        form->Text2.setText(answer);
        form->btnStore.click();
    }

    // Script for one save: the reply to the first box, then the dialogs.
    void answerSave(MessageResult reply) { platform.answerMessage(reply); }
    void answerFile(const fs::path& path) { platform.answerOpen(OpenDialogResult{false, path.string()}); }
    void cancelFile() { platform.answerOpen(OpenDialogResult{true, {}}); }

    const platform::MessageBoxRequest& lastMessage() const { return platform.messages().back(); }

    platform::headless::HeadlessPlatform platform;
    fs::path folder;
    std::unique_ptr<platform::ProgramFolder> programFolder;
    std::unique_ptr<Form1> form;
};

}  // namespace quizscribe::testing
