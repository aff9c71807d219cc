// SPDX-License-Identifier: GPL-3.0-or-later
// Unpacks a compiled help file into plain files for the browser build, with
// the project's own reader, on the build machine: the browser has no
// decompressor for it, and so gets the same pages and contents tree ready made.
//
// Usage: help_site <Help.chm> <output folder>
//
// What it writes in the output folder (the browser's help view reads it):
//   - every entry of the help file (pages, pictures, style sheets) under its
//     own path inside the file, e.g. "index.htm", "pictures/board.png";
//     entries whose path would leave the folder ("..", empty or absolute
//     parts) are left out and named on standard error; each page (.htm,
//     .html) carries the site's policy for help pages at the start of its
//     head (a page without a head is named on standard error);
//   - contents.json, in UTF-8:
//       {"title": "<the file's title>",
//        "defaultTopic": "<path of the first page, no leading slash>",
//        "contents": [{"name": "<words shown>", "local": "<page path or empty>",
//                      "children": [ ...the same, nested... ]}, ...],
//        "files": ["<every path written>", ...]}
//     A "local" is the table's link as written in the file, any "#part"
//     included (the desktop viewer matches it letter case ignored; "files"
//     lets the browser do the same). A heading without a page has an empty
//     "local".
// Exit status: 0 written, 1 the help file could not be used (the reason on
// standard error), 2 wrong arguments.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/help/compiled_help.h"
#include "platform/text/encodings.h"
#include "platform/text/json_text.h"

namespace {

namespace fs = std::filesystem;
using platform::help::CompiledHelp;
using platform::help::SitemapEntry;

std::string withoutLeadingSlash(std::string_view name) {
    while (!name.empty() && name.front() == '/') {
        name.remove_prefix(1);
    }
    return std::string(name);
}

// The entry's path inside the output folder, or nothing when it would not
// stay inside it.
std::optional<fs::path> safeRelativePath(std::string_view name) {
    const std::string relative = withoutLeadingSlash(name);
    if (relative.empty()) {
        return std::nullopt;
    }
    fs::path path;
    std::string_view rest = relative;
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        if (part.empty() || part == "." || part == ".." || part.find('\\') != std::string_view::npos ||
            part.find('\0') != std::string_view::npos) {
            return std::nullopt;
        }
        path /= std::string(part);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    return path;
}

// A static server sends no policy of its own, so the site's pages carry
// theirs: a help page is shown without scripts, and takes nothing from
// outside the site.
constexpr std::string_view kHelpPagePolicy =
    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'self'; script-src 'none'; "
    "object-src 'none'; base-uri 'none'\">";

bool isPage(const fs::path& path) {
    const std::string ext = platform::lowerAscii(path.extension().string());
    return ext == ".htm" || ext == ".html";
}

// The page with the policy first in its head, or nothing when it has none.
std::optional<std::string> withPolicy(const std::string& page) {
    const std::string lower = platform::lowerAscii(page);
    for (std::size_t at = lower.find("<head"); at != std::string::npos; at = lower.find("<head", at + 1)) {
        const char after = at + 5 < lower.size() ? lower[at + 5] : '\0';
        if (after != '>' && after != ' ' && after != '\t' && after != '\r' && after != '\n') {
            continue;
        }
        const std::size_t end = lower.find('>', at);
        if (end == std::string::npos) {
            break;
        }
        std::string out = page;
        out.insert(end + 1, kHelpPagePolicy);
        return out;
    }
    return std::nullopt;
}

void writeEntries(std::string& json, const std::vector<SitemapEntry>& entries) {
    json += "[";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const SitemapEntry& e = entries[i];
        json += i == 0 ? "" : ",";
        json += "{\"name\":" + platform::jsonQuoted(e.name) + ",\"local\":" + platform::jsonQuoted(e.local) +
                ",\"children\":";
        writeEntries(json, e.children);
        json += "}";
    }
    json += "]";
}

bool writeFile(const fs::path& file, std::string_view bytes) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: help_site <Help.chm> <output folder>\n";
        return 2;
    }
    const CompiledHelp help = CompiledHelp::open(argv[1]);
    if (!help.ok()) {
        std::cerr << argv[1] << ": " << help.error() << "\n";
        return 1;
    }
    const fs::path out = argv[2];
    std::vector<std::string> written;
    for (const std::string& name : help.entryNames()) {
        const std::optional<fs::path> relative = safeRelativePath(name);
        if (!relative) {
            std::cerr << "left out, its path leaves the folder: " << name << "\n";
            continue;
        }
        std::optional<std::string> bytes = help.read(name);
        if (!bytes) {
            std::cerr << "left out, it cannot be unpacked: " << name << "\n";
            continue;
        }
        if (isPage(*relative)) {
            if (std::optional<std::string> page = withPolicy(*bytes)) {
                bytes = std::move(page);
            } else {
                std::cerr << "a page without a head, written without the site's policy: " << name << "\n";
            }
        }
        if (!writeFile(out / *relative, *bytes)) {
            std::cerr << "cannot write " << (out / *relative).string() << "\n";
            return 1;
        }
        written.push_back(relative->generic_string());
    }
    std::string json = "{\"title\":" + platform::jsonQuoted(help.title()) +
                       ",\"defaultTopic\":" + platform::jsonQuoted(withoutLeadingSlash(help.defaultTopic())) +
                       ",\"contents\":";
    writeEntries(json, help.contents());
    json += ",\"files\":[";
    for (std::size_t i = 0; i < written.size(); ++i) {
        json += (i == 0 ? "" : ",") + platform::jsonQuoted(written[i]);
    }
    json += "]}\n";
    if (!writeFile(out / "contents.json", json)) {
        std::cerr << "cannot write " << (out / "contents.json").string() << "\n";
        return 1;
    }
    return 0;
}
