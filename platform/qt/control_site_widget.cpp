// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/control_site_widget.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStringList>
#include <QToolTip>
#include <QWidget>
#include <algorithm>
#include <exception>
#include <vector>

#include "platform/component/component_host_parts.h"
#include "platform/component/control_site.h"
#include "platform/qt/accessible_controls.h"
#include "platform/qt/qt_conversions.h"
#include "platform/qt/twips.h"
#include "platform/text/translation.h"
#include "platform/ui/window.h"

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

QString objectNameOf(const std::string& name, int index) {
    return QString::fromStdString(name + (index >= 0 ? "(" + std::to_string(index) + ")" : ""));
}

class ControlSiteWidget final : public QWidget, public ControlSitePeer, public AccessibleControlSource {
  public:
    ControlSiteWidget(ControlSite& site, QWidget* parent) : QWidget(parent), site_(&site) {
        setObjectName(objectNameOf(site.name(), site.index()));
        setAttribute(Qt::WA_NoSystemBackground);
        setAutoFillBackground(false);
        setMouseTracking(true);
        // Only the keyboard gives a hosted control the focus, so the focus
        // ring shows just for those who steer with it, and a mouse click
        // leaves the board looking as it did.
        setFocusPolicy(Qt::TabFocus);
        markServed(*this);
        site.attachSitePeer(this);
        sync();
    }

    // --- AccessibleControlSource
    Control* accessibleControl() const override { return site_; }
    void pressFromAssistant() override { pressCaption(); }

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
    // The focused control comes to the top while it has the focus, so that
    // neighbours overlapping it do not hide its ring; it goes back to its
    // place in the stack afterwards, so the board looks as laid out.
    void focusInEvent(QFocusEvent* event) override {
        QWidget::focusInEvent(event);
        above_ = nullptr;
        if (QWidget* parent = parentWidget()) {
            const QObjectList& stack = parent->children();
            for (qsizetype i = stack.indexOf(this) + 1; i >= 1 && i < stack.size(); ++i) {
                if (auto* w = qobject_cast<QWidget*>(stack.at(i))) {
                    above_ = w;
                    break;
                }
            }
        }
        raise();
        update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QWidget::focusOutEvent(event);
        if (above_ != nullptr) {
            stackUnder(above_);
        }
        above_ = nullptr;
        update();
    }

    // SPACE or ENTER clicks the control; the arrows go to the previous or
    // next control of the same array that is shown, in the order of its
    // indexes (the board's order), coming round at either end. One that
    // cannot be used (a won stone) is reached too, to be read, not pressed.
    void keyPressEvent(QKeyEvent* event) override {
        if (site_ == nullptr || event->modifiers() != Qt::NoModifier) {
            QWidget::keyPressEvent(event);
            return;
        }
        switch (event->key()) {
            case Qt::Key_Space:
            case Qt::Key_Return:
            case Qt::Key_Enter:
                event->accept();
                if (!event->isAutoRepeat()) {
                    pressCaption();
                }
                return;
            case Qt::Key_Right:
            case Qt::Key_Down:
                event->accept();
                focusNeighbour(+1);
                return;
            case Qt::Key_Left:
            case Qt::Key_Up:
                event->accept();
                focusNeighbour(-1);
                return;
            default:
                QWidget::keyPressEvent(event);
        }
    }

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
        paintBadge(p);
        if (hasFocus()) {
            paintFocusRing(p);
        }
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
        AccessibleInfo info = describeAccessibly(*site_);
        if (toldOnce_) {
            speakChanges(this, told_, info);
        }
        toldOnce_ = true;
        announceChanges(this, told_, info);
        told_ = std::move(info);
    }

    // A click in the middle of the caption's box, where a mouse would click.
    void pressCaption() {
        if (site_ == nullptr) {
            return;
        }
        const TwipsRect box = site_->label().box();
        userClick(box.left + box.width / 2, box.top + box.height / 2);
    }

    void focusNeighbour(int step) {
        const Window* window = site_->window();
        if (window == nullptr || site_->index() < 0) {
            return;
        }
        std::vector<const Control*> members;
        for (const auto& c : window->controls()) {
            if (c->name() == site_->name() && c->index() >= 0) {
                members.push_back(c.get());
            }
        }
        std::sort(members.begin(), members.end(),
                  [](const Control* a, const Control* b) { return a->index() < b->index(); });
        const auto here = std::find(members.begin(), members.end(), site_);
        if (here == members.end()) {
            return;
        }
        const auto n = static_cast<std::ptrdiff_t>(members.size());
        std::ptrdiff_t i = here - members.begin();
        for (std::ptrdiff_t k = 1; k < n; ++k) {
            const Control* next = members[static_cast<std::size_t>((i + step * k + n * n) % n)];
            if (!next->visible()) {
                continue;
            }
            if (auto* w = parentWidget()->findChild<QWidget*>(objectNameOf(next->name(), next->index()),
                                                              Qt::FindDirectChildrenOnly)) {
                w->setFocus(Qt::TabFocusReason);
            }
            return;
        }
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

    QRectF circleBox() const {
        const QRectF box = TwipsScale::toPixelsF(site_->circle().box());
        const double diameter = std::min(box.width(), box.height());
        return {box.center().x() - diameter / 2, box.center().y() - diameter / 2, diameter, diameter};
    }

    // The container's mark: a letter in a small white disc low in the circle,
    // readable on any fill.
    void paintBadge(QPainter& p) const {
        if (site_->badge().empty()) {
            return;
        }
        const QRectF circle = circleBox();
        const double d = std::max(12.0, circle.width() * 0.34);
        const QRectF disc(circle.center().x() - d / 2, circle.bottom() - d - circle.height() * 0.06, d, d);
        p.save();
        p.setPen(QPen(Qt::black, std::max(1.0, d / 14)));
        p.setBrush(Qt::white);
        p.drawEllipse(disc);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setBold(true);
        font.setPixelSize(std::max(8, static_cast<int>(d * 0.62)));
        p.setFont(font);
        p.drawText(disc, Qt::AlignCenter, toQString(site_->badge()));
        p.restore();
    }

    // A dashed ring inside the circle's edge, black over white, so that it
    // shows on every fill.
    void paintFocusRing(QPainter& p) const {
        const QRectF circle = circleBox();
        if (circle.width() <= 8) {
            return;
        }
        const double inset = std::max(3.0, circle.width() * 0.04);
        const QRectF ring = circle.adjusted(inset, inset, -inset, -inset);
        p.save();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, 3));
        p.drawEllipse(ring);
        QPen dashes(Qt::black, 3, Qt::DashLine);
        p.setPen(dashes);
        p.drawEllipse(ring);
        p.restore();
    }

    ControlSite* site_ = nullptr;
    bool pressedOnLabel_ = false;
    AccessibleInfo told_;
    bool toldOnce_ = false;
    QPointer<QWidget> above_;
};

}  // namespace

QWidget* createControlSiteWidget(ControlSite& site, QWidget* parent) {
    return new ControlSiteWidget(site, parent);
}

}  // namespace platform::qt
