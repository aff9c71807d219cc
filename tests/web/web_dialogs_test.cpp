// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/web/web_dialogs.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::MessageButtons;
using platform::MessageResult;
using platform::web::messageResultOf;

// One message box kind: the answer words its JSON must offer, each with the result it maps back
// to, and the result that any other word gives.
struct ButtonCase {
    MessageButtons buttons;
    std::vector<std::pair<std::string, MessageResult>> offered;  // in order; the first is the default
    MessageResult onEscape;
};

// One row per button set. Ok alone escapes to Ok, YesNo escapes to No, and the other sets escape
// to Cancel.
const ButtonCase kButtonCases[] = {
    {MessageButtons::Ok, {{"ok", MessageResult::Ok}}, MessageResult::Ok},
    {MessageButtons::OkCancel,
     {{"ok", MessageResult::Ok}, {"cancel", MessageResult::Cancel}},
     MessageResult::Cancel},
    {MessageButtons::YesNoCancel,
     {{"yes", MessageResult::Yes}, {"no", MessageResult::No}, {"cancel", MessageResult::Cancel}},
     MessageResult::Cancel},
    {MessageButtons::YesNo, {{"yes", MessageResult::Yes}, {"no", MessageResult::No}}, MessageResult::No},
    {MessageButtons::RetryCancel,
     {{"retry", MessageResult::Retry}, {"cancel", MessageResult::Cancel}},
     MessageResult::Cancel},
};

TEST(WebMessageBox, OffersTheDesktopsButtonsInOrderWithTheFirstAsDefaultAndTheDesktopsEscape) {
    for (const ButtonCase& c : kButtonCases) {
        // The trailing {} leaves the icon at its default.
        const std::string json = platform::web::describeMessageBox({"text", "title", c.buttons, {}});
        std::size_t at = 0;
        for (const auto& [answer, result] : c.offered) {
            // Each search starts at the previous match, which forces the words into the listed
            // order. For YesNoCancel, "no" must be found at or after "yes", and "cancel" after
            // "no".
            const std::size_t found = json.find("\"answer\":\"" + answer + "\"", at);
            ASSERT_NE(found, std::string::npos) << json;
            at = found;
            EXPECT_EQ(messageResultOf(c.buttons, answer), result) << answer;
        }
        EXPECT_NE(json.find("\"defaultButton\":0"), std::string::npos) << json;
        // The search starts one past the last expected button. Any further "answer": key found
        // there would be a button the case does not list.
        EXPECT_EQ(json.find("\"answer\":", at + 1), std::string::npos) << "a button too many: " << json;
        // Escape, the close box, and a word the box never offered all count as its escape button.
        EXPECT_EQ(messageResultOf(c.buttons, "escape"), c.onEscape);
        // This word begins with an offered one. For RetryCancel it must still not be read as
        // "retry", so a word has to match whole.
        EXPECT_EQ(messageResultOf(c.buttons, "retryx"), c.onEscape);
        EXPECT_EQ(messageResultOf(c.buttons, ""), c.onEscape);
    }
}

// The expected JSON shows CRLF and a lone CR each becoming one \n. Quotes and backslashes are
// escaped, angle brackets are left as they are, and the empty title is replaced by the program's
// name.
TEST(WebMessageBox, ShowsTheProgramsTextAsPlainTextWithItsLineBreaksAndTheProgramsNameForNoTitle) {
    const std::string json = platform::web::describeMessageBox(
        {"Line \"one\"\r\nLine <two>\rthree \\ four", "", MessageButtons::Ok, platform::MessageIcon::Stop});
    EXPECT_NE(json.find(R"("title":"Wadeway")"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("text":"Line \"one\"\nLine <two>\nthree \\ four")"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("icon":"stop")"), std::string::npos) << json;
}

// The filter alternates description and pattern fields separated by '|', and the index counts
// pairs from 1. Index 2 picks "*.*", which comes back as "*". Index 3 splits "*.a;*.b" at the ';'.
TEST(WebOpenDialog, TakesThePatternsOfTheChosenFilter) {
    const std::string filter = "Q and A files (*.txt)|*.txt|All files (*.*)|*.*|Some|*.a;*.b";
    EXPECT_EQ(platform::web::filterPatterns(filter, 1), std::vector<std::string>{"*.txt"});
    EXPECT_EQ(platform::web::filterPatterns(filter, 2), std::vector<std::string>{"*"});
    EXPECT_EQ(platform::web::filterPatterns(filter, 3), (std::vector<std::string>{"*.a", "*.b"}));
    // An index outside the list is the first filter, as on the desktop; no filter shows everything.
    EXPECT_EQ(platform::web::filterPatterns(filter, 9), std::vector<std::string>{"*.txt"});
    EXPECT_EQ(platform::web::filterPatterns("", 1), std::vector<std::string>{"*"});
}

// The cases cover letter case, "*.*" matching a name with no dot, and '?' standing for exactly one
// character. They also cover '*' matching nothing (".txt") and the whole name having to match
// ("quiz.txt.bak" fails).
TEST(WebOpenDialog, MatchesNamesWithoutRegardToLetterCase) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    const Case cases[] = {
        {"Quiz.txt", "*.txt", true}, {"QUIZ.TXT", "*.txt", true},      {"quiz.txt.bak", "*.txt", false},
        {"quiz", "*.*", true},       {"Quiz1.txt", "Quiz?.txt", true}, {"Quiz12.txt", "Quiz?.txt", false},
        {".txt", "*.txt", true},     {"txt", "*.txt", false},          {"a.ini", "*", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::web::matchesPattern(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
    }
}

// The expected list is sorted by name and leaves out the ".txt"-named folder, "wadeway.ini" and
// "notes.txt.bak". A folder that does not exist gives an empty list rather than an error.
TEST(WebOpenDialog, ListsTheFolderFilesOfTheFilterSortedAndNoFolders) {
    wadeway_test::TempFolder folder("web-open");
    for (const char* name : {"b.txt", "A.TXT", "wadeway.ini", "notes.txt.bak"}) {
        std::ofstream(folder / name) << "x";
    }
    std::filesystem::create_directory(folder / "sound files.txt");
    const auto files = platform::web::filesIn(folder.path(), "Q and A files (*.txt)|*.txt");
    EXPECT_EQ(files, (std::vector<std::string>{"A.TXT", "b.txt"}));
    EXPECT_TRUE(platform::web::filesIn(folder / "missing", "*.txt|*.txt").empty());
}

// The page takes no file larger than the caller reads into its memory: it
// is told the limit, and that a name may be new.
TEST(WebOpenDialog, TellsThePageTheLargestFileTheCallerReads) {
    platform::OpenDialogRequest request;
    request.defaultExt = "csv";
    request.createPrompt = true;
    // 64 shifted left by 20 is 64 × 1,048,576 = 67108864, the number the JSON must carry.
    request.largestFile = std::uintmax_t{64} << 20;
    const std::string described = platform::web::describeOpenDialog(request, {}, {"/wadeway", {"a.csv"}, {}});
    EXPECT_NE(described.find("\"largest\":67108864"), std::string::npos) << described;
    EXPECT_NE(described.find("\"accept\":\"csv\""), std::string::npos) << described;
    EXPECT_NE(described.find("\"create\":true"), std::string::npos) << described;
    // A default request carries a limit of 0.
    EXPECT_NE(platform::web::describeOpenDialog({}, {}, {}).find("\"largest\":0"), std::string::npos);
}

// The page's list, its pickers and its button come from the program's own
// request: the filter's choices, the name the desktop offers, and what the
// program does with the file.
TEST(WebOpenDialog, NamesItsListPickerTypesButtonAndOfferedNameFromTheRequest) {
    // filterIndex counts from 1. listName is the chosen description without its bracketed pattern.
    // types is the picker's list, accessWord is the access as a word, and name is the file name
    // offered to the user.
    struct Case {
        const char* filter;
        int filterIndex;
        platform::FileAccess access;
        const char* fileName;
        const char* listName;
        const char* types;
        const char* accessWord;
        const char* name;
    };
    // The second case expects the folder stripped from a '/' path and the third from a '\' path.
    // Filters whose patterns are not plain extensions, such as "*.*" and "Quiz?.txt", are absent
    // from every types list. In the fourth case, "*.txt; *.text" is split with the space dropped.
    const Case cases[] = {
        {"Q and A files (*.txt)|*.txt|All files (*.*)|*.*", 1, platform::FileAccess::ReadWrite, "",
         "Q and A files", R"j([{"description":"Q and A files (*.txt)","extensions":[".txt"]}])j", "readwrite",
         ""},
        {"Spreadsheet files (*.csv)|*.csv|All files (*.*)|*.*", 1, platform::FileAccess::Write,
         "/chosen/Maths.csv", "Spreadsheet files",
         R"j([{"description":"Spreadsheet files (*.csv)","extensions":[".csv"]}])j", "write", "Maths.csv"},
        // The chosen choice comes first; the others keep their order.
        {"Q and A files (*.txt)|*.txt|Settings file (*.ini)|*.ini|All files (*.*)|*.*", 2,
         platform::FileAccess::Read, "c:\\program files\\wadeway\\Quiz.txt", "Settings file",
         R"j([{"description":"Settings file (*.ini)","extensions":[".ini"]},)j"
         R"j({"description":"Q and A files (*.txt)","extensions":[".txt"]}])j",
         "read", "Quiz.txt"},
        {"Text|*.txt; *.text|Quiz?|Quiz?.txt", 1, platform::FileAccess::Read, "", "Text",
         R"j([{"description":"Text","extensions":[".txt",".text"]}])j", "read", ""},
    };
    for (const Case& c : cases) {
        platform::OpenDialogRequest request;
        request.filter = c.filter;
        request.filterIndex = c.filterIndex;
        request.access = c.access;
        request.fileName = c.fileName;
        // Only the request matters here, so the other two arguments are left empty.
        const std::string json = platform::web::describeOpenDialog(request, {}, {});
        EXPECT_NE(json.find(std::string("\"listName\":\"") + c.listName + "\""), std::string::npos) << json;
        EXPECT_NE(json.find(std::string("\"types\":") + c.types + ","), std::string::npos) << json;
        EXPECT_NE(json.find(std::string("\"access\":\"") + c.accessWord + "\""), std::string::npos) << json;
        EXPECT_NE(json.find(std::string("\"name\":\"") + c.name + "\""), std::string::npos) << json;
    }
}

TEST(WebOpenDialog, TheTextsForTheUserNameThePagesFilesAsTheTeacherKnowsThem) {
    // In the expectations, files under the first two paths are shown by name followed by "(kept in
    // this browser)". Files under the last two paths are shown by bare name.
    const platform::web::PagePaths paths{"/wadeway", "/wadeway/My files", "/chosen", "/picked"};
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"Question file: /wadeway/My files/Maths quiz.txt",
         "Question file: Maths quiz.txt (kept in this browser)"},
        {"written to\r\n/wadeway/Maths.csv\r\n", "written to\r\nMaths.csv (kept in this browser)\r\n"},
        {"Cannot read \"/chosen/Quiz.txt\": No such file", "Cannot read \"Quiz.txt\": No such file"},
        {"\"/picked/Huge.txt\" is larger than 16 MB", "\"Huge.txt\" is larger than 16 MB"},
        {"Imported from: /chosen/a.csv\nRows: 3", "Imported from: a.csv\nRows: 3"},
        // Only the page's own paths, and only where a path starts.
        {"/home/teacher/Quiz.txt and a/wadeway/b", "/home/teacher/Quiz.txt and a/wadeway/b"},
        {"/wadeway/ and /chosen alone", "/wadeway/ and /chosen alone"},
    };
    // Each case compares the whole rewritten text. The last two show that a root inside a word
    // ("a/wadeway/b") and a root with no file name after it are left untouched.
    for (const auto& c : cases) {
        EXPECT_EQ(platform::web::namedAsKnown(c.text, paths), c.shown);
    }
}

}  // namespace
