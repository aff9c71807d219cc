// SPDX-License-Identifier: GPL-3.0-or-later
// Measures what refusing a huge wrong file costs each of the three readers:
// the game's question-file load, the settings read and the writer's Insert.
//
//   measure_refusal [megabytes]
//
// Writes a file of line feeds (and one of commas, for the settings read) of
// the given size (100 MB by default) and runs each reader once in a child
// process of its own, printing the child's peak resident memory beside that
// of a child that only starts, and the time of the call.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <locale>
#include <string>

#include "game/question_file.h"
#include "game/settings_file.h"
#include "platform/files/program_folder.h"
#include "platform/headless/headless_platform.h"
#include "writer/form1.h"

namespace fs = std::filesystem;

namespace {

class IgnoringTarget final : public wadeway::SettingsTarget {
  public:
    void setPanelFontSize(std::int16_t) override {}
    platform::Color& teamAColor() override { return color_; }
    platform::Color& teamBColor() override { return color_; }
    platform::Color& backgroundColor() override { return color_; }
    void showBackground() override {}
    platform::Color& stoneColor() override { return color_; }
    void setTimerSeconds(std::int16_t) override {}
    void setNoSounds(bool) override {}
    void setSoundFile(int, const std::string&) override {}
    void setSoundCaption(int, const std::string&) override {}

  private:
    platform::Color color_{};
};

bool writeRepeated(const fs::path& path, char byte, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    const std::string block(1 << 20, byte);
    for (std::size_t left = size; left > 0;) {
        const std::size_t n = std::min(left, block.size());
        if (std::fwrite(block.data(), 1, n, f) != n) {
            std::fclose(f);
            return false;
        }
        left -= n;
    }
    return std::fclose(f) == 0;
}

// Runs `reader` in a child; prints its peak memory and the call's time. The
// reader returns whether it refused the file as it should.
void measure(const char* what, const std::function<bool()>& reader) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        return;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        const auto t0 = std::chrono::steady_clock::now();
        const bool refused = reader();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        const std::string report = std::to_string(ms) + (refused ? " refused" : " NOT REFUSED");
        [[maybe_unused]] const auto n = ::write(pipeFds[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    char buffer[128] = {};
    [[maybe_unused]] const auto n = ::read(pipeFds[0], buffer, sizeof buffer - 1);
    ::close(pipeFds[0]);
    rusage usage{};
    int status = 0;
    ::wait4(child, &status, 0, &usage);
    std::printf("%-44s peak RSS %7.1f MB   %s ms\n", what, static_cast<double>(usage.ru_maxrss) / 1024.0,
                buffer);
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t megabytes = argc > 1 ? static_cast<std::size_t>(std::atol(argv[1])) : 100;
    std::string pattern = (fs::temp_directory_path() / "refusal-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 2;
    }
    const fs::path folder = pattern;
    const fs::path lineFeeds = folder / "line-feeds.txt";
    const fs::path commas = folder / "commas.ini";
    if (!writeRepeated(lineFeeds, '\n', megabytes << 20) || !writeRepeated(commas, ',', megabytes << 20)) {
        std::fprintf(stderr, "cannot write the files in %s\n", folder.c_str());
        return 2;
    }
    std::printf("files of %zu MB in %s\n", megabytes, folder.c_str());

    measure("a child that only starts (baseline)", [] { return true; });
    measure("game: question file of line feeds", [&] { return !wadeway::loadQuestionLines(lineFeeds).ok; });
    for (const auto& [what, path] : {std::pair{"settings: file of line feeds", lineFeeds},
                                     std::pair{"settings: file of commas", commas}}) {
        measure(what, [path = path] {
            platform::headless::HeadlessPlatform platform;
            IgnoringTarget target;
            return wadeway::readSettingsFile(path, target, platform).outcome ==
                   wadeway::SettingsOutcome::WrongItemCount;
        });
    }
    measure("writer: Insert of a file of line feeds", [&] {
        platform::headless::HeadlessPlatform platform;
        const platform::ProgramFolder programFolder(folder / "program");
        quizscribe::Form1 form(platform, programFolder, quizscribe::KeyOrder(std::locale::classic()));
        platform.show(form);
        form.Text4.setText("k");
        form.Text1.setText("A typed question?");
        form.Text2.setText("its answer");
        form.btnStore.click();
        platform.answerMessage(platform::MessageResult::Yes);
        platform.answerOpen(platform::OpenDialogResult{false, lineFeeds.string()});
        form.btnFiles.click();
        const auto& text = platform.messages().back().text;
        return form.EntryCount == 1 && text.find("HAS NOT BEEN SAVED") != std::string::npos;
    });

    fs::remove_all(folder);
    return 0;
}
