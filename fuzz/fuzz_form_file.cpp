// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary bytes as a saved form and restores a round button from the
// property bag of each control in it, as the designer opens a form: the form
// file reader, the run time's property bag and the control's own read of its
// properties (the stone is made in-process, no library is loaded). Checks
// that a form written again reads back to the same bytes, and that a stone
// saved, restored into a new stone and saved again writes the same bag.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/component/component_property_bag.h"
#include "platform/component/component_server.h"
#include "platform/component/control_site.h"
#include "platform/component/form_file.h"
#include "roundbutton/my_properties.h"
#include "roundbutton/round_button.h"

namespace {

using platform::com::MemoryPropertyBag;

platform::com::ServerModule& module() {
    static platform::com::ServerModule serverModule(orbkey::serverClasses());
    return serverModule;
}

std::unique_ptr<platform::ControlSite> newStone(const platform::com::FormControl& control) {
    return std::make_unique<platform::ControlSite>(
        control.name, control.index, platform::TwipsRect{control.left, control.top, 1935, 1935},
        platform::com::ObjectPtr(orbkey::RoundButton::create(module())));
}

// A few controls reach every path of the read; more only repeat it.
constexpr std::size_t kStonesPerForm = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = fuzz::scratch().write("form.frm", fuzz::asBytes(data, size));
    const auto form = platform::com::readFormFile(file);
    if (!form.ok()) {
        fuzz::check(!form.status().message.empty());
        return 0;
    }

    const std::vector<std::string> written = platform::com::formatForm(*form);
    const auto reread = platform::com::parseForm(written);
    fuzz::check(reread.ok() && platform::com::formatForm(*reread) == written);

    for (std::size_t i = 0; i < form->size() && i < kStonesPerForm; ++i) {
        const platform::com::FormControl& control = (*form)[i];
        MemoryPropertyBag stored = control.bag;
        auto stone = newStone(control);
        const platform::com::Status read = stone->load(stored);
        fuzz::check(read.ok() || !read.message.empty());

        MemoryPropertyBag saved;
        if (!stone->save(saved).ok()) {
            continue;
        }
        auto restored = newStone(control);
        fuzz::check(restored->load(saved).ok());
        MemoryPropertyBag savedAgain;
        fuzz::check(restored->save(savedAgain).ok());
        fuzz::check(savedAgain.entries() == saved.entries());
    }
    return 0;
}
