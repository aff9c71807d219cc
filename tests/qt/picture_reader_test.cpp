// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/picture_reader.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <string>

#include "tests/qt/qt_test_application.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::qt::PictureReader;

// Checks PictureReader, which reads pictures ahead of time on a thread through readAhead and hands
// each one out through picture(). The fixture writes small solid-colour PNGs into its own temp
// folder, so one pixel's colour shows which version of a file was read. The first test shows a
// read-ahead copy is handed out once and the file is read anew afterwards; the second shows that a
// reader destroyed mid-read waits for its thread.
class PictureReaderTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { wadeway_test::ensureApplication(); }

    // Saves a 16 by 12 picture of one colour under name and returns its path; calling it again
    // with the same name overwrites the file.
    std::string picture(const char* name, Qt::GlobalColor colour) {
        QImage image(16, 12, QImage::Format_RGB32);
        image.fill(colour);
        const std::string path = (temp_ / name).string();
        EXPECT_TRUE(image.save(QString::fromStdString(path)));
        return path;
    }

    wadeway_test::TempFolder temp_{"wadeway-pictures"};
};

TEST_F(PictureReaderTest, GivesEachPictureReadAheadAsTheFileHeldItAndThenReadsItAnew) {
    const std::string banner = picture("banner.png", Qt::red);
    const std::string board = picture("board.png", Qt::green);
    const std::string missing = (temp_ / "logo.jpg").string();
    PictureReader reader;
    // The list holds a missing file, a duplicate and an empty name; the missing and empty ones
    // must come back as null images, not errors.
    reader.readAhead({banner, board, missing, banner, ""});
    const QImage first = reader.picture(banner);
    EXPECT_EQ(first.size(), QSize(16, 12));
    EXPECT_EQ(first.pixel(3, 3), QColor(Qt::red).rgb());
    EXPECT_EQ(reader.picture(board).pixel(3, 3), QColor(Qt::green).rgb());
    EXPECT_TRUE(reader.picture(missing).isNull());
    EXPECT_TRUE(reader.picture("").isNull());

    // Rewritten in blue after the red copy was taken, so blue below shows the second call read the
    // file again.
    picture("banner.png", Qt::blue);
    EXPECT_EQ(reader.picture(banner).pixel(3, 3), QColor(Qt::blue).rgb()) << "taken once, read again";
}

TEST_F(PictureReaderTest, AReaderThatGoesWhileReadingAheadWaitsForItsThread) {
    const std::string banner = picture("banner.png", Qt::red);
    {
        PictureReader reader;
        reader.readAhead({banner, banner});
        reader.readAhead({banner});  // a second call waits for the first
    }
    // A reader with no read-ahead reads the file on demand, and the file is intact after the first
    // reader and its thread are gone.
    PictureReader untouched;
    EXPECT_EQ(untouched.picture(banner).pixel(0, 0), QColor(Qt::red).rgb());
}

}  // namespace
