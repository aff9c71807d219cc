// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the splash window's three pictures and writes them as JPEG files:
// banner.jpg (750 x 53), board.jpg (566 x 647) and logo.jpg (302 x 105); and
// the game's, the writer's and the designer's icons in the hicolor theme's layout, as SVG and
// as PNGs at the usual sizes.
// Usage: make_pictures [pictures folder [icons folder]]; by default
// game/pictures and desktop/icons in the source tree.
// The board is drawn from the main window's own stone positions, so the
// picture shows the board the players will see.

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>
#include <QStringList>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>
#include <vector>

#include "game/wadewayfm.h"
#include "platform/types.h"

namespace {

// Fonts that the project's dependencies install, named exactly so that the
// pictures come out the same on every machine that has them.
const QString kSerif = QStringLiteral("DejaVu Serif");
const QString kSans = QStringLiteral("DejaVu Sans");

const QColor kGoldLight(0xFF, 0xE6, 0x8A);
const QColor kGold(0xE0, 0xB0, 0x3A);
const QColor kGoldDark(0x9A, 0x6A, 0x10);

QFont font(const QString& family, double pixels, int weight = QFont::Normal, bool italic = false) {
    QFont f(family);
    f.setPixelSize(static_cast<int>(pixels));
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setItalic(italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QImage canvas(int width, int height, const QColor& background) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(background);
    return image;
}

bool save(const QImage& image, const QString& folder, const QString& name) {
    QImageWriter writer(QDir(folder).filePath(name), "jpg");
    writer.setQuality(92);
    if (!writer.write(image)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(writer.fileName()), qPrintable(writer.errorString()));
        return false;
    }
    std::printf("%s %dx%d\n", qPrintable(writer.fileName()), image.width(), image.height());
    return true;
}

// A picture made of filled and stroked paths, so that the same drawing can be
// painted at any size and written as SVG. Each part's transform places its
// path and its gradient alike.
struct Part {
    Part(QPainterPath path_, QBrush brush_, QPen pen_, QTransform transform_ = QTransform())
        : path(std::move(path_)), brush(std::move(brush_)), pen(std::move(pen_)), transform(transform_) {}
    QPainterPath path;
    QBrush brush = Qt::NoBrush;
    QPen pen = Qt::NoPen;
    QTransform transform;
};
using Drawing = std::vector<Part>;

void paint(QPainter& p, const Drawing& drawing) {
    for (const Part& part : drawing) {
        p.save();
        p.setTransform(part.transform, true);
        p.setPen(part.pen);
        p.setBrush(part.brush);
        p.drawPath(part.path);
        p.restore();
    }
}

void append(Drawing& to, const Drawing& from) {
    to.insert(to.end(), from.begin(), from.end());
}

QPainterPath line(QPointF from, QPointF to) {
    QPainterPath path(from);
    path.lineTo(to);
    return path;
}

QPainterPath ellipse(QPointF centre, double radius) {
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

QPainterPath roundedRect(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// A quill pen: a curved feather with a split nib, in gold.
Drawing quill(QPointF nib, double length, double angle = -38) {
    QTransform place;
    place.translate(nib.x(), nib.y());
    place.rotate(angle);

    QPainterPath vane;
    vane.moveTo(0, 0);
    vane.cubicTo(length * 0.25, -length * 0.16, length * 0.7, -length * 0.2, length, -length * 0.04);
    vane.cubicTo(length * 0.72, length * 0.06, length * 0.35, length * 0.08, 0, 0);
    QLinearGradient fill(0, -length * 0.2, 0, length * 0.08);
    fill.setColorAt(0, kGoldLight);
    fill.setColorAt(1, kGoldDark);

    QPainterPath shaft;
    shaft.moveTo(-length * 0.08, length * 0.015);
    shaft.quadTo(length * 0.5, -length * 0.07, length * 0.98, -length * 0.045);

    // Barbs cut into the vane.
    QPainterPath barbs;
    for (double t : {0.42, 0.56, 0.7}) {
        barbs.addPath(
            line(QPointF(length * t, -length * 0.06), QPointF(length * (t + 0.06), -length * 0.16)));
    }
    const double stroke = length / 46;
    return {{vane, QBrush(fill), Qt::NoPen, place},
            {shaft, Qt::NoBrush, QPen(kGoldDark.darker(140), 1.2 * stroke), place},
            {barbs, Qt::NoBrush, QPen(QColor(0, 0, 0), 1.0 * stroke), place}};
}

QImage banner() {
    QImage image = canvas(750, 53, Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Gold rules above and below that fade out towards the ends.
    for (double y : {4.5, 48.5}) {
        QLinearGradient rule(0, 0, 750, 0);
        rule.setColorAt(0.0, Qt::black);
        rule.setColorAt(0.5, kGold);
        rule.setColorAt(1.0, Qt::black);
        p.setPen(QPen(QBrush(rule), 1.0));
        p.drawLine(QPointF(20, y), QPointF(730, y));
    }

    const QFont name = font(kSerif, 31, QFont::Bold);
    const QFont rest = font(kSerif, 24, QFont::Normal, true);
    const QString first = QStringLiteral("Quillmere");
    const QString second = QStringLiteral("Learning Games");
    const double gap = 14;
    const double firstWidth = QFontMetricsF(name).horizontalAdvance(first);
    const double secondWidth = QFontMetricsF(rest).horizontalAdvance(second);
    const double quillLength = 46;
    const double total = quillLength + firstWidth + gap + secondWidth;
    double x = (750 - total) / 2;
    const double baseline = 37;

    paint(p, quill(QPointF(x + 6, baseline + 2), quillLength));
    x += quillLength;

    QPainterPath title;
    title.addText(QPointF(x, baseline), name, first);
    QLinearGradient gold(0, baseline - 26, 0, baseline + 4);
    gold.setColorAt(0.0, kGoldLight);
    gold.setColorAt(0.55, kGold);
    gold.setColorAt(1.0, kGoldDark);
    p.setPen(QPen(QColor(0x40, 0x28, 0x00), 0.8));
    p.setBrush(gold);
    p.drawPath(title);
    x += firstWidth + gap;

    p.setFont(rest);
    p.setPen(QColor(0xF4, 0xEC, 0xD8));
    p.drawText(QPointF(x, baseline), second);
    return image;
}

// The banks as the main window lays them out, in drawing order (later on top),
// with their design colours.
struct Bank {
    platform::TwipsRect rect;
    QColor colour;
};
const std::array<Bank, 4> kBanks = {{
    {{825, 300, 8580, 825}, QColor(0xFF, 0xFF, 0x00)},   // Shape1, top
    {{825, 9195, 8580, 825}, QColor(0xFF, 0xFF, 0x00)},  // Shape2, bottom
    {{8520, 705, 885, 8910}, QColor(0xFF, 0x00, 0x00)},  // Shape3, right
    {{825, 780, 885, 8805}, QColor(0xFF, 0x00, 0x00)},   // Shape4, left
}};

// One letter per stone, as a question file's keys might label them.
constexpr char kLetters[] = "KDRAWHNBTGEQLVCOJSMUFIP";

QImage board() {
    constexpr int kWidth = 566;
    constexpr int kHeight = 647;
    QImage image = canvas(kWidth, kHeight, Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // The board's extent in twips: the banks enclose every stone.
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    for (const Bank& b : kBanks) {
        left = std::min<double>(left, b.rect.left);
        top = std::min<double>(top, b.rect.top);
        right = std::max<double>(right, b.rect.left + b.rect.width);
        bottom = std::max<double>(bottom, b.rect.top + b.rect.height);
    }
    for (int i = 0; i < 23; ++i) {
        const platform::TwipsRect s = wadeway::Wadewayfm::stoneHome(i);
        left = std::min<double>(left, s.left);
        top = std::min<double>(top, s.top);
        right = std::max<double>(right, s.left + s.width);
        bottom = std::max<double>(bottom, s.top + s.height);
    }
    constexpr double kMargin = 6;
    const double scale =
        std::min((kWidth - 2 * kMargin) / (right - left), (kHeight - 2 * kMargin) / (bottom - top));
    const double offsetX = (kWidth - (right - left) * scale) / 2 - left * scale;
    const double offsetY = (kHeight - (bottom - top) * scale) / 2 - top * scale;
    auto toPicture = [&](const platform::TwipsRect& r) {
        return QRectF(offsetX + r.left * scale, offsetY + r.top * scale, r.width * scale, r.height * scale);
    };

    p.setPen(QPen(Qt::black, 1.0));
    for (const Bank& b : kBanks) {
        p.setBrush(b.colour);
        p.drawRect(toPicture(b.rect));
    }

    const QColor cyan(0x00, 0xFF, 0xFF);
    for (int i = 0; i < 23; ++i) {
        const QRectF stone = toPicture(wadeway::Wadewayfm::stoneHome(i));
        QRadialGradient shade(stone.center() - QPointF(stone.width() * 0.2, stone.height() * 0.2),
                              stone.width() * 0.75);
        shade.setColorAt(0.0, QColor(0xC8, 0xFF, 0xFF));
        shade.setColorAt(0.45, cyan);
        shade.setColorAt(1.0, QColor(0x00, 0xB8, 0xC8));
        p.setPen(QPen(QColor(0x00, 0x40, 0x48), 1.5));
        p.setBrush(shade);
        p.drawEllipse(stone.adjusted(1, 1, -1, -1));
        p.setFont(font(kSans, stone.height() * 0.5, QFont::Black));
        p.setPen(Qt::black);
        p.drawText(stone, Qt::AlignCenter, QString(QChar::fromLatin1(kLetters[i])));
    }
    return image;
}

// Three stones in the game's colours beside the distributor's name and address.
QImage logo() {
    QImage image = canvas(302, 105, Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const QColor navy(0x1D, 0x3F, 0x8F);
    p.setPen(QPen(navy, 3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(2.5, 2.5, 297, 100), 12, 12);

    struct Dot {
        QPointF centre;
        QColor colour;
    };
    const Dot dots[] = {
        {{36, 38}, QColor(0xE8, 0x20, 0x20)},
        {{64, 38}, QColor(0xFF, 0xD8, 0x00)},
        {{50, 63}, QColor(0x00, 0xD8, 0xE8)},
    };
    for (const Dot& d : dots) {
        QRadialGradient shade(d.centre - QPointF(5, 5), 20);
        shade.setColorAt(0, d.colour.lighter(150));
        shade.setColorAt(1, d.colour);
        p.setPen(QPen(navy, 1.5));
        p.setBrush(shade);
        p.drawEllipse(d.centre, 15, 15);
    }

    p.setPen(navy);
    p.setFont(font(kSans, 27, QFont::Bold));
    p.drawText(QPointF(96, 42), QStringLiteral("Wadeway"));
    p.setPen(QColor(0x55, 0x55, 0x55));
    p.setFont(font(kSans, 13));
    p.drawText(QPointF(97, 61), QStringLiteral("Classroom Games"));
    p.setPen(QColor(0x1A, 0x5F, 0xD0));
    p.setFont(font(kSans, 13, QFont::Bold));
    p.drawText(QPointF(97, 86), QStringLiteral("www.wadeway.example"));
    return image;
}

// The programs' icons, drawn on a canvas of kIconCanvas x kIconCanvas and
// written as SVG and as PNGs at the sizes desktops ask for (and 192 and 512,
// which a browser wants to install the web site as an app).
constexpr double kIconCanvas = 256;
constexpr std::array<int, 10> kIconSizes = {16, 22, 24, 32, 48, 64, 128, 192, 256, 512};

struct StoneColours {
    QColor light;
    QColor face;
    QColor dark;
};
const StoneColours kCyanStone{QColor(0xC8, 0xFF, 0xFF), QColor(0x00, 0xFF, 0xFF), QColor(0x00, 0xB8, 0xC8)};
const StoneColours kYellowStone{QColor(0xFF, 0xF6, 0xB0), QColor(0xFF, 0xE0, 0x00), QColor(0xC8, 0x9A, 0x00)};
const StoneColours kRedStone{QColor(0xFF, 0xB8, 0xB0), QColor(0xE8, 0x20, 0x20), QColor(0xA0, 0x10, 0x10)};

// A round stone lit from the upper left, as the board picture draws them.
Part stone(QPointF centre, double radius, const StoneColours& colours, const QColor& rim) {
    QRadialGradient shade(centre - QPointF(radius * 0.4, radius * 0.4), radius * 1.5);
    shade.setColorAt(0.0, colours.light);
    shade.setColorAt(0.45, colours.face);
    shade.setColorAt(1.0, colours.dark);
    return {ellipse(centre, radius), QBrush(shade), QPen(rim, radius / 7)};
}

// The game: stones in staggered rows on the black board between the teams'
// yellow and red banks, two won by one team and one by the other.
Drawing gameIcon() {
    Drawing d;
    QLinearGradient night(0, 8, 0, 248);
    night.setColorAt(0, QColor(0x26, 0x26, 0x3C));
    night.setColorAt(1, QColor(0x04, 0x04, 0x0A));
    d.push_back({roundedRect(QRectF(8, 8, 240, 240), 44), QBrush(night), QPen(QColor(0x10, 0x10, 0x18), 4)});

    const QPen bankEdge(QColor(0, 0, 0), 2);
    const QBrush yellow(QColor(0xFF, 0xFF, 0x00));
    const QBrush red(QColor(0xFF, 0x00, 0x00));
    d.push_back({roundedRect(QRectF(50, 24, 156, 26), 6), yellow, bankEdge});
    d.push_back({roundedRect(QRectF(50, 206, 156, 26), 6), yellow, bankEdge});
    d.push_back({roundedRect(QRectF(24, 56, 26, 144), 6), red, bankEdge});
    d.push_back({roundedRect(QRectF(206, 56, 26, 144), 6), red, bankEdge});

    const QColor rim(0x00, 0x30, 0x38);
    struct Placed {
        QPointF centre;
        const StoneColours* colours;
    };
    const Placed stones[] = {
        {{104, 82}, &kCyanStone},    {{152, 82}, &kYellowStone}, {{80, 128}, &kRedStone},
        {{128, 128}, &kCyanStone},   {{176, 128}, &kCyanStone},  {{104, 174}, &kCyanStone},
        {{152, 174}, &kYellowStone},
    };
    for (const Placed& s : stones) {
        d.push_back(stone(s.centre, 21, *s.colours, rim));
    }
    return d;
}

// The writer: a ruled sheet headed by three stones in the game's colours,
// and the maker's gold quill across it.
Drawing writerIcon() {
    Drawing d;
    QLinearGradient sheet(0, 20, 0, 232);
    sheet.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
    sheet.setColorAt(1, QColor(0xEE, 0xE8, 0xD8));
    d.push_back(
        {roundedRect(QRectF(44, 18, 152, 218), 14), QBrush(sheet), QPen(QColor(0x6A, 0x6A, 0x70), 5)});

    QPen rule(QColor(0xA8, 0xB4, 0xC8), 7);
    rule.setCapStyle(Qt::RoundCap);
    for (double y : {104.0, 134.0, 164.0, 194.0}) {
        d.push_back({line(QPointF(70, y), QPointF(170, y)), Qt::NoBrush, rule});
    }

    const QColor rim(0x1D, 0x3F, 0x8F);
    d.push_back(stone({76, 60}, 17, kRedStone, rim));
    d.push_back(stone({120, 60}, 17, kYellowStone, rim));
    d.push_back(stone({164, 60}, 17, kCyanStone, rim));

    append(d, quill(QPointF(122, 226), 162, -56));
    return d;
}

// The designer: a stone selected on a design form's dotted grid, with the
// eight handles of the selection around it.
Drawing designerIcon() {
    Drawing d;
    d.push_back({roundedRect(QRectF(16, 16, 224, 224), 20), QBrush(QColor(0xEC, 0xEC, 0xEC)),
                 QPen(QColor(0x6A, 0x6A, 0x70), 5)});
    QPen dot(QColor(0x80, 0x80, 0x88), 5);
    dot.setCapStyle(Qt::RoundCap);
    for (double x = 44; x < 230; x += 28) {
        for (double y = 44; y < 230; y += 28) {
            d.push_back({line(QPointF(x, y), QPointF(x, y)), Qt::NoBrush, dot});
        }
    }
    d.push_back(stone({128, 128}, 64, kCyanStone, QColor(0x00, 0x30, 0x38)));
    const QBrush handle(QColor(0x1A, 0x5F, 0xD0));
    const QPen handleEdge(QColor(0xFF, 0xFF, 0xFF), 2);
    for (double x : {56.0, 128.0, 200.0}) {
        for (double y : {56.0, 128.0, 200.0}) {
            if (x != 128.0 || y != 128.0) {
                d.push_back({roundedRect(QRectF(x - 10, y - 10, 20, 20), 3), handle, handleEdge});
            }
        }
    }
    return d;
}

QImage iconImage(const Drawing& drawing, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / kIconCanvas, size / kIconCanvas);
    paint(p, drawing);
    return image;
}

// Numbers as SVG wants them: short, and the same on every machine.
QString number(double value) {
    QString text = QString::number(value, 'f', 3);
    while (text.contains('.') && (text.endsWith('0') || text.endsWith('.'))) {
        text.chop(1);
    }
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

QString svgColour(const QColor& colour, const char* property) {
    QString text =
        QStringLiteral(" %1=\"%2\"").arg(QString::fromLatin1(property), colour.name(QColor::HexRgb));
    if (colour.alpha() != 255) {
        text +=
            QStringLiteral(" %1-opacity=\"%2\"").arg(QString::fromLatin1(property), number(colour.alphaF()));
    }
    return text;
}

QString svgPathData(const QPainterPath& path) {
    QStringList commands;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
            case QPainterPath::MoveToElement:
                commands << QStringLiteral("M%1 %2").arg(number(e.x), number(e.y));
                break;
            case QPainterPath::LineToElement:
                commands << QStringLiteral("L%1 %2").arg(number(e.x), number(e.y));
                break;
            case QPainterPath::CurveToElement: {
                const QPainterPath::Element c2 = path.elementAt(i + 1);
                const QPainterPath::Element end = path.elementAt(i + 2);
                commands << QStringLiteral("C%1 %2 %3 %4 %5 %6")
                                .arg(number(e.x), number(e.y), number(c2.x), number(c2.y), number(end.x),
                                     number(end.y));
                i += 2;
                break;
            }
            case QPainterPath::CurveToDataElement:
                break;
        }
    }
    return commands.join(' ');
}

// The gradient's definition, in the coordinates of the part that uses it.
QString svgGradient(const QGradient& gradient, const QString& id) {
    QString text;
    if (gradient.type() == QGradient::LinearGradient) {
        const auto& g = static_cast<const QLinearGradient&>(gradient);
        text = QStringLiteral(
                   "<linearGradient id=\"%1\" gradientUnits=\"userSpaceOnUse\" x1=\"%2\" y1=\"%3\" "
                   "x2=\"%4\" y2=\"%5\">")
                   .arg(id, number(g.start().x()), number(g.start().y()), number(g.finalStop().x()),
                        number(g.finalStop().y()));
    } else {
        const auto& g = static_cast<const QRadialGradient&>(gradient);
        text = QStringLiteral(
                   "<radialGradient id=\"%1\" gradientUnits=\"userSpaceOnUse\" cx=\"%2\" cy=\"%3\" "
                   "r=\"%4\" fx=\"%5\" fy=\"%6\">")
                   .arg(id, number(g.center().x()), number(g.center().y()), number(g.radius()),
                        number(g.focalPoint().x()), number(g.focalPoint().y()));
    }
    for (const QGradientStop& stop : gradient.stops()) {
        text += QStringLiteral("<stop offset=\"%1\"%2/>")
                    .arg(number(stop.first), svgColour(stop.second, "stop-color"));
    }
    text += gradient.type() == QGradient::LinearGradient ? QStringLiteral("</linearGradient>")
                                                         : QStringLiteral("</radialGradient>");
    return text;
}

QString svgPen(const QPen& pen) {
    if (pen.style() == Qt::NoPen) {
        return QStringLiteral(" stroke=\"none\"");
    }
    QString text =
        svgColour(pen.color(), "stroke") + QStringLiteral(" stroke-width=\"%1\"").arg(number(pen.widthF()));
    switch (pen.capStyle()) {
        case Qt::FlatCap:
            text += QStringLiteral(" stroke-linecap=\"butt\"");
            break;
        case Qt::RoundCap:
            text += QStringLiteral(" stroke-linecap=\"round\"");
            break;
        default:
            text += QStringLiteral(" stroke-linecap=\"square\"");
            break;
    }
    switch (pen.joinStyle()) {
        case Qt::RoundJoin:
            text += QStringLiteral(" stroke-linejoin=\"round\"");
            break;
        case Qt::MiterJoin:
        case Qt::SvgMiterJoin:
            text += QStringLiteral(" stroke-linejoin=\"miter\" stroke-miterlimit=\"%1\"")
                        .arg(number(pen.miterLimit()));
            break;
        default:
            text += QStringLiteral(" stroke-linejoin=\"bevel\"");
            break;
    }
    return text;
}

// The same drawing as the PNGs, as a scalable SVG document.
QByteArray iconSvg(const Drawing& drawing) {
    QString defs;
    QString body;
    int gradients = 0;
    for (const Part& part : drawing) {
        QString fill = QStringLiteral(" fill=\"none\"");
        if (const QGradient* gradient = part.brush.gradient()) {
            const QString id = QStringLiteral("g%1").arg(++gradients);
            defs += QStringLiteral("    ") + svgGradient(*gradient, id) + QStringLiteral("\n");
            fill = QStringLiteral(" fill=\"url(#%1)\"").arg(id);
        } else if (part.brush.style() == Qt::SolidPattern) {
            fill = svgColour(part.brush.color(), "fill");
        }
        if (part.brush.style() != Qt::NoBrush) {
            fill += part.path.fillRule() == Qt::OddEvenFill ? QStringLiteral(" fill-rule=\"evenodd\"")
                                                            : QStringLiteral(" fill-rule=\"nonzero\"");
        }
        QString transform;
        if (!part.transform.isIdentity()) {
            const QTransform& t = part.transform;
            transform = QStringLiteral(" transform=\"matrix(%1 %2 %3 %4 %5 %6)\"")
                            .arg(number(t.m11()), number(t.m12()), number(t.m21()), number(t.m22()),
                                 number(t.dx()), number(t.dy()));
        }
        body += QStringLiteral("  <path d=\"%1\"%2%3%4/>\n")
                    .arg(svgPathData(part.path), fill, svgPen(part.pen), transform);
    }
    const QString size = number(kIconCanvas);
    QString svg = QStringLiteral(
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                      "viewBox=\"0 0 %1 %1\">\n")
                      .arg(size);
    if (!defs.isEmpty()) {
        svg += QStringLiteral("  <defs>\n") + defs + QStringLiteral("  </defs>\n");
    }
    svg += body + QStringLiteral("</svg>\n");
    return svg.toUtf8();
}

bool writeFile(const QString& file, const QByteArray& bytes) {
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(file), qPrintable(out.errorString()));
        return false;
    }
    std::printf("%s\n", qPrintable(file));
    return true;
}

// An icon in the hicolor theme's layout under `folder`: scalable/apps/<name>.svg
// and <n>x<n>/apps/<name>.png at every size.
bool saveIcon(const Drawing& drawing, const QString& folder, const QString& name) {
    const QDir root(folder);
    const QString scalable = root.filePath(QStringLiteral("hicolor/scalable/apps"));
    if (!QDir().mkpath(scalable) || !writeFile(QDir(scalable).filePath(name + ".svg"), iconSvg(drawing))) {
        return false;
    }
    for (int size : kIconSizes) {
        const QString apps = root.filePath(QStringLiteral("hicolor/%1x%1/apps").arg(size));
        if (!QDir().mkpath(apps)) {
            std::fprintf(stderr, "cannot create %s\n", qPrintable(apps));
            return false;
        }
        QImageWriter writer(QDir(apps).filePath(name + ".png"), "png");
        if (!writer.write(iconImage(drawing, size))) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(writer.fileName()), qPrintable(writer.errorString()));
            return false;
        }
        std::printf("%s\n", qPrintable(writer.fileName()));
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Drawing needs no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    const QString pictures =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(WADEWAY_SOURCE_DIR "/game/pictures");
    const QString icons =
        argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(WADEWAY_SOURCE_DIR "/desktop/icons");
    if (!QDir().mkpath(pictures)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(pictures));
        return 1;
    }
    const bool ok = save(banner(), pictures, QStringLiteral("banner.jpg")) &&
                    save(board(), pictures, QStringLiteral("board.jpg")) &&
                    save(logo(), pictures, QStringLiteral("logo.jpg")) &&
                    saveIcon(gameIcon(), icons, QStringLiteral("wadeway")) &&
                    saveIcon(writerIcon(), icons, QStringLiteral("quizscribe")) &&
                    saveIcon(designerIcon(), icons, QStringLiteral("orbkey-designer"));
    return ok ? 0 : 1;
}
