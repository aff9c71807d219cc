// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "tests/qt/qt_test_application.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/component/component_property_bag.h"
#include "platform/component/component_runtime.h"
#include "platform/component/control_site.h"
#include "platform/qt/control_site_widget.h"
#include "platform/qt/twips.h"

// A stone on the Qt backend, created from the built libOrbkey.so as the game
// creates its stones, and clicked with synthetic mouse events.
namespace {

namespace fs = std::filesystem;
using platform::com::Variant;
using platform::qt::TwipsScale;

// Class id handed to ControlSite::create; the runtime it is resolved by is built from the manifest
// file in the build's binary folder.
constexpr auto kRoundButton = platform::com::guid("{BE8AC802-C313-4448-BAA4-09FB0DA9AF1C}");

using wadeway_test::ensureApplication;

// Sends one mouse event of the given type; the held buttons are Left for a press or double-click
// but none on a release, as Qt reports a release after the button has come up.
void mouse(QWidget* target, QEvent::Type type, QPointF at) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Takes a point in widget coordinates, unlike wadeway_test::click, which always aims at the
// middle; both events share the button rule above.
void click(QWidget* target, QPointF at) {
    mouse(target, QEvent::MouseButtonPress, at);
    mouse(target, QEvent::MouseButtonRelease, at);
}

class RoundButtonOnQt : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureApplication();
        // The rectangle is in twips; at the default 15 twips per pixel, 1170, 585 and 1935 become
        // 78, 39 and 129, the geometry checked in the first test.
        auto made =
            platform::ControlSite::create(runtime, kRoundButton, "RoundButton1", 11, {1170, 585, 1935, 1935});
        ASSERT_TRUE(made.ok()) << made.status().message;
        site = std::move(*made);
        platform::com::MemoryPropertyBag bag({{"font", Variant(std::make_shared<platform::com::FontObject>(
                                                           platform::font("Arial Black", 48, true)))},
                                              {"fillcolor", Variant(std::int32_t{16744576})},
                                              {"fillstyle", Variant(std::int16_t{0})},
                                              {"fontsize", Variant(48.0f)}});
        // The bag is loaded before onEvent is set, so any event raised while loading is not
        // recorded in events.
        ASSERT_TRUE(site->load(bag).ok());
        site->onEvent = [this](int n) { events.push_back(n); };
        window = std::make_unique<QWidget>();
        // The widget is a child of window, not owned by the site, so it lives on after
        // site.reset() in the widget-lifetime test.
        widget = platform::qt::createControlSiteWidget(*site, window.get());
        window->resize(800, 600);
        window->show();
    }

    // Declared first, so it is destroyed last, after the site and the window that depend on it.
    platform::com::ComponentRuntime runtime{{fs::path(WADEWAY_BIN_DIR) / platform::com::kManifestFileName,
                                             fs::path(WADEWAY_BIN_DIR) / "no.registry"}};
    std::unique_ptr<QWidget> window;
    std::unique_ptr<platform::ControlSite> site;
    QWidget* widget = nullptr;
    std::vector<int> events;
};

TEST_F(RoundButtonOnQt, AMouseClickOnTheCaptionRaisesTheEventsAndOneInTheCircleAroundItDoesNot) {
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->geometry(), QRect(78, 39, 129, 129));

    // The label spans y 270..1665 twips (18..111 px); the circle's top at
    // x 64 px lies above it.
    click(widget, QPointF(64, 10));
    EXPECT_TRUE(events.empty());
    click(widget, QPointF(64, 64));
    // A press and release on the caption record 2 and then 1, in that order.
    EXPECT_EQ(events, (std::vector<int>{2, 1}));

    // Pressed on the caption but released off it: no click.
    events.clear();
    mouse(widget, QEvent::MouseButtonPress, QPointF(64, 64));
    mouse(widget, QEvent::MouseButtonRelease, QPointF(64, 5));
    EXPECT_TRUE(events.empty());

    // The second click of a double-click is no click of its own.
    click(widget, QPointF(64, 64));
    // A double-click event and its release add nothing, so the vector still holds only the single
    // click's two events.
    mouse(widget, QEvent::MouseButtonDblClick, QPointF(64, 64));
    mouse(widget, QEvent::MouseButtonRelease, QPointF(64, 64));
    EXPECT_EQ(events, (std::vector<int>{2, 1}));
}

TEST_F(RoundButtonOnQt, TheControlsTooltipShowsOverTheCaptionOnly) {
    constexpr platform::com::DispatchId kToolTipText = 0x68030005;
    // The tooltip text is set on the site through its dispatch id, not on the widget, yet the
    // widget must show it.
    ASSERT_TRUE(site->setProperty(kToolTipText, Variant("Capital cities")).ok());
    auto hover = [&](QPoint at) {
        QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &help);
        // Returns an empty string when no tooltip is up, so the hover above the caption compares
        // against QString().
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };

    // In the circle above the caption's box (18..111 px), then on the caption.
    EXPECT_EQ(hover(QPoint(64, 10)), QString());
    EXPECT_EQ(hover(QPoint(64, 64)), QStringLiteral("Capital cities"));
    // Hidden so the tooltip does not stay up for later tests sharing the one application.
    QToolTip::hideText();
}

TEST_F(RoundButtonOnQt, TheWidgetFollowsTheSiteAndOutlivesIt) {
    // 1185 and 6015 twips become 79 and 401 pixels; the widget follows the site without any call
    // on the widget itself.
    site->move({1185, 6015, 1935, 1935});
    EXPECT_EQ(widget->geometry(), QRect(79, 401, 129, 129));
    site->setVisible(false);
    EXPECT_FALSE(widget->isVisible());
    site->setVisible(true);

    // Destroying the site leaves the widget inside window; the click and repaint after it must
    // neither crash nor add an event.
    site.reset();
    click(widget, QPointF(64, 64));
    widget->repaint();
    EXPECT_EQ(events, std::vector<int>{3}) << "Hide from hiding, nothing from the click after the site went";
}

TEST(TwipsScaleOnQt, RoundsEdgesSoThatTouchingControlsStillTouch) {
    // Edges are rounded, not the size: the left edge at -437.5/15 = -29.17 gives -29 and the right
    // at 1437.5/15 = 95.83 gives 96, so the width is 125.
    EXPECT_EQ(TwipsScale::toPixels(platform::TwipsRect{-437.5f, 270, 1875, 1395}), QRect(-29, 18, 125, 93));
    // 7 twips is 0.47 px, so the left edge rounds to 0 and the right edge at 14 twips (0.93 px) to
    // 1, a one-pixel box; a neighbour starting at 14 twips begins at pixel 1 and touches it.
    EXPECT_EQ(TwipsScale::toPixels(platform::TwipsRect{7, 0, 7, 15}), QRect(0, 0, 1, 1));
    EXPECT_EQ(TwipsScale::toPixels(platform::TwipsRect{14, 0, 7, 15}).left(), 1);

    // The scale factor is state shared by every TwipsScale call, so it is put back to 1 at the
    // end; at 1.5, 1935 twips is 129 × 1.5 = 193.5 px, rounded to 194, and 194 px back is 194 × 15
    // / 1.5 = 1940 twips.
    TwipsScale::setScaleFactor(1.5);
    EXPECT_EQ(TwipsScale::toPixelsRounded(1935), 194);
    EXPECT_FLOAT_EQ(TwipsScale::toTwips(194), 1940.0f);
    TwipsScale::setScaleFactor(0);
    EXPECT_EQ(TwipsScale::scaleFactor(), 1.5) << "a scale of zero is refused";
    TwipsScale::setScaleFactor(1);
}

}  // namespace
