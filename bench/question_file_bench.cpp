// SPDX-License-Identifier: GPL-3.0-or-later
// How long the question file takes at its largest: a load of 32,767 lines
// (beside a plain getline loop into a vector of strings over the same file,
// as the anchor to compare it with), the slowest lookup in it (the last key,
// on the headless loop, which yields at every line; lookup_bench measures it
// on Qt's loop too) beside it with letters beyond ASCII, and the atomic save
// beside a plain write of the same lines.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/anchored.h"
#include "bench/largest_question_file.h"
#include "game/question_file.h"
#include "platform/files/atomic_save.h"
#include "platform/headless/headless_platform.h"

namespace fs = std::filesystem;

namespace {

using bench::largestPlayableFile;

class LargestFile {
  public:
    LargestFile()
        : path_(fs::temp_directory_path() / ("wadeway-bench-" + std::to_string(::getpid()) + ".txt")) {
        platform::replaceTextFile(path_, largestPlayableFile());
    }
    ~LargestFile() { fs::remove(path_); }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// The anchor: what the C++ library's line reading costs for the same file.
void BM_GetlineIntoVectorAnchor(benchmark::State& state) {
    const LargestFile file;
    for (auto _ : state) {
        std::ifstream in(file.path(), std::ios::binary);
        std::vector<std::string> lines;
        std::string line;
        while (std::getline(in, line)) {
            lines.push_back(line);
        }
        if (lines.size() != bench::questionLines()) {
            state.SkipWithError("getline read a different number of lines");
            break;
        }
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(bench::questionLines()));
}
BENCHMARK(BM_GetlineIntoVectorAnchor)->Unit(benchmark::kMillisecond);

void BM_LoadLargestQuestionFile(benchmark::State& state) {
    const LargestFile file;
    for (auto _ : state) {
        auto load = wadeway::loadQuestionLines(file.path());
        if (!load.ok || load.lines.size() != bench::questionLines()) {
            state.SkipWithError("load failed");
            break;
        }
        benchmark::DoNotOptimize(load.lines.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(bench::questionLines()));
}
BENCHMARK(BM_LoadLargestQuestionFile)->Unit(benchmark::kMillisecond);
const bench::Anchored kLoad("BM_LoadLargestQuestionFile", "BM_GetlineIntoVectorAnchor");

void BM_LookUpLastKeyOfLargestFile(benchmark::State& state) {
    auto lines = largestPlayableFile();
    const auto count = static_cast<std::int16_t>(lines.size());
    platform::headless::HeadlessPlatform events;
    std::string question;
    std::string answer;
    for (auto _ : state) {
        if (!wadeway::lookUpQuestion(lines, count, bench::kLastKey, events, question, answer)) {
            state.SkipWithError("last key not found");
            break;
        }
        benchmark::DoNotOptimize(question.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}
BENCHMARK(BM_LookUpLastKeyOfLargestFile)->Unit(benchmark::kMicrosecond);

// The same lookup where every key, question and answer holds a letter beyond
// ASCII, in UTF-8 or in Windows-1252, and where every question begins with
// one as well (an inverted question mark): to be read beside the ASCII time
// above, of which it should take at most half as much again.
void lookUpLastKeyWithLetters(benchmark::State& state, const std::string& letter,
                              const std::string& opening) {
    auto lines = largestPlayableFile(letter, opening);
    const auto count = static_cast<std::int16_t>(lines.size());
    const std::string key = bench::lastKey(letter);
    platform::headless::HeadlessPlatform events;
    std::string question;
    std::string answer;
    for (auto _ : state) {
        if (!wadeway::lookUpQuestion(lines, count, key, events, question, answer)) {
            state.SkipWithError("last key not found");
            break;
        }
        benchmark::DoNotOptimize(question.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}
BENCHMARK_CAPTURE(lookUpLastKeyWithLetters, Utf8, "\xC3\xA9", "")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(lookUpLastKeyWithLetters, Windows1252, "\xE9", "")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(lookUpLastKeyWithLetters, Utf8Opening, "\xC3\xA9", "\xC2\xBF")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(lookUpLastKeyWithLetters, Windows1252Opening, "\xE9", "\xBF")
    ->Unit(benchmark::kMicrosecond);
const bench::Anchored kUtf8("lookUpLastKeyWithLetters/Utf8", "BM_LookUpLastKeyOfLargestFile");
const bench::Anchored kWindows1252("lookUpLastKeyWithLetters/Windows1252", "BM_LookUpLastKeyOfLargestFile");
const bench::Anchored kUtf8Opening("lookUpLastKeyWithLetters/Utf8Opening", "BM_LookUpLastKeyOfLargestFile");
const bench::Anchored kWindows1252Opening("lookUpLastKeyWithLetters/Windows1252Opening",
                                          "BM_LookUpLastKeyOfLargestFile");

// The anchor of the save: the same lines written with the C++ library into a
// new file, without the save's temporary file, flush and rename.
void BM_WriteLinesAnchor(benchmark::State& state) {
    const LargestFile file;
    const auto lines = largestPlayableFile();
    const fs::path path = file.path().string() + ".plain";
    for (auto _ : state) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (const std::string& line : lines) {
            out << line << "\r\n";
        }
        out.close();
        if (!out) {
            state.SkipWithError("the plain write failed");
            break;
        }
    }
    fs::remove(path);
}
BENCHMARK(BM_WriteLinesAnchor)->Unit(benchmark::kMillisecond);

void BM_SaveLargestQuestionFile(benchmark::State& state) {
    const LargestFile file;
    const auto lines = largestPlayableFile();
    const auto count = static_cast<std::int16_t>(lines.size());
    const std::string path = file.path().string();
    // As if one counter had moved since the read, so that every save writes.
    wadeway::QuestionFileOrigin asRead = wadeway::QuestionFileOrigin::of(path, lines);
    asRead.usageLines.front().second = "Use=0";
    for (auto _ : state) {
        state.PauseTiming();
        wadeway::QuestionFileOrigin origin = asRead;
        state.ResumeTiming();
        if (wadeway::saveQuestionLines(path, origin, lines, count).outcome != wadeway::SaveOutcome::Saved) {
            state.SkipWithError("save failed");
            break;
        }
    }
}
BENCHMARK(BM_SaveLargestQuestionFile)->Unit(benchmark::kMillisecond);
const bench::Anchored kSave("BM_SaveLargestQuestionFile", "BM_WriteLinesAnchor");

}  // namespace
