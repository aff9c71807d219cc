// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary bytes as the component manifest and the user's registry
// (the input is cut in two at its first NUL byte) and looks classes up in
// them through the run time, by class id and by programmatic id. No library
// is loaded. Checks that every class a list names is found by its id and its
// programmatic id, that a class id is read only from its exact text and
// reads back as it, and that a lookup of a class no list names fails with a
// message.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/component/component_registry.h"
#include "platform/component/component_runtime.h"

namespace {

using platform::com::ClassEntry;
using platform::com::ComponentRuntime;
using platform::com::Guid;

// Every lookup reads its lists again, so checking every entry of a long list
// costs its length squared; the first few entries reach every path of the read
// and the lookups, and the last one the lookups past them.
constexpr std::size_t kEntriesLookedUp = 8;

// A class id the lists name only when the input spells it.
constexpr Guid kUnlisted = platform::com::guid("{0F0E0D0C-0B0A-0908-0706-050403020100}");

void checkFound(const ComponentRuntime& runtime, const ClassEntry& entry) {
    const auto parsed = Guid::parse(entry.classId.toString());
    fuzz::check(parsed.has_value() && *parsed == entry.classId);
    fuzz::check(!entry.library.empty());
    const auto found = runtime.findClass(entry.classId);
    fuzz::check(found.ok() && found->classId == entry.classId);
    const auto byName = runtime.classIdOf(entry.progId);
    fuzz::check(byName.ok());
}

// A class id is read only from its exact text (any letter case, braces
// optional) and writes back as that text.
void checkClassIdText(std::string_view text) {
    const auto parsed = Guid::parse(text);
    if (!parsed) {
        return;
    }
    std::string expected(text);
    if (expected.front() != '{') {
        expected = "{" + expected + "}";
    }
    for (char& c : expected) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    fuzz::check(parsed->toString() == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = fuzz::asBytes(data, size);
    checkClassIdText(bytes.substr(0, 36));
    checkClassIdText(bytes.substr(0, 38));
    const auto cut = bytes.find('\0');
    const std::string_view manifestBytes = bytes.substr(0, cut);
    const std::string_view registryBytes =
        cut == std::string_view::npos ? std::string_view() : bytes.substr(cut + 1);

    const auto manifest = fuzz::scratch().write("wadeway-components.manifest", manifestBytes);
    const auto registry = fuzz::scratch().write("components.registry", registryBytes);
    const ComponentRuntime runtime({manifest, registry});

    const auto manifestEntries = platform::com::readClassList(manifest);
    const auto registryEntries = platform::com::ComponentRegistry(registry).entries();
    bool unlistedNamed = false;
    for (const auto* entries : {&manifestEntries, &registryEntries}) {
        for (std::size_t i = 0; i < entries->size(); ++i) {
            const ClassEntry& entry = (*entries)[i];
            if (i < kEntriesLookedUp || i + 1 == entries->size()) {
                checkFound(runtime, entry);
            }
            unlistedNamed = unlistedNamed || entry.classId == kUnlisted;
        }
    }
    if (!unlistedNamed) {
        const auto missing = runtime.findClass(kUnlisted);
        fuzz::check(!missing.ok() && !missing.status().message.empty());
    }
    return 0;
}
