#include "platform/program_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

class ProgramFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("wadeway-folder-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "Sound Files");
        fs::create_directories(root / "Help Files");
        write(root / "Sound Files" / "Applause.wav", "real");
        write(root / "wadeway.ini", "ini");
    }
    void TearDown() override { fs::remove_all(root); }
    static void write(const fs::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary) << text;
    }
    fs::path root;
};

TEST_F(ProgramFolderTest, FixedProgramPathsResolveInsideTheFolderIgnoringLetterCase) {
    platform::ProgramFolder folder(root);
    struct Case {
        const char* given;
        fs::path expected;
    };
    const Case cases[] = {
        {"c:\\program files\\wadeway\\sound files\\applause.wav", root / "Sound Files" / "Applause.wav"},
        {"C:\\Program Files\\Wadeway\\Sound Files\\APPLAUSE.WAV", root / "Sound Files" / "Applause.wav"},
        {"C:\\program files\\wadeway\\wadeway.ini", root / "wadeway.ini"},
        {"C:/Program Files/Wadeway/Help Files/Help.chm", root / "Help Files" / "Help.chm"},
        {"c:\\program files\\wadeway\\..\\..\\etc\\passwd", root / "etc" / "passwd"},
        {"/home/teacher/quiz.txt", fs::path("/home/teacher/quiz.txt")},
        {"c:\\windows\\notepad.exe", fs::path("c:\\windows\\notepad.exe")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(folder.resolve(c.given), c.expected) << c.given;
    }
}

TEST_F(ProgramFolderTest, FillingCopiesOnlyTheFilesThatAreMissing) {
    const fs::path defaults = root.string() + "-defaults";
    fs::create_directories(defaults / "Sound Files");
    write(defaults / "wadeway.ini", "template");
    write(defaults / "Sound Files" / "Applause.wav", "template");
    write(defaults / "Sound Files" / "Ding.wav", "ding");
    platform::ProgramFolder folder(root);

    const auto copied = folder.fillFrom(defaults);

    EXPECT_EQ(copied, std::vector<fs::path>{fs::path("Sound Files") / "Ding.wav"});
    std::ifstream ini(root / "wadeway.ini");
    std::string text;
    ini >> text;
    EXPECT_EQ(text, "ini");
    fs::remove_all(defaults);
}

}  // namespace

namespace {

TEST_F(ProgramFolderTest, DefaultsAreFoundBesideAnInstalledProgramThenInTheSourceTree) {
    const fs::path prefix = root / "prefix";
    const fs::path source = root / "source-data";
    const fs::path configured = root / "configured";
    fs::create_directories(prefix / "bin");
    fs::create_directories(source);

    EXPECT_EQ(platform::ProgramFolder::findDefaults(prefix / "bin", source, configured), source);
    fs::create_directories(prefix / "share" / "wadeway");
    EXPECT_EQ(platform::ProgramFolder::findDefaults(prefix / "bin", source, configured),
              prefix / "share" / "wadeway");
    EXPECT_EQ(platform::ProgramFolder::findDefaults(root / "elsewhere", root / "none", configured),
              configured);
}

}  // namespace
