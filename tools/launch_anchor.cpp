// SPDX-License-Identifier: GPL-3.0-or-later
// The smallest Qt Widgets program with a window: one label. Launch figures of
// the game are read beside this one's, measured in the same run.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label("Quillmere Wadeway");
    label.show();
    return app.exec();
}
