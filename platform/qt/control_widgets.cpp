// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/control_widgets.h"

#include <qdrawutil.h>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

#include "platform/qt/event_guard.h"
#include "platform/qt/fitted_font.h"
#include "platform/qt/qt_conversions.h"
#include "platform/qt/twips.h"
#include "platform/ui/dispatch.h"

namespace platform::qt {

ControlMirror::ControlMirror(Control& control, ControlHost& host) : control_(&control), host_(&host) {}

ControlMirror::~ControlMirror() = default;

// Called by the control as its peer, and once by build before the mirror is attached. It returns
// at once after detach has cleared control_. Content is synced before the accessible details
// because a text box builds its editor in syncContent, and syncAccessible names that editor
// through focusTarget.
void ControlMirror::controlChanged() {
    if (control_ == nullptr) {
        return;
    }
    if (placesWidget()) {
        syncPlacement();
    }
    syncContent();
    syncAccessible();
}

// Compares the control's fresh accessible description with the one kept from the previous call.
// Only changes after the first call are spoken.
void ControlMirror::syncAccessible() {
    AccessibleInfo info = describeAccessibly(*control_);
    QWidget* w = widget();
    // What the control showed when it came on the screen is found by looking, not said.
    if (toldOnce_) {
        speakChanges(w, told_, info);
    }
    toldOnce_ = true;
    // Mirrors that report being served themselves (shapes and frames here) are marked and announce
    // their own changes. The others hand the name and description to Qt's widgets.
    if (servedAccessibly()) {
        markServed(*w);
        announceChanges(w, told_, info);
    } else {
        // Qt's own interface reads these and announces their changes; a text
        // box's editor is what the user reaches, so it carries the name.
        QWidget* target = control_->kind() == ControlKind::TextBox ? focusTarget(w) : w;
        // The label that names a box says so: assistive technology links the two.
        if (auto* label = qobject_cast<QLabel*>(host_->widgetOf(info.labelledBy))) {
            if (label->buddy() != target) {
                label->setBuddy(target);
            }
        }
        const QString name = toQString(info.name);
        // Each value is set only when it differs, so a sync that changes nothing sets nothing on
        // the widget.
        if (target->accessibleName() != name) {
            target->setAccessibleName(name);
        }
        const QString description = toQString(info.description);
        if (target->accessibleDescription() != description) {
            target->setAccessibleDescription(description);
        }
    }
    // Kept as the baseline the next call compares against.
    told_ = std::move(info);
}

// A second call does nothing. The detaching hook runs while control_ is still valid, so subclasses
// can still reach the control. The control's peer is cleared only if it is still this mirror, so a
// peer attached since then stays.
void ControlMirror::detach() {
    if (control_ == nullptr) {
        return;
    }
    detaching();
    if (control_->peer() == this) {
        control_->attachPeer(nullptr);
    }
    control_ = nullptr;
}

// Moves and shows the widget as the control says, in pixels converted from the control's twips.
void ControlMirror::syncPlacement() {
    QWidget* w = widget();
    QWidget* parent = host_->containerWidget(control_->container());
    // A null container widget leaves the widget where it is. It is reparented only when the
    // container differs.
    if (parent != nullptr && w->parentWidget() != parent) {
        // Moving into (or out of) a frame: the widget follows, drawn above
        // what the frame already holds.
        w->setParent(parent);
    }
    w->setGeometry(TwipsScale::toPixels(control_->rect()));
    w->setEnabled(control_->enabled());
    w->setToolTip(toQString(control_->toolTip()));
    // Set last because QWidget::setParent hides the widget; this restores the control's visibility
    // after any move.
    w->setVisible(control_->visible());
}

namespace {

// The control's name, with its index in brackets when it has one: "Stone" with index 3 gives
// "Stone(3)", and index -1 gives "Stone". This is the same form the control-site widget builds
// when it looks up its neighbours.
QString objectNameOf(const Control& control) {
    QString name = toQString(control.name());
    if (control.index() >= 0) {
        name += QStringLiteral("(%1)").arg(control.index());
    }
    return name;
}

// Works on a copy of the palette and sets it back, so only the two given roles change.
void setColors(QWidget& w, QPalette::ColorRole foreRole, Color fore, QPalette::ColorRole backRole,
               Color back) {
    QPalette p = w.palette();
    p.setColor(foreRole, toQColor(fore));
    p.setColor(backRole, toQColor(back));
    w.setPalette(p);
}

// ---------------------------------------------------------------- label

class LabelWidget final : public QLabel, public ControlMirror {
  public:
    // Parented to the widget of the control's container. Plain-text format keeps a caption
    // containing "<" from being read as rich text.
    LabelWidget(Label& label, ControlHost& host)
        : QLabel(host.containerWidget(label.container())), ControlMirror(label, host) {
        setTextFormat(Qt::PlainText);
        setMargin(0);
        setIndent(0);
        setLineWidth(1);
    }
    QWidget* widget() override { return this; }

  protected:
    // Text, alignment, wrapping and frame are all set before fitCaption, which reads text(),
    // alignment(), wordWrap() and the frame-dependent contentsRect().
    void syncContent() override {
        const auto& label = static_cast<const Label&>(*control());
        setText(toDisplayText(label.caption()));
        setColors(*this, QPalette::WindowText, label.foreColor(), QPalette::Window, label.backColor());
        // A transparent label paints no background, so what lies beneath shows through.
        setAutoFillBackground(!label.transparent());
        Qt::Alignment horizontal = Qt::AlignLeft;
        if (label.alignment() == Alignment::Right) {
            horizontal = Qt::AlignRight;
        } else if (label.alignment() == Alignment::Center) {
            horizontal = Qt::AlignHCenter;
        }
        // A label's caption starts at its top, whatever its height.
        setAlignment(horizontal | Qt::AlignTop);
        setWordWrap(label.wordWrap());
        setFrameStyle(label.border() ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
        fitCaption();
    }

    // The fitted size depends on the label's size, so it is worked out again on each resize. This
    // is skipped once detached, because fitCaption dereferences control().
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        if (control() != nullptr) {
            fitCaption();
        }
    }

    // A caption shrinks to fit its label. A label with a border is a panel
    // the program fills with what it shows (a question, an answer), in the
    // size the program chose: its text keeps that size.
    void fitCaption() {
        const auto& label = static_cast<const Label&>(*control());
        const QFont own = toQFont(label.font());
        // The flags given for fitting are the label's own alignment and wrapping.
        setFont(label.border()
                    ? own
                    : fittedFont(own, text(), contentsRect().size(),
                                 static_cast<int>(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0)));
    }

    // Any press resets the flag; only a left press arms a click.
    void mousePressEvent(QMouseEvent* event) override {
        pressed_ = event->button() == Qt::LeftButton;
        event->accept();
    }

    // A click is a press and a release inside the label, as on a button.
    void mouseReleaseEvent(QMouseEvent* event) override {
        // A release outside the rect, or with another button, clears the press without clicking.
        // The lambda reads control() again and gets null after a detach, so nothing is clicked
        // then.
        const bool click =
            pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
        pressed_ = false;
        event->accept();
        if (click) {
            runUserEvent([this] {
                if (auto* label = static_cast<Label*>(control())) {
                    label->click();
                }
            });
        }
    }

  private:
    bool pressed_ = false;
};

// ---------------------------------------------------------------- button

class ButtonWidget final : public QPushButton, public ControlMirror {
  public:
    // With autoDefault off, the button does not become a dialog's default button when it takes the
    // focus.
    ButtonWidget(Button& button, ControlHost& host)
        : QPushButton(host.containerWidget(button.container())), ControlMirror(button, host) {
        setAutoDefault(false);
        // Every click, whether from the mouse, SPACE or ENTER (via click()), reaches the control
        // through this one connection.
        connect(this, &QPushButton::clicked, this, [this] {
            runUserEvent([this] {
                if (auto* b = static_cast<Button*>(control())) {
                    b->click();
                }
            });
        });
    }
    QWidget* widget() override { return this; }

  protected:
    // The look is cached in fields for paintEvent, and update() repaints with them.
    void syncContent() override {
        const auto& button = static_cast<const Button&>(*control());
        setText(toQString(button.caption()));
        setFont(toQFont(button.font()));
        graphical_ = button.graphical();
        back_ = toQColor(button.backColor());
        fore_ = toQColor(button.foreColor());
        update();
    }

    // ENTER on a button that has the focus presses it, as SPACE does.
    void keyPressEvent(QKeyEvent* event) override {
        // Only bare ENTER counts. Auto-repeat is ignored, so holding ENTER gives a single click.
        // click() emits clicked, which reaches the connection made in the constructor.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == 0) {
            if (!event->isAutoRepeat()) {
                click();
            }
            event->accept();
            return;
        }
        QPushButton::keyPressEvent(event);
    }

    void paintEvent(QPaintEvent* event) override {
        if (!graphical_) {
            paintStandard();
            return;
        }
        // The graphical style: a raised panel in the button's back colour,
        // sunken while pressed, with the caption in its font and colour.
        QPainter p(this);
        QPalette bevel = palette();
        // The bevel's shades are fixed greys; only the face takes the button's back colour.
        bevel.setColor(QPalette::Light, QColor(255, 255, 255));
        bevel.setColor(QPalette::Midlight, QColor(227, 227, 227));
        bevel.setColor(QPalette::Dark, QColor(160, 160, 160));
        bevel.setColor(QPalette::Shadow, QColor(105, 105, 105));
        bevel.setColor(QPalette::Button, back_);
        const QBrush fill(back_);
        const bool sunken = isDown();
        qDrawWinButton(&p, rect(), bevel, sunken, &fill);

        // The caption is kept 3 pixels inside the bevel and moves 1 pixel down and right while
        // sunken, so it moves with the pressed face.
        QRect textRect = rect().adjusted(3, 3, -3, -3);
        if (sunken) {
            textRect.translate(1, 1);
        }
        const int flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
        // Fitted with the same flags drawText uses below, so the wrapped caption fits the same
        // rectangle it is drawn in.
        p.setFont(fittedFont(font(), text(), textRect.size(), flags));
        if (isEnabled()) {
            p.setPen(fore_);
            p.drawText(textRect, flags, text());
        } else {
            // A disabled caption is drawn twice: white shifted by one pixel, then grey on top,
            // giving an engraved look.
            p.setPen(QColor(255, 255, 255));
            p.drawText(textRect.translated(1, 1), flags, text());
            p.setPen(QColor(128, 128, 128));
            p.drawText(textRect, flags, text());
        }
        if (hasFocus()) {
            p.setPen(QPen(QColor(0, 0, 0), 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            // The dotted rectangle sits 4 pixels in. The far sides use -5 because a one-pixel
            // outline from drawRect extends one pixel past the rectangle's right and bottom edges.
            p.drawRect(rect().adjusted(4, 4, -5, -5));
        }
    }

  private:
    // The system's own button, but with a caption that wraps at blanks when
    // it is wider than the button, as captions on these windows do.
    void paintStandard() {
        // The style draws the button with an empty caption, then the caption is drawn over it with
        // wrapping.
        QPainter p(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        style()->drawControl(QStyle::CE_PushButton, &option, &p, this);
        QRect textRect = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        // When pressed, the caption is shifted by the style's own offsets, as the style would do
        // with its own text.
        if (isDown()) {
            textRect.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                               style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
        }
        const int flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
        p.setFont(fittedFont(font(), text(), textRect.size(), flags));
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        p.drawText(textRect, flags, text());
    }

    bool graphical_ = false;
    QColor back_;
    QColor fore_;
};

// ---------------------------------------------------------------- shape

Qt::BrushStyle hatchOf(std::int16_t fillStyle) {
    // Values 2 to 7 give hatches and 0 gives a solid fill. Any other value, 1 included, gives
    // Qt::NoBrush, which paintEvent treats as no fill at all.
    switch (fillStyle) {
        case 0:
            return Qt::SolidPattern;
        case 2:
            return Qt::HorPattern;
        case 3:
            return Qt::VerPattern;
        case 4:
            return Qt::BDiagPattern;  // upward: lines rise from left to right
        case 5:
            return Qt::FDiagPattern;  // downward
        case 6:
            return Qt::CrossPattern;
        case 7:
            return Qt::DiagCrossPattern;
        default:
            return Qt::NoBrush;
    }
}

class ShapeWidget final : public QWidget, public ControlMirror {
  public:
    // Parented to the widget of the control's container.
    ShapeWidget(Shape& shape, ControlHost& host)
        : QWidget(host.containerWidget(shape.container())), ControlMirror(shape, host) {
        // A shape is only drawn: clicks go to what lies beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QWidget* widget() override { return this; }
    // A shape reports that it serves itself, so syncAccessible marks it and announces its changes
    // instead of setting Qt names.
    bool servedAccessibly() const override { return true; }

  protected:
    // Everything paintEvent needs is copied into fields here, so painting never reads the control.
    void syncContent() override {
        const auto& shape = static_cast<const Shape&>(*control());
        kind_ = shape.shape();
        fill_ = toQColor(shape.fillColor());
        fillStyle_ = hatchOf(shape.fillStyle());
        back_ = toQColor(shape.backColor());
        backOpaque_ = shape.backOpaque();
        border_ = toQColor(shape.borderColor());
        borderWidth_ = shape.borderWidth();
        update();
    }

    // Painted in layers: back colour, then the fill over it, then the border. A hatch over a
    // non-opaque back shows what lies beneath between its lines.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QPainterPath outline = outlinePath();
        if (backOpaque_) {
            p.fillPath(outline, back_);
        }
        if (fillStyle_ != Qt::NoBrush) {
            p.fillPath(outline, QBrush(fill_, fillStyle_));
        }
        // The pen is centred on the path, so the path is drawn half the width in. With width 4 the
        // inset is 2, and the stroke covers pixels 0 to 4 from the edge.
        if (borderWidth_ > 0) {
            // The outline lies inside the shape's box, however wide it is.
            p.setRenderHint(QPainter::Antialiasing, isRound());
            QPen pen(border_, borderWidth_);
            pen.setJoinStyle(Qt::MiterJoin);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            const qreal inset = borderWidth_ / 2.0;
            p.drawPath(outlinePath(inset));
        }
    }

  private:
    bool isRound() const {
        return kind_ == ShapeKind::Oval || kind_ == ShapeKind::Circle ||
               kind_ == ShapeKind::RoundedRectangle || kind_ == ShapeKind::RoundedSquare;
    }

    // The shape's outline within the widget, `inset` pixels in from its box.
    QPainterPath outlinePath(qreal inset = 0) const {
        QRectF box(0, 0, width(), height());
        // For example, a 100 by 60 widget gives a 60-pixel square running from x 20 to 80.
        if (kind_ == ShapeKind::Square || kind_ == ShapeKind::Circle || kind_ == ShapeKind::RoundedSquare) {
            // Square kinds take the shorter side and stand in the middle of the box.
            const qreal side = std::min(box.width(), box.height());
            box = QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
        }
        box.adjust(inset, inset, -inset, -inset);
        QPainterPath path;
        // When the inset uses up the box (a border wider than half the shorter side), the path is
        // empty and nothing is drawn.
        if (box.width() <= 0 || box.height() <= 0) {
            return path;
        }
        switch (kind_) {
            case ShapeKind::Oval:
            case ShapeKind::Circle:
                path.addEllipse(box);
                break;
            case ShapeKind::RoundedRectangle:
            case ShapeKind::RoundedSquare: {
                // The corner radius is a sixth of the shorter side: 60 pixels gives a radius of
                // 10.
                const qreal radius = std::min(box.width(), box.height()) / 6.0;
                path.addRoundedRect(box, radius, radius);
                break;
            }
            // Rectangles, squares and any other kind get straight corners.
            default:
                path.addRect(box);
                break;
        }
        return path;
    }

    ShapeKind kind_ = ShapeKind::Rectangle;
    QColor fill_;
    Qt::BrushStyle fillStyle_ = Qt::NoBrush;
    QColor back_;
    bool backOpaque_ = false;
    QColor border_;
    // Holds what syncContent last copied from the control; paintEvent draws from these alone.
    int borderWidth_ = 1;
};

// ---------------------------------------------------------------- frame

class FrameWidget final : public QWidget, public ControlMirror {
  public:
    FrameWidget(Frame& frame, ControlHost& host)
        : QWidget(host.containerWidget(frame.container())), ControlMirror(frame, host) {
        // The frame fills its back colour beneath the controls placed in it.
        setAutoFillBackground(true);
    }
    QWidget* widget() override { return this; }
    bool servedAccessibly() const override { return true; }

  protected:
    // The caption and colours are kept on the widget for paintEvent.
    void syncContent() override {
        const auto& frame = static_cast<const Frame&>(*control());
        caption_ = toQString(frame.caption());
        setFont(toQFont(frame.font()));
        setColors(*this, QPalette::WindowText, frame.foreColor(), QPalette::Window, frame.backColor());
        update();
    }

    // An etched box whose top edge runs through the middle of the caption.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The caption stands on the top edge between 6 pixels on either side.
        const QFont captionFont =
            fittedFont(font(), caption_, QSize(width() - 16, height()), Qt::AlignLeft | Qt::TextShowMnemonic);
        p.setFont(captionFont);
        const QFontMetrics metrics(captionFont);
        // The box starts half a line down, so its top edge meets the caption's middle. Without a
        // caption it starts at the top.
        const int top = caption_.isEmpty() ? 0 : metrics.height() / 2;
        const QRect box(0, top, width() - 1, height() - 1 - top);
        // A grey outline, then a white one shifted by a pixel, make the etched edge.
        p.setPen(QColor(160, 160, 160));
        p.drawRect(box.adjusted(0, 0, -1, -1));
        p.setPen(QColor(255, 255, 255));
        p.drawRect(box.adjusted(1, 1, 0, 0));
        if (!caption_.isEmpty()) {
            // The "&" mnemonic markers are not drawn, so the caption's width is measured without
            // them.
            const QString shown = QString(caption_).remove(QLatin1Char('&'));
            const QRect textRect(6, 0, metrics.horizontalAdvance(shown) + 4, metrics.height());
            // The strip is filled in the frame's own colour, which hides the box's top edge behind
            // the caption.
            p.fillRect(textRect, palette().color(QPalette::Window));
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(textRect, Qt::AlignCenter | Qt::TextShowMnemonic, caption_);
        }
    }

  private:
    QString caption_;
};

// ---------------------------------------------------------------- text box

// The character a key press produces, as the programs see it (13 for ENTER),
// or -1 for a key that produces none (arrows, DELETE, function keys).
int asciiOf(const QKeyEvent& event) {
    // ENTER gives 13, BACKSPACE 8, ESCAPE 27 and TAB 9, whatever text the platform attaches.
    // DELETE is mapped to -1 before its text is looked at.
    switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Tab:
            return 9;
        case Qt::Key_Delete:
            return -1;
        default:
            break;
    }
    const QString text = event.text();
    // Arrows and function keys carry no text, and composed input can carry several units; both
    // give -1, as do a lone surrogate and 0x7F. For example, shift+A has the text "A" and gives
    // 65.
    if (text.size() != 1 || text.at(0).isSurrogate() || text.at(0).unicode() == 0x7F) {
        return -1;
    }
    return text.at(0).unicode();
}

// Declared early because the editors call back into their owner, which is defined after them.
class TextBoxWidget;

// A one-line editor that lets its owner see each key first and tells it when the focus arrives.
class LineEditor final : public QLineEdit {
  public:
    LineEditor(TextBoxWidget& owner, QWidget* parent);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

  private:
    // The owner is the editor's parent widget and deletes it, so the reference outlives every use.
    TextBoxWidget& owner_;
};

// The many-line counterpart of LineEditor, with the same two hooks.
class PlainEditor final : public QPlainTextEdit {
  public:
    PlainEditor(TextBoxWidget& owner, QWidget* parent);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

  private:
    TextBoxWidget& owner_;
};

// A text box holds a one-line or a many-line editor, whichever the control
// asks for at the moment.
class TextBoxWidget final : public QWidget, public ControlMirror {
  public:
    // The control asks for the focus through this callback. The editor does not exist until the
    // first syncContent, hence the null check. detaching clears the callback again.
    TextBoxWidget(TextBox& box, ControlHost& host)
        : QWidget(host.containerWidget(box.container())), ControlMirror(box, host) {
        box.focusRequest = [this] {
            if (editor_ != nullptr) {
                editor_->setFocus(Qt::OtherFocusReason);
            }
        };
    }
    QWidget* widget() override { return this; }

    // Null once the mirror is detached.
    TextBox* textBox() const { return static_cast<TextBox*>(control()); }

    // Offers a key to the program's key handler first. True when the handler
    // swallowed it or replaced it (and the editor got the replacement).
    bool keyTaken(QKeyEvent* event) {
        TextBox* box = textBox();
        if (box == nullptr || !box->onKeyPress) {
            return false;
        }
        const int ascii = asciiOf(*event);
        // Keys without a character never reach the handler.
        if (ascii < 0) {
            return false;
        }
        int key = ascii;
        runUserEvent([&] {
            dispatchEvent([&] {
                if (box->onKeyPress) {
                    box->onKeyPress(key);
                }
            });
        });
        // box is used below only when the control is still attached.
        if (textBox() == nullptr || key == 0) {
            // Swallowed, or the window went away while the handler ran.
            return true;
        }
        if (key == ascii) {
            return false;
        }
        // In a read-only box a replaced key inserts nothing, and the original key is dropped too.
        if (box->readOnly()) {
            return true;
        }
        // ENTER is inserted as a new line only in a many-line box. Other control codes, and 13 in
        // a one-line box, are consumed without effect.
        if (key >= 32) {
            insertText(QString(QChar(key)));
        } else if (key == 13 && lines_ != nullptr) {
            insertText(QStringLiteral("\n"));
        } else if (key == 8) {
            // A BACKSPACE replacement is sent to the editor as a key press, so it deletes as
            // typing would.
            QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
            QCoreApplication::sendEvent(editor_, &backspace);
        }
        return true;
    }

    // Focus coming back with window activation or after a popup closes is not reported. Only the
    // user's or the program's moves of the focus call focus() on the control.
    void gotFocus(Qt::FocusReason reason) {
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
            return;
        }
        runUserEvent([this] {
            if (TextBox* box = textBox()) {
                box->focus();
            }
        });
    }

  protected:
    void syncContent() override {
        const TextBox& box = *textBox();
        // The editor is built on the first sync, and built again whenever the control switches
        // between one-line and many-line.
        if (editor_ == nullptr || box.multiLine() != (lines_ != nullptr)) {
            buildEditor(box.multiLine());
        }
        editor_->setFont(toQFont(box.font()));
        setColors(*editor_, QPalette::Text, box.foreColor(), QPalette::Base, box.backColor());
        if (line_ != nullptr) {
            line_->setReadOnly(box.readOnly());
        } else if (lines_ != nullptr) {
            lines_->setReadOnly(box.readOnly());
        }
        // A many-line box shows toDisplayText's form of the text; its typed text goes back with
        // "\r\n" line ends.
        const QString text = lines_ != nullptr ? toDisplayText(box.text()) : toQString(box.text());
        // setPlainText emits textChanged, and syncing_ keeps that from being reported back as
        // typing. QLineEdit::setText does not emit textEdited.
        syncing_ = true;
        // Text that is already shown is not set again. When typing echoes back through the
        // control, the cursor and selection stay where the user left them.
        if (line_ != nullptr && line_->text() != text) {
            line_->setText(text);
        } else if (lines_ != nullptr && lines_->toPlainText() != text) {
            lines_->setPlainText(text);
        }
        syncing_ = false;
    }

    // Once detached, the control no longer calls into this widget for focus.
    void detaching() override {
        if (TextBox* box = textBox()) {
            box->focusRequest = nullptr;
        }
    }

    // The editor always covers the whole widget.
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (editor_ != nullptr) {
            editor_->setGeometry(rect());
        }
    }

  private:
    // The old editor is deleted, a new one made, and the focus handed to it if the old one had it.
    // The host is told on a rebuild because the widget that takes the focus has changed.
    void buildEditor(bool multiLine) {
        const bool rebuilt = editor_ != nullptr;
        const bool hadFocus = editor_ != nullptr && editor_->hasFocus();
        delete editor_;
        editor_ = nullptr;
        line_ = nullptr;
        lines_ = nullptr;
        if (multiLine) {
            lines_ = new PlainEditor(*this, this);
            // TAB moves the focus instead of inserting a tab, but keyTaken still offers it to the
            // key handler first.
            lines_->setTabChangesFocus(true);
            connect(lines_, &QPlainTextEdit::textChanged, this, [this] {
                if (!syncing_) {
                    QString text = lines_->toPlainText();
                    // Typed lines go to the control with "\r\n" ends.
                    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
                    typed(text);
                }
            });
            editor_ = lines_;
        } else {
            line_ = new LineEditor(*this, this);
            // As long as a text the programs may hold.
            line_->setMaxLength(1 << 24);
            // A tall one-line box shows its text at the top, not in the middle.
            line_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            // textEdited fires only for the user's edits, so no syncing_ check is needed here.
            connect(line_, &QLineEdit::textEdited, this, [this](const QString& text) { typed(text); });
            editor_ = line_;
        }
        // Focusing the text box focuses its editor, which is also what focusTarget reaches.
        setFocusProxy(editor_);
        editor_->setGeometry(rect());
        // A child made after its parent is shown stays hidden until shown.
        editor_->show();
        if (hadFocus) {
            editor_->setFocus(Qt::OtherFocusReason);
        }
        if (rebuilt) {
            host().focusTargetChanged();
        }
    }

    // Both calls insert at the cursor and replace any selection, as typing does.
    void insertText(const QString& text) {
        if (line_ != nullptr) {
            line_->insert(text);
        } else if (lines_ != nullptr) {
            lines_->insertPlainText(text);
        }
    }

    // The user changed the text: the control takes it, as typing does.
    void typed(const QString& text) {
        // The text is converted and captured by value before the user event runs.
        runUserEvent([this, value = toStdString(text)] {
            dispatchEvent([this, &value] {
                if (TextBox* box = textBox()) {
                    box->setText(value);
                }
            });
        });
    }

    // editor_ is whichever of line_ or lines_ exists; after the first sync exactly one of them
    // does.
    QWidget* editor_ = nullptr;
    LineEditor* line_ = nullptr;
    PlainEditor* lines_ = nullptr;
    bool syncing_ = false;
};

LineEditor::LineEditor(TextBoxWidget& owner, QWidget* parent) : QLineEdit(parent), owner_(owner) {}

// A key the owner took stops here, and any other goes to QLineEdit.
void LineEditor::keyPressEvent(QKeyEvent* event) {
    if (owner_.keyTaken(event)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// The base handler runs first, so the editor already has the focus when the owner reports it.
void LineEditor::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    owner_.gotFocus(event->reason());
}

PlainEditor::PlainEditor(TextBoxWidget& owner, QWidget* parent) : QPlainTextEdit(parent), owner_(owner) {}

void PlainEditor::keyPressEvent(QKeyEvent* event) {
    if (owner_.keyTaken(event)) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void PlainEditor::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    owner_.gotFocus(event->reason());
}

// ---------------------------------------------------------------- check box

class CheckBoxWidget final : public QCheckBox, public ControlMirror {
  public:
    // Parented to the widget of the control's container.
    CheckBoxWidget(CheckBox& box, ControlHost& host)
        : QCheckBox(host.containerWidget(box.container())), ControlMirror(box, host) {
        // A check box stands on its back colour (Qt's buttons would use the button colour).
        setBackgroundRole(QPalette::Window);
        setAutoFillBackground(true);
        // By the time clicked arrives, Qt has already toggled the box. After the control's click
        // runs, showValue puts back whatever value the control holds.
        connect(this, &QCheckBox::clicked, this, [this] {
            runUserEvent([this] {
                if (auto* checkBox = static_cast<CheckBox*>(control())) {
                    checkBox->click();
                }
            });
            // The control decides the value; the box shows it, whatever Qt toggled.
            if (control() != nullptr) {
                showValue();
            }
        });
    }
    QWidget* widget() override { return this; }

  protected:
    void syncContent() override {
        const auto& box = static_cast<const CheckBox&>(*control());
        setText(toQString(box.caption()));
        setColors(*this, QPalette::WindowText, box.foreColor(), QPalette::Window, box.backColor());
        // fitCaption needs the new text, so it runs after setText.
        fitCaption();
        showValue();
    }

    // The fitted size depends on the width, so it is worked out again on each resize.
    void resizeEvent(QResizeEvent* event) override {
        QCheckBox::resizeEvent(event);
        if (control() != nullptr) {
            fitCaption();
        }
    }

    // The caption shrinks to fit beside the box, on its one line.
    void fitCaption() {
        const auto& box = static_cast<const CheckBox&>(*control());
        QStyleOptionButton option;
        initStyleOption(&option);
        // The caption gets the width left after the indicator and its spacing.
        const int beside = style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this) +
                           style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
        setFont(fittedFont(toQFont(box.font()), text(), QSize(width() - beside, height()),
                           Qt::AlignLeft | Qt::TextShowMnemonic));
    }

  private:
    // 1 shows checked, 2 partly checked, and any other value unchecked. Tristate is on only while
    // the value is 2.
    void showValue() {
        const int value = static_cast<const CheckBox&>(*control()).value();
        setTristate(value == 2);
        setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    }
};

// ---------------------------------------------------------------- picture box

class PictureWidget final : public QLabel, public ControlMirror {
  public:
    PictureWidget(PictureBox& box, ControlHost& host)
        : QLabel(host.containerWidget(box.container())), ControlMirror(box, host) {
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setAutoFillBackground(true);
    }
    QWidget* widget() override { return this; }

  protected:
    void syncContent() override {
        const auto& box = static_cast<const PictureBox&>(*control());
        // The picture is loaded only when its path changes, not on every sync.
        if (box.picture() != shown_) {
            shown_ = box.picture();
            // A resource (":/pictures/banner.jpg") or a file; a picture that
            // cannot be read leaves the box empty.
            // A picture is sized in the pixels of the design; at a larger
            // scale it grows with the box that holds it.
            QPixmap picture = shown_.empty() ? QPixmap() : QPixmap::fromImage(host().picture(shown_));
            // With scale 1.5, a 200 by 100 picture becomes 300 by 150. KeepAspectRatio keeps its
            // shape.
            const double scale = TwipsScale::scaleFactor();
            if (!picture.isNull() && scale != 1.0) {
                picture =
                    picture.scaled(picture.size() * scale, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            }
            setPixmap(picture);
        }
        // The back colour fills the area the picture does not cover, since autoFillBackground is
        // on.
        QPalette p = palette();
        p.setColor(QPalette::Window, toQColor(box.backColor()));
        setPalette(p);
        // The picture sits inside a sunken frame 2 pixels wide.
        setFrameStyle(box.border() ? (QFrame::WinPanel | QFrame::Sunken) : QFrame::NoFrame);
    }

  private:
    std::string shown_;
};

// ---------------------------------------------------------------- foreign widget

class ForeignMirror final : public QObject, public ControlMirror {
  public:
    // A mirror for a widget made elsewhere. As a child of that widget it is deleted with it. Since
    // placesWidget is false, controlChanged leaves the widget's place alone, and syncContent does
    // nothing, so only the accessible details follow the control.
    ForeignMirror(Control& control, QWidget& widget, ControlHost& host)
        : QObject(&widget), ControlMirror(control, host), widget_(&widget) {}
    QWidget* widget() override { return widget_; }

  protected:
    void syncContent() override {}
    bool placesWidget() const override { return false; }

  private:
    QWidget* widget_ = nullptr;
};

// The new widget is named and synced with the control before it is attached as its peer. In these
// mirrors the object is both the widget and the peer.
template <class W, class C>
ControlMirror* build(Control& control, ControlHost& host) {
    auto* w = new W(static_cast<C&>(control), host);
    w->setObjectName(objectNameOf(control));
    w->controlChanged();
    control.attachPeer(w);
    return w;
}

}  // namespace

// Menu items, timers, multimedia controls and control sites get no mirror here.
ControlMirror* createControlMirror(Control& control, ControlHost& host) {
    switch (control.kind()) {
        case ControlKind::Label:
            return build<LabelWidget, Label>(control, host);
        case ControlKind::Button:
            return build<ButtonWidget, Button>(control, host);
        case ControlKind::Shape:
            return build<ShapeWidget, Shape>(control, host);
        case ControlKind::Frame:
            return build<FrameWidget, Frame>(control, host);
        case ControlKind::TextBox:
            return build<TextBoxWidget, TextBox>(control, host);
        case ControlKind::CheckBox:
            return build<CheckBoxWidget, CheckBox>(control, host);
        case ControlKind::PictureBox:
            return build<PictureWidget, PictureBox>(control, host);
        case ControlKind::MenuItem:
        case ControlKind::Timer:
        case ControlKind::MultimediaControl:
        case ControlKind::ControlSite:
            return nullptr;
    }
    return nullptr;
}

// A name the widget already has is kept. Unlike build, this neither syncs the mirror nor attaches
// it as the control's peer.
ControlMirror* createForeignMirror(Control& control, QWidget& widget, ControlHost& host) {
    if (widget.objectName().isEmpty()) {
        widget.setObjectName(objectNameOf(control));
    }
    return new ForeignMirror(control, widget, host);
}

// Follows focus proxies to the last widget in the chain; null gives null.
QWidget* focusTarget(QWidget* widget) {
    while (widget != nullptr && widget->focusProxy() != nullptr) {
        widget = widget->focusProxy();
    }
    return widget;
}

}  // namespace platform::qt
