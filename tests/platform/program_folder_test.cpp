// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/program_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/support/scoped_environment.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;
using wadeway_test::ScopedEnvironment;
using wadeway_test::TempFolder;

namespace {

// One folder that holds every kind of file, as tests and tools use it.
TEST(ProgramFolderInOneFolder, FixedProgramPathsResolveInsideTheFolderIgnoringLetterCase) {
    // The folder holds a sound file and a settings file under their own letter case and an empty
    // help folder, so the help case shows that a file not yet there still maps to the existing
    // folder's spelling plus the name as given.
    const TempFolder temp;
    const fs::path& root = temp.path();
    temp.write("Sound Files/Applause.wav", "real");
    temp.write("wadeway.ini", "ini");
    fs::create_directories(root / "Help Files");
    const platform::ProgramFolder folder(root);
    // Each case pairs a path as the program spells it with what resolve must return for it.
    struct Case {
        const char* given;
        fs::path expected;
    };
    // Inside the fixed program prefix, each segment is matched against what exists whatever its
    // letter case, so "applause.wav" and "APPLAUSE.WAV" both give "Sound Files/Applause.wav". The
    // prefix alone gives the root, and the dot-dot segments end at root/etc/passwd, not above the
    // root. A Unix path or a Windows path outside the prefix comes back unchanged.
    const Case cases[] = {
        {"c:\\program files\\wadeway\\sound files\\applause.wav", root / "Sound Files" / "Applause.wav"},
        {"C:\\Program Files\\Wadeway\\Sound Files\\APPLAUSE.WAV", root / "Sound Files" / "Applause.wav"},
        {"C:\\program files\\wadeway\\wadeway.ini", root / "wadeway.ini"},
        {"C:/Program Files/Wadeway/Help Files/Help.chm", root / "Help Files" / "Help.chm"},
        {"c:\\program files\\wadeway\\..\\..\\etc\\passwd", root / "etc" / "passwd"},
        {"c:\\program files\\wadeway", root},
        {"/home/teacher/quiz.txt", fs::path("/home/teacher/quiz.txt")},
        {"c:\\windows\\notepad.exe", fs::path("c:\\windows\\notepad.exe")},
    };
    // Streaming the given path names the failing case among the eight.
    for (const Case& c : cases) {
        EXPECT_EQ(folder.resolve(c.given), c.expected) << c.given;
    }
    // On a folder built from one root, settle has nothing to report: it returns an empty list of
    // notes.
    EXPECT_TRUE(folder.settle().empty());
}

// The defaults fill in what the folder lacks, each under its own name below
// the defaults: a file the teacher has is kept, the build's own list is not a
// default, and a link among the defaults is copied as a file of its name.
TEST(ProgramFolderDefaults, FillInWhatTheFolderLacksUnderTheirOwnNames) {
    // Run twice, with and without a trailing separator on the defaults path, to show that the
    // relative names fillFrom returns do not depend on it.
    for (const char* ending : {"", "/"}) {
        const TempFolder temp;
        // The settings file exists in both the defaults and the program folder, so it tests that a
        // file already present is kept and left out of the returned list.
        temp.write("defaults/wadeway.ini", "default settings");
        temp.write("defaults/sound files/Ding.wav", "ding");
        // The build list sits among the defaults but must never be copied; see the check that it
        // is absent below.
        temp.write("defaults/CMakeLists.txt", "build");
        temp.write("elsewhere/quiz.txt", "linked quiz");
        // The link's target lies outside the defaults, and the copy must hold the target's bytes
        // under the link's name while the target itself stays untouched.
        fs::create_symlink(temp / "elsewhere" / "quiz.txt", temp / "defaults" / "Linked Quiz.txt");
        temp.write("program/wadeway.ini", "the teacher's settings");
        const platform::ProgramFolder folder(temp / "program");

        // The path is passed as a string with the ending appended and converts to a path. The
        // result names each copied file relative to the defaults, in no promised order, hence the
        // sort.
        std::vector<fs::path> copied = folder.fillFrom((temp / "defaults").string() + ending);
        std::sort(copied.begin(), copied.end());
        // Only the two files the program folder lacked: not wadeway.ini, which it already had, and
        // not CMakeLists.txt.
        EXPECT_EQ(copied, (std::vector<fs::path>{"Linked Quiz.txt", fs::path("sound files") / "Ding.wav"})) << ending;
        EXPECT_EQ(TempFolder::read(temp / "program/wadeway.ini"), "the teacher's settings");
        EXPECT_EQ(TempFolder::read(temp / "program/sound files/Ding.wav"), "ding");
        EXPECT_EQ(TempFolder::read(temp / "program/Linked Quiz.txt"), "linked quiz");
        EXPECT_FALSE(fs::exists(temp / "program" / "CMakeLists.txt"));
        EXPECT_EQ(TempFolder::read(temp / "elsewhere/quiz.txt"), "linked quiz");
        // A second fill finds nothing missing.
        EXPECT_TRUE(folder.fillFrom(temp / "defaults").empty()) << ending;
    }
}

// findDefaults takes the program's own folder, the source data folder and a configured folder. It
// prefers share/wadeway beside the program folder's parent, then the source folder if it exists,
// then the configured one.
TEST(ProgramFolderDefaults, AreFoundBesideAnInstalledProgramThenInTheSourceTree) {
    const TempFolder temp;
    const fs::path prefix = temp / "prefix";
    const fs::path source = temp / "source-data";
    const fs::path configured = temp / "configured";
    fs::create_directories(prefix / "bin");
    fs::create_directories(source);

    // share/wadeway does not exist yet, so the existing source folder is chosen.
    EXPECT_EQ(platform::ProgramFolder::findDefaults(prefix / "bin", source, configured), source);
    // Once share/wadeway exists beside prefix/bin, it wins even though the source folder still
    // exists.
    fs::create_directories(prefix / "share" / "wadeway");
    EXPECT_EQ(platform::ProgramFolder::findDefaults(prefix / "bin", source, configured),
              prefix / "share" / "wadeway");
    // Neither candidate exists here, and the configured folder is returned though it was never
    // created, so its existence is not checked.
    EXPECT_EQ(platform::ProgramFolder::findDefaults(temp / "elsewhere", temp / "none", configured),
              configured);
    // A package build has no source tree to fall back on.
    EXPECT_EQ(platform::ProgramFolder::findDefaults(temp / "elsewhere", "", configured), configured);
}

// A user's desktop session: every XDG place in a temporary home.
class UserPlacesTest : public ::testing::Test {
  protected:
    // Points HOME and both XDG base folders into the temporary folder, and unsets
    // XDG_DOCUMENTS_DIR so the documents folder comes from user-dirs.dirs or home/Documents. The
    // installed tree uses lowercase "sound files" and "help files" so lookups must match by letter
    // case.
    void SetUp() override {
        env.set("HOME", (temp / "home").string());
        env.set("XDG_CONFIG_HOME", (temp / "config").string());
        env.set("XDG_DATA_HOME", (temp / "data").string());
        env.unset("XDG_DOCUMENTS_DIR");
        temp.write("usr/share/wadeway/wadeway.ini", "template");
        temp.write("usr/share/wadeway/Short Quiz.txt", "sample one");
        temp.write("usr/share/wadeway/General Knowledge.txt", "sample two");
        temp.write("usr/share/wadeway/sound files/Applause.wav", "installed applause");
        temp.write("usr/share/wadeway/sound files/Burp.wav", "installed burp");
        temp.write("usr/share/wadeway/help files/Help.chm", "installed help");
    }
    // Builds the folder from separate places rather than one root; each test calls it after
    // writing its own files.
    platform::ProgramFolder userFolder() const {
        return platform::ProgramFolder(platform::ProgramFolder::userPlaces(installed()));
    }
    // The four places userPlaces must name: installed as passed in, config and data each with a
    // wadeway subfolder, and Documents/Wadeway under home.
    fs::path installed() const { return temp / "usr/share/wadeway"; }
    fs::path config() const { return temp / "config/wadeway"; }
    fs::path data() const { return temp / "data/wadeway"; }
    fs::path documents() const { return temp / "home/Documents/Wadeway"; }

    // temp is declared first, so it is constructed before and destroyed after env.
    TempFolder temp;
    ScopedEnvironment env;
};

// Places has one field per kind of file: settings, user data, installed files and question files.
TEST_F(UserPlacesTest, EachKindOfFileHasItsOwnXdgPlace) {
    const platform::ProgramFolder::Places places = platform::ProgramFolder::userPlaces(installed());
    EXPECT_EQ(places.settings, config());
    EXPECT_EQ(places.userData, data());
    EXPECT_EQ(places.installed, installed());
    EXPECT_EQ(places.questions, documents());

    // A relative XDG value is not a place (the XDG rule): the home's defaults stand.
    env.set("XDG_CONFIG_HOME", "relative/config");
    // An empty value counts as unset, like a relative one, so both fall back under HOME:
    // .config/wadeway and .local/share/wadeway.
    env.set("XDG_DATA_HOME", "");
    // Called again after the change, so userPlaces reads the environment on each call.
    const platform::ProgramFolder::Places fallback = platform::ProgramFolder::userPlaces(installed());
    EXPECT_EQ(fallback.settings, temp / "home/.config/wadeway");
    EXPECT_EQ(fallback.userData, temp / "home/.local/share/wadeway");
}

TEST_F(UserPlacesTest, TheDocumentsFolderIsTheOneTheDesktopNames) {
    struct Case {
        const char* userDirs;  // user-dirs.dirs, or nullptr for none
        const char* variable;  // XDG_DOCUMENTS_DIR, or nullptr
        fs::path expected;
    };
    // user-dirs.dirs expands $HOME to this folder.
    const fs::path home = temp / "home";
    // Worked through: the file's value wins, with $HOME expanded, even over a set
    // XDG_DOCUMENTS_DIR in the second case. $HOME alone is the home itself. A relative or unquoted
    // value is skipped, leaving home/Documents. With no file the variable is used, and with
    // neither it is home/Documents.
    const Case cases[] = {
        {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
         "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
         nullptr, home / "Dokumente"},
        {"XDG_DOCUMENTS_DIR=\"/srv/school/docs\"\n", "/elsewhere", "/srv/school/docs"},
        {"XDG_DOCUMENTS_DIR=\"$HOME\"\n", nullptr, home},
        // A value the format does not allow is not read.
        {"XDG_DOCUMENTS_DIR=\"relative/docs\"\nXDG_DOCUMENTS_DIR=$HOME/unquoted\n", nullptr,
         home / "Documents"},
        {nullptr, "/from/the/variable", "/from/the/variable"},
        {nullptr, nullptr, home / "Documents"},
    };
    for (const Case& c : cases) {
        // Removes the previous case's file, so each case starts without one. Removing an absent
        // path just returns false.
        fs::remove(temp / "config/user-dirs.dirs");
        if (c.userDirs != nullptr) {
            temp.write("config/user-dirs.dirs", c.userDirs);
        }
        if (c.variable != nullptr) {
            env.set("XDG_DOCUMENTS_DIR", c.variable);
        } else {
            env.unset("XDG_DOCUMENTS_DIR");
        }
        // documentsFolder is static and reads user-dirs.dirs from under XDG_CONFIG_HOME.
        EXPECT_EQ(platform::ProgramFolder::documentsFolder(), c.expected)
            << (c.userDirs != nullptr ? c.userDirs : "(no user-dirs.dirs)");
    }
}

TEST_F(UserPlacesTest, FixedPathsResolveByWhatTheyHold) {
    // The user's own copy of a sound, in other letter case, must override the installed Burp.wav.
    temp.write("data/wadeway/Sound Files/BURP.WAV", "the user's own burp");
    temp.write("config/wadeway/wadeway.ini", "settings");
    temp.write("home/Documents/Wadeway/Short Quiz.txt", "sample");
    // A question file left in the data folder by the earlier layout must still be found there.
    temp.write("data/wadeway/Old Quiz.txt", "left in the earlier layout");
    const platform::ProgramFolder folder = userFolder();
    struct Case {
        const char* given;
        fs::path expected;
    };
    // Each path resolves to whichever place holds the file. Settings go to config. A sound the
    // user has goes to data, otherwise to installed, including a missing sound, which names the
    // installed folder. Question files go to documents when there or when new, and to data only
    // when found solely there.
    const Case cases[] = {
        {"C:\\program files\\wadeway\\wadeway.ini", config() / "wadeway.ini"},
        {"c:\\program files\\wadeway\\sound files\\applause.wav", installed() / "sound files/Applause.wav"},
        {"c:\\program files\\wadeway\\sound files\\burp.wav", data() / "Sound Files/BURP.WAV"},
        {"C:\\Program Files\\Wadeway\\Help Files\\Help.chm", installed() / "help files/Help.chm"},
        {"c:\\program files\\wadeway\\sound files\\missing.wav", installed() / "sound files/missing.wav"},
        {"c:\\program files\\wadeway", documents()},
        {"c:\\program files\\wadeway\\short quiz.txt", documents() / "Short Quiz.txt"},
        {"c:\\program files\\wadeway\\old quiz.txt", data() / "Old Quiz.txt"},
        {"c:\\program files\\wadeway\\new quiz.txt", documents() / "new quiz.txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(folder.resolve(c.given), c.expected) << c.given;
    }
}

TEST_F(UserPlacesTest, ANewUserGetsTheSettingsTemplateAndTheSampleQuestionFiles) {
    const platform::ProgramFolder folder = userFolder();

    // A fresh user gets no notes, while settle copies the settings template into config and the
    // sample questions into documents.
    EXPECT_TRUE(folder.settle().empty());

    EXPECT_EQ(TempFolder::read(config() / "wadeway.ini"), "template");
    EXPECT_EQ(TempFolder::read(documents() / "Short Quiz.txt"), "sample one");
    EXPECT_EQ(TempFolder::read(documents() / "General Knowledge.txt"), "sample two");
    // Sounds and help are read where they are installed, not copied.
    EXPECT_FALSE(fs::exists(data()));
    // Only question files go to documents; the settings template does not.
    EXPECT_FALSE(fs::exists(documents() / "wadeway.ini"));
    EXPECT_EQ(folder.resolve("c:\\program files\\wadeway\\wadeway.ini"), config() / "wadeway.ini");
}

// The first settle sets the user up. The second must neither restore the deleted sample nor
// overwrite the edited files, so settle does not refill whatever is missing.
TEST_F(UserPlacesTest, ATeachersChangesAndDeletionsStay) {
    const platform::ProgramFolder folder = userFolder();
    folder.settle();
    temp.write("config/wadeway/wadeway.ini", "edited");
    fs::remove(documents() / "Short Quiz.txt");
    temp.write("home/Documents/Wadeway/General Knowledge.txt", "with progress");

    EXPECT_TRUE(folder.settle().empty());

    EXPECT_EQ(TempFolder::read(config() / "wadeway.ini"), "edited");
    EXPECT_FALSE(fs::exists(documents() / "Short Quiz.txt"));
    EXPECT_EQ(TempFolder::read(documents() / "General Knowledge.txt"), "with progress");
}

TEST_F(UserPlacesTest, AUserOfTheEarlierLayoutLosesNothing) {
    // The earlier layout: one folder with a copy of everything, some of it changed.
    temp.write("data/wadeway/wadeway.ini", "the teacher's settings");
    // The sample carries progress, so it must arrive in documents as written here and not as the
    // installed sample.
    temp.write("data/wadeway/Short Quiz.txt", "sample with progress");
    // A file with no installed counterpart moves to documents too. The check below shows the copy
    // in data remains.
    temp.write("data/wadeway/Class 7b.txt", "the teacher's own file");
    // Identical to the installed sound, so resolving goes to the installed file.
    temp.write("data/wadeway/sound files/Applause.wav", "installed applause");
    // Differs from the installed sound, so it stays the one resolved, from data.
    temp.write("data/wadeway/sound files/Burp.wav", "a burp the teacher recorded");
    temp.write("data/wadeway/help files/Help.chm", "installed help");
    const platform::ProgramFolder folder = userFolder();

    // Each note is a message for the user about something settle did.
    const std::vector<std::string> notes = folder.settle();

    // Exactly two notes. The first names the new and the old settings path, and the second names
    // the documents folder the question files went to.
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_NE(notes[0].find((config() / "wadeway.ini").string()), std::string::npos) << notes[0];
    EXPECT_NE(notes[0].find((data() / "wadeway.ini").string()), std::string::npos) << notes[0];
    EXPECT_NE(notes[1].find(documents().string()), std::string::npos) << notes[1];
    EXPECT_EQ(TempFolder::read(config() / "wadeway.ini"), "the teacher's settings");
    // The settings are moved out of data, unlike the question files, which are copied.
    EXPECT_FALSE(fs::exists(data() / "wadeway.ini"));
    EXPECT_EQ(TempFolder::read(documents() / "Short Quiz.txt"), "sample with progress");
    EXPECT_EQ(TempFolder::read(documents() / "Class 7b.txt"), "the teacher's own file");
    // A sample the earlier layout lacked is filled in from the installed files.
    EXPECT_EQ(TempFolder::read(documents() / "General Knowledge.txt"), "sample two");
    EXPECT_TRUE(fs::exists(data() / "Class 7b.txt")) << "the originals stay";
    // A changed sound stays the user's; unchanged copies give way to the installed files.
    EXPECT_EQ(folder.resolve("c:\\program files\\wadeway\\sound files\\burp.wav"),
              data() / "sound files/Burp.wav");
    EXPECT_EQ(folder.resolve("c:\\program files\\wadeway\\sound files\\applause.wav"),
              installed() / "sound files/Applause.wav");
    EXPECT_EQ(folder.resolve("c:\\program files\\wadeway\\help files\\help.chm"),
              installed() / "help files/Help.chm");

    // Moved once: the next start has nothing to say.
    EXPECT_TRUE(folder.settle().empty());
}

TEST_F(UserPlacesTest, SettingsThatCannotMoveAreReadWhereTheyAre) {
    temp.write("data/wadeway/wadeway.ini", "the teacher's settings");
    // A file where the settings folder should be: nothing can be made there.
    temp.write("config/wadeway", "in the way");
    // A plain file stands at config/wadeway, so no settings folder can be created there.
    const platform::ProgramFolder folder = userFolder();

    // Its notes are not checked here, only where the settings end up.
    folder.settle();

    // The settings stay in data and resolve there, with their contents intact.
    EXPECT_EQ(folder.resolve("c:\\program files\\wadeway\\wadeway.ini"), data() / "wadeway.ini");
    EXPECT_EQ(TempFolder::read(data() / "wadeway.ini"), "the teacher's settings");
}

}  // namespace
