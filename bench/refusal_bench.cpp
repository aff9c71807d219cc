// SPDX-License-Identifier: GPL-3.0-or-later
// What refusing a wrong file costs: a question file of 100 MB with no line
// break, through the game's load and through the writer's check (the same
// reader), beside the anchor of loading the largest file the game plays
// (32,767 lines) in the same run. Each read runs in a child process of its
// own, so that its peak memory is its own: the counters give the child's
// peak resident memory above that of a child that only starts ("above_idle_MB"),
// and the time is the call's own.
//
//   refusal_bench [--benchmark_filter=...]   (WADEWAY_REFUSAL_MB sets the size, 100 by default;
//                                             1 MB in the smoke run)
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "bench/anchored.h"
#include "bench/largest_question_file.h"
#include "game/question_file.h"
#include "platform/files/atomic_save.h"
#include "quizfile/file_check.h"

namespace fs = std::filesystem;

namespace {

class Files {
  public:
    Files() {
        std::string pattern = (fs::temp_directory_path() / "wadeway-refusal-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            return;
        }
        folder_ = pattern;
        const char* mb = std::getenv("WADEWAY_REFUSAL_MB");
        const std::size_t megabytes =
            mb != nullptr ? static_cast<std::size_t>(std::atol(mb)) : bench::size(100, 1);
        singleLine_ = folder_ / "one line.txt";
        writeOneLine(singleLine_, megabytes);
        // Under the game's file limit, so that the line limit is what refuses it.
        singleLineInLimit_ = folder_ / "one line of 15 MB.txt";
        writeOneLine(singleLineInLimit_, bench::size(15, 1));
        largest_ = folder_ / "largest.txt";
        platform::replaceTextFile(largest_, bench::largestPlayableFile());
    }
    ~Files() {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    const fs::path& singleLine() const { return singleLine_; }
    const fs::path& singleLineInLimit() const { return singleLineInLimit_; }
    const fs::path& largest() const { return largest_; }

  private:
    static void writeOneLine(const fs::path& path, std::size_t megabytes) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        const std::string block(1 << 20, 'x');
        for (std::size_t i = 0; f != nullptr && i < megabytes; ++i) {
            std::fwrite(block.data(), 1, block.size(), f);
        }
        if (f != nullptr) {
            std::fclose(f);
        }
    }

    fs::path folder_;
    fs::path singleLine_;
    fs::path singleLineInLimit_;
    fs::path largest_;
};

const Files& files() {
    static const Files f;
    return f;
}

struct ChildRun {
    bool ok = false;     // the reader did what it should
    double seconds = 0;  // the call's own time
    double peakMb = 0;   // the child's peak resident memory
};

// Runs `reader` in a child and returns its time and peak memory.
ChildRun inChild(const std::function<bool()>& reader) {
    ChildRun run;
    int fds[2];
    if (::pipe(fds) != 0) {
        return run;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        const auto t0 = std::chrono::steady_clock::now();
        const char ok = reader() ? 1 : 0;
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        char report[1 + sizeof s];
        report[0] = ok;
        std::memcpy(report + 1, &s, sizeof s);
        [[maybe_unused]] const auto n = ::write(fds[1], report, sizeof report);
        ::_exit(0);
    }
    ::close(fds[1]);
    char report[1 + sizeof(double)] = {};
    const auto n = ::read(fds[0], report, sizeof report);
    ::close(fds[0]);
    rusage usage{};
    int status = 0;
    ::wait4(child, &status, 0, &usage);
    if (n == static_cast<ssize_t>(sizeof report)) {
        run.ok = report[0] != 0;
        std::memcpy(&run.seconds, report + 1, sizeof run.seconds);
    }
    run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return run;
}

void measure(benchmark::State& state, const std::function<bool()>& reader) {
    files();  // written once, here, not in each child
    const double idleMb = inChild([] { return true; }).peakMb;
    double peak = 0;
    for (auto _ : state) {
        const ChildRun run = inChild(reader);
        if (!run.ok) {
            state.SkipWithError("the reader did not do what it should");
            break;
        }
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakMb);
    }
    state.counters["above_idle_MB"] = peak - idleMb;
}

// The anchor: the largest file the game plays, loaded whole.
void BM_LoadLargestPlayableFile_Anchor(benchmark::State& state) {
    measure(state, [] { return wadeway::loadQuestionLines(files().largest()).ok; });
}
BENCHMARK(BM_LoadLargestPlayableFile_Anchor)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(5));

void BM_GameRefusesOneLineFile(benchmark::State& state) {
    measure(state, [] { return !wadeway::loadQuestionLines(files().singleLine()).ok; });
}
BENCHMARK(BM_GameRefusesOneLineFile)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(5));

void BM_GameRefusesOneLineFileInsideTheByteLimit(benchmark::State& state) {
    measure(state, [] { return !wadeway::loadQuestionLines(files().singleLineInLimit()).ok; });
}
BENCHMARK(BM_GameRefusesOneLineFileInsideTheByteLimit)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(5));

void BM_CheckRefusesOneLineFile(benchmark::State& state) {
    measure(state, [] { return !quizfile::checkFile(files().singleLine()).problems.empty(); });
}
BENCHMARK(BM_CheckRefusesOneLineFile)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(5));

const bench::Anchored kGame("BM_GameRefusesOneLineFile", "BM_LoadLargestPlayableFile_Anchor");
const bench::Anchored kGameInLimit("BM_GameRefusesOneLineFileInsideTheByteLimit",
                                   "BM_LoadLargestPlayableFile_Anchor");
const bench::Anchored kCheck("BM_CheckRefusesOneLineFile", "BM_LoadLargestPlayableFile_Anchor");
const bench::Anchored kGameMemory("BM_GameRefusesOneLineFile", "BM_LoadLargestPlayableFile_Anchor",
                                  "above_idle_MB");

}  // namespace
