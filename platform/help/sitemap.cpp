// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/help/sitemap.h"

#include <cctype>
#include <cstdint>
#include <optional>

#include "platform/text/encodings.h"

namespace platform::help {

namespace {

// Deeper lists are added to the deepest one kept.
constexpr std::size_t kMaxDepth = 32;

// A fixed set rather than std::isspace, so the result does not depend on the locale.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// The character a reference such as "amp", "#38" or "#x26" stands for.
std::optional<std::uint32_t> referenced(std::string_view ref) {
    // Decimal follows "#" and hex follows "#x" or "#X"; "#x26" gives 2*16+6 = 38. At most seven
    // digits keep the value within 32 bits, and a lone "#" fails through the named table.
    if (ref.size() > 1 && ref[0] == '#') {
        const bool hex = ref[1] == 'x' || ref[1] == 'X';
        const std::string_view digits = ref.substr(hex ? 2 : 1);
        if (digits.empty() || digits.size() > 7) {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        for (char c : digits) {
            // Letters count only in hex, and any other character rejects the whole reference.
            const int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                          : hex && std::isxdigit(static_cast<unsigned char>(c))
                              ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                              : -1;
            if (d < 0) {
                return std::nullopt;
            }
            value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
        }
        return value;
    }
    // Only these six names are known, matched in any letter case, so "&AMP;" also gives "&".
    static constexpr struct {
        std::string_view name;
        std::uint32_t cp;
    } kNamed[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0}};
    const std::string name = lowerAscii(ref);
    for (const auto& n : kNamed) {
        if (name == n.name) {
            return n.cp;
        }
    }
    return std::nullopt;
}

// Attribute text as UTF-8, with its character references decoded.
std::string decodeText(std::string_view raw) {
    const std::string text = decodeForDisplay(raw);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            const std::size_t semi = text.find(';', i + 1);
            // Only a ';' within ten characters of the '&' ends a reference. "&#65;" becomes "A",
            // while "R&D" or an unknown name is copied as written.
            if (semi != std::string::npos && semi - i <= 10) {
                if (const auto cp = referenced(std::string_view(text).substr(i + 1, semi - i - 1))) {
                    // A reference to nothing, a surrogate or past Unicode shows as U+FFFD.
                    const bool valid = *cp != 0 && *cp <= 0x10FFFF && (*cp < 0xD800 || *cp > 0xDFFF);
                    appendUtf8(out, valid ? static_cast<char32_t>(*cp) : U'\uFFFD');
                    i = semi;
                    continue;
                }
            }
        }
        out += text[i];
    }
    return out;
}

// Attribute values are views into the text given to readTag, so a Tag must not outlive it;
// parseSitemap uses each tag within one pass of its loop.
struct Tag {
    std::string name;                                                  // lower case; "/ul" for an end tag
    std::vector<std::pair<std::string, std::string_view>> attributes;  // names lower case

    // The first attribute with the name wins, and `wanted` must be lower case.
    std::optional<std::string_view> attribute(std::string_view wanted) const {
        for (const auto& [key, value] : attributes) {
            if (key == wanted) {
                return value;
            }
        }
        return std::nullopt;
    }
};

// Reads the tag whose "<" is at `pos`; moves `pos` past its ">".
Tag readTag(std::string_view html, std::size_t& pos) {
    Tag tag;
    std::size_t i = pos + 1;
    const std::size_t nameStart = i;
    // The name runs to whitespace or '>', so "</UL>" gives "/ul" and "<br/>" gives "br/".
    while (i < html.size() && !isSpace(html[i]) && html[i] != '>') {
        ++i;
    }
    tag.name = lowerAscii(html.substr(nameStart, i - nameStart));
    // Each pass reads one attribute after skipping spaces and slashes. An empty key still moves
    // `i` forward, past '=' and its value, so the loop always advances.
    while (i < html.size() && html[i] != '>') {
        while (i < html.size() && (isSpace(html[i]) || html[i] == '/')) {
            ++i;
        }
        const std::size_t keyStart = i;
        while (i < html.size() && !isSpace(html[i]) && html[i] != '=' && html[i] != '>') {
            ++i;
        }
        std::string key = lowerAscii(html.substr(keyStart, i - keyStart));
        while (i < html.size() && isSpace(html[i])) {
            ++i;
        }
        std::string_view value;
        if (i < html.size() && html[i] == '=') {
            ++i;
            while (i < html.size() && isSpace(html[i])) {
                ++i;
            }
            if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
                // A quote left open takes the rest of the input as the value; `value="a b"` gives
                // "a b", while an unquoted value stops at the first space.
                const char quote = html[i++];
                const std::size_t end = html.find(quote, i);
                const std::size_t stop = end == std::string_view::npos ? html.size() : end;
                value = html.substr(i, stop - i);
                i = end == std::string_view::npos ? html.size() : end + 1;
            } else {
                const std::size_t valueStart = i;
                while (i < html.size() && !isSpace(html[i]) && html[i] != '>') {
                    ++i;
                }
                value = html.substr(valueStart, i - valueStart);
            }
        }
        if (!key.empty()) {
            tag.attributes.emplace_back(std::move(key), value);
        }
    }
    // A tag without '>' moves `pos` to the end, which ends the caller's scan.
    pos = i < html.size() ? i + 1 : html.size();
    return tag;
}

}  // namespace

// Text between tags is ignored: only <ul>, </ul>, <object>, <param> and </object> shape the
// result.
std::vector<SitemapEntry> parseSitemap(std::string_view html) {
    std::vector<SitemapEntry> root;
    // The lists being filled, innermost last. Only the innermost grows, so
    // the pointers to the outer ones stay valid.
    std::vector<std::vector<SitemapEntry>*> lists{&root};
    // One flag per open <ul>: whether it began a nested list.
    std::vector<bool> openLists;
    std::optional<SitemapEntry> item;  // inside <object type="text/sitemap">

    std::size_t pos = 0;
    while ((pos = html.find('<', pos)) != std::string_view::npos) {
        // A commented-out tag is skipped whole, and a comment never closed ends the parse.
        if (html.substr(pos, 4) == "<!--") {
            const std::size_t end = html.find("-->", pos + 4);
            pos = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        const Tag tag = readTag(html, pos);
        if (tag.name == "ul") {
            // The first list is the contents itself; a nested one belongs to
            // the line before it.
            auto& current = *lists.back();
            // A <ul> nests only inside an open list, below kMaxDepth, when there is an entry to
            // hang it on. In "<ul><li>A<ul><li>B</ul></ul>", A goes to root and B into A's
            // children; otherwise the inner entries stay flat in the current list.
            const bool nests = !openLists.empty() && lists.size() < kMaxDepth && !current.empty();
            if (nests) {
                lists.push_back(&current.back().children);
            }
            openLists.push_back(nests);
        } else if (tag.name == "/ul") {
            // A </ul> with no open list is ignored, and one whose <ul> did not nest leaves `lists`
            // unchanged.
            if (!openLists.empty()) {
                if (openLists.back()) {
                    lists.pop_back();
                }
                openLists.pop_back();
            }
        } else if (tag.name == "object") {
            const auto type = tag.attribute("type");
            // The type is matched in any letter case. A second sitemap object before "/object"
            // replaces the open item, while an object of another type leaves it as it was.
            if (type && lowerAscii(*type) == "text/sitemap") {
                item.emplace();
            }
        } else if (tag.name == "param" && item) {
            const auto key = tag.attribute("name");
            const auto value = tag.attribute("value");
            if (key && value) {
                const std::string which = lowerAscii(*key);
                // Only the first Name and the first Local are kept, and later duplicates are
                // ignored.
                if (which == "name" && item->name.empty()) {
                    item->name = decodeText(*value);
                } else if (which == "local" && item->local.empty()) {
                    item->local = decodeText(*value);
                }
            }
        } else if (tag.name == "/object" && item) {
            // An item with neither a name nor a target is dropped; the others go into the
            // innermost open list.
            if (!item->name.empty() || !item->local.empty()) {
                lists.back()->push_back(std::move(*item));
            }
            item.reset();
        }
    }
    return root;
}

}  // namespace platform::help
