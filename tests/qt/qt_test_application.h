// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

namespace wadeway_test {

// The Qt tests share one application object, made by whichever test needs it
// first, on the offscreen platform unless the environment names another.
inline void ensureApplication() {
    if (QCoreApplication::instance() == nullptr) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        static int argc = 1;
        static char name[] = "qt_tests";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
}

// A left click, press and release, at a point of the widget.
inline void clickAt(QWidget* w, QPointF at) {
    const QPointF global(w->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

// A left click in the middle of the widget.
inline void click(QWidget* w) {
    clickAt(w, QRectF(w->rect()).center());
}

// The file dialog runs an event loop of its own, so a test answers it from a
// timer: once `timer` runs, `act` is called with the first file dialog that
// is up, and the timer stops.
inline void answerFileDialog(QTimer& timer, std::function<void(QFileDialog&)> act) {
    QObject::connect(&timer, &QTimer::timeout, [&timer, act = std::move(act)] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        timer.stop();
        act(*dialog);
    });
}

}  // namespace wadeway_test
