// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/help/compiled_help.h"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using platform::help::CompiledHelp;
using platform::help::parseSitemap;
using platform::help::SitemapEntry;

namespace {

using wadeway_test::TempFolder;

// The help file kept in the source tree, opened by ShippedHelpTest and read raw by shippedBytes().
const fs::path kShippedHelp = fs::path(WADEWAY_SOURCE_DIR) / "data" / "help files" / "Help.chm";

// Lower-cases byte by byte. The cast to unsigned char keeps bytes above 127 from reaching tolower
// as negative values, which would be undefined.
std::string lowered(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// ------------------------------------------------------------ table of contents

std::string item(const std::string& name, const std::string& local = {}) {
    // Builds one contents line in sitemap markup. Without a local page, the Local param is left
    // out, giving a heading like "Playing" that only holds children.
    std::string s = "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"" + name + "\">";
    if (!local.empty()) {
        s += "<param name=\"Local\" value=\"" + local + "\">";
    }
    return s + "</OBJECT>\n";
}

// A <UL> that follows a line becomes that line's children. The site-properties object before the
// list is skipped, because only text/sitemap objects become lines.
TEST(SitemapTest, NestedListsBecomeATreeUnderTheLineBeforeThem) {
    const std::string html =
        "<HTML><BODY><OBJECT type=\"text/site properties\">"
        "<param name=\"Name\" value=\"not a line\"></OBJECT>\n<UL>" +
        item("Welcome", "index.htm") + item("Playing") + "<UL>" + item("Start", "start.htm") +
        item("Rules", "rules.htm") + "<UL>" + item("Scoring", "rules.htm#score") + "</UL></UL>" +
        item("Files", "files.htm") + "</UL></BODY></HTML>";

    // The expected tree has three levels: Playing has no page of its own but holds Start and
    // Rules, and Rules holds Scoring.
    const std::vector<SitemapEntry> expected = {
        {"Welcome", "index.htm", {}},
        {"Playing",
         "",
         {{"Start", "start.htm", {}}, {"Rules", "rules.htm", {{"Scoring", "rules.htm#score", {}}}}}},
        {"Files", "files.htm", {}},
    };
    EXPECT_EQ(parseSitemap(html), expected);
}

// The expected result has only two lines: the commented-out "Hidden" line yields nothing, and "A
// &amp; B" is decoded as a name would be.
TEST(SitemapTest, ToleratesHowHandWrittenSiteMapsLook) {
    // Lower-case tags, single and missing quotes, a comment hiding a line, a
    // list before any line, a stray close and an unclosed list at the end.
    const std::string html =
        "<ul><ul><li><object TYPE='text/sitemap'><PARAM NAME=name VALUE='A &amp; B'>"
        "<param name=local value=a.htm></object><!-- " +
        item("Hidden", "h.htm") + " --></ul></ul></ul>" + "<ul>" + item("Last", "z.htm");

    const std::vector<SitemapEntry> expected = {{"A & B", "a.htm", {}}, {"Last", "z.htm", {}}};
    EXPECT_EQ(parseSitemap(html), expected);
}

// A name as written in the sitemap, and the UTF-8 text expected after decoding.
struct NameCase {
    const char* raw;
    const char* shown;
};

class SitemapNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(SitemapNameTest, NamesAreDecodedForDisplay) {
    const auto entries = parseSitemap(item(GetParam().raw, "x.htm"));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, GetParam().shown);
}

// Named, decimal and hex character references are decoded. A byte that is not valid UTF-8 is read
// as Windows-1252, while valid UTF-8 passes through. Unknown or malformed references stay as
// written. Code point 0 and values above U+10FFFF each become U+FFFD.
INSTANTIATE_TEST_SUITE_P(Cases, SitemapNameTest,
                         ::testing::Values(NameCase{"Q&amp;A files", "Q&A files"},
                                           NameCase{"&lt;b&gt; &quot;x&quot; &#39;y&#39;", "<b> \"x\" 'y'"},
                                           NameCase{"caf&#xE9; &#233;", "caf\xC3\xA9 \xC3\xA9"},
                                           NameCase{"caf\xE9", "caf\xC3\xA9"},      // Windows-1252
                                           NameCase{"caf\xC3\xA9", "caf\xC3\xA9"},  // UTF-8 as it stands
                                           NameCase{"&bogus; &#xZZ; & alone", "&bogus; &#xZZ; & alone"},
                                           NameCase{"&#0;&#x110000;", "\xEF\xBF\xBD\xEF\xBF\xBD"}));

// Two thousand nested lists, each holding one line, must still give all 2000 lines. Yet no line
// may sit deeper than 32, so nesting past some limit is flattened rather than followed by
// recursion.
TEST(SitemapTest, VeryDeepNestingIsFlattenedNotRecursedInto) {
    std::string html;
    for (int i = 0; i < 2000; ++i) {
        html += "<UL>" + item("x", "x.htm");
    }
    const auto entries = parseSitemap(html);

    std::size_t depth = 0;
    std::size_t count = 0;
    // A std::function is used so the lambda can call itself. It records the deepest level reached
    // and counts every entry.
    std::function<void(const std::vector<SitemapEntry>&, std::size_t)> walk = [&](const auto& list,
                                                                                  std::size_t d) {
        for (const auto& e : list) {
            depth = std::max(depth, d);
            ++count;
            walk(e.children, d + 1);
        }
    };
    walk(entries, 1);
    EXPECT_EQ(count, 2000u);
    EXPECT_LE(depth, 32u);
}

// ------------------------------------------------------------ the shipped file

class ShippedHelpTest : public ::testing::Test {
  protected:
    // The file is opened once for the whole suite and shared by its tests; TearDownTestSuite frees
    // it.
    static void SetUpTestSuite() { help_ = new CompiledHelp(CompiledHelp::open(kShippedHelp)); }
    static void TearDownTestSuite() {
        delete help_;
        help_ = nullptr;
    }
    static CompiledHelp* help_;
};
CompiledHelp* ShippedHelpTest::help_ = nullptr;

TEST_F(ShippedHelpTest, OpensOnItsWelcomePageWithTitleAndContents) {
    ASSERT_TRUE(help_->ok()) << help_->error();
    EXPECT_EQ(help_->title(), "Wadeway Help");
    // The default topic is compared in lower case, so only its spelling is fixed, not its letter
    // case.
    EXPECT_EQ(lowered(help_->defaultTopic()), "/index.htm");
    const auto page = help_->read(help_->defaultTopic());
    ASSERT_TRUE(page.has_value());
    EXPECT_NE(page->find("Wadeway Help"), std::string::npos);

    ASSERT_GE(help_->contents().size(), 4u);
    EXPECT_EQ(help_->contents()[0].name, "Welcome to Wadeway");
    EXPECT_EQ(help_->contents()[1].name, "Playing a game");
    EXPECT_FALSE(help_->contents()[1].children.empty());
}

// Lookups ignore letter case and add a missing leading slash; an empty name finds nothing.
TEST_F(ShippedHelpTest, EntriesAreFoundWhateverTheLetterCaseOrLeadingSlash) {
    const auto exact = help_->read("/index.htm");
    ASSERT_TRUE(exact.has_value());
    EXPECT_EQ(help_->read("INDEX.HTM"), exact);
    EXPECT_EQ(help_->read("/Index.Htm"), exact);
    EXPECT_FALSE(help_->read("/nowhere.htm").has_value());
    EXPECT_FALSE(help_->read("").has_value());
}

// Every page the contents or a link leads to, and every picture and style
// sheet a page uses, is in the file: a page left out of the project would
// otherwise only show up as an empty window in a classroom.
TEST_F(ShippedHelpTest, EveryLinkPictureAndContentsLineLeadsToAnEntryOfTheFile) {
    // Entry names are lower-cased once so that has() can match any casing.
    std::set<std::string> names;
    for (const std::string& name : help_->entryNames()) {
        names.insert(lowered(name));
    }
    // A target is reduced to the form stored in names: the #fragment is cut, a leading slash is
    // added and it is lower-cased. So "rules.htm#score" becomes "/rules.htm".
    const auto has = [&](std::string target) {
        target = target.substr(0, target.find('#'));
        return names.count(lowered(target.front() == '/' ? target : "/" + target)) != 0;
    };

    std::function<void(const std::vector<SitemapEntry>&)> walk = [&](const auto& list) {
        for (const auto& e : list) {
            if (!e.local.empty()) {
                EXPECT_TRUE(has(e.local)) << "contents line " << e.name << " -> " << e.local;
            }
            walk(e.children);
        }
    };
    walk(help_->contents());

    // Captures the double-quoted value of href or src in any letter case; single-quoted or
    // unquoted values are not matched.
    const std::regex reference(R"re((?:href|src)\s*=\s*"([^"]+)")re", std::regex::icase);
    int pages = 0;
    for (const std::string& name : help_->entryNames()) {
        if (!name.ends_with(".htm")) {
            continue;
        }
        ++pages;
        const auto page = help_->read(name);
        ASSERT_TRUE(page.has_value()) << name;
        for (std::sregex_iterator it(page->begin(), page->end(), reference), end; it != end; ++it) {
            const std::string target = (*it)[1];
            // In-page anchors point into the same page and need no entry.
            if (target.starts_with('#')) {
                continue;
            }
            EXPECT_TRUE(has(target)) << name << " -> " << target;
        }
    }
    // The page count guards against a scan that passes because it found nothing.
    EXPECT_GE(pages, 10);
    EXPECT_TRUE(names.count("/pictures/board.png"));
}

// ------------------------------------------------------------ unusable files

struct UnusableCase {
    // what names the case and becomes its test name; make builds the bad file inside the folder
    // and returns its path.
    const char* what;
    std::function<fs::path(const TempFolder&)> make;
};

class UnusableHelpTest : public ::testing::TestWithParam<UnusableCase> {};

// However the file is unusable, it must report a reason and offer no topic, no contents and no
// page.
TEST_P(UnusableHelpTest, IsRefusedWithAReasonAndNothingToShow) {
    TempFolder folder;
    const CompiledHelp help = CompiledHelp::open(GetParam().make(folder));

    EXPECT_FALSE(help.ok());
    EXPECT_FALSE(help.error().empty());
    EXPECT_TRUE(help.defaultTopic().empty());
    EXPECT_TRUE(help.contents().empty());
    EXPECT_FALSE(help.read("/index.htm").has_value());
}

std::string shippedBytes() {
    return TempFolder::read(kShippedHelp);
}

// The cases are, in order: no file, a folder, zero bytes, plain HTML, the shipped file's first 96
// bytes, and a file one byte over the size limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableHelpTest,
    ::testing::Values(
        UnusableCase{"missing", [](const TempFolder& f) { return f / "Help.chm"; }},
        UnusableCase{"folder",
                     [](const TempFolder& f) {
                         fs::create_directories(f / "Help.chm");
                         return f / "Help.chm";
                     }},
        UnusableCase{"empty", [](const TempFolder& f) { return f.write("Help.chm", ""); }},
        UnusableCase{"text", [](const TempFolder& f) { return f.write("Help.chm", "<html>Help</html>"); }},
        UnusableCase{"header only",
                     [](const TempFolder& f) { return f.write("Help.chm", shippedBytes().substr(0, 96)); }},
        UnusableCase{"huge",
                     [](const TempFolder& f) {
                         // The file starts with the real signature, so only its size can be the
                         // reason it is refused.
                         const fs::path p = f.write("Help.chm", "ITSF");
                         fs::resize_file(p, CompiledHelp::kMaxFileBytes + 1);  // sparse: costs nothing
                         return p;
                     }}),
    [](const ::testing::TestParamInfo<UnusableCase>& p) {
        // Parameter names may not contain spaces, so "header only" becomes header_only.
        std::string name = p.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// A file damaged past its header may open; what it cannot give, it must
// refuse, and what it gives must be the pages it holds.
TEST(DamagedHelpTest, TruncatedOrScribbledFilesGiveTheirPagesOrNothing) {
    const std::string good = shippedBytes();
    const CompiledHelp original = CompiledHelp::fromBytes(good);
    ASSERT_TRUE(original.ok());

    std::vector<std::string> damaged;
    // Cuts at a quarter, at half, and just short of the end.
    for (std::size_t keep : {good.size() / 4, good.size() / 2, good.size() - 100}) {
        damaged.push_back(good.substr(0, keep));
    }
    // Flips bits in a 512-byte run at three offsets, each run clipped to the data's end.
    for (std::size_t at : {good.size() / 8, good.size() / 3, good.size() * 2 / 3}) {
        std::string scribbled = good;
        for (std::size_t i = at; i < at + 512 && i < scribbled.size(); ++i) {
            scribbled[i] = static_cast<char>(scribbled[i] ^ 0x5A);
        }
        damaged.push_back(scribbled);
    }
    for (const std::string& bytes : damaged) {
        const CompiledHelp help = CompiledHelp::fromBytes(bytes);
        if (!help.ok()) {
            EXPECT_FALSE(help.error().empty());
            continue;
        }
        for (const std::string& name : original.entryNames()) {
            const auto page = help.read(name);
            // A page counts as intact when its size matches the undamaged file's page of the same
            // name; otherwise it must not be returned at all.
            if (page && page->size() == original.read(name)->size()) {
                continue;  // undamaged, or damaged in a way no checksum shows: either is shown
            }
            EXPECT_FALSE(page.has_value()) << name;
        }
    }
}

}  // namespace
