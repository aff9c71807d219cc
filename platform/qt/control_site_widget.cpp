// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/control_site_widget.h"

#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QToolTip>
#include <QWidget>
#include <algorithm>
#include <exception>
#include <vector>

#include "platform/component/component_host_parts.h"
#include "platform/component/control_site.h"
#include "platform/qt/qt_conversions.h"
#include "platform/qt/twips.h"
#include "platform/translation.h"

namespace platform::qt {

namespace {

// System colours come from the palette's active group: disabling a control
// changes nothing in how it is drawn.
QColor colorOf(Color c, const QPalette& palette) {
    if (!isSystemColor(c)) {
        return QColor(redOf(c), greenOf(c), blueOf(c));
    }
    switch (c & 0xFFu) {
        case 5:  // window background
            return palette.color(QPalette::Active, QPalette::Base);
        case 8:  // window text
            return palette.color(QPalette::Active, QPalette::Text);
        case 15:  // button face
            return palette.color(QPalette::Active, QPalette::Button);
        case 18:  // button text
            return palette.color(QPalette::Active, QPalette::ButtonText);
        default:
            return palette.color(QPalette::Active, QPalette::WindowText);
    }
}

Qt::BrushStyle hatchOf(std::int16_t fillStyle) {
    switch (fillStyle) {
        case 2:
            return Qt::HorPattern;
        case 3:
            return Qt::VerPattern;
        case 4:  // upward diagonal: lines rising to the right
            return Qt::BDiagPattern;
        case 5:  // downward diagonal
            return Qt::FDiagPattern;
        case 6:
            return Qt::CrossPattern;
        case 7:
            return Qt::DiagCrossPattern;
        default:
            return Qt::SolidPattern;
    }
}

// The caption's font. A face this machine lacks falls back to one that looks
// alike: a heavy face ("Arial Black") to a bold wide sans.
QFont fontOf(const FontDesc& desc) {
    const QString name = QString::fromStdString(desc.name);
    const bool heavy = name.contains(QLatin1String("Black"), Qt::CaseInsensitive) ||
                       name.contains(QLatin1String("Heavy"), Qt::CaseInsensitive);
    QFont font;
    font.setFamilies(
        heavy ? QStringList{name, QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")}
              : QStringList{name, QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    // Points are 20 twips, so the caption scales with everything else.
    font.setPixelSize(std::max(1, TwipsScale::toPixelsRounded(desc.size * 20.0f)));
    int weight = std::clamp<int>(desc.weight, 100, 900);
    if (heavy) {
        weight = 900;
    }
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(desc.italic);
    font.setUnderline(desc.underline);
    font.setStrikeOut(desc.strikethrough);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// The caption's font, made once per description and size: a board of 23
// stones repaints them all at every turn, and building a QFont (its family
// list, then the match against the machine's fonts) at each paint cost more
// than drawing the stone. The few descriptions a program uses are kept; a
// change of the drawing scale gives other pixel sizes, so the size is part
// of the key.
const QFont& cachedFontOf(const FontDesc& desc) {
    struct Entry {
        FontDesc desc;
        int pixelSize;
        QFont font;
    };
    // Never destroyed: a QFont must not outlive the application's font
    // cache, which goes before the static objects do.
    static auto& cache = *new std::vector<Entry>;
    constexpr std::size_t kMaxFonts = 32;
    const int pixelSize = std::max(1, TwipsScale::toPixelsRounded(desc.size * 20.0f));
    for (const Entry& e : cache) {
        if (e.pixelSize == pixelSize && e.desc == desc) {
            return e.font;
        }
    }
    if (cache.size() >= kMaxFonts) {
        cache.erase(cache.begin());
    }
    cache.push_back(Entry{desc, pixelSize, fontOf(desc)});
    return cache.back().font;
}

class ControlSiteWidget final : public QWidget, public ControlSitePeer {
  public:
    ControlSiteWidget(ControlSite& site, QWidget* parent) : QWidget(parent), site_(&site) {
        setObjectName(QString::fromStdString(
            site.name() + (site.index() >= 0 ? "(" + std::to_string(site.index()) + ")" : "")));
        setAttribute(Qt::WA_NoSystemBackground);
        setAutoFillBackground(false);
        setMouseTracking(true);
        site.attachSitePeer(this);
        sync();
    }

    ~ControlSiteWidget() override {
        if (site_ != nullptr) {
            site_->attachSitePeer(nullptr);
        }
    }

    // --- ControlSitePeer
    void controlChanged() override {
        sync();
        update();
    }
    void refreshNow() override {
        sync();
        repaint();
    }
    void siteDestroyed() override {
        site_ = nullptr;
        hide();
    }

  protected:
    bool event(QEvent* event) override {
        if (event->type() != QEvent::ToolTip) {
            return QWidget::event(event);
        }
        // The tooltip belongs to the point under the mouse (the caption's
        // box has the label's own), so it is asked for there each time.
        const auto* help = static_cast<QHelpEvent*>(event);
        const QPointF at = help->pos();
        const std::string tip = site_ != nullptr
                                    ? site_->toolTipAt(static_cast<Twips>(TwipsScale::toTwips(at.x())),
                                                       static_cast<Twips>(TwipsScale::toTwips(at.y())))
                                    : std::string();
        if (tip.empty()) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        // Shown while the mouse stays inside the box the text belongs to.
        const bool onCaption = onLabel(at) && !site_->label().toolTip().empty();
        const QRect area = onCaption ? TwipsScale::toPixels(site_->label().box()) : rect();
        QToolTip::showText(help->globalPos(), toQString(tip), this, area);
        return true;
    }

    void paintEvent(QPaintEvent*) override {
        if (site_ == nullptr) {
            return;
        }
        QPainter p(this);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        paintCircle(p);
        paintCaption(p);
    }

    void mousePressEvent(QMouseEvent* event) override {
        pressedOnLabel_ = event->button() == Qt::LeftButton && onLabel(event->position());
        event->accept();
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        const bool click = pressedOnLabel_ && event->button() == Qt::LeftButton && onLabel(event->position());
        pressedOnLabel_ = false;
        event->accept();
        if (click && site_ != nullptr) {
            const QPointF at = event->position();
            userClick(static_cast<Twips>(TwipsScale::toTwips(at.x())),
                      static_cast<Twips>(TwipsScale::toTwips(at.y())));
        }
    }

    // The second click of a double-click is no click of its own.
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        pressedOnLabel_ = false;
        event->accept();
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        const bool arrow = site_ != nullptr && site_->label().pointer() == com::MousePointer::UpArrow &&
                           onLabel(event->position());
        if (arrow) {
            setCursor(Qt::UpArrowCursor);
        } else {
            unsetCursor();
        }
    }

  private:
    void sync() {
        if (site_ == nullptr) {
            return;
        }
        setGeometry(TwipsScale::toPixels(site_->rect()));
        setVisible(site_->visible());
    }

    bool onLabel(const QPointF& at) const {
        return site_ != nullptr &&
               site_->label().box().contains(static_cast<Twips>(TwipsScale::toTwips(at.x())),
                                             static_cast<Twips>(TwipsScale::toTwips(at.y())));
    }

    void userClick(Twips x, Twips y) {
        // Nothing may throw across Qt's event loop.
        try {
            site_->clickAt(x, y);
        } catch (const std::exception& e) {
            QMessageBox::critical(window(), QString(), QString::fromStdString(e.what()));
        } catch (...) {
            QMessageBox::critical(window(), QString(), toQString(platform::tr("Unexpected error.")));
        }
    }

    void paintCircle(QPainter& p) const {
        const QRectF box = TwipsScale::toPixelsF(site_->circle().box());
        const double diameter = std::min(box.width(), box.height());
        if (diameter <= 1.0) {
            return;
        }
        const QPointF centre = box.center();
        // Inset by half the outline so that the outline stays inside the box.
        const com::CircleLook look = com::circleLook(site_->circle());
        const double half = look.outlineWidth / 2.0;
        const QRectF circle(centre.x() - diameter / 2 + half, centre.y() - diameter / 2 + half,
                            diameter - 2 * half, diameter - 2 * half);
        const QPalette& pal = palette();
        p.setPen(Qt::NoPen);
        if (look.background) {
            p.setBrush(colorOf(*look.background, pal));
            p.drawEllipse(circle);
        }
        if (look.fill) {
            p.setBrush(QBrush(colorOf(*look.fill, pal), hatchOf(look.pattern)));
            p.drawEllipse(circle);
        }
        QPen outline(colorOf(look.outline, pal));
        outline.setWidthF(std::max(1, look.outlineWidth));
        p.setPen(outline);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(circle);
    }

    void paintCaption(QPainter& p) const {
        const com::HostLabel& label = site_->label();
        const QRectF box = TwipsScale::toPixelsF(label.box());
        p.save();
        p.setClipRect(box);
        p.setFont(cachedFontOf(label.font()->value()));
        p.setPen(colorOf(label.foreColor(), palette()));
        p.drawText(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                   QString::fromStdString(label.caption()));
        p.restore();
    }

    ControlSite* site_ = nullptr;
    bool pressedOnLabel_ = false;
};

}  // namespace

QWidget* createControlSiteWidget(ControlSite& site, QWidget* parent) {
    return new ControlSiteWidget(site, parent);
}

}  // namespace platform::qt
