// How long the question file takes at its largest: a load of 32,767 lines
// (beside a plain getline loop into a vector of strings over the same file,
// as the anchor to compare it with), the slowest lookup in it (the last key,
// with events let through before each comparison), and the atomic save.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/question_file.h"
#include "platform/headless/headless_platform.h"
#include "platform/text_file.h"

namespace fs = std::filesystem;

namespace {

// 23 keys (one per stone) whose pairs fill the file to the line limit: the
// end line, the trailer and a note after it close it.
std::vector<std::string> largestPlayableFile() {
    constexpr std::size_t keys = 23;
    const std::size_t pairLines = wadeway::kMaxQuestionLines - 3 - 2 * keys;
    const std::size_t pairs = pairLines / 2;
    std::vector<std::string> lines;
    lines.reserve(wadeway::kMaxQuestionLines);
    for (std::size_t k = 0; k < keys; ++k) {
        lines.push_back("Key=K" + std::to_string(k));
        lines.push_back("Use=1");
        const std::size_t inGroup = pairs / keys + (k == keys - 1 ? pairs % keys : 0);
        for (std::size_t p = 0; p < inGroup; ++p) {
            lines.push_back("Question " + std::to_string(p + 1) + " of key K" + std::to_string(k) + "?");
            lines.push_back("Answer " + std::to_string(p + 1));
        }
    }
    lines.push_back(wadeway::kEndLine);
    lines.push_back(wadeway::kTrailerLine);
    while (lines.size() < wadeway::kMaxQuestionLines) {
        lines.push_back("a note after the trailer");
    }
    return lines;
}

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
        if (lines.size() != wadeway::kMaxQuestionLines) {
            state.SkipWithError("getline read a different number of lines");
            break;
        }
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(wadeway::kMaxQuestionLines));
}
BENCHMARK(BM_GetlineIntoVectorAnchor)->Unit(benchmark::kMillisecond);

void BM_LoadLargestQuestionFile(benchmark::State& state) {
    const LargestFile file;
    for (auto _ : state) {
        auto load = wadeway::loadQuestionLines(file.path());
        if (!load.ok || load.lines.size() != wadeway::kMaxQuestionLines) {
            state.SkipWithError("load failed");
            break;
        }
        benchmark::DoNotOptimize(load.lines.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(wadeway::kMaxQuestionLines));
}
BENCHMARK(BM_LoadLargestQuestionFile)->Unit(benchmark::kMillisecond);

void BM_LookUpLastKeyOfLargestFile(benchmark::State& state) {
    auto lines = largestPlayableFile();
    const auto count = static_cast<std::int16_t>(lines.size());
    platform::headless::HeadlessPlatform events;
    std::string question;
    std::string answer;
    for (auto _ : state) {
        if (!wadeway::lookUpQuestion(lines, count, "K22", events, question, answer)) {
            state.SkipWithError("last key not found");
            break;
        }
        benchmark::DoNotOptimize(question.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}
BENCHMARK(BM_LookUpLastKeyOfLargestFile)->Unit(benchmark::kMicrosecond);

void BM_SaveLargestQuestionFile(benchmark::State& state) {
    const LargestFile file;
    const auto lines = largestPlayableFile();
    const auto count = static_cast<std::int16_t>(lines.size());
    const std::string path = file.path().string();
    for (auto _ : state) {
        if (wadeway::saveQuestionLines(path, path, lines, count) != wadeway::SaveOutcome::Saved) {
            state.SkipWithError("save failed");
            break;
        }
    }
}
BENCHMARK(BM_SaveLargestQuestionFile)->Unit(benchmark::kMillisecond);

}  // namespace
