// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text/translation.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

namespace platform {

namespace {

// The process-wide catalogue behind tr(). It is a function-local static, so it exists from the
// first call. An empty optional means no catalogue, and tr() then returns the English text.
std::optional<Catalogue>& current() {
    static std::optional<Catalogue> catalogue;
    return catalogue;
}

// Reads the four bytes at `at` as one 32-bit word, least significant byte first, or most
// significant first when `swapped`: bytes 01 02 03 04 give 0x04030201, or 0x01020304 swapped. The
// caller must make sure that at + 4 does not pass the end.
std::uint32_t word(std::string_view bytes, std::size_t at, bool swapped) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        const auto b = static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
        v |= static_cast<std::uint32_t>(b) << (swapped ? 8 * (3 - i) : 8 * i);
    }
    return v;
}

// "de_AT.UTF-8@euro" -> "de_AT@euro", "de_AT", "de@euro", "de".
void addWithPlainerForms(std::string name, std::vector<std::string>& out) {
    // Skips empty strings and names already in `out`, so a form reached from an earlier wanted
    // language is not listed again.
    const auto add = [&out](const std::string& s) {
        if (!s.empty() && std::find(out.begin(), out.end(), s) == out.end()) {
            out.push_back(s);
        }
    };
    // The browser names languages as "de-AT".
    for (char& c : name) {
        if (c == '-') {
            c = '_';
        }
    }
    // The modifier is cut off before the dot, so a dot after '@' stays in the modifier and does
    // not cut it short. For "de-AT.UTF-8@euro", the name becomes "de_AT" and the modifier "@euro".
    std::string modifier;
    if (const auto at = name.find('@'); at != std::string::npos) {
        modifier = name.substr(at);
        name.erase(at);
    }
    if (const auto dot = name.find('.'); dot != std::string::npos) {
        name.erase(dot);
    }
    // Without an underscore, `language` is the whole name and only the name itself, with and
    // without the modifier, is added.
    const auto underscore = name.find('_');
    const std::string language = name.substr(0, underscore);
    if (!modifier.empty()) {
        add(name + modifier);
    }
    add(name);
    if (underscore != std::string::npos) {
        if (!modifier.empty()) {
            add(language + modifier);
        }
        add(language);
    }
}

bool isEnglishAsWritten(std::string_view name) {
    return name == "C" || name == "POSIX" || name.starts_with("C.") || name.starts_with("C@");
}

}  // namespace

// The text is returned by value, so nothing depends on the catalogue outliving the call.
std::string tr(std::string_view english) {
    if (const std::optional<Catalogue>& catalogue = current()) {
        if (const std::string* translated = catalogue->find(english)) {
            return *translated;
        }
    }
    return std::string(english);
}

// A trace: "%2 of %1" with {"5", "3"} gives "3 of 5". A '%' as the last character is copied as it
// stands.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size()) {
            const char next = pattern[i + 1];
            if (next == '%') {
                out += '%';
                ++i;
                continue;
            }
            // Only one digit is read, so "%10" is argument 1 followed by "0". "%0" and a number
            // beyond args.size() are left in the text.
            if (next >= '1' && next <= '9' && static_cast<std::size_t>(next - '1') < args.size()) {
                out += *(args.begin() + (next - '1'));
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

std::optional<Catalogue> Catalogue::fromBytes(std::string_view bytes, std::string& error) {
    // These 28 bytes cover every header word read below, the last at offset 16.
    if (bytes.size() < 28) {
        error = "too short for a catalogue";
        return std::nullopt;
    }
    bool swapped = false;
    // The magic word is tried in both byte orders. Whichever matches fixes the order of every
    // later word.
    if (word(bytes, 0, false) == 0x950412deU) {
        swapped = false;
    } else if (word(bytes, 0, true) == 0x950412deU) {
        swapped = true;
    } else {
        error = "not a compiled catalogue (no magic number)";
        return std::nullopt;
    }
    // The high 16 bits of the revision word are the major revision. Anything above 1 is refused,
    // and the low 16 bits are not checked.
    if ((word(bytes, 4, swapped) >> 16) > 1) {
        error = "a catalogue of an unknown major revision";
        return std::nullopt;
    }
    // The values are widened to 64 bits, so count * 8 and the sums below cannot wrap. Each table
    // entry is 8 bytes, a length and then an offset. The check keeps every entry of both tables
    // within the bytes, which is what lets stringAt read its words.
    const std::uint64_t count = word(bytes, 8, swapped);
    const std::uint64_t originals = word(bytes, 12, swapped);
    const std::uint64_t translations = word(bytes, 16, swapped);
    if (originals + count * 8 > bytes.size() || translations + count * 8 > bytes.size()) {
        error = "its tables lie beyond its end";
        return std::nullopt;
    }
    const auto stringAt = [&](std::uint64_t table, std::uint64_t i, std::string_view& out) {
        const std::uint64_t length = word(bytes, static_cast<std::size_t>(table + i * 8), swapped);
        const std::uint64_t offset = word(bytes, static_cast<std::size_t>(table + i * 8 + 4), swapped);
        // Checks that the string itself, not only its table entry, lies within the bytes.
        if (offset + length > bytes.size()) {
            return false;
        }
        out = bytes.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
        return true;
    };
    Catalogue catalogue;
    for (std::uint64_t i = 0; i < count; ++i) {
        std::string_view original;
        std::string_view translation;
        if (!stringAt(originals, i, original) || !stringAt(translations, i, translation)) {
            error = "an entry lies beyond its end";
            return std::nullopt;
        }
        // The header (empty text), entries with a context and plural entries
        // are none of the suite's.
        if (original.empty() || original.find('\x04') != std::string_view::npos ||
            original.find('\0') != std::string_view::npos || translation.empty()) {
            continue;
        }
        // emplace keeps the first translation for an original that occurs twice, and later ones
        // are dropped.
        catalogue.entries_.emplace(std::string(original), std::string(translation));
    }
    return catalogue;
}

std::optional<Catalogue> Catalogue::load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be opened";
        return std::nullopt;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "cannot be read";
        return std::nullopt;
    }
    return fromBytes(bytes, error);
}

// The returned pointer stays valid while this catalogue lives. Once useCatalogue replaces the
// current catalogue, pointers taken from it are no longer valid.
const std::string* Catalogue::find(std::string_view english) const {
    const auto it = entries_.find(std::string(english));
    return it == entries_.end() ? nullptr : &it->second;
}

std::vector<std::string> wantedLanguages(const std::function<const char*(const char*)>& getenv) {
    const auto value = [&getenv](const char* name) -> std::string {
        const char* v = getenv(name);
        return v == nullptr ? std::string() : std::string(v);
    };
    std::vector<std::string> names;
    if (const std::string list = value("LANGUAGE"); !list.empty()) {
        std::size_t start = 0;
        // `end` is clamped to the size, and empty pieces are skipped. "fr::de:" yields "fr" and
        // "de", and the loop stops when `start` passes the size.
        while (start <= list.size()) {
            const std::size_t end = std::min(list.find(':', start), list.size());
            if (end > start) {
                names.push_back(list.substr(start, end - start));
            }
            start = end + 1;
        }
    } else {
        // Only the first non-empty variable is used, so LANG is read only when LC_ALL and
        // LC_MESSAGES are unset or empty.
        for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            if (std::string v = value(variable); !v.empty()) {
                names.push_back(std::move(v));
                break;
            }
        }
    }
    std::vector<std::string> languages;
    for (const std::string& name : names) {
        // A "C" or "POSIX" entry ends the list: "fr:C:de" wants only French.
        if (isEnglishAsWritten(name)) {
            break;
        }
        addWithPlainerForms(name, languages);
    }
    return languages;
}

std::optional<Catalogue> findCatalogue(const std::vector<std::string>& languages,
                                       const std::vector<std::filesystem::path>& localeDirs,
                                       std::string_view domain, std::string* foundLanguage) {
    for (const std::string& language : languages) {
        // English is what the code holds: a catalogue for it is not looked for.
        if (language == "en" || language.starts_with("en_") || language.starts_with("en@")) {
            return std::nullopt;
        }
        // Languages form the outer loop, so a better-wanted language found in any folder wins over
        // the folder order.
        for (const std::filesystem::path& dir : localeDirs) {
            const std::filesystem::path file = dir / language / "LC_MESSAGES" / (std::string(domain) + ".mo");
            std::error_code ec;
            // The error_code forms do not throw, so a path that cannot be checked counts as
            // absent. A catalogue that fails to load is passed over, and its error is dropped.
            if (!std::filesystem::is_regular_file(file, ec)) {
                continue;
            }
            std::string error;
            if (std::optional<Catalogue> catalogue = Catalogue::load(file, error)) {
                if (foundLanguage != nullptr) {
                    *foundLanguage = language;
                }
                return catalogue;
            }
        }
    }
    return std::nullopt;
}

void useCatalogue(std::optional<Catalogue> catalogue) {
    current() = std::move(catalogue);
}

const Catalogue* currentCatalogue() {
    const std::optional<Catalogue>& catalogue = current();
    return catalogue ? &*catalogue : nullptr;
}

std::vector<std::filesystem::path> localeDirsFor(const std::filesystem::path& programDir,
                                                 const std::filesystem::path& configuredLocaleDir) {
    std::vector<std::filesystem::path> dirs;
    if (!programDir.empty()) {
        // For example, /opt/x/bin gives /opt/x/bin/../share/locale.
        dirs.push_back(programDir / ".." / "share" / "locale");
    }
    if (!configuredLocaleDir.empty()) {
        dirs.push_back(configuredLocaleDir);
    }
    return dirs;
}

std::string chooseLanguage(const std::filesystem::path& programDir,
                           const std::filesystem::path& configuredLocaleDir) {
    std::filesystem::path dir = programDir;
    if (dir.empty()) {
        // Read before the toolkit starts: the command-line help is translated too.
        std::error_code ec;
        // If the link cannot be read, `dir` stays empty and only the configured folder is
        // searched.
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (!ec) {
            dir = program.parent_path();
        }
    }
    std::string language;
    useCatalogue(findCatalogue(wantedLanguages([](const char* name) { return std::getenv(name); }),
                               localeDirsFor(dir, configuredLocaleDir), kTextDomain, &language));
    // `language` is set only when a catalogue is found, so this returns empty for English.
    return currentCatalogue() != nullptr ? language : std::string();
}

// `previous_` takes a copy of the current catalogue before useCatalogue replaces it. The
// destructor puts it back, so nested scopes restore correctly only when they end in reverse order.
ScopedCatalogue::ScopedCatalogue(std::optional<Catalogue> catalogue) : previous_(current()) {
    useCatalogue(std::move(catalogue));
}

ScopedCatalogue::~ScopedCatalogue() {
    useCatalogue(std::move(previous_));
}

}  // namespace platform
