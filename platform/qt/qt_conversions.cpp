// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_conversions.h"

#include "platform/text/encodings.h"

#include <QStringList>
#include <algorithm>
#include <array>

#include "platform/qt/twips.h"

namespace platform::qt {

namespace {

// The classic system colours, by index (0x80000000 + index).
constexpr std::array<QRgb, 25> kSystemColors = {
    0xFFC8C8C8,  // 0 scroll bar
    0xFF000000,  // 1 desktop
    0xFF99B4D1,  // 2 active title bar
    0xFFBFCDDB,  // 3 inactive title bar
    0xFFF0F0F0,  // 4 menu bar
    0xFFFFFFFF,  // 5 window background
    0xFF646464,  // 6 window frame
    0xFF000000,  // 7 menu text
    0xFF000000,  // 8 window text
    0xFF000000,  // 9 title bar text
    0xFFB4B4B4,  // 10 active border
    0xFFF4F7FC,  // 11 inactive border
    0xFFABABAB,  // 12 application workspace
    0xFF0078D7,  // 13 highlight
    0xFFFFFFFF,  // 14 highlighted text
    0xFFF0F0F0,  // 15 button face
    0xFFA0A0A0,  // 16 button shadow
    0xFF6D6D6D,  // 17 disabled text
    0xFF000000,  // 18 button text
    0xFF000000,  // 19 inactive title bar text
    0xFFFFFFFF,  // 20 button highlight
    0xFF696969,  // 21 3D dark shadow
    0xFFE3E3E3,  // 22 3D light
    0xFF000000,  // 23 tooltip text
    0xFFFFFFE1,  // 24 tooltip background
};

// Faces the programs ask for that a Linux machine usually lacks, what stands
// in for each (the first one present wins), and the weight the stand-in needs
// to look like the original: a heavy face has no heavy variant of its own here.
struct FontStandIn {
    const char* family;
    std::array<const char*, 3> substitutes;
    int minimumWeight;
};

constexpr std::array<FontStandIn, 4> kStandIns = {{
    {"Arial", {"Liberation Sans", "DejaVu Sans", nullptr}, 0},
    {"Arial Black", {"DejaVu Sans", "Liberation Sans", nullptr}, 900},
    {"NATURALBORN", {"URW Gothic", "DejaVu Sans", nullptr}, 0},
    {"MS Sans Serif", {"DejaVu Sans", "Liberation Sans", nullptr}, 0},
}};

const FontStandIn* standInFor(const QString& family) {
    for (const FontStandIn& s : kStandIns) {
        if (family.compare(QLatin1String(s.family), Qt::CaseInsensitive) == 0) {
            return &s;
        }
    }
    return nullptr;
}

}  // namespace

QColor toQColor(Color color) {
    if (isSystemColor(color)) {
        const std::uint32_t index = color & 0xFFu;
        return index < kSystemColors.size() ? QColor::fromRgb(kSystemColors[index]) : QColor(Qt::black);
    }
    return QColor(redOf(color), greenOf(color), blueOf(color));
}

int pointsToPixels(float points) {
    // 20 twips to the point.
    return TwipsScale::toPixelsRounded(points * 20.0f);
}

QFont toQFont(const FontDesc& font) {
    const QString family = toQString(font.name);
    QFont f(family);
    f.setPixelSize(std::max(1, pointsToPixels(font.size)));
    int weight = std::clamp<int>(font.weight, 1, 1000);
    if (const FontStandIn* s = standInFor(family)) {
        weight = std::max(weight, s->minimumWeight);
    }
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStrikeOut(font.strikethrough);
    return f;
}

void installFontSubstitutions() {
    for (const FontStandIn& s : kStandIns) {
        QStringList substitutes;
        for (const char* name : s.substitutes) {
            if (name != nullptr) {
                substitutes << QLatin1String(name);
            }
        }
        QFont::insertSubstitutions(QLatin1String(s.family), substitutes);
    }
}

QString toQString(const std::string& text) {
    // Captions and questions may come straight from a teacher's file in the
    // single-byte code page; every text shown goes through the one decoding.
    const std::string utf8 = decodeForDisplay(text);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string toStdString(const QString& text) {
    return text.toStdString();
}

QString toDisplayText(const std::string& text) {
    QString s = toQString(text);
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

}  // namespace platform::qt
