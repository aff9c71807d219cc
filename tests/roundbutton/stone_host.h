// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/component/component_server.h"
#include "platform/component/control_site.h"
#include "roundbutton/my_properties.h"
#include "roundbutton/round_button.h"

namespace platform::com {
// gtest finds this overload by argument-dependent lookup in Variant's namespace, so a failing
// assertion on a Variant prints its describe() text instead of raw bytes.
inline void PrintTo(const Variant& v, std::ostream* os) {
    *os << v.describe();
}
}  // namespace platform::com

namespace orbkey::test_support {

// Counts what a backend would be asked to do.
class CountingPeer final : public platform::ControlSitePeer {
  public:
    // Each callback only counts, so a test can check how often the site asked for a change, a
    // refresh or its teardown.
    void controlChanged() override { ++changes; }
    void refreshNow() override { ++refreshes; }
    void siteDestroyed() override { ++destroyed; }
    int changes = 0;
    int refreshes = 0;
    int destroyed = 0;
};

// One round button on a site, made in-process (no library loading), with
// every event and notification it sends recorded.
class StoneHost {
  public:
    // By default the button is 1935 twips square at the origin, with control index 0.
    explicit StoneHost(platform::TwipsRect rect = {0, 0, 1935, 1935}, int index = 0)
        : site(std::make_unique<platform::ControlSite>(
              "RoundButton1", index, rect, platform::com::ObjectPtr(RoundButton::create(module)))) {
        site->onEvent = [this](int n) { events.push_back(n); };
        site->onClick = [this] { clickedIndexes.push_back(site->index()); };
        site->onPropertyChanged = [this](std::string_view name) {
            notifications.emplace_back(name);
            // The name is recorded before the answer is chosen, so a refused notification still
            // shows in notifications.
            return refuseNotifications
                       ? platform::com::Status::error(platform::com::StatusCode::Failed, "refused")
                       : platform::com::Status::success();
        };
        site->attachSitePeer(&peer);
    }
    ~StoneHost() {
        if (site) {
            site->attachSitePeer(nullptr);
        }
    }

    // Declared before site, so it is constructed before the constructor's initializer passes it to
    // RoundButton::create.
    platform::com::ServerModule module{serverClasses()};
    CountingPeer peer;
    std::vector<int> events;
    std::vector<int> clickedIndexes;
    std::vector<std::string> notifications;
    bool refuseNotifications = false;
    // Declared last, so it is destroyed first, while the module, peer and recorders its callbacks
    // reach still exist.
    std::unique_ptr<platform::ControlSite> site;
};

}  // namespace orbkey::test_support
