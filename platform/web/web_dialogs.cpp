// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/web/web_dialogs.h"

#include <algorithm>
#include <system_error>

#include "platform/text/text_compare.h"
#include "platform/text/translation.h"
#include "platform/web/page_mirror.h"

namespace platform::web {

namespace {

struct ButtonRow {
    const char* label;
    const char* answer;
    MessageResult result;
};

constexpr ButtonRow kOk{trNoop("OK"), "ok", MessageResult::Ok};
constexpr ButtonRow kCancel{trNoop("Cancel"), "cancel", MessageResult::Cancel};
constexpr ButtonRow kYes{trNoop("&Yes"), "yes", MessageResult::Yes};
constexpr ButtonRow kNo{trNoop("&No"), "no", MessageResult::No};
constexpr ButtonRow kRetry{trNoop("&Retry"), "retry", MessageResult::Retry};

// The buttons of a box in order; the first is the default, and `escape`
// answers Escape.
struct ButtonSet {
    std::vector<ButtonRow> rows;
    ButtonRow escape;
};

ButtonSet buttonsOf(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok:
            break;
        case MessageButtons::OkCancel:
            return {{kOk, kCancel}, kCancel};
        case MessageButtons::YesNoCancel:
            return {{kYes, kNo, kCancel}, kCancel};
        case MessageButtons::YesNo:
            return {{kYes, kNo}, kNo};
        case MessageButtons::RetryCancel:
            return {{kRetry, kCancel}, kCancel};
    }
    return {{kOk}, kOk};
}

const char* iconName(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Stop:
            return "\"stop\"";
        case MessageIcon::Question:
            return "\"question\"";
        case MessageIcon::Exclamation:
            return "\"exclamation\"";
        case MessageIcon::Information:
            return "\"information\"";
        case MessageIcon::None:
            break;
    }
    return "\"none\"";
}

std::string titleOf(const std::string& title) {
    return jsonText(title.empty() ? std::string("Wadeway") : title);
}

// Line breaks as the programs write them ("\r\n", or a lone "\r") become "\n".
std::string withNewlines(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            out += text[i];
        }
    }
    return out;
}

bool matchFrom(std::string_view name, std::string_view pattern) {
    while (!pattern.empty()) {
        if (pattern.front() == '*') {
            pattern.remove_prefix(1);
            for (std::size_t skip = 0; skip <= name.size(); ++skip) {
                if (matchFrom(name.substr(skip), pattern)) {
                    return true;
                }
            }
            return false;
        }
        if (name.empty()) {
            return false;
        }
        if (pattern.front() != '?' && !equalsIgnoringCase(name.substr(0, 1), pattern.substr(0, 1))) {
            return false;
        }
        name.remove_prefix(1);
        pattern.remove_prefix(1);
    }
    return name.empty();
}

}  // namespace

std::string describeMessageBox(const MessageBoxRequest& request) {
    const ButtonSet set = buttonsOf(request.buttons);
    std::string buttons = "[";
    for (const ButtonRow& row : set.rows) {
        if (buttons.size() > 1) {
            buttons += ',';
        }
        buttons +=
            std::string("{\"label\":") + jsonText(tr(row.label)) + ",\"answer\":\"" + row.answer + "\"}";
    }
    buttons += "]";
    return std::string("{\"type\":\"message\",\"title\":") + titleOf(request.title) +
           ",\"text\":" + jsonText(withNewlines(request.text)) + ",\"icon\":" + iconName(request.icon) +
           ",\"buttons\":" + buttons + ",\"defaultButton\":" +
           std::to_string(request.defaultButton >= 0 &&
                                  static_cast<std::size_t>(request.defaultButton) < set.rows.size()
                              ? request.defaultButton
                              : 0) +
           ",\"escape\":\"" + set.escape.answer + "\"}";
}

MessageResult messageResultOf(MessageButtons buttons, const std::string& answer) {
    const ButtonSet set = buttonsOf(buttons);
    for (const ButtonRow& row : set.rows) {
        if (answer == row.answer) {
            return row.result;
        }
    }
    // Escape, the close box, or anything the box does not offer.
    return set.escape.result;
}

std::string describeInputBox(const InputBoxRequest& request) {
    return std::string("{\"type\":\"input\",\"title\":") + titleOf(request.title) +
           ",\"prompt\":" + jsonText(withNewlines(request.prompt)) +
           ",\"defaultText\":" + jsonText(request.defaultText) + "}";
}

std::vector<std::string> filterPatterns(const std::string& filter, int filterIndex) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = filter.find('|', start);
        parts.push_back(filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) {
            break;
        }
        start = bar + 1;
    }
    const std::size_t pairs = parts.size() / 2;
    if (pairs == 0) {
        return {"*"};
    }
    const std::size_t chosen = filterIndex >= 1 && static_cast<std::size_t>(filterIndex) <= pairs
                                   ? static_cast<std::size_t>(filterIndex - 1)
                                   : 0;
    std::vector<std::string> patterns;
    const std::string& list = parts[chosen * 2 + 1];
    std::size_t from = 0;
    for (;;) {
        const std::size_t semi = list.find(';', from);
        std::string one = list.substr(from, semi == std::string::npos ? std::string::npos : semi - from);
        if (!one.empty()) {
            patterns.push_back(one == "*.*" ? std::string("*") : one);
        }
        if (semi == std::string::npos) {
            break;
        }
        from = semi + 1;
    }
    if (patterns.empty()) {
        patterns.push_back("*");
    }
    return patterns;
}

bool matchesPattern(const std::string& name, const std::string& pattern) {
    return matchFrom(name, pattern == "*.*" ? std::string_view("*") : std::string_view(pattern));
}

std::vector<std::string> filesIn(const std::filesystem::path& folder, const std::string& filter,
                                 int filterIndex) {
    const std::vector<std::string> patterns = filterPatterns(filter, filterIndex);
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (!it->is_regular_file(error)) {
            continue;
        }
        const std::string name = it->path().filename().string();
        if (std::any_of(patterns.begin(), patterns.end(),
                        [&](const std::string& p) { return matchesPattern(name, p); })) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string describeOpenDialog(const OpenDialogRequest& request, const std::string& folder,
                               const std::vector<std::string>& files) {
    std::string list = "[";
    for (const std::string& name : files) {
        if (list.size() > 1) {
            list += ',';
        }
        list += jsonText(name);
    }
    list += "]";
    return std::string("{\"type\":\"open\",\"title\":") +
           titleOf(request.title.empty() ? tr("Open") : request.title) + ",\"folder\":" + jsonText(folder) +
           ",\"files\":" + list + ",\"accept\":" + jsonText(request.defaultExt) +
           ",\"create\":" + (request.createPrompt ? "true" : "false") +
           ",\"largest\":" + std::to_string(request.largestFile) + "}";
}

std::string describeHelp(const std::string& fileName) {
    return std::string("{\"file\":") + jsonText(fileName) + "}";
}

}  // namespace platform::web
