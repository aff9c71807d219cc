// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/web/web_dialogs.h"

#include <algorithm>
#include <system_error>

#include "platform/files/file_filter.h"
#include "platform/text/json_text.h"
#include "platform/text/text_compare.h"
#include "platform/text/translation.h"
#include "platform/ui/message_buttons.h"
#include "platform/web/page_description.h"

namespace platform::web {

namespace {

// A quoted JSON value; None and unknown icons give "none".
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

// An empty title is replaced by a fixed program title, so the box never appears untitled.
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

// Wildcard matching: '*' tries every split of the rest of the name, from empty to all of it, and
// '?' takes any single character. Other characters are compared ignoring case, so "Notes.TXT"
// matches "*.txt". Once the pattern runs out, it matches only if the name has run out too.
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

// What a filter's choice holds, as a list is titled: its description without
// the patterns in brackets at its end ("Q and A files (*.txt)" holds "Q and A files").
std::string listNameOf(const std::string& description) {
    // The last '(' is taken as the start of the patterns. A description that starts with '(' or
    // does not end in ')' is returned whole.
    const std::size_t open = description.rfind('(');
    if (open == std::string::npos || open == 0 || !description.ends_with(")")) {
        return description;
    }
    // Trailing spaces before the bracket are dropped. If only spaces come before '(', the whole
    // description is kept.
    const std::size_t last = description.find_last_not_of(' ', open - 1);
    return last == std::string::npos ? description : description.substr(0, last + 1);
}

}  // namespace

std::string describeMessageBox(const MessageBoxRequest& request) {
    // The button set fixes the labels, the answer words, the order and the Escape answer. Each
    // label is translated before it is quoted.
    const MessageButtonSet set = messageButtonsOf(request.buttons);
    std::string buttons = "[";
    for (const MessageButton& button : set.buttons) {
        if (buttons.size() > 1) {
            buttons += ',';
        }
        buttons += std::string("{\"label\":") + jsonText(tr(button.caption)) + ",\"answer\":\"" +
                   button.answer + "\"}";
    }
    buttons += "]";
    return std::string("{\"type\":\"message\",\"title\":") + titleOf(request.title) +
           ",\"text\":" + jsonText(withNewlines(request.text)) + ",\"icon\":" + iconName(request.icon) +
           ",\"buttons\":" + buttons + ",\"defaultButton\":" + std::to_string(defaultButtonPlace(request)) +
           ",\"escape\":\"" + set.escape.answer + "\"}";
}

// The first button whose answer word matches gives the result.
MessageResult messageResultOf(MessageButtons buttons, const std::string& answer) {
    const MessageButtonSet set = messageButtonsOf(buttons);
    for (const MessageButton& button : set.buttons) {
        if (answer == button.answer) {
            return button.result;
        }
    }
    // Escape, the close box, or anything the box does not offer.
    return set.escape.result;
}

// Only the prompt has its line breaks turned into "\n"; the default text goes as it is.
std::string describeInputBox(const InputBoxRequest& request) {
    return std::string("{\"type\":\"input\",\"title\":") + titleOf(request.title) +
           ",\"prompt\":" + jsonText(withNewlines(request.prompt)) +
           ",\"defaultText\":" + jsonText(request.defaultText) + "}";
}

// No usable filter means every file. Otherwise filterPosition turns filterIndex into a position in
// the list, and that filter's patterns are returned.
std::vector<std::string> filterPatterns(const std::string& filter, int filterIndex) {
    const std::vector<NameFilter> filters = parseFilter(filter);
    if (filters.empty()) {
        return {"*"};
    }
    return filters[static_cast<std::size_t>(filterPosition(filterIndex, filters.size()))].patterns;
}

// "*.*" is widened to "*", so names without a dot, such as "README", match it too.
bool matchesPattern(const std::string& name, const std::string& pattern) {
    return matchFrom(name, pattern == "*.*" ? std::string_view("*") : std::string_view(pattern));
}

std::vector<std::string> filesIn(const std::filesystem::path& folder, const std::string& filter,
                                 int filterIndex) {
    const std::vector<std::string> patterns = filterPatterns(filter, filterIndex);
    std::vector<std::string> names;
    std::error_code error;
    // The error_code forms end the loop instead of throwing. A folder that cannot be read gives an
    // empty list, and entries whose type check fails are skipped like directories.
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
    // Names are sorted by byte value, so upper-case names come before lower-case ones.
    std::sort(names.begin(), names.end());
    return names;
}

std::string describeOpenDialog(const OpenDialogRequest& request, const PagePaths& paths,
                               const DialogFiles& files) {
    const std::vector<NameFilter> filters = parseFilter(request.filter);
    const std::size_t chosen = static_cast<std::size_t>(filterPosition(request.filterIndex, filters.size()));
    // The browser's pickers take extensions; a choice of every file is theirs already.
    std::string types = "[";
    for (std::size_t n = 0; n < filters.size(); ++n) {
        // The chosen filter is listed first, and the rest keep their order. With three filters and
        // chosen 1, n=0,1,2 take filters 1, 0 and 2.
        const NameFilter& f = filters[n == 0 ? chosen : n <= chosen ? n - 1 : n];
        std::string extensions;
        for (const std::string& pattern : f.patterns) {
            // Only plain "*.ext" patterns are sent, as ".ext". A filter with none of them, such as
            // "*.*", is left out of the types.
            if (pattern.size() > 2 && pattern.starts_with("*.") &&
                pattern.find_first_of("*?", 2) == std::string::npos) {
                extensions += (extensions.empty() ? "" : ",") + jsonText(pattern.substr(1));
            }
        }
        if (!extensions.empty()) {
            types += std::string(types.size() > 1 ? "," : "") +
                     "{\"description\":" + jsonText(f.description) + ",\"extensions\":[" + extensions + "]}";
        }
    }
    types += "]";
    const char* access = request.access == FileAccess::ReadWrite ? "\"readwrite\""
                         : request.access == FileAccess::Write   ? "\"write\""
                                                                 : "\"read\"";
    return std::string("{\"type\":\"open\",\"title\":") +
           titleOf(request.title.empty() ? tr("Open") : request.title) +
           ",\"folder\":" + jsonText(files.folder) + ",\"files\":" + jsonQuotedList(files.files) +
           ",\"kept\":" + jsonText(paths.kept) + ",\"keptFiles\":" + jsonQuotedList(files.keptFiles) +
           ",\"chosen\":" + jsonText(paths.chosen) + ",\"tooLarge\":" + jsonText(paths.tooLarge) +
           ",\"listName\":" +
           jsonText(filters.empty() ? std::string() : listNameOf(filters[chosen].description)) +
           ",\"types\":" + types + ",\"accept\":" + jsonText(request.defaultExt) +
           ",\"create\":" + (request.createPrompt ? "true" : "false") + ",\"access\":" + access +
           ",\"name\":" + jsonText(request.fileName.substr(request.fileName.find_last_of("\\/") + 1)) +
           ",\"largest\":" + std::to_string(request.largestFile) + "}";
}

// Paths under the storage, chosen or too-large folders are replaced by their bare file name, and
// stored ones also get the "kept" note. With storage "/store", "Saved /store/a b.txt" becomes
// "Saved a b.txt (kept in this browser)".
std::string namedAsKnown(const std::string& text, const PagePaths& paths) {
    // A path of the folder names something in it: "/chosen/ and" is no path.
    const auto under = [](std::string_view rest, const std::string& folder) {
        return !folder.empty() && rest.size() > folder.size() + 1 && rest.starts_with(folder) &&
               rest[folder.size()] == '/' && rest[folder.size() + 1] != ' ';
    };
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::string_view rest = std::string_view(text).substr(i);
        // A path is recognised only at the start of the text or after a space, quote, line break
        // or tab, so a folder name inside a word is not replaced.
        const bool starts = i == 0 || text[i - 1] == ' ' || text[i - 1] == '"' || text[i - 1] == '\n' ||
                            text[i - 1] == '\r' || text[i - 1] == '\t';
        // The storage check comes first, so a path that falls under more than one folder is
        // treated as stored and gets the note.
        const bool stored = starts && under(rest, paths.storage);
        if (!starts || !(stored || under(rest, paths.chosen) || under(rest, paths.tooLarge))) {
            out += text[i++];
            continue;
        }
        // A path runs to the next CR, LF or quote, or to the end of the text, so it may contain
        // spaces.
        const std::size_t end = std::min(text.find_first_of("\r\n\"", i), text.size());
        const std::string path = text.substr(i, end - i);
        const std::string name = path.substr(path.find_last_of('/') + 1);
        out += stored ? fill(tr("%1 (kept in this browser)"), {name}) : name;
        i = end;
    }
    return out;
}

// The help file name is the only field, quoted like every other text.
std::string describeHelp(const std::string& fileName) {
    return std::string("{\"file\":") + jsonText(fileName) + "}";
}

}  // namespace platform::web
