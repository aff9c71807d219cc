// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::help {

// One line of a help file's table of contents: the words shown, the page it
// opens (a path inside the help file; empty for a heading without a page)
// and the lines nested under it.
struct SitemapEntry {
    std::string name;
    std::string local;
    std::vector<SitemapEntry> children;

    friend bool operator==(const SitemapEntry&, const SitemapEntry&) = default;
};

// Reads a table of contents written as an HTML site map: nested <UL> lists
// whose <LI> items each hold an <OBJECT type="text/sitemap"> with <param>
// tags named "Name" and "Local". Tag and attribute names ignore letter case,
// the common character references are decoded, and text is shown as UTF-8
// (bytes that are not valid UTF-8 are read as Windows-1252). Anything it does
// not know is skipped; unbalanced lists are closed at the end. Nesting deeper
// than a few dozen levels is flattened, so hostile input cannot exhaust the
// stack.
std::vector<SitemapEntry> parseSitemap(std::string_view html);

}  // namespace platform::help
