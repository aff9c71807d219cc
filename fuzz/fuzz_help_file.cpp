// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the help file reader as a whole compiled help
// file: the archive's directory, the system entry with the default page and
// title, the table of contents, and the unpacking of every entry. The same
// bytes also go to the table-of-contents reader as a site map of their own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/help/compiled_help.h"

namespace {

void check(bool ok) {
    if (!ok) {
        __builtin_trap();
    }
}

void walk(const std::vector<platform::help::SitemapEntry>& entries, int depth) {
    check(depth <= 40);
    for (const auto& e : entries) {
        walk(e.children, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    walk(platform::help::parseSitemap(bytes), 0);

    const auto help = platform::help::CompiledHelp::fromBytes(bytes);
    if (!help.ok()) {
        check(!help.error().empty() && help.defaultTopic().empty() && help.contents().empty());
        return 0;
    }
    walk(help.contents(), 0);
    if (!help.defaultTopic().empty()) {
        check(help.defaultTopic().front() == '/');
        help.read(help.defaultTopic());
    }
    for (const std::string& name : help.entryNames()) {
        if (const auto entry = help.read(name)) {
            check(entry->size() <= platform::help::CompiledHelp::kMaxEntryBytes);
        }
    }
    return 0;
}
