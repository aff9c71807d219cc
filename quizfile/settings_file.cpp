// SPDX-License-Identifier: GPL-3.0-or-later
#include "quizfile/settings_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/files/line_reading.h"
#include "platform/text/number_text.h"
#include "platform/text/text_compare.h"
#include "platform/text/translation.h"

namespace quizfile {

namespace {

// Characters `first` and `first + 1` (counting from 1); fewer, or none, where
// the item ends sooner.
std::string twoCharactersAt(const std::string& item, std::size_t first) {
    if (item.size() < first) {
        return {};
    }
    return item.substr(first - 1, 2);
}

// Everything after a label of `width` characters; empty where the item ends
// within or right after its label.
std::string afterLabel(const std::string& item, std::size_t width) {
    return item.size() > width ? item.substr(width) : std::string();
}

// One more than the number of items, as the 16-bit count holds it: a file of
// more items than it can count is just as wrong, so the count stops at its
// largest value.
std::int16_t itemCountOf(const std::vector<std::string>& items) {
    return static_cast<std::int16_t>(
        std::min<std::size_t>(items.size() + 1, std::numeric_limits<std::int16_t>::max()));
}

std::int16_t twoCharacterNumber(const std::string& item, std::size_t first) {
    // Two characters hold at most 99, so the value always fits.
    return static_cast<std::int16_t>(readLeadingNumber(twoCharactersAt(item, first)));
}

// Splits a settings file's lines into items as their bytes arrive, so that
// the read can stop at the first item past the 25th even inside one line.
class SettingsItemSplitter {
  public:
    // Past `maxItems` items the splitter takes no more bytes.
    explicit SettingsItemSplitter(std::size_t maxItems = static_cast<std::size_t>(-1))
        : maxItems_(maxItems) {}

    // The next bytes of the current line.
    void feed(std::string_view bytes) {
        std::size_t pos = 0;
        while (pos < bytes.size() && items_.size() <= maxItems_) {
            switch (state_) {
                case State::ItemStart:
                    if (bytes[pos] == '"') {
                        state_ = State::Quoted;
                        ++pos;
                    } else {
                        state_ = State::Plain;
                    }
                    break;
                case State::Plain: {
                    const std::size_t comma = bytes.find(',', pos);
                    item_.append(bytes.substr(pos, comma - pos));
                    if (comma == std::string_view::npos) {
                        return;
                    }
                    endItem();
                    pos = comma + 1;
                    break;
                }
                case State::Quoted: {
                    const std::size_t quote = bytes.find('"', pos);
                    item_.append(bytes.substr(pos, quote - pos));
                    if (quote == std::string_view::npos) {
                        return;
                    }
                    state_ = State::AfterQuote;
                    pos = quote + 1;
                    break;
                }
                case State::AfterQuote: {
                    // What follows the closing quote up to the item's end is dropped.
                    const std::size_t comma = bytes.find(',', pos);
                    if (comma == std::string_view::npos) {
                        return;
                    }
                    endItem();
                    pos = comma + 1;
                    break;
                }
            }
        }
    }
    // The end of a line ends its last item, so an empty line is one empty
    // item, and so is the rest of a line after a comma at its end.
    void endLine() {
        if (items_.size() <= maxItems_) {
            endItem();
        }
    }

    std::size_t count() const { return items_.size(); }
    std::vector<std::string> release() { return std::move(items_); }
    void clear() {
        items_.clear();
        item_.clear();
        state_ = State::ItemStart;
    }

  private:
    enum class State { ItemStart, Plain, Quoted, AfterQuote };

    void endItem() {
        items_.push_back(std::move(item_));
        item_.clear();
        state_ = State::ItemStart;
    }

    std::size_t maxItems_;
    State state_ = State::ItemStart;
    std::string item_;
    std::vector<std::string> items_;
};

// Takes a settings file's items and refuses the file once it holds one item
// more than a well-formed file: the count cannot come right again.
class SettingsItemSink final : public platform::LineSink {
  public:
    bool take(std::string_view piece, bool ends) override {
        splitter_.feed(piece);
        if (ends) {
            splitter_.endLine();
        }
        return splitter_.count() <= static_cast<std::size_t>(kSettingsItems);
    }
    void restart() override { splitter_.clear(); }
    std::vector<std::string> release() { return splitter_.release(); }

  private:
    SettingsItemSplitter splitter_{static_cast<std::size_t>(kSettingsItems)};
};

}  // namespace

std::vector<std::string> splitSettingsItems(const std::vector<std::string>& lines) {
    SettingsItemSplitter splitter;
    for (const auto& line : lines) {
        splitter.feed(line);
        splitter.endLine();
    }
    return splitter.release();
}

namespace {

bool isDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

int digitValue(char c) {
    if (isDecimalDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return 99;
}

}  // namespace

double numberAtStart(std::string_view text, NumberSyntax syntax) {
    const bool typed = syntax == NumberSyntax::Typed;
    std::string s;
    std::size_t from = 0;
    if (typed) {
        for (const char c : text) {
            if (c != ' ' && c != '\t' && c != '\n') {
                s.push_back(c);
            }
        }
    } else {
        while (from < text.size() && (text[from] == ' ' || text[from] == '\t')) {
            ++from;
        }
        s.assign(text.substr(from));
    }

    std::size_t pos = 0;
    if (typed && s.size() >= 2 && s[0] == '&') {
        const int base = (s[1] == 'h' || s[1] == 'H') ? 16 : (s[1] == 'o' || s[1] == 'O') ? 8 : 0;
        double value = 0;
        for (pos = 2; base != 0 && pos < s.size() && digitValue(s[pos]) < base; ++pos) {
            value = value * base + digitValue(s[pos]);
        }
        return value;
    }

    // The accepted characters, rewritten in the form that fromChars reads
    // (which is independent of the locale, unlike strtod).
    std::string number;
    if (typed && pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
        if (s[pos] == '-') {
            number.push_back('-');
        }
        ++pos;
    }
    bool digits = false;
    number.push_back('0');
    for (; pos < s.size() && isDecimalDigit(s[pos]); ++pos) {
        number.push_back(s[pos]);
        digits = true;
    }
    if (pos < s.size() && s[pos] == '.') {
        number.push_back('.');
        for (++pos; pos < s.size() && isDecimalDigit(s[pos]); ++pos) {
            number.push_back(s[pos]);
            digits = true;
        }
    }
    if (!digits) {
        return 0;
    }
    bool negativeExponent = false;
    if (typed && pos < s.size() && (s[pos] == 'e' || s[pos] == 'E' || s[pos] == 'd' || s[pos] == 'D')) {
        std::size_t at = pos + 1;
        std::string exponent = "e";
        if (at < s.size() && (s[at] == '+' || s[at] == '-')) {
            negativeExponent = s[at] == '-';
            exponent.push_back(s[at]);
            ++at;
        }
        if (at < s.size() && isDecimalDigit(s[at])) {
            for (; at < s.size() && isDecimalDigit(s[at]); ++at) {
                exponent.push_back(s[at]);
            }
            number += exponent;
        }
    }
    double value = 0;
    const auto [end, error] = platform::fromChars(number.data(), number.data() + number.size(), value);
    if (error == std::errc::result_out_of_range) {
        if (negativeExponent) {
            return 0;
        }
        return number[0] == '-' ? -std::numeric_limits<double>::infinity()
                                : std::numeric_limits<double>::infinity();
    }
    return value;
}

std::int32_t readLeadingNumber(std::string_view text) {
    const double rounded = std::nearbyint(numberAtStart(text, NumberSyntax::Plain));  // halves to even
    if (rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(rounded);
}

void convertColor(const std::string& word, platform::Color& color) {
    struct Named {
        const char* word;
        platform::Color value;
    };
    static constexpr std::array<Named, 8> kColors = {{
        {"black", platform::kBlack},
        {"red", platform::kRed},
        {"green", platform::kGreen},
        {"yellow", platform::kYellow},
        {"blue", platform::kBlue},
        {"magenta", platform::kMagenta},
        {"cyan", platform::kCyan},
        {"white", platform::kWhite},
    }};
    for (const auto& named : kColors) {
        if (platform::equalsIgnoringCase(word, named.word)) {
            color = named.value;
            return;
        }
    }
}

SettingsResult applySettingsItems(const std::vector<std::string>& items, SettingsTarget& target) {
    SettingsResult result;
    result.itemCount = itemCountOf(items);

    // The least length of each item (1 to 25) before its value can be taken;
    // a shorter item ends the read as a failure.
    static constexpr std::array<std::size_t, kSettingsItems + 1> kLeast = {
        0, 0, 0, 0, 0, 6, 6, 6, 6, 0, 0, 0, 0, 13, 0, 13, 0, 13, 0, 13, 0, 17, 17, 15, 14, 0};

    auto item = [&](int number) -> const std::string& { return items[static_cast<std::size_t>(number - 1)]; };
    for (int number = 1; number <= kSettingsItems && number <= static_cast<int>(items.size()); ++number) {
        const std::string& text = item(number);
        if (text.size() < kLeast[static_cast<std::size_t>(number)]) {
            result.outcome = SettingsOutcome::Failed;
            result.failedItem = number;
            result.error = platform::fill(platform::tr("settings item %1 is too short for its label"),
                                          {std::to_string(number)});
            return result;
        }
        switch (number) {
            case 3:
                target.setPanelFontSize(twoCharacterNumber(text, 10));
                break;
            case 5:
                convertColor(afterLabel(text, 6), target.teamAColor());
                break;
            case 6:
                convertColor(afterLabel(text, 6), target.teamBColor());
                break;
            case 7:
                convertColor(afterLabel(text, 11), target.backgroundColor());
                target.showBackground();
                break;
            case 8:
                convertColor(afterLabel(text, 11), target.stoneColor());
                break;
            case 10:
                target.setTimerSeconds(twoCharacterNumber(text, 7));
                break;
            case 12:
                target.setNoSounds(!platform::equalsIgnoringCase(twoCharactersAt(text, 7), "on"));
                break;
            case 13:
            case 15:
            case 17:
            case 19:
                target.setSoundFile(2 + (number - 13) / 2, afterLabel(text, 13));
                break;
            case 14:
            case 16:
            case 18:
            case 20:
                target.setSoundCaption((number - 14) / 2, text);
                break;
            case 21:
                target.setSoundFile(6, afterLabel(text, 17));
                break;
            case 22:
                target.setSoundFile(7, afterLabel(text, 17));
                break;
            case 23:
                target.setSoundFile(8, afterLabel(text, 15));
                break;
            case 24:
                target.setSoundFile(9, afterLabel(text, 14));
                break;
            case 25:
                result.outcome =
                    text == kSettingsEndMarker ? SettingsOutcome::Applied : SettingsOutcome::EndMarkerMissing;
                return result;
            default:
                break;  // headings and notes for the teacher
        }
    }
    // Fewer than 25 items: only a caller that skipped the count gets here.
    result.outcome = SettingsOutcome::EndMarkerMissing;
    return result;
}

SettingsResult readSettingsFile(const std::filesystem::path& path, SettingsTarget& target,
                                platform::Platform& platform) {
    SettingsResult result;
    SettingsItemSink sink;
    const auto read = platform::streamTextLines(path, sink);
    if (read.outcome == platform::TextReadOutcome::Failed) {
        result.error = read.error;
        return result;
    }
    const auto items = sink.release();
    if (read.outcome == platform::TextReadOutcome::Refused ||
        items.size() != static_cast<std::size_t>(kSettingsItems)) {
        result.outcome = SettingsOutcome::WrongItemCount;
        result.itemCount = itemCountOf(items);
        platform.messageBox({platform::tr(kWrongItemCountMessage), kSettingsTitle,
                             platform::MessageButtons::Ok, platform::MessageIcon::Stop});
        return result;
    }
    result = applySettingsItems(items, target);
    if (result.outcome == SettingsOutcome::EndMarkerMissing) {
        platform.messageBox({platform::tr(kEndMarkerMessage), kSettingsTitle, platform::MessageButtons::Ok,
                             platform::MessageIcon::Exclamation});
    }
    return result;
}

}  // namespace quizfile
