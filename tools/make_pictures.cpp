// Draws the splash window's three pictures and writes them as JPEG files:
// banner.jpg (750 x 53), board.jpg (566 x 647) and logo.jpg (302 x 105).
// Usage: make_pictures [output folder]; by default game/pictures in the source tree.
// The board is drawn from the main window's own stone positions, so the
// picture shows the board the players will see.

#include <QColor>
#include <QDir>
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

#include <array>
#include <cstdio>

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

// A quill pen: a curved feather with a split nib, in gold.
void drawQuill(QPainter& p, QPointF nib, double length) {
    p.save();
    p.translate(nib);
    p.rotate(-38);
    QPainterPath vane;
    vane.moveTo(0, 0);
    vane.cubicTo(length * 0.25, -length * 0.16, length * 0.7, -length * 0.2, length, -length * 0.04);
    vane.cubicTo(length * 0.72, length * 0.06, length * 0.35, length * 0.08, 0, 0);
    QLinearGradient fill(0, -length * 0.2, 0, length * 0.08);
    fill.setColorAt(0, kGoldLight);
    fill.setColorAt(1, kGoldDark);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(vane);
    p.setPen(QPen(kGoldDark.darker(140), 1.2));
    p.setBrush(Qt::NoBrush);
    QPainterPath shaft;
    shaft.moveTo(-length * 0.08, length * 0.015);
    shaft.quadTo(length * 0.5, -length * 0.07, length * 0.98, -length * 0.045);
    p.drawPath(shaft);
    // Barbs cut into the vane.
    p.setPen(QPen(QColor(0, 0, 0), 1.0));
    for (double t : {0.42, 0.56, 0.7}) {
        p.drawLine(QPointF(length * t, -length * 0.06), QPointF(length * (t + 0.06), -length * 0.16));
    }
    p.restore();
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
    const double quill = 46;
    const double total = quill + firstWidth + gap + secondWidth;
    double x = (750 - total) / 2;
    const double baseline = 37;

    drawQuill(p, QPointF(x + 6, baseline + 2), quill);
    x += quill;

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

}  // namespace

int main(int argc, char** argv) {
    // Drawing needs no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    const QString folder =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(WADEWAY_SOURCE_DIR "/game/pictures");
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder));
        return 1;
    }
    const bool ok = save(banner(), folder, QStringLiteral("banner.jpg")) &&
                    save(board(), folder, QStringLiteral("board.jpg")) &&
                    save(logo(), folder, QStringLiteral("logo.jpg"));
    return ok ? 0 : 1;
}
