// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/help/sitemap.h"

namespace platform::help {

// A compiled help file: a compressed archive of HTML pages and pictures with a
// table of contents and a default page. Opening reads the whole file into
// memory (help files are small) and its directory; pages are unpacked on
// demand. Nothing here throws: a file that cannot be used says why.
class CompiledHelp {
  public:
    // Larger files are refused rather than read into memory.
    static constexpr std::size_t kMaxFileBytes = 64u << 20;
    // An entry that claims or unpacks to more than this is refused, so a
    // damaged or hostile file cannot make the viewer allocate without bound.
    static constexpr std::size_t kMaxEntryBytes = 16u << 20;

    static CompiledHelp open(const std::filesystem::path& file);
    static CompiledHelp fromBytes(std::string bytes);

    CompiledHelp(CompiledHelp&&) noexcept;
    CompiledHelp& operator=(CompiledHelp&&) noexcept;
    ~CompiledHelp();

    bool ok() const { return error_.empty(); }
    // Why the file could not be used, in words for the reader; empty when ok.
    const std::string& error() const { return error_; }

    // Names of the entries, each starting with "/", in the file's order; the
    // archive's own bookkeeping entries (those starting "/#" or "/$" and the
    // storage sections) are left out.
    std::vector<std::string> entryNames() const;

    // The bytes of an entry. `name` is a path inside the file, with or
    // without its leading "/"; letter case is ignored, as the pages' links
    // were written for a system that ignores it. Nothing when there is no
    // such entry or it cannot be unpacked.
    std::optional<std::string> read(std::string_view name) const;

    // The page shown first, as an entry name starting with "/": the one the
    // file names, or else index.htm(l) or default.htm(l), or else the first
    // page in the file. Empty when the file holds no page.
    const std::string& defaultTopic() const { return defaultTopic_; }
    // The title the file gives itself; may be empty.
    const std::string& title() const { return title_; }
    // The table of contents; empty when the file has none.
    const std::vector<SitemapEntry>& contents() const { return contents_; }

  private:
    struct Archive;
    CompiledHelp();
    void readSystemEntry();
    void chooseDefaultTopic();
    void readContents();

    std::unique_ptr<Archive> archive_;
    std::string error_;
    std::string defaultTopic_;
    std::string title_;
    std::string contentsFile_;
    std::vector<SitemapEntry> contents_;
};

}  // namespace platform::help
