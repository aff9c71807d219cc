// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/accessible_controls.h"

#include <QAbstractEventDispatcher>
#include <QAccessibleWidget>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "platform/qt/qt_conversions.h"

namespace platform::qt {

namespace {

// Marks the widgets served here; Qt asks the factories by class name, and
// these widgets share theirs with plain widgets.
constexpr const char* kServedProperty = "wadewayAccessible";

// Answers every query from describeAccessibly() afresh, so the answers follow the control's
// current state without caching. Once the control is gone (controlOf() returns null), it falls
// back to the plain widget's answers.
class ControlAccessible final : public QAccessibleWidget {
  public:
    explicit ControlAccessible(QWidget* widget) : QAccessibleWidget(widget) {}

    QAccessible::Role role() const override {
        const Control* control = controlOf();
        // Without a control, the widget still reports a client role rather than no role.
        return control != nullptr ? toQtRole(describeAccessibly(*control).role) : QAccessible::Client;
    }

    QString text(QAccessible::Text t) const override {
        const Control* control = controlOf();
        if (control == nullptr) {
            return QAccessibleWidget::text(t);
        }
        const AccessibleInfo info = describeAccessibly(*control);
        switch (t) {
            case QAccessible::Name:
                return toQString(info.name);
            case QAccessible::Description:
                return toQString(info.description);
            default:
                return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        const Control* control = controlOf();
        if (control == nullptr) {
            return s;
        }
        const AccessibleInfo info = describeAccessibly(*control);
        // A disabled control is never reported as focusable, whatever the description says.
        s.focusable = info.focusable && !info.disabled;
        s.disabled = info.disabled;
        // Only a ControlSite control in the button role is reported as selectable.
        s.selectable = info.role == AccessibleRole::Button && control->kind() == ControlKind::ControlSite;
        s.selected = info.selected;
        // The hidden flag is combined with the base state, so a widget Qt already finds invisible
        // stays invisible.
        s.invisible = s.invisible || info.hidden;
        return s;
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        const Control* control = controlOf();
        if (control != nullptr && describeAccessibly(*control).role == AccessibleRole::Button) {
            // Press is put ahead of the widget's own actions, and only for the button role.
            names.prepend(pressAction());
        }
        return names;
    }

    void doAction(const QString& name) override {
        if (name == pressAction()) {
            // A widget that is not an AccessibleControlSource ignores the press. The press action
            // is never passed on to the base class.
            if (auto* source = dynamic_cast<AccessibleControlSource*>(widget())) {
                source->pressFromAssistant();
            }
            return;
        }
        QAccessibleWidget::doAction(name);
    }

  private:
    Control* controlOf() const {
        auto* source = dynamic_cast<AccessibleControlSource*>(widget());
        return source != nullptr ? source->accessibleControl() : nullptr;
    }
};

// The window's notification: an empty widget that assistive technology finds
// as a notification named by what was last said.
class Announcer final : public QWidget {
  public:
    explicit Announcer(QWidget* window) : QWidget(window) {
        setObjectName(QStringLiteral("announcer"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        // A 1x1 child without focus, mouse input or background, shown at once, so it stays out of
        // the way of the window's controls.
        setGeometry(0, 0, 1, 1);
        show();
    }

    void add(const QString& text) {
        // A text that is already waiting is dropped, so the same message given twice in one turn
        // is read once.
        if (pending_.contains(text)) {
            return;
        }
        pending_.append(text);
        // Said once the program waits for the user or a timer again: a
        // handler that lets events through on its way (a question's lookup)
        // would otherwise have its first words cut off by its last, as a
        // screen reader breaks off what it says for each new notification.
        if (pending_.size() == 1 && !connection_) {
            if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
                connection_ = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                                      [this] { flush(); });
            }
        }
    }

    const QString& said() const { return said_; }

  private:
    void flush() {
        if (pending_.isEmpty()) {
            return;
        }
        // Disconnecting makes each batch one-shot, and the next add() connects again.
        disconnect(connection_);
        connection_ = {};
        // Example: "Correct" and "Score 5" added in one turn are said as "Correct. Score 5".
        said_ = pending_.join(QStringLiteral(". "));
        pending_.clear();
        // The show event on this object leads screen readers to fetch its name, which
        // AnnouncerAccessible returns as said_.
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }

    QStringList pending_;
    QString said_;
    QMetaObject::Connection connection_;
};

class AnnouncerAccessible final : public QAccessibleWidget {
  public:
    explicit AnnouncerAccessible(Announcer* announcer) : QAccessibleWidget(announcer, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return static_cast<const Announcer*>(widget())->said();
        }
        return QAccessibleWidget::text(t);
    }
};

// Announcers are recognised by their type, since they are never marked. Other widgets get the
// control interface only if markServed() set the property; returning null leaves them to Qt's
// other factories.
QAccessibleInterface* factory(const QString&, QObject* object) {
    if (auto* announcer = dynamic_cast<Announcer*>(object)) {
        return new AnnouncerAccessible(announcer);
    }
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr || !widget->property(kServedProperty).toBool()) {
        return nullptr;
    }
    return new ControlAccessible(widget);
}

}  // namespace

void installAccessibleControls() {
    // A function-local static runs the registration once per process, so repeated calls from
    // speak() do nothing.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

void markServed(QWidget& widget) {
    widget.setProperty(kServedProperty, true);
}

QAccessible::Role toQtRole(AccessibleRole role) {
    switch (role) {
        case AccessibleRole::Label:
            return QAccessible::StaticText;
        case AccessibleRole::Button:
            return QAccessible::Button;
        case AccessibleRole::Group:
            return QAccessible::Grouping;
        case AccessibleRole::TextBox:
            return QAccessible::EditableText;
        case AccessibleRole::CheckBox:
            return QAccessible::CheckBox;
        case AccessibleRole::Picture:
        case AccessibleRole::Graphic:
            return QAccessible::Graphic;
        case AccessibleRole::MenuItem:
            return QAccessible::MenuItem;
        case AccessibleRole::Status:
            return QAccessible::StatusBar;
        // These roles have no Qt counterpart and report NoRole.
        case AccessibleRole::Default:
        case AccessibleRole::None:
            break;
    }
    return QAccessible::NoRole;
}

void announceChanges(QObject* object, const AccessibleInfo& before, const AccessibleInfo& after) {
    // Nothing is built or sent when no assistive client is listening.
    if (!QAccessible::isActive() || object == nullptr) {
        return;
    }
    if (before.name != after.name) {
        QAccessibleEvent event(object, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
    if (before.description != after.description) {
        QAccessibleEvent event(object, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
    // A default State has every flag clear, so only the flags set here mark what changed. For
    // example, a control that becomes both disabled and checked sends one event with both flags
    // set.
    QAccessible::State changed;
    changed.selected = before.selected != after.selected;
    changed.disabled = before.disabled != after.disabled;
    changed.checked = before.checked != after.checked;
    changed.invisible = before.hidden != after.hidden;
    if (changed.selected || changed.disabled || changed.checked || changed.invisible) {
        QAccessibleStateChangeEvent event(object, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void speak(QWidget* widget, const QString& text) {
    // A missing widget, or a text that is empty or only whitespace, says nothing.
    if (widget == nullptr || text.trimmed().isEmpty()) {
        return;
    }
    // Makes sure the factory that knows Announcer is registered before the first notification goes
    // out.
    installAccessibleControls();
    QWidget* window = widget->window();
    // There is one announcer per top-level window, found among its direct children by object name,
    // so texts from all of a window's controls are batched together.
    auto* announcer = window->findChild<Announcer*>(QStringLiteral("announcer"), Qt::FindDirectChildrenOnly);
    if (announcer == nullptr) {
        announcer = new Announcer(window);
    }
    announcer->add(text);
}

void speakChanges(QWidget* widget, const AccessibleInfo& before, const AccessibleInfo& after) {
    // Only a live, visible control speaks its new name; a hidden one changes silently.
    if (after.live && !after.hidden && after.name != before.name) {
        speak(widget, toQString(after.name));
    }
    // The count decides, not the text: the same announcement made again still changes the count
    // and is spoken again, unless the earlier one is still pending in the same turn.
    if (after.announcementCount != before.announcementCount) {
        speak(widget, toQString(after.announcement));
    }
}

}  // namespace platform::qt
