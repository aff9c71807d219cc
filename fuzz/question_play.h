// SPDX-License-Identifier: GPL-3.0-or-later
// The play the question-file targets run on a loaded store: the set-up's
// first pass that collects the labels, lookups on a few of them and on keys
// no stone carries, resets between rounds, and a reload that may strike in
// the middle of a scan. Checks that a lookup only ever rewrites one usage
// line and never shows a structure line.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "game/question_file.h"
#include "platform/events/event_loop.h"

namespace fuzz {

// Counts rounds of events; on one chosen round it replaces the store, as
// Another Game would while a lookup scans.
class ReloadingEvents final : public platform::EventLoop {
  public:
    void processEvents() override { processPendingEvents(); }
    void processPendingEvents() override {
        if (++rounds_ == reloadAt && lines && count) {
            lines->resize(lines->size() / 2);
            *count = static_cast<std::int16_t>(lines->size());
        }
    }
    // A round at every line, so the reload can fall between any two.
    platform::YieldPace yieldPace() const override { return {std::chrono::nanoseconds::zero(), 1}; }
    std::vector<std::string>* lines = nullptr;
    std::int16_t* count = nullptr;
    std::uint32_t reloadAt = 0;

  private:
    std::uint32_t rounds_ = 0;
};

// `control` steers the play: when a reload strikes, and whether the counters
// are reset between rounds. `lines` holds no more than the load allows.
inline void playQuestionLines(std::vector<std::string> lines, std::uint8_t control) {
    auto count = static_cast<std::int16_t>(lines.size());
    const auto scan = wadeway::collectKeyLabels(lines);
    check(scan.labels.size() <= wadeway::kMaxStoneLabels);

    // A few labels are enough to reach every path; more only repeat them.
    std::vector<std::string> keys(
        scan.labels.begin(),
        scan.labels.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(scan.labels.size(), 6)));
    if (!lines.empty()) {
        keys.push_back(lines.back());  // a key no stone would carry
    }
    keys.emplace_back();

    ReloadingEvents events;
    events.lines = &lines;
    events.count = &count;
    events.reloadAt = (control & 0x80) ? 1u + (control & 0x3F) * 3u : 0u;

    // The store as it was before each lookup, kept up to date line by line.
    std::vector<std::string> before = lines;
    for (int round = 0; round < 2; ++round) {
        for (const auto& key : keys) {
            std::string question;
            std::string answer;
            const bool found = wadeway::lookUpQuestion(lines, count, key, events, question, answer);
            check(lines.size() <= before.size());
            if (lines.size() == before.size()) {
                int changed = 0;
                for (std::size_t i = 0; i < lines.size(); ++i) {
                    if (lines[i] != before[i]) {
                        ++changed;
                        check(wadeway::isUsageLine(before[i]) && lines[i].rfind("Use=", 0) == 0);
                        before[i] = lines[i];
                    }
                }
                check(changed <= 1);
            } else {
                before = lines;
            }
            if (found) {
                check(!wadeway::isKeyLine(question) && !wadeway::isEndLine(question));
                check(!wadeway::isKeyLine(answer) && !wadeway::isEndLine(answer));
            } else {
                check(question == wadeway::kNoQuestion && answer.empty());
            }
        }
        if (control & 0x40) {
            wadeway::resetUsageCounters(lines, count);
            before = lines;
        }
    }
}

}  // namespace fuzz
