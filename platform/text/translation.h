// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

// Every text a user reads passes tr(): the English text as it stands in the
// code is the key and the fallback, so a program without a catalogue for the
// user's language shows exactly the English texts.
//
// The sources mark texts for the catalogue template with two keywords (the
// template is extracted with xgettext --keyword=tr --keyword=trNoop):
//   tr("Quit")           translated where it stands;
//   trNoop("Quit")       only marked, in a table of constants; the code that
//                        shows it passes it through tr() then.
// A text with changing parts keeps them as %1, %2... in one sentence, so a
// translation may put them where its language wants them:
//   fill(tr("The countdown stays at %1 seconds."), {std::to_string(n)})
// A caption with an "&" accelerator is one text: its translation carries its
// own "&".
std::string tr(std::string_view english);
constexpr const char* trNoop(const char* english) {
    return english;
}

// Puts args[0] in place of %1, args[1] of %2 ... (up to %9); "%%" is one "%".
// A placeholder without its argument stays as it is.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> args);

// A compiled catalogue: the binary form msgfmt writes (.mo), in either byte
// order. Plural forms and contexts are not used by the suite and are skipped.
class Catalogue {
  public:
    // Null with `error` said when the bytes are not a catalogue.
    static std::optional<Catalogue> fromBytes(std::string_view bytes, std::string& error);
    static std::optional<Catalogue> load(const std::filesystem::path& file, std::string& error);

    // The translation of `english`, or null when the catalogue has none.
    const std::string* find(std::string_view english) const;
    const std::unordered_map<std::string, std::string>& entries() const { return entries_; }

  private:
    std::unordered_map<std::string, std::string> entries_;
};

// The languages the user asked for, most wanted first, each followed by its
// plainer forms ("de_AT.UTF-8" gives "de_AT", "de"): LANGUAGE (a colon list)
// when set, else the first set one of LC_ALL, LC_MESSAGES and LANG. "C" and
// "POSIX" stand for English, the texts in the code: the list ends there.
// `getenv` reads the environment (tests pass their own).
std::vector<std::string> wantedLanguages(const std::function<const char*(const char*)>& getenv);

// The catalogue of the first wanted language found as
// <localeDir>/<language>/LC_MESSAGES/<domain>.mo in one of `localeDirs`,
// or null (English) when none is. `foundLanguage` says which one matched.
std::optional<Catalogue> findCatalogue(const std::vector<std::string>& languages,
                                       const std::vector<std::filesystem::path>& localeDirs,
                                       std::string_view domain, std::string* foundLanguage = nullptr);

// The catalogue tr() reads. Set once by a program's main before its first
// text; the language is a property of the whole process, like the locale the
// C library keeps, so every layer (down to the file check's report and the
// command-line help) reaches it without a translator threaded through it.
void useCatalogue(std::optional<Catalogue> catalogue);
const Catalogue* currentCatalogue();

// The suite's catalogue name and where a program finds it: the share folder
// beside an installed program or a build tree's bin folder, then the
// configured install location.
inline constexpr std::string_view kTextDomain = "wadeway";
std::vector<std::filesystem::path> localeDirsFor(const std::filesystem::path& programDir,
                                                 const std::filesystem::path& configuredLocaleDir);

// What a program's main does before its first text: the wanted languages
// from the environment, the catalogue from the locale folders (beside the
// running program when `programDir` is empty). Returns the language found,
// empty for English.
std::string chooseLanguage(const std::filesystem::path& programDir,
                           const std::filesystem::path& configuredLocaleDir);

// Sets a catalogue for the life of a scope and puts the previous one back.
class ScopedCatalogue {
  public:
    explicit ScopedCatalogue(std::optional<Catalogue> catalogue);
    ~ScopedCatalogue();
    ScopedCatalogue(const ScopedCatalogue&) = delete;
    ScopedCatalogue& operator=(const ScopedCatalogue&) = delete;

  private:
    std::optional<Catalogue> previous_;
};

}  // namespace platform
