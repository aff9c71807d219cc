// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_conversions.h"

#include "platform/text/encodings.h"

#include <QStringList>
#include <algorithm>

#include "platform/qt/twips.h"
#include "platform/ui/colors.h"
#include "platform/ui/font_stand_ins.h"

namespace platform::qt {

QColor toQColor(Color color) {
    return QColor::fromRgb(paintedRgb(color));
}

// For 12 points, 240 twips go to the twips scale, which rounds them to whole pixels.
int pointsToPixels(float points) {
    // 20 twips to the point.
    return TwipsScale::toPixelsRounded(points * 20.0f);
}

QFont toQFont(const FontDesc& font) {
    const QString family = toQString(font.name);
    QFont f(family);
    // Qt refuses a pixel size below 1, so a zero or tiny point size is held at one pixel.
    f.setPixelSize(std::max(1, pointsToPixels(font.size)));
    f.setWeight(static_cast<QFont::Weight>(drawnWeight(font)));
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStrikeOut(font.strikethrough);
    return f;
}

void installFontSubstitutions() {
    // Each name goes in as a QLatin1String with an explicit length, since a string_view need not
    // end in a null.
    const auto latin1 = [](std::string_view name) {
        return QLatin1String(name.data(), static_cast<qsizetype>(name.size()));
    };
    for (const FontStandIn& s : fontStandIns()) {
        QStringList substitutes;
        for (std::string_view face : s.faces) {
            substitutes << latin1(face);
        }
        QFont::insertSubstitutions(latin1(s.family), substitutes);
    }
}

QString toQString(const std::string& text) {
    // Captions and questions may come straight from a teacher's file in the
    // single-byte code page; every text shown goes through the one decoding.
    const std::string utf8 = decodeForDisplay(text);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string toStdString(const QString& text) {
    // Always UTF-8 on the way back: a text that toQString decoded from the single-byte code page
    // does not return in that code page.
    return text.toStdString();
}

QString toDisplayText(const std::string& text) {
    QString s = toQString(text);
    // The pairs must go first: replacing lone "\r" first would turn "a\r\nb" into "a\n\nb", two
    // line breaks where there was one.
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

}  // namespace platform::qt
