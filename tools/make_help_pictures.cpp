// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the help file's two pictures from the game's own main window, dressed
// as a game in progress: pictures/board.png (the whole window) and
// pictures/controls.png (the quizmaster's panels with the answer shown),
// both scaled for a page.
// Usage: make_help_pictures [output folder]; by default tools/help/pictures in
// the source tree. Then run tools/make_help.sh to compile the help file.
//
// The window comes from the same design tables and the same control library
// as the game, so the pictures show what a quizmaster sees; the game state
// (labels, colours, a question on show) is set here by hand.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMenuBar>
#include <QPixmap>
#include <QWidget>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "game/board.h"
#include "game/wadewayfm.h"
#include "platform/component/component_runtime.h"
#include "platform/component/control_site.h"
#include "platform/events/clock_random.h"
#include "platform/files/program_folder.h"
#include "platform/qt/qt_platform.h"
#include "roundbutton/orbkey_identity.h"

namespace {

constexpr platform::Color kRed = 0x000000FF;
constexpr platform::Color kYellow = 0x0000FFFF;
constexpr platform::Color kCyan = 0x00FFFF00;

void dress(wadeway::Wadewayfm& form) {
    for (auto* bank : {&form.Shape1, &form.Shape2}) {
        bank->setBackColor(kRed);
        bank->setFillColor(kRed);
    }
    for (auto* bank : {&form.Shape3, &form.Shape4}) {
        bank->setBackColor(kYellow);
        bank->setFillColor(kYellow);
    }
    form.Lamp1.setFillColor(kYellow);
    form.btnAWins.setBackColor(kRed);
    form.btnBWins.setBackColor(kYellow);
    form.btnDraw.setBackColor(kCyan);

    // The labels of a 23-key file, shuffled; a few stones won by each team,
    // and Team B answering the stone in the middle of the right-hand side.
    const std::string labels = "KDRAGUMBWHOJESCVPIFNLTQ";
    const std::array<platform::Color, 23> fills = {
        kCyan, kCyan, kRed,  kCyan,   kYellow, kRed,  kCyan, kCyan, kCyan, kYellow, kRed,   kCyan,
        kCyan, kCyan, kCyan, kYellow, kCyan,   kCyan, kRed,  kCyan, kCyan, kCyan,   kYellow};
    for (int i = 0; i < 23; ++i) {
        platform::ControlSite* stone = form.RoundButton1[static_cast<std::size_t>(i)];
        stone->setProperty(orbkey::dispid::Caption, std::string(1, labels[static_cast<std::size_t>(i)]));
        stone->setProperty(orbkey::dispid::FillColor,
                           platform::com::Variant::color(fills[static_cast<std::size_t>(i)]));
    }
    form.QuestionBox.setCaption("Which river in South America carries more water than any other river?");
    form.AnswerBox.setCaption("9");
    form.btnStart.setVisible(false);
    form.btnRight.setVisible(false);
    form.btnWrong.setVisible(false);
    form.btnAnswer.setVisible(true);
    form.btnPauseTimer.setEnabled(true);
}

bool save(const QImage& image, int width, const QString& path) {
    const QImage scaled = image.scaledToWidth(width, Qt::SmoothTransformation);
    if (!scaled.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("wrote %s (%d x %d)\n", qPrintable(path), scaled.width(), scaled.height());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName("Wadeway");
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                 : QStringLiteral(WADEWAY_SOURCE_DIR "/tools/help/pictures");
    QDir().mkpath(out);

    const platform::ProgramFolder folder(QDir::tempPath().toStdString());
    platform::qt::QtPlatform qt(folder);
    platform::ClockRandom random;
    platform::com::ComponentRuntime runtime;
    wadeway::Wadewayfm form(qt, random, folder);
    std::string error;
    if (!form.CreateStones(wadeway::roundButtonStones(runtime), error)) {
        std::fprintf(stderr, "the stones cannot be created: %s\n", error.c_str());
        return 1;
    }
    qt.show(form);
    dress(form);
    QWidget* window = qt.windowWidget(form);
    if (window == nullptr) {
        return 1;
    }
    window->setWindowState(Qt::WindowNoState);
    window->resize(1024, 710);
    app.processEvents();

    const QMenuBar* bar = window->findChild<QMenuBar*>();
    const int menuBar = bar != nullptr && bar->isVisible() ? bar->height() : 0;
    // The board reaches 670 pixels down; nothing below it is of interest.
    const QImage whole = window->grab(QRect(0, 0, 1024, menuBar + 680)).toImage();

    // The three panels on the right, "Possible results" to "Sounds" (705, 355
    // to 1000, 670 on the board at 15 twips a pixel), below the menu bar.
    const QRect panels(698, 346 + menuBar, 310, 334);
    // The buttons as they are once the answer is shown.
    form.btnRight.setVisible(true);
    form.btnWrong.setVisible(true);
    form.btnPauseTimer.setEnabled(false);
    app.processEvents();
    const QImage controls = window->grab().toImage().copy(panels);

    const bool ok = save(whole, 560, out + "/board.png") && save(controls, 310, out + "/controls.png");
    qt.unload(form);
    return ok ? 0 : 1;
}
