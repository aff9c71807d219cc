// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/event_guard.h"

#include <QApplication>
#include <QMessageBox>
#include <exception>
#include "platform/qt/qt_conversions.h"
#include "platform/text/translation.h"

namespace platform::qt {

namespace {

// Shows a modal error box over the active window, or with no parent when none is active; plain
// text format shows an exception's message literally, never as markup.
void report(const QString& what) {
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(),
                    toQString(platform::tr("An unexpected error occurred:\n%1")).arg(what), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace

void runUserEvent(const std::function<void()>& event) {
    if (!event) {
        return;
    }
    try {
        event();
    } catch (const std::exception& e) {
        report(QString::fromUtf8(e.what()));
    } catch (...) {
        report(toQString(platform::tr("unknown error")));
    }
}

}  // namespace platform::qt
