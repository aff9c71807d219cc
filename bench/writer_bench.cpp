// SPDX-License-Identifier: GPL-3.0-or-later
// The writer's save at the size limit of its list: 32,767 entries written to
// a new file, and an insert of a 32,767-line question file, each driven
// through the entry window on the headless platform with real files, each
// beside what the C++ library alone takes for the same bytes (the anchor); and
// the sort of the entries beside a sort by plain bytes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <locale>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/anchored.h"
#include "platform/files/program_folder.h"
#include "platform/headless/headless_platform.h"
#include "writer/form1.h"
#include "writer/question_writer.h"

namespace {

namespace fs = std::filesystem;
using platform::MessageResult;
using platform::OpenDialogResult;

// The entries of a full list, or a hundred in the smoke run.
int entryCount() {
    return static_cast<int>(bench::size(quizscribe::kMaxEntries, 100));
}

// The lines of the question file inserted: a full one, or a few hundred.
int insertLines() {
    return static_cast<int>(bench::size(32767, 300));
}

// Keys a class might use, in both letter cases, so that the sort has real
// work: many equal keys to keep in order and case-folded comparisons.
std::string keyFor(std::mt19937& random) {
    static const char* const kKeys[] = {"A", "b", "C7", "Maths", "sun", "Sun", "x", "Y", "Geo", "caf\xE9"};
    return kKeys[random() % std::size(kKeys)];
}

class WriterBench {
  public:
    WriterBench() {
        std::string pattern = (fs::temp_directory_path() / "quizscribe-bench-XXXXXX").string();
        folder_ = fs::path(::mkdtemp(pattern.data()));
        programFolder_ = std::make_unique<platform::ProgramFolder>(folder_ / "program");
        form_ = std::make_unique<quizscribe::Form1>(platform_, *programFolder_,
                                                    quizscribe::KeyOrder(quizscribe::KeyOrder::userLocale()));
        platform_.show(*form_);
    }
    ~WriterBench() {
        form_.reset();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    // Fills the list as if `count` entries had been typed.
    void fill(int count) {
        std::mt19937 random(7);
        auto& f = *form_;
        f.EntryKeys.assign(1, "");
        f.EntryQuestions.assign(1, "");
        f.EntryAnswers.assign(1, "");
        for (int i = 1; i <= count; ++i) {
            f.EntryKeys.push_back(keyFor(random));
            f.EntryQuestions.push_back("Question number " + std::to_string(i) + ", what is " +
                                       std::to_string(i) + " times 3?");
            f.EntryAnswers.push_back(std::to_string(i * 3));
        }
        f.EntryCount = static_cast<std::int16_t>(count);
    }

    void save(MessageResult reply, const fs::path& input, const fs::path& output) {
        platform_.answerMessage(reply);
        if (reply == MessageResult::Yes) {
            platform_.answerOpen(OpenDialogResult{false, input.string()});
        }
        platform_.answerOpen(OpenDialogResult{false, output.string()});
        form_->btnFiles.click();
    }

    const fs::path& folder() const { return folder_; }
    quizscribe::Form1& form() { return *form_; }

  private:
    platform::headless::HeadlessPlatform platform_;
    fs::path folder_;
    std::unique_ptr<platform::ProgramFolder> programFolder_;
    std::unique_ptr<quizscribe::Form1> form_;
};

void BM_WriteNewFileOf32767Entries(benchmark::State& state) {
    WriterBench bench;
    const fs::path output = bench.folder() / "out.txt";
    for (auto _ : state) {
        state.PauseTiming();
        bench.fill(entryCount());
        state.ResumeTiming();
        bench.save(MessageResult::No, {}, output);
    }
    if (bench.form().EntryCount != 0) {
        state.SkipWithError("the save did not complete");
    }
    state.SetItemsProcessed(state.iterations() * entryCount());
}
BENCHMARK(BM_WriteNewFileOf32767Entries)->Unit(benchmark::kMillisecond);

// The anchor of the save: the same entries' lines (a key line, a use line,
// question and answer) written with the C++ library, unsorted.
void BM_WriteEntriesAnchor(benchmark::State& state) {
    WriterBench bench;
    bench.fill(entryCount());
    const auto& f = bench.form();
    const fs::path output = bench.folder() / "plain.txt";
    for (auto _ : state) {
        std::ofstream out(output, std::ios::binary | std::ios::trunc);
        for (int i = 1; i <= entryCount(); ++i) {
            out << "Key=" << f.EntryKeys[static_cast<std::size_t>(i)] << "\r\nUse=0\r\n"
                << f.EntryQuestions[static_cast<std::size_t>(i)] << "\r\n"
                << f.EntryAnswers[static_cast<std::size_t>(i)] << "\r\n";
        }
        out << "[EndOfFile]\r\n(Please do not delete the line above [EndOfFile])\r\n";
        out.close();
        if (!out) {
            state.SkipWithError("the plain write failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * entryCount());
}
BENCHMARK(BM_WriteEntriesAnchor)->Unit(benchmark::kMillisecond);
const bench::Anchored kWrite("BM_WriteNewFileOf32767Entries", "BM_WriteEntriesAnchor");

// The question file inserted: 32,765 lines (or a few hundred) of groups of
// four questions (10 lines each) and loose questions, plus the two closing
// lines.
fs::path writeInsertFile(const fs::path& folder) {
    const fs::path input = folder / "big.txt";
    std::mt19937 random(11);
    std::ofstream out(input, std::ios::binary);
    int lines = 0;
    int n = 0;
    while (lines + 10 <= insertLines() - 2) {
        out << "Key=" << keyFor(random) << n << "\r\nUse=3\r\n";
        for (int q = 0; q < 4; ++q) {
            out << "Question " << n << "." << q << "?\r\nAnswer " << q << "\r\n";
        }
        lines += 10;
        ++n;
    }
    while (lines < insertLines() - 2) {
        out << "Loose question?\r\n";
        ++lines;
    }
    out << "[EndOfFile]\r\n(Please do not delete the line above [EndOfFile])\r\n";
    return input;
}

void BM_InsertFileOf32767Lines(benchmark::State& state) {
    WriterBench bench;
    const fs::path input = writeInsertFile(bench.folder());
    const fs::path output = bench.folder() / "merged.txt";
    for (auto _ : state) {
        state.PauseTiming();
        bench.fill(10);
        state.ResumeTiming();
        bench.save(MessageResult::Yes, input, output);
    }
    if (bench.form().EntryCount != 0) {
        state.SkipWithError("the save did not complete");
    }
    state.SetItemsProcessed(state.iterations() * insertLines());
}
BENCHMARK(BM_InsertFileOf32767Lines)->Unit(benchmark::kMillisecond);

// The anchor of the insert: the same file read line by line and written out
// again with the C++ library.
void BM_CopyLinesAnchor(benchmark::State& state) {
    WriterBench bench;
    const fs::path input = writeInsertFile(bench.folder());
    const fs::path output = bench.folder() / "copy.txt";
    for (auto _ : state) {
        std::ifstream in(input, std::ios::binary);
        std::ofstream out(output, std::ios::binary | std::ios::trunc);
        for (std::string line; std::getline(in, line);) {
            out << line << '\n';
        }
        out.close();
        if (!out) {
            state.SkipWithError("the plain copy failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * insertLines());
}
BENCHMARK(BM_CopyLinesAnchor)->Unit(benchmark::kMillisecond);
const bench::Anchored kInsert("BM_InsertFileOf32767Lines", "BM_CopyLinesAnchor");

void BM_SortEntriesOf32767(benchmark::State& state) {
    WriterBench bench;
    const quizscribe::KeyOrder order(quizscribe::KeyOrder::userLocale());
    bench.fill(entryCount());
    for (auto _ : state) {
        state.PauseTiming();
        auto keys = bench.form().EntryKeys;
        auto questions = bench.form().EntryQuestions;
        auto answers = bench.form().EntryAnswers;
        state.ResumeTiming();
        quizscribe::sortEntries(keys, questions, answers, order);
        benchmark::DoNotOptimize(keys.data());
    }
    state.SetItemsProcessed(state.iterations() * entryCount());
}
BENCHMARK(BM_SortEntriesOf32767)->Unit(benchmark::kMillisecond);

// The anchor of the sort: a stable sort of the same entries by the keys'
// plain bytes, the three lists moved alike.
void BM_SortByBytesAnchor(benchmark::State& state) {
    WriterBench bench;
    bench.fill(entryCount());
    const auto& f = bench.form();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::size_t> order(f.EntryKeys.size() - 1);
        for (std::size_t i = 0; i < order.size(); ++i) {
            order[i] = i + 1;
        }
        std::vector<std::string> keys(1);
        std::vector<std::string> questions(1);
        std::vector<std::string> answers(1);
        state.ResumeTiming();
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return f.EntryKeys[a] < f.EntryKeys[b]; });
        for (const std::size_t i : order) {
            keys.push_back(f.EntryKeys[i]);
            questions.push_back(f.EntryQuestions[i]);
            answers.push_back(f.EntryAnswers[i]);
        }
        benchmark::DoNotOptimize(keys.data());
    }
    state.SetItemsProcessed(state.iterations() * entryCount());
}
BENCHMARK(BM_SortByBytesAnchor)->Unit(benchmark::kMillisecond);
const bench::Anchored kSort("BM_SortEntriesOf32767", "BM_SortByBytesAnchor");

}  // namespace
