// SPDX-License-Identifier: GPL-3.0-or-later
// Shows a few round buttons, each created by class id through the component
// run time as the game creates its stones, and prints every event they raise.

#include <QApplication>
#include <QMessageBox>
#include <QPalette>
#include <QWidget>
#include <array>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/component/component_property_bag.h"
#include "platform/component/component_runtime.h"
#include "platform/component/control_site.h"
#include "platform/qt/control_site_widget.h"
#include "platform/qt/twips.h"

namespace {

using platform::com::Variant;

// Class id every stone is created by; if the runtime cannot create one, main shows the message and
// exits with 1.
constexpr auto kRoundButton = platform::com::guid("{BE8AC802-C313-4448-BAA4-09FB0DA9AF1C}");
// Dispatch ids handed to setProperty; the fill colour, caption and font size go through their own
// ControlSite setters instead.
constexpr platform::com::DispatchId kBackColor = 0x6803000C;
constexpr platform::com::DispatchId kForeColor = 0x6803000B;
constexpr platform::com::DispatchId kFillStyle = 0x68030007;
constexpr platform::com::DispatchId kToolTipText = 0x68030005;

// One stone's look, applied over the loaded bag for every stone but index 1; fillStyle also names
// the stone in its tool tip.
struct StoneLook {
    const char* caption;
    std::int16_t fillStyle;
    platform::Color fill;
    platform::Color back;
    platform::Color text;
    float fontSize;
};

// One stone for each fill style.
constexpr std::array<StoneLook, 8> kStones = {{
    {"ZAP", 0, 0x00FFFF00, 0x00FF0000, platform::kSystemWindowText, 48},
    {"M", 1, 0x000000FF, 0x00FF0000, platform::kSystemWindowText, 27.75f},
    {"HAT", 2, 0x00008000, 0x0000FFFF, platform::kSystemWindowText, 40},
    {"Q", 3, 0x00800000, 0x0080FFFF, 0x000000C0, 48},
    {"UP", 4, 0x000000FF, 0x00FFFFFF, platform::kSystemWindowText, 40},
    {"DOWN", 5, 0x00FF0000, 0x00FFFFFF, platform::kSystemWindowText, 28},
    {"CAT (7 )", 6, 0x00000000, 0x0080FF80, 0x00800080, 14},
    {"A caption long enough to wrap", 7, 0x00FF00FF, 0x00FFFFFF, platform::kSystemWindowText, 14},
}};

// Names the event numbers the sites pass to onEvent; any number outside 1 to 4 prints as "?".
const char* eventName(int number) {
    switch (number) {
        case 1:
            return "Click";
        case 2:
            return "DblClick";
        case 3:
            return "Hide";
        case 4:
            return "Resize";
        default:
            return "?";
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::com::ComponentRuntime runtime;

    QWidget window;
    window.setWindowTitle(QStringLiteral("Orbkey round buttons"));
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(24, 24, 24));
    window.setPalette(palette);
    window.setAutoFillBackground(true);

    // In twips, stone i sits in column i % 4 and row i / 4, so stone 5 has its top left at 300 + 1
    // × (1935 + 300) = 2535 on both axes.
    constexpr float kSize = 1935;
    constexpr float kGap = 300;
    // Owns the sites for as long as the event loop runs, since the widgets and the onEvent lambdas
    // refer to them.
    std::vector<std::unique_ptr<platform::ControlSite>> stones;
    for (std::size_t i = 0; i < kStones.size(); ++i) {
        const StoneLook& look = kStones[i];
        const platform::TwipsRect rect{kGap + static_cast<float>(i % 4) * (kSize + kGap),
                                       kGap + static_cast<float>(i / 4) * (kSize + kGap), kSize, kSize};
        // All stones share one name and differ only by index, which the event printout shows.
        auto made =
            platform::ControlSite::create(runtime, kRoundButton, "RoundButton1", static_cast<int>(i), rect);
        // A failed creation ends the run, and sites already made are released with the vector.
        if (!made.ok()) {
            std::cerr << made.status().message << std::endl;
            QMessageBox::critical(nullptr, QStringLiteral("Orbkey demo"),
                                  QString::fromStdString(made.status().message));
            return 1;
        }
        // Refers to the site itself, not to the unique_ptr, so it stays valid after the pointer is
        // moved into stones below.
        platform::ControlSite& stone = **made;
        // Restored like the game's stones, from the bag its window stores.
        platform::com::MemoryPropertyBag bag({{"font", Variant(std::make_shared<platform::com::FontObject>(
                                                           platform::font("Arial Black", 48, true)))},
                                              {"fillcolor", Variant(std::int32_t{16744576})},
                                              {"fillstyle", Variant(std::int16_t{0})},
                                              {"fontsize", Variant(48.0f)}});
        // Stone 1 keeps its design defaults and gets only the tool tip. The others load the bag
        // and then take their look from kStones, and a failed load is only reported: the stone is
        // still shown.
        if (i == 1) {
            stone.initNew();  // the design as it comes: blue, transparent fill, "M"
        } else if (const auto read = stone.load(bag); !read.ok()) {
            std::cerr << read.message << std::endl;
        }
        if (i != 1) {
            (void)stone.setCaption(look.caption);
            (void)stone.setProperty(kBackColor, Variant::color(look.back));
            (void)stone.setProperty(kForeColor, Variant::color(look.text));
            (void)stone.setFillColor(look.fill);
            (void)stone.setProperty(kFillStyle, Variant(look.fillStyle));
            (void)stone.setFontSize(look.fontSize);
        }
        (void)stone.setProperty(kToolTipText, Variant("Fill style " + std::to_string(look.fillStyle)));
        // Captures the site by reference, which stays valid while stones holds it.
        stone.onEvent = [&stone](int number) {
            std::cout << "stone " << stone.index() << ": " << eventName(number) << std::endl;
        };
        platform::qt::createControlSiteWidget(stone, &window);
        stones.push_back(std::move(*made));
    }

    // Room for four columns and two rows plus a trailing gap: 300 + 4 × 2235 = 9240 by 300 + 2 ×
    // 2235 = 4770 twips, rounded to pixels.
    window.resize(platform::qt::TwipsScale::toPixelsRounded(kGap + 4 * (kSize + kGap)),
                  platform::qt::TwipsScale::toPixelsRounded(kGap + 2 * (kSize + kGap)));
    window.show();
    const int result = QApplication::exec();
    // Sites are released once the event loop returns, before the window and runtime declared above
    // them.
    stones.clear();
    return result;
}
