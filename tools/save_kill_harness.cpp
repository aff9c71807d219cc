// SPDX-License-Identifier: GPL-3.0-or-later
// Kills a process that keeps saving a question file, at random moments, and
// checks after each kill that the file is whole (the old or the new
// contents, nothing in between) and what the saves left beside it.
//
//   save_kill_harness [rounds] [folder]
//
// Each round starts a child that saves two versions of a 32,767-line file in
// turn, waits a random time of up to a few saves, and kills it with SIGKILL.
// The leftovers are counted after all rounds, and again after one more save,
// which must remove whatever dead saves left.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/atomic_save.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> version(int usage) {
    std::vector<std::string> lines;
    for (int group = 0; lines.size() + 6 < 32765; ++group) {
        lines.push_back("Key=K" + std::to_string(group));
        lines.push_back("Use=" + std::to_string(usage));
        for (int pair = 1; pair <= 10; ++pair) {
            lines.push_back("Question " + std::to_string(pair) + " of group " + std::to_string(group) + "?");
            lines.push_back("Answer " + std::to_string(pair));
        }
    }
    lines.push_back("[EndOfFile]");
    lines.push_back("(Please do not delete the line above [EndOfFile])");
    return lines;
}

std::string bytesOf(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const auto& line : lines) {
        bytes += line + "\r\n";
    }
    return bytes;
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Leftovers {
    int count = 0;
    std::uintmax_t bytes = 0;
};

Leftovers leftoversBeside(const fs::path& file) {
    Leftovers left;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        if (entry.path().filename() != file.filename()) {
            ++left.count;
            std::error_code ec;
            const auto size = fs::file_size(entry.path(), ec);
            left.bytes += ec ? 0 : size;
        }
    }
    return left;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 100;
    fs::path folder;
    if (argc > 2) {
        folder = argv[2];
        fs::create_directories(folder);
    } else {
        std::string pattern = (fs::temp_directory_path() / "save-kill-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            return 2;
        }
        folder = pattern;
    }
    const fs::path file = folder / "questions.txt";
    const auto a = version(1);
    const auto b = version(2);
    const std::string bytesA = bytesOf(a);
    const std::string bytesB = bytesOf(b);
    if (!platform::replaceTextFile(file, a).ok()) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
        return 2;
    }

    // One save's time sets the range of the kill moments.
    const auto t0 = std::chrono::steady_clock::now();
    platform::replaceTextFile(file, b);
    const auto saveTime = std::chrono::steady_clock::now() - t0;
    const auto range = std::chrono::duration_cast<std::chrono::microseconds>(saveTime * 3).count() + 1;

    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<long> moment(0, range);
    int intact = 0;
    int saves = 0;
    for (int round = 0; round < rounds; ++round) {
        const pid_t child = ::fork();
        if (child == 0) {
            for (bool second = false;; second = !second) {
                platform::replaceTextFile(file, second ? b : a);
            }
        }
        if (child < 0) {
            std::perror("fork");
            return 2;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const std::string now = readAll(file);
        if (now == bytesA || now == bytesB) {
            ++intact;
        } else {
            std::fprintf(stderr, "round %d: the file is damaged (%zu bytes)\n", round + 1, now.size());
        }
        ++saves;
    }
    const Leftovers afterKills = leftoversBeside(file);
    const bool saved = platform::replaceTextFile(file, a).ok();
    const Leftovers afterSave = leftoversBeside(file);

    std::printf("folder: %s\n", folder.c_str());
    std::printf("one save: %.2f ms; kills at random moments within %ld us\n",
                std::chrono::duration<double, std::milli>(saveTime).count(), range);
    std::printf("intact after kill -9: %d of %d\n", intact, saves);
    std::printf("leftovers after the kills: %d files, %ju bytes\n", afterKills.count, afterKills.bytes);
    std::printf("leftovers after one more save (%s): %d files, %ju bytes\n", saved ? "saved" : "FAILED",
                afterSave.count, afterSave.bytes);
    if (argc <= 2) {
        fs::remove_all(folder);
    }
    return intact == saves && afterSave.count == 0 && saved ? 0 : 1;
}
