// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/component/component_registry.h"
#include "platform/component/component_runtime.h"
#include "tests/support/temp_folder.h"

namespace platform::com {
namespace {

namespace fs = std::filesystem;

// Two fixed class ids shared by the tests below; the list files write them as text, and the tests
// expect them parsed back to these same values.
constexpr Guid kFirst = guid("{BE8AC802-C313-4448-BAA4-09FB0DA9AF1C}");
constexpr Guid kSecond = guid("{F49594FD-E2C8-4C6A-884B-1368F2A93694}");

// Gives each test a fresh, empty folder of its own, so that list and registry files from one test
// never reach another.
class ClassListFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp rewrites the trailing six X characters in place, so the pattern has to be a
        // writable buffer and has to end in exactly those six characters.
        std::string pattern = (fs::temp_directory_path() / "wadeway-classes-XXXXXX").string();
        // A failed mkdtemp stops the test here, before any file is written.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // Uses the error_code overload so that a folder that is already gone, or only partly
        // removed, does not throw from TearDown.
        fs::remove_all(folder, ec);
    }
    fs::path write(const std::string& name, const std::string& text) {
        // Binary mode keeps "\r\n" exactly as written. The temporary stream is flushed and closed
        // at the end of this statement, before the path is returned and read.
        std::ofstream(folder / name, std::ios::binary) << text;
        return folder / name;
    }
    fs::path folder;
};

// Of the six lines, only two survive: the comment line, the blank line, the line whose id is not a
// GUID and the line with only two fields are all dropped.
TEST_F(ClassListFiles, ReadsEntriesSkippingCommentsAndMalformedLinesAndResolvesRelativeLibraries) {
    const fs::path file =
        write("list",
              "# heading\r\n"
              "\n"
              "{BE8AC802-C313-4448-BAA4-09FB0DA9AF1C}\tOrbkey.RoundButton\tlibOrbkey.so\r\n"
              "not a guid\tX\tlib.so\n"
              "{F49594FD-E2C8-4C6A-884B-1368F2A93694}\tno library\n"
              "{F49594FD-E2C8-4C6A-884B-1368F2A93694}\tOrbkey.MyProperties\t/opt/x/lib Orbkey.so\n");

    const auto entries = readClassList(file);

    ASSERT_EQ(entries.size(), 2u);
    // The first entry's line ends in "\r\n", but the library name comes back without the carriage
    // return. Its relative name is resolved against the folder that holds the list file.
    EXPECT_EQ(entries[0], (ClassEntry{kFirst, "Orbkey.RoundButton", folder / "libOrbkey.so"}));
    // The absolute library path is kept as it stands, including the space inside it.
    EXPECT_EQ(entries[1], (ClassEntry{kSecond, "Orbkey.MyProperties", "/opt/x/lib Orbkey.so"}));
    // A list file that does not exist reads as an empty list, not as an error.
    EXPECT_TRUE(readClassList(folder / "missing").empty());
}

TEST_F(ClassListFiles, TheRegistryReplacesAnEntryOfTheSameClassAndRemovesByClassId) {
    // None of the folders on this path exist yet, and the add below still succeeds.
    const ComponentRegistry registry(folder / "config" / "wadeway" / "components.registry");
    ASSERT_TRUE(registry.add({{kFirst, "Old.Name", "/old/lib.so"}, {kSecond, "Page", "/lib/a.so"}}).ok());
    // Adding kFirst again replaces its old entry. The new entry lands after kSecond, which is why
    // the order expected below is kSecond, then kFirst.
    ASSERT_TRUE(registry.add({{kFirst, "Orbkey.RoundButton", "/new/lib.so"}}).ok());

    EXPECT_EQ(registry.entries(), (std::vector<ClassEntry>{{kSecond, "Page", "/lib/a.so"},
                                                           {kFirst, "Orbkey.RoundButton", "/new/lib.so"}}));

    // remove takes a list of class ids; only those entries leave the file.
    ASSERT_TRUE(registry.remove({kSecond}).ok());
    EXPECT_EQ(registry.entries(), (std::vector<ClassEntry>{{kFirst, "Orbkey.RoundButton", "/new/lib.so"}}));
    // After the writes, no sibling file with the suffix ".new" is left beside the registry.
    EXPECT_FALSE(fs::exists(registry.file().string() + ".new"));
}

TEST_F(ClassListFiles, TheManifestIsConsultedBeforeTheRegistry) {
    // kFirst appears in both files, and the manifest is passed first. Each lookup takes the first
    // file that lists the class, and a class listed only in a later file is still found.
    const fs::path manifest = write("manifest", kFirst.toString() + "\tFrom.Manifest\t/m/lib.so\n");
    const fs::path registry = write("registry", kFirst.toString() + "\tFrom.Registry\t/r/lib.so\n" +
                                                    kSecond.toString() + "\tOnly.Registry\t/r/lib.so\n");
    const ComponentRuntime runtime({manifest, registry});

    EXPECT_EQ(runtime.findClass(kFirst)->progId, "From.Manifest");
    EXPECT_EQ(runtime.findClass(kSecond)->progId, "Only.Registry");
    EXPECT_EQ(*runtime.classIdOf("Only.Registry"), kSecond);
    // A ProgID that no file lists gives ClassNotRegistered.
    EXPECT_EQ(runtime.classIdOf("Nobody.Home").status().code, StatusCode::ClassNotRegistered);
}

TEST(ComponentRegistryLocation, FollowsXdgConfigHomeAndFallsBackToDotConfig) {
    // The environment is shared by the whole process. The old value is therefore saved here and
    // put back below, and a variable that was unset before is left unset.
    const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
    // The text is copied because the pointer returned by getenv may no longer be usable after
    // setenv or unsetenv.
    const std::string xdg = savedXdg != nullptr ? savedXdg : "";
    const wadeway_test::TempFolder temp{"wadeway-xdg"};
    setenv("XDG_CONFIG_HOME", temp.path().c_str(), 1);
    const fs::path withXdg = ComponentRegistry::defaultFile();
    unsetenv("XDG_CONFIG_HOME");
    const fs::path withoutXdg = ComponentRegistry::defaultFile();
    if (savedXdg != nullptr) {
        setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
    }

    EXPECT_EQ(withXdg, temp / "wadeway/components.registry");
    // This expectation needs HOME to be set in the test's environment.
    EXPECT_EQ(withoutXdg, fs::path(std::getenv("HOME")) / ".config/wadeway/components.registry");
}

}  // namespace
}  // namespace platform::com
