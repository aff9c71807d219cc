// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessible>

#include "platform/ui/accessibility.h"

class QObject;
class QWidget;

namespace platform::qt {

// A widget that shows a control and answers for it to assistive technology.
// Widgets whose Qt class already has a fitting accessibility interface (push
// buttons, labels, check boxes, line editors) only get the control's name and
// description; the others (shapes, frames, hosted controls) are served whole
// by the interface that installAccessibleControls() registers.
class AccessibleControlSource {
  public:
    virtual ~AccessibleControlSource() = default;
    // The control shown, or null once it has gone.
    virtual Control* accessibleControl() const = 0;
    // Assistive technology presses the control (its default action).
    virtual void pressFromAssistant() {}
};

// Registers the interface for the widgets above with Qt; once per process.
void installAccessibleControls();
// Has `widget` (a widget that is an AccessibleControlSource) served by it.
void markServed(QWidget& widget);

// The role Qt reports for a role of the platform.
QAccessible::Role toQtRole(AccessibleRole role);

// Tells assistive technology what changed between two descriptions of the
// control shown by `object`: its name, its description and its states.
void announceChanges(QObject* object, const AccessibleInfo& before, const AccessibleInfo& after);

// Has what the control shown by `widget` says aloud read out: the new name
// of a live control, and each announcement it made since `before`.
void speakChanges(QWidget* widget, const AccessibleInfo& before, const AccessibleInfo& after);

// Reads `text` out for the window of `widget`. Screen readers on this desktop
// speak the changes of the control that has the focus only; what changes
// elsewhere reaches them as a notification that shows itself, the one event
// they read wherever it comes from. What is said in one turn of the event
// loop goes out as one notification, so that no part cuts off another.
void speak(QWidget* widget, const QString& text);

}  // namespace platform::qt
