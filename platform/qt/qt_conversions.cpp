// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_conversions.h"

#include "platform/text/encodings.h"

#include <QStringList>
#include <algorithm>
#include <array>

#include "platform/qt/twips.h"
#include "platform/ui/colors.h"

namespace platform::qt {

namespace {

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
    return QColor::fromRgb(paintedRgb(color));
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
