// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/help_viewer.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QPointer>

#include <sys/inotify.h>
#include <unistd.h>
#include "tests/qt/qt_test_application.h"
#include "tests/support/fed_fifo.h"
#include "tests/support/small_help_file.h"
#include "tests/support/temp_folder.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTreeWidget>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/program_folder.h"
#include "platform/help/compiled_help.h"
#include "platform/qt/qt_platform.h"

namespace fs = std::filesystem;
using platform::qt::HelpViewer;
using platform::qt::HelpWindow;

namespace {

using wadeway_test::TempFolder;

// Drives the Qt help viewer the way a reader would, using the shipped compiled help file and small
// files built on the spot: it opens the file, follows links by keyboard and through the contents
// tree, and checks what the page loads. Each test gets a fresh fixture and so a new HelpViewer,
// whose show(file, owner) opens or raises one HelpWindow and whose window() hands it back. Pages
// are reached through help: URLs whose path is the entry inside the file. Names outside the file
// are answered with missingPicture() or an empty sheet instead of anything on disk. OpenWatch and
// a fed pipe let one test confirm from the kernel's side that nothing outside the file was opened.
const fs::path kShippedHelp = fs::path(WADEWAY_SOURCE_DIR) / "data" / "help files" / "Help.chm";

// Builds the URL a page reports as its source, so "/timer.htm" becomes help:/timer.htm, the same
// form urlOf is checked to produce further down.
QUrl helpUrl(const char* path) {
    return QUrl(QStringLiteral("help:") + QLatin1String(path));
}

// Sends the press and then its release synchronously through sendEvent, so whatever the key does
// has happened by the time this returns, without the window needing to be active.
void press(QWidget* w, int key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &down);
    QCoreApplication::sendEvent(w, &up);
}

// Searches the whole contents tree, nested lines included, for exact text and returns the first
// match or nullptr, so callers can ASSERT on it before using it.
QTreeWidgetItem* findLine(QTreeWidget* tree, const QString& text) {
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

// One HelpViewer per test, so a window left open or moved on by one test never carries over into
// the next.
class HelpViewerTest : public ::testing::Test {
  protected:
    // Runs once for the suite: the application object must exist before any widget is made, and
    // the name is set before the first window appears.
    static void SetUpTestSuite() {
        wadeway_test::ensureApplication();
        QCoreApplication::setApplicationName(QStringLiteral("Wadeway"));
    }

    // Opens the shipped file with no owner and returns the viewer's window, which callers ASSERT
    // is not nullptr before use.
    HelpWindow* showShipped() {
        viewer_.show(kShippedHelp, nullptr);
        return viewer_.window();
    }

    HelpViewer viewer_;
};

TEST_F(HelpViewerTest, OpensOnTheDefaultPageWithItsPictureAndTheContentsBesideIt) {
    HelpWindow* w = showShipped();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Wadeway Help"));
    EXPECT_EQ(w->page()->source(), helpUrl("/index.htm"));
    EXPECT_TRUE(w->page()->toPlainText().contains(QStringLiteral("Wadeway is a quiz game for two teams")));

    // The page's picture comes out of the file and decodes.
    QStringList pictures;
    // Walks every fragment of every block and keeps the names of image fragments; these are the
    // names the document later asks its resource loader for.
    for (QTextBlock b = w->page()->document()->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat()) {
                pictures << it.fragment().charFormat().toImageFormat().name();
            }
        }
    }
    ASSERT_FALSE(pictures.isEmpty());
    w->page()->grab();  // lays the page out, which loads its pictures
    const QVariant loaded =
        w->page()->document()->resource(QTextDocument::ImageResource, QUrl(pictures.front()));
    // The page keeps a picture it has decoded as a pixmap.
    EXPECT_EQ(loaded.value<QPixmap>().width(), 560) << pictures.front().toStdString();

    QTreeWidget* tree = w->contents();
    EXPECT_TRUE(tree->isVisibleTo(w));
    // At least four top-level lines, with the second holding five or more pages, so the tree is
    // the file's nested table of contents and not a flat list.
    ASSERT_GE(tree->topLevelItemCount(), 4);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Welcome to Wadeway"));
    EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("Playing a game"));
    EXPECT_GE(tree->topLevelItem(1)->childCount(), 5);
    // The current line follows the page being shown, here the welcome page the window opened on.
    ASSERT_NE(tree->currentItem(), nullptr);
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("Welcome to Wadeway"));
}

TEST_F(HelpViewerTest, ThePageIsADocumentNamedByItsTitleAndEscClosesTheWindow) {
    // A QPointer, because Escape may delete the window rather than hide it, and a raw pointer
    // would then dangle at the final check.
    QPointer<HelpWindow> w = showShipped();
    ASSERT_NE(w, nullptr);
    // Screen readers get the window by its title and the page as a read-only document named by its
    // HTML title, whose words can be read through the text interface.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(w.data());
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("Wadeway Help"));
    QAccessibleInterface* page = QAccessible::queryAccessibleInterface(w->page());
    EXPECT_EQ(page->role(), QAccessible::Document);
    EXPECT_EQ(page->text(QAccessible::Name), w->page()->documentTitle());
    EXPECT_FALSE(page->text(QAccessible::Name).isEmpty());
    QAccessibleTextInterface* text = page->textInterface();
    ASSERT_NE(text, nullptr) << "the page is read by its text";
    EXPECT_TRUE(text->text(0, text->characterCount()).contains(QStringLiteral("Wadeway is a quiz game for two teams")));
    EXPECT_TRUE(page->state().readOnly);

    press(w->page(), Qt::Key_Escape);
    // Runs any pending deleteLater now, so a window deleted on Escape is really gone and the
    // QPointer has turned null before it is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull() || !w->isVisible()) << "ESC closes the help";
}

TEST_F(HelpViewerTest, FollowsLinksFromThePageAndLinesOfTheContents) {
    HelpWindow* w = showShipped();
    ASSERT_NE(w, nullptr);

    // The keyboard way: TAB to the page's first link, ENTER to follow it.
    w->page()->setFocus();
    // Tab from the focused page moves to its first link, which on index.htm leads to starting.htm;
    // Return then follows it.
    press(w->page(), Qt::Key_Tab);
    press(w->page(), Qt::Key_Return);
    EXPECT_EQ(w->page()->source(), helpUrl("/starting.htm"));
    EXPECT_TRUE(
        w->page()->toPlainText().contains(QStringLiteral("Starting a game and choosing a question file")));
    // The contents tree follows pages reached through links as well as pages chosen in the tree
    // itself.
    EXPECT_EQ(w->contents()->currentItem()->text(0),
              QStringLiteral("Starting a game and choosing a question file"));

    // A line of the contents, clicked.
    QTreeWidgetItem* sounds = findLine(w->contents(), QStringLiteral("Sounds and the sound buttons"));
    ASSERT_NE(sounds, nullptr);
    // Scrolled into view first, since the rectangle of a line outside the viewport gives a point
    // the click cannot reach.
    w->contents()->scrollToItem(sounds);
    wadeway_test::clickAt(w->contents()->viewport(), w->contents()->visualItemRect(sounds).center());
    EXPECT_EQ(w->page()->source(), helpUrl("/sounds.htm"));
    EXPECT_TRUE(w->page()->toPlainText().contains(QStringLiteral("Stop the sound")));

    // Back twice reaches the welcome page again.
    w->page()->backward();
    w->page()->backward();
    EXPECT_EQ(w->page()->source(), helpUrl("/index.htm"));
}

// A page, a picture or a contents line may name an entry by its path from
// the file's root ("/timer.htm") as well as relative to the page: both lead
// to the same entry of the file.
TEST_F(HelpViewerTest, AbsolutePathsInsideTheFileLeadToItsEntries) {
    // Each entry name paired with the URL urlOf must give it: a missing leading slash is added and
    // a #fragment is kept.
    struct Case {
        const char* entry;
        const char* url;
    };
    const Case cases[] = {
        {"timer.htm", "help:/timer.htm"},
        {"/timer.htm", "help:/timer.htm"},
        {"/pictures/board.png", "help:/pictures/board.png"},
        {"/timer.htm#pause", "help:/timer.htm#pause"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HelpWindow::urlOf(c.entry), QUrl(QString::fromLatin1(c.url))) << c.entry;
    }

    HelpWindow* w = showShipped();
    ASSERT_NE(w, nullptr);
    w->follow(helpUrl("/timer.htm"));
    ASSERT_EQ(w->page()->source(), helpUrl("/timer.htm"));

    // A picture by its absolute path is read out of the file.
    const auto board = platform::help::CompiledHelp::open(kShippedHelp).read("/pictures/board.png");
    ASSERT_TRUE(board.has_value());
    const QVariant picture =
        w->page()->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("/pictures/board.png")));
    QImage expected;
    ASSERT_TRUE(expected.loadFromData(reinterpret_cast<const uchar*>(board->data()),
                                      static_cast<int>(board->size())));
    EXPECT_EQ(picture.value<QImage>(), expected);
    const QVariant page =
        w->page()->loadResource(QTextDocument::HtmlResource, QUrl(QStringLiteral("/sounds.htm")));
    // loadResource may hand the page back as text or as bytes, so either form counts.
    EXPECT_TRUE(page.toString().contains(QStringLiteral("Stop the sound")) ||
                page.toByteArray().contains("Stop the sound"));

    // A link by its absolute path, followed from the keyboard, opens the entry.
    w->page()->document()->setHtml(QStringLiteral("<p><a href=\"/sounds.htm\">Sounds</a></p>"));
    w->page()->setFocus();
    press(w->page(), Qt::Key_Tab);
    press(w->page(), Qt::Key_Return);
    EXPECT_EQ(w->page()->source(), helpUrl("/sounds.htm"));
    EXPECT_TRUE(w->page()->toPlainText().contains(QStringLiteral("Stop the sound")));
}

TEST_F(HelpViewerTest, ALinkOutOfTheFileOrToAMissingPageStaysInTheWindow) {
    HelpWindow* w = showShipped();
    ASSERT_NE(w, nullptr);

    // A file: URL outside the help file is not followed, and the source stays on index.htm.
    w->follow(QUrl(QStringLiteral("file:///etc/passwd")));
    EXPECT_EQ(w->page()->source(), helpUrl("/index.htm"));
    // A picture on disk is not shown, even when a page names it.
    const QUrl onDisk = QUrl::fromLocalFile(QString::fromStdString(
        (fs::path(WADEWAY_SOURCE_DIR) / "tools" / "help" / "pictures" / "board.png").string()));
    // Asked through the document rather than loadResource, so this is what the page would really
    // draw; the answer is the viewer's placeholder picture.
    const QVariant picture = w->page()->document()->resource(QTextDocument::ImageResource, onDisk);
    EXPECT_EQ(picture.value<QImage>(), platform::qt::missingPicture());

    // A help: name with no entry in the file shows a message page in the same window.
    w->follow(helpUrl("/no-such-page.htm"));
    EXPECT_TRUE(w->page()->toPlainText().contains(QStringLiteral("This page is not in the help file")));
}

// One unreadable case: what names the test instance, and bytes is what gets written; empty bytes
// mean nothing is written, so the path does not exist.
struct UnreadableCase {
    const char* what;
    std::string bytes;  // empty: no file at all
};

class UnreadableHelpTest : public HelpViewerTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableHelpTest, NamesTheFileInTheWindowInsteadOfAPage) {
    TempFolder folder;
    const fs::path file = folder / "Help Files" / "Help.chm";
    if (!GetParam().bytes.empty()) {
        folder.write("Help Files/Help.chm", GetParam().bytes);
    }

    viewer_.show(file, nullptr);

    HelpWindow* w = viewer_.window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    // For every case readable() is false, the page carries the message and the full path, and the
    // contents tree is hidden because there is nothing to list.
    EXPECT_FALSE(w->readable());
    const QString text = w->page()->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("The help file could not be opened"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString(file.string()))) << text.toStdString();
    EXPECT_FALSE(w->contents()->isVisibleTo(w));
}

// Three ways to fail: no file at all, bytes that begin with a short header followed only by
// filler, and plain text. The last lambda turns each case's what into its test name.
INSTANTIATE_TEST_SUITE_P(Cases, UnreadableHelpTest,
                         ::testing::Values(UnreadableCase{"missing", {}},
                                           UnreadableCase{"corrupt", std::string("ITSF\x03\0\0\0", 8) +
                                                                         std::string(4000, '\x7f')},
                                           UnreadableCase{"not_help", "Plain words, no help here.\r\n"}),
                         [](const auto& p) { return std::string(p.param.what); });

// Showing the same file again reuses the window, keeping the same pointer and the page the reader
// had reached rather than going back to index.htm.
TEST_F(HelpViewerTest, ASecondRequestRaisesTheOpenWindowWhereTheReaderLeftIt) {
    HelpWindow* first = showShipped();
    ASSERT_NE(first, nullptr);
    first->follow(helpUrl("/timer.htm"));

    viewer_.show(kShippedHelp, nullptr);

    EXPECT_EQ(viewer_.window(), first);
    EXPECT_EQ(first->page()->source(), helpUrl("/timer.htm"));
}

TEST_F(HelpViewerTest, AFileThatWasMissingIsShownOnceItIsThere) {
    TempFolder folder;
    const fs::path file = folder / "Help.chm";
    // The first show of a missing file still makes a window, with readable() false.
    viewer_.show(file, nullptr);
    HelpWindow* w = viewer_.window();
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(w->readable());

    // Once the file exists, a second show loads it into that same window: readable() turns true,
    // the page goes to index.htm and the contents tree appears.
    fs::copy_file(kShippedHelp, file);
    viewer_.show(file, nullptr);

    EXPECT_EQ(viewer_.window(), w);
    EXPECT_TRUE(w->readable());
    EXPECT_EQ(w->page()->source(), helpUrl("/index.htm"));
    EXPECT_TRUE(w->contents()->isVisibleTo(w));
}

TEST_F(HelpViewerTest, TheWindowBelongsToItsOwnerAndGoesWithIt) {
    auto owner = std::make_unique<QWidget>();
    // The owner becomes the window's Qt parent, yet isWindow() stays true, so it remains a
    // separate top-level window.
    viewer_.show(kShippedHelp, owner.get());
    ASSERT_NE(viewer_.window(), nullptr);
    EXPECT_EQ(viewer_.window()->parentWidget(), owner.get());
    EXPECT_TRUE(viewer_.window()->isWindow());

    // Deleting the owner takes its Qt child window with it, and the viewer then reports no window;
    // the next show makes a new one.
    owner.reset();
    EXPECT_EQ(viewer_.window(), nullptr);
    // The next request opens a fresh window.
    EXPECT_NE(showShipped(), nullptr);
}

// Opens of files in a folder, as the kernel reports them.
class OpenWatch {
  public:
    // Makes a non-blocking inotify instance and watches the folder for opens; if inotify_init1
    // fails, fd_ stays negative and watching() reports it.
    explicit OpenWatch(const fs::path& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0) {
            ::inotify_add_watch(fd_, folder.c_str(), IN_OPEN);
        }
    }
    ~OpenWatch() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    // Not copyable, since two copies would both close the same descriptor.
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;
    bool watching() const { return fd_ >= 0; }

    // The names opened since the watch began.
    std::vector<std::string> opened() const {
        std::vector<std::string> names;
        // Aligned for inotify_event so each record can be read in place from the buffer.
        alignas(inotify_event) char buffer[4096];
        // Reads until read returns 0 or -1; with IN_NONBLOCK an empty queue ends the loop at once
        // instead of waiting for more events.
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                // len is 0 for an event on the watched folder itself, which carries no name;
                // otherwise name holds the entry's name, null-padded within len.
                names.emplace_back(event->len > 0 ? event->name : "(the folder)");
                // Each record is the fixed header plus len bytes of name, so this steps to the
                // next record within the same read.
                p += sizeof(inotify_event) + event->len;
            }
        }
        return names;
    }

  private:
    int fd_ = -1;
};

// Encodes a dark green image, width pixels wide and 4 tall, as PNG in memory; tests tell pictures
// apart by width, 12 for the one outside the help file and 8 for the one inside.
std::string pngBytes(int width) {
    QImage image(width, 4, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// A page of a help file made here names a picture and a style sheet outside
// the file by an absolute path, by a relative path that climbs out of it and
// as a file address, and a named pipe that a thread stands ready to feed.
// The viewer opens none of them (the kernel would tell), the pipe is never
// opened, and its loader answers every such name with an empty resource of
// its own, so that the page's document has no reason to look on disk; the
// picture inside the file is shown.
TEST_F(HelpViewerTest, APageShowsOnlyWhatTheHelpFileHoldsAndOpensNothingOnDisk) {
    TempFolder folder("wadeway-help-outside");
    const fs::path outside = folder / "outside";
    folder.write("outside/picture.png", pngBytes(12));
    folder.write("outside/style.css", "body { background-image: url(picture.png); color: red }");
    wadeway_test::FedFifo pipe(outside / "pipe.png", "x", 4096);
    const std::string absolute = outside.string();
    std::string climbing;
    // 24 steps up reach the root from any folder fewer than 24 levels deep, since .. at the root
    // stays at the root; adding the absolute path without its leading slash then lands back on the
    // outside folder.
    for (int i = 0; i < 24; ++i) {
        climbing += "../";
    }
    climbing += absolute.substr(1);
    // Six names for things outside the file: absolute, climbing and file: forms of the picture,
    // absolute and climbing forms of the style sheet, and the pipe.
    const std::vector<std::string> names = {
        absolute + "/picture.png", absolute + "/style.css", climbing + "/picture.png",
        climbing + "/style.css",   absolute + "/pipe.png",  "file://" + absolute + "/picture.png",
    };
    // Each name is used both as a style sheet link and as an image, and the body background climbs
    // out too, so every route the document has for fetching a name is exercised.
    std::string page = "<html><head>";
    for (const auto& name : names) {
        page += "<link rel=\"stylesheet\" type=\"text/css\" href=\"" + name + "\">";
    }
    page += "</head><body background=\"" + climbing + "/picture.png\"><p>Inside and outside</p>";
    for (const auto& name : names) {
        page += "<p><img src=\"" + name + "\"></p>";
    }
    page += "<p><img src=\"inside.png\"></p></body></html>";
    // The help file itself holds only the page and an 8-pixel-wide inside.png.
    const fs::path file = folder.write(
        "Help.chm", wadeway_test::smallHelpFile({{"/index.htm", page}, {"/inside.png", pngBytes(8)}}));
    // The watch starts after every file is written, so the only opens it reports are the viewer's.
    OpenWatch watch(outside);
    ASSERT_TRUE(watch.watching());

    viewer_.show(file, nullptr);
    HelpWindow* w = viewer_.window();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->readable()) << w->page()->toPlainText().toStdString();
    w->page()->grab();  // lays the page out, which loads its pictures
    // Lets work queued during layout run before the kernel's record and the pipe are checked.
    QCoreApplication::processEvents();

    EXPECT_TRUE(w->page()->toPlainText().contains(QStringLiteral("Inside and outside")));
    EXPECT_EQ(watch.opened(), std::vector<std::string>{}) << "the viewer opened files outside the help file";
    EXPECT_EQ(pipe.fed(), 0u) << "the viewer opened the named pipe";
    for (const auto& name : names) {
        const QUrl url(QString::fromStdString(name));
        // loadResource is asked directly for each name, once as a picture and once as a style
        // sheet.
        const QVariant picture = w->page()->loadResource(QTextDocument::ImageResource, url);
        const QVariant sheet = w->page()->loadResource(QTextDocument::StyleSheetResource, url);
        // An empty answer would send the document to the disk; an undecodable one, the image handler.
        ASSERT_TRUE(picture.isValid() && sheet.isValid()) << name;
        EXPECT_EQ(picture.value<QImage>(), platform::qt::missingPicture()) << name;
        EXPECT_TRUE(sheet.toByteArray().isEmpty()) << name;
    }
    const QVariant inside = w->page()->document()->resource(QTextDocument::ImageResource, QUrl("inside.png"));
    // A width of 8 shows the picture came from inside the file, not the 12-pixel-wide one outside
    // it.
    EXPECT_EQ(inside.value<QPixmap>().width(), 8);
}

// QtPlatform maps a fixed Windows path under the program folder onto the folder given, matching
// "Help Files" in the request to the "help files" made here, and opens the help it finds there.
TEST(QtPlatformHelpTest, TheGamesFixedPathIsFoundInTheProgramFolder) {
    wadeway_test::ensureApplication();
    TempFolder folder;
    fs::create_directories(folder / "help files");
    fs::copy_file(kShippedHelp, folder / "help files" / "Help.chm");
    const platform::ProgramFolder programFolder(folder.path());
    platform::qt::QtPlatform qt(programFolder);

    qt.showHelp(nullptr, R"(C:\Program Files\Wadeway\Help Files\Help.chm)", 0, 0);

    // qobject_cast yields nullptr unless the platform's help window is a HelpWindow.
    auto* w = qobject_cast<HelpWindow*>(qt.helpWindow());
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->readable());
    // file() is the path as it exists on disk, in the case found there, not as written in the
    // request.
    EXPECT_EQ(w->file(), folder / "help files" / "Help.chm");
    EXPECT_TRUE(w->page()->toPlainText().contains(QStringLiteral("Wadeway is a quiz game for two teams")));
}

}  // namespace
