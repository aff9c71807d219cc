#pragma once

#include <QApplication>
#include <QCoreApplication>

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

}  // namespace wadeway_test
