// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/component/component_host_parts.h"
#include "stone_host.h"

namespace orbkey {
namespace {

using platform::Bool16;
using platform::TwipsRect;
using platform::com::StatusCode;
using platform::com::Variant;
using test_support::StoneHost;

// Event codes compared against the host's recorded events.
constexpr int kClick = 1;
constexpr int kDblClick = 2;
constexpr int kHide = 3;

// A StoneHost that runs initNew at construction, so each test starts from default properties.
struct Stone : StoneHost {
    Stone() { site->initNew(); }
};

// One click on a stone with index 11 records DblClick before Click, passes 11 with the click, and
// sends no property notifications.
TEST(RoundButtonClick, OneClickOnTheCaptionRaisesDblClickThenClickWithTheStoneIndex) {
    StoneHost host({4095, 4260, 1935, 1935}, 11);
    host.site->initNew();

    host.site->clickAt(967, 967);

    EXPECT_EQ(host.events, (std::vector<int>{kDblClick, kClick}));
    EXPECT_EQ(host.clickedIndexes, std::vector<int>{11});
    EXPECT_TRUE(host.notifications.empty());
}

TEST(RoundButtonClick, OnlyTheLabelsRectangleOnA1935TwipStoneIsClickable) {
    // The label sits at (30, 270) with size 1875 x 1395, so it covers
    // x 30..1905 and y 270..1665; the circle's centre is at 967.5.
    struct Case {
        const char* where;
        float x;
        float y;
        bool raises;
    };
    // y 269 and 1666 fall just outside the label and 1664.5 just inside, below its bottom of 1665.
    // The two corner points lie inside the label but outside the circle and still raise events, so
    // the label rectangle, not the circle, decides.
    const Case cases[] = {
        {"centre", 967, 967, true},
        {"in the circle just above the label", 967, 269, false},
        {"top edge of the label", 967, 270, true},
        {"bottom row of the label", 967, 1664.5f, true},
        {"in the circle just below the label", 967, 1666, false},
        {"in the circle left of the label", 10, 967, false},
        {"top-left corner of the label, outside the circle", 31, 271, true},
        {"bottom-right corner of the label, outside the circle", 1904, 1664, true},
        {"outside the stone", 2000, 967, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Stone stone;
        stone.site->clickAt(c.x, c.y);
        const std::vector<int> expected = c.raises ? std::vector<int>{kDblClick, kClick} : std::vector<int>{};
        EXPECT_EQ(stone.events, expected);
    }
}

// The stone is disabled once through the site and once through its Enabled property. Either way,
// clicks at three heights raise nothing, and both report disabled with Enabled 0.
TEST(RoundButtonClick, ADisabledStoneRaisesNothingWhereverItIsClicked) {
    Stone byHost;
    byHost.site->setEnabled(false);
    Stone byControl;
    ASSERT_TRUE(byControl.site->setProperty(dispid::Enabled, Variant(platform::kFalse)).ok());

    for (Stone* stone : {&byHost, &byControl}) {
        for (float y : {300.0f, 967.0f, 1600.0f}) {
            stone->site->clickAt(967, y);
        }
        EXPECT_TRUE(stone->events.empty());
        EXPECT_FALSE(stone->site->enabled());
        EXPECT_EQ(stone->site->getProperty(dispid::Enabled)->toBool()->value, 0);
    }
}

// Each site setEnabled call forwards to the control and sends an Enabled notification; after
// re-enabling, a click raises its two events again.
TEST(RoundButtonClick, EnablingTheSiteForwardsToTheControlAndNotifies) {
    Stone stone;
    stone.site->setEnabled(false);
    stone.site->setEnabled(true);

    EXPECT_EQ(stone.notifications, (std::vector<std::string>{"Enabled", "Enabled"}));
    EXPECT_TRUE(stone.site->enabled());
    stone.site->clickAt(967, 967);
    EXPECT_EQ(stone.events.size(), 2u);
}

// The label stays 1875 by 1395 and is centred as (width - 1875) / 2 and (height - 1395) / 2 in
// float without rounding. A width of 1000 gives -437.5 and 1936 gives 30.5; a height of 1000 gives
// -197.5. The circle always fills the stone's box from 0, 0.
TEST(RoundButtonLayout, TheLabelIsCentredInSinglePrecisionWithoutRounding) {
    struct Case {
        float width;
        float height;
        TwipsRect circle;
        float labelLeft;
        float labelTop;
    };
    const Case cases[] = {
        {1935, 1935, {0, 0, 1935, 1935}, 30, 270},
        {1000, 1935, {0, 0, 1000, 1935}, -437.5f, 270},
        {1936, 1936, {0, 0, 1936, 1936}, 30.5f, 270.5f},
        {2000, 1000, {0, 0, 2000, 1000}, 62.5f, -197.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        StoneHost host({0, 0, c.width, c.height});
        host.site->initNew();
        EXPECT_EQ(host.site->circle().box(), c.circle);
        EXPECT_EQ(host.site->label().left(), c.labelLeft);
        EXPECT_EQ(host.site->label().top(), c.labelTop);
        EXPECT_EQ(host.site->label().width(), 1875);
        EXPECT_EQ(host.site->label().height(), 1395);
    }
}

// move to a 1000-twip width reruns the layout, so the label's left becomes -437.5 and the circle
// takes the new size at 0, 0, yet no event is raised.
TEST(RoundButtonLayout, ResizingTheSiteRunsTheLayoutAndRaisesNoResizeEvent) {
    Stone stone;
    stone.site->move({100, 200, 1000, 1935});

    EXPECT_EQ(stone.site->label().left(), -437.5f);
    EXPECT_EQ(stone.site->circle().box(), (TwipsRect{0, 0, 1000, 1935}));
    EXPECT_TRUE(stone.events.empty());
}

// The label is moved to 5, 5 first, so the layout's effect shows. The hook records the left at
// notification time, and 5 there means the notification precedes the layout, which then restores
// 30, 270.
TEST(RoundButtonLayout, SettingFontSizeNotifiesThenRunsTheLayoutOnAnUnchangedSurface) {
    Stone stone;
    stone.site->label().move(5, 5);
    float leftWhenNotified = 0;
    stone.site->onPropertyChanged = [&](std::string_view name) {
        stone.notifications.emplace_back(name);
        leftWhenNotified = stone.site->label().left();
        return platform::com::Status::success();
    };

    ASSERT_TRUE(stone.site->setFontSize(14).ok());

    EXPECT_EQ(stone.notifications, std::vector<std::string>{"FontSize"});
    EXPECT_EQ(leftWhenNotified, 5) << "the notification comes before the layout";
    EXPECT_EQ(stone.site->label().left(), 30);
    EXPECT_EQ(stone.site->label().top(), 270);
    EXPECT_EQ(stone.site->label().font()->value().size, 14);
}

// Resizing the font object itself shows at once in fontSize and redraws the caption through the
// peer, but sends no notification and runs no layout, so the label stays at 5.
TEST(RoundButtonFont, ChangingTheFontObjectChangesTheCaptionAtOnceWithoutLayoutOrNotification) {
    Stone stone;
    stone.site->label().move(5, 5);
    const auto font = stone.site->getProperty(dispid::Font)->toFont();
    ASSERT_TRUE(font.ok());
    const int changesBefore = stone.peer.changes;

    (*font)->setSize(14);

    EXPECT_EQ(stone.site->fontSize(), 14);
    EXPECT_GT(stone.peer.changes, changesBefore) << "the caption is redrawn";
    EXPECT_TRUE(stone.notifications.empty());
    EXPECT_EQ(stone.site->label().left(), 5) << "no layout";
}

// Font must be set by reference: a plain set gives WrongAccess. setPropertyRef installs the very
// object, so setFontSize resizes the shared font, and a text Variant gives TypeMismatch.
TEST(RoundButtonFont, FontIsSetByReferenceAndFontSizeActsOnWhateverFontTheLabelHas) {
    Stone stone;
    auto shared = std::make_shared<platform::com::FontObject>(platform::font("Arial", 12));

    EXPECT_EQ(stone.site->setProperty(dispid::Font, Variant(shared)).code, StatusCode::WrongAccess);
    ASSERT_TRUE(stone.site->setPropertyRef(dispid::Font, Variant(shared)).ok());
    ASSERT_TRUE(stone.site->setFontSize(20).ok());

    EXPECT_EQ(stone.site->label().font(), shared);
    EXPECT_EQ(shared->value().size, 20);
    EXPECT_EQ(stone.notifications, (std::vector<std::string>{"Font", "FontSize"}));
    EXPECT_EQ(stone.site->setPropertyRef(dispid::Font, Variant("Arial")).code, StatusCode::TypeMismatch);
}

// Style 3 is set first. Each refusal then returns its code and names FillStyle, keeps style 3 and
// sends no notification: 8 and -1 are invalid, text is a type mismatch, and 70000 overflows an
// int16.
TEST(RoundButtonRefusals, ARefusedFillStyleKeepsTheOldStyleAndSendsNoNotification) {
    struct Case {
        Variant value;
        StatusCode expected;
    };
    const Case cases[] = {
        {Variant(std::int16_t{8}), StatusCode::InvalidPropertyValue},
        {Variant(std::int16_t{-1}), StatusCode::InvalidPropertyValue},
        {Variant("solid"), StatusCode::TypeMismatch},
        {Variant(std::int32_t{70000}), StatusCode::Overflow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.describe());
        Stone stone;
        ASSERT_TRUE(stone.site->setProperty(dispid::FillStyle, Variant(std::int16_t{3})).ok());
        stone.notifications.clear();

        const auto status = stone.site->setProperty(dispid::FillStyle, c.value);

        EXPECT_EQ(status.code, c.expected);
        EXPECT_NE(status.message.find("FillStyle"), std::string::npos) << status.message;
        EXPECT_EQ(stone.site->circle().fillStyle(), 3);
        EXPECT_TRUE(stone.notifications.empty());
    }
}

// When the host refuses the notification, the setter returns Failed, but the caption has already
// reached both the control and its label.
TEST(RoundButtonRefusals, ARefusedNotificationIsTheSettersErrorButTheValueIsApplied) {
    Stone stone;
    stone.refuseNotifications = true;

    const auto status = stone.site->setCaption("Q");

    EXPECT_EQ(status.code, StatusCode::Failed);
    EXPECT_EQ(stone.site->caption(), "Q");
    EXPECT_EQ(stone.site->label().caption(), "Q");
}

// With the default fill style 1, the circle shows back colour 0x00FF0000 and no fill even after
// FillColor is set. Style 0 then shows the fill colour with pattern 0.
TEST(RoundButtonLook, WithFillStyleOneTheCircleKeepsShowingBackColorUntilTheStyleChanges) {
    Stone stone;
    ASSERT_TRUE(stone.site->setFillColor(0x0000FF00).ok());

    auto look = platform::com::circleLook(stone.site->circle());
    EXPECT_EQ(stone.site->fillColor(), 0x0000FF00u);
    EXPECT_EQ(look.background, std::optional<platform::Color>(0x00FF0000));
    EXPECT_EQ(look.fill, std::nullopt);

    ASSERT_TRUE(stone.site->setProperty(dispid::FillStyle, Variant(std::int16_t{0})).ok());
    look = platform::com::circleLook(stone.site->circle());
    EXPECT_EQ(look.fill, std::optional<platform::Color>(0x0000FF00));
    EXPECT_EQ(look.pattern, 0);
}

// Each plain value is stored and read back equal, with one notification under its own name, but it
// does not touch the peer's change count and raises no event.
TEST(RoundButtonPlainValues, SettingOneStoresItAndNotifiesButChangesNothingOnScreen) {
    struct Case {
        DispatchId id;
        const char* name;
        Variant value;
    };
    const Case cases[] = {
        {dispid::Selected, "Selected", Variant(platform::kTrue)},
        {dispid::Dead, "Dead", Variant(platform::kTrue)},
        {dispid::TeamAWon, "TeamAWon", Variant(platform::kTrue)},
        {dispid::TeamBWon, "TeamBWon", Variant(platform::kTrue)},
        {dispid::Spare, "Spare", Variant(std::int16_t{1170})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stone stone;
        const int changesBefore = stone.peer.changes;

        ASSERT_TRUE(stone.site->setProperty(c.id, c.value).ok());

        EXPECT_EQ(*stone.site->getProperty(c.id), c.value);
        EXPECT_EQ(stone.notifications, std::vector<std::string>{c.name});
        EXPECT_EQ(stone.peer.changes, changesBefore);
        EXPECT_TRUE(stone.events.empty());
    }
}

// A Bool16 of 1 is kept as 1 rather than turned into -1, while an int16 of 5 converted to a truth
// value becomes -1.
TEST(RoundButtonPlainValues, TruthValuesAreStoredAndReturnedUnchanged) {
    Stone stone;
    ASSERT_TRUE(stone.site->setProperty(dispid::Selected, Variant(Bool16(1))).ok());
    EXPECT_EQ(stone.site->getProperty(dispid::Selected)->toBool()->value, 1);
    ASSERT_TRUE(stone.site->setProperty(dispid::Dead, Variant(std::int16_t{5})).ok());
    EXPECT_EQ(stone.site->getProperty(dispid::Dead)->toBool()->value, -1);
}

// The first hide raises Hide, hiding an already hidden site raises nothing, and showing raises
// nothing.
TEST(RoundButtonSurface, HidingTheSiteRaisesHideOnceAndShowingRaisesNothing) {
    Stone stone;
    stone.site->setVisible(false);
    stone.site->setVisible(false);
    stone.site->setVisible(true);

    EXPECT_EQ(stone.events, std::vector<int>{kHide});
}

// Refresh with no arguments counts one repaint at the peer and one request on the surface. With an
// argument it gives BadArgumentCount, and invoking Caption, a property, gives WrongAccess.
TEST(RoundButtonSurface, RefreshAsksTheHostToRepaintAtOnce) {
    Stone stone;
    ASSERT_TRUE(stone.site->invoke(dispid::Refresh).ok());

    EXPECT_EQ(stone.peer.refreshes, 1);
    EXPECT_EQ(stone.site->surface().refreshRequests(), 1);
    EXPECT_EQ(stone.site->invoke(dispid::Refresh, {Variant(std::int16_t{1})}).status().code,
              StatusCode::BadArgumentCount);
    EXPECT_EQ(stone.site->invoke(dispid::Caption).status().code, StatusCode::WrongAccess);
}

// The site is reset while the host still lives, and the peer counts one destruction after the host
// has gone too, so the peer is told exactly once.
TEST(RoundButtonSurface, TheSiteTellsItsPeerWhenItGoes) {
    test_support::CountingPeer peer;
    {
        StoneHost host;
        host.site->attachSitePeer(&peer);
        host.site.reset();
    }
    EXPECT_EQ(peer.destroyed, 1);
}

}  // namespace
}  // namespace orbkey
