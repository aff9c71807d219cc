// SPDX-License-Identifier: GPL-3.0-or-later
// Captions that are longer than their control (a translation of a text the
// window was laid out for) shrink to fit it, and no further than two thirds.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <QSize>
#include <QString>

#include "platform/qt/fitted_font.h"
#include "tests/qt/qt_test_application.h"

namespace {

// The text is measured inside the area with the same flags it is drawn with; half a pixel of slack
// absorbs fractional metrics.
bool fits(const QFont& font, const QString& text, QSize area, int flags) {
    const QRectF r = QFontMetricsF(font).boundingRect(QRectF(0, 0, area.width(), area.height()), flags, text);
    return r.width() <= area.width() + 0.5 && r.height() <= area.height() + 0.5;
}

double sizeOf(const QFont& font) {
    // The size is read in the unit the font was set in: pixels when a pixel size is set, points
    // otherwise.
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
}

TEST(FittedFontTest, ACaptionKeepsItsSizeWhenItFitsAndShrinksJustEnoughWhenItDoesNot) {
    wadeway_test::ensureApplication();
    QFont points(QStringLiteral("DejaVu Sans"));
    points.setPointSizeF(12);
    QFont pixels(QStringLiteral("DejaVu Sans"));
    pixels.setPixelSize(16);
    // wrap lets a caption take more lines; line keeps it on one.
    const int wrap = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    const int line = Qt::AlignLeft | Qt::TextShowMnemonic;
    struct Case {
        const char* what;
        QFont font;
        QString text;
        QSize area;
        int flags;
        bool shrinks;
    };
    // The first three fit as they are, one by wrapping within 60 pixels of height. The rest need a
    // smaller font: a word too wide, a single line too long, or too many lines for the height.
    const Case cases[] = {
        {"short, in points", points, QStringLiteral("OK"), {120, 40}, wrap, false},
        {"short, in pixels", pixels, QStringLiteral("&Start"), {120, 40}, wrap, false},
        {"wraps onto a second line instead", points, QStringLiteral("Team A gewinnt"), {90, 60}, wrap, false},
        {"one long word, in points", points, QStringLiteral("Schnarchen"), {70, 40}, wrap, true},
        {"one long word, in pixels", pixels, QStringLiteral("Schnarchen"), {75, 40}, wrap, true},
        {"one line beside a box", points, QStringLiteral("Durchgestrichen"), {100, 24}, line, true},
        {"too many lines for its height", points, QStringLiteral("Zeit anhalten"), {70, 30}, wrap, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QFont fitted = platform::qt::fittedFont(c.font, c.text, c.area, c.flags);
        if (!c.shrinks) {
            // The whole font is compared, so nothing about it may change.
            EXPECT_EQ(fitted, c.font);
            continue;
        }
        EXPECT_LT(sizeOf(fitted), sizeOf(c.font));
        EXPECT_TRUE(fits(fitted, c.text, c.area, c.flags));
        // The largest that fits: one step larger would not.
        QFont larger = fitted;
        // One step up is a pixel for pixel fonts and half a point for point fonts.
        if (fitted.pixelSize() > 0) {
            larger.setPixelSize(fitted.pixelSize() + 1);
        } else {
            larger.setPointSizeF(fitted.pointSizeF() + 0.5);
        }
        EXPECT_FALSE(fits(larger, c.text, c.area, c.flags));
    }
}

TEST(FittedFontTest, ACaptionThatCannotFitStopsAtTwoThirdsOfItsSize) {
    wadeway_test::ensureApplication();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(12);
    const QFont fitted = platform::qt::fittedFont(font, QStringLiteral("Unterstrichen und durchgestrichen"),
                                                  QSize(20, 10), Qt::AlignLeft);
    // Two thirds of 12 points is 8, and the text cannot fit 20 by 10, so the result must sit at
    // that floor, within half a point. Empty text leaves the font as it is.
    EXPECT_GE(fitted.pointSizeF(), 8.0);
    EXPECT_LT(fitted.pointSizeF(), 8.5);
    EXPECT_EQ(platform::qt::fittedFont(font, QString(), QSize(1, 1), Qt::AlignLeft), font);
}

}  // namespace
