// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/fitted_font.h"

#include <QFontMetricsF>
#include <QLoggingCategory>
#include <QRectF>

namespace platform::qt {

namespace {

Q_LOGGING_CATEGORY(lcFit, "wadeway.fit", QtWarningMsg)

bool fits(const QFont& font, const QString& text, const QSize& area, int flags) {
    // Measures within the area's rectangle using the given flags, so word wrap may spread the text
    // over more lines.
    const QRectF bounds =
        QFontMetricsF(font).boundingRect(QRectF(0, 0, area.width(), area.height()), flags, text);
    // Half a pixel of rounding is no overflow.
    return bounds.width() <= area.width() + 0.5 && bounds.height() <= area.height() + 0.5;
}

}  // namespace

QFont fittedFont(const QFont& font, const QString& text, const QSize& area, int flags) {
    if (text.isEmpty() || area.width() <= 0 || area.height() <= 0 || fits(font, text, area, flags)) {
        return font;
    }
    QFont smaller = font;
    // A pixel-sized font shrinks by whole pixels and a point-sized one by half points, down to two
    // thirds of the start size; for example, 12 pt tries 11.5, 11, and so on down to 8.
    const bool inPixels = font.pixelSize() > 0;
    const double own = inPixels ? font.pixelSize() : font.pointSizeF();
    const double least = own * 2 / 3;
    const double step = inPixels ? 1 : 0.5;
    for (double size = own - step; size >= least; size -= step) {
        if (inPixels) {
            smaller.setPixelSize(static_cast<int>(size));
        } else {
            smaller.setPointSizeF(size);
        }
        if (fits(smaller, text, area, flags)) {
            break;
        }
    }
    // When no size fits, the font is left at the last size tried, the smallest allowed, and is
    // returned anyway.
    qCDebug(lcFit) << "shrunk" << text << "from" << own << "to"
                   << (inPixels ? smaller.pixelSize() : smaller.pointSizeF()) << "to fit" << area;
    return smaller;
}

}  // namespace platform::qt
