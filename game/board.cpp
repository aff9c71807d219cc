// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/board.h"

#include <memory>
#include <string>

#include "platform/component/control_site.h"
#include "platform/text/translation.h"

namespace wadeway {

namespace com = platform::com;

const com::Guid kRoundButtonClassId = com::guid("{BE8AC802-C313-4448-BAA4-09FB0DA9AF1C}");

com::MemoryPropertyBag storedStoneBag() {
    platform::FontDesc font = platform::font("Arial Black", 48, true);
    return com::MemoryPropertyBag({
        {"_extentx", com::Variant(std::int32_t{3413})},
        {"_extenty", com::Variant(std::int32_t{3413})},
        {"font", com::Variant(std::make_shared<com::FontObject>(font))},
        {"fillcolor", com::Variant(std::int32_t{16744576})},
        {"fillstyle", com::Variant(std::int16_t{0})},
        {"fontsize", com::Variant(48.0f)},
    });
}

// The returned factory holds the runtime by reference, so the runtime must outlive every call of
// it.
StoneFactory roundButtonStones(com::ComponentRuntime& runtime) {
    return [&runtime](platform::Window& window, int index, platform::TwipsRect rect,
                      std::string& error) -> platform::ControlSite* {
        auto site = platform::ControlSite::create(runtime, kRoundButtonClassId, "RoundButton1", index, rect);
        // On a failed creation the status message goes to error and nothing is added to the
        // window.
        if (!site.ok()) {
            error = site.status().message;
            return nullptr;
        }
        // Each stone loads from a fresh bag of its own, built anew by each call.
        com::MemoryPropertyBag bag = storedStoneBag();
        if (com::Status read = (*site)->load(bag); !read.ok()) {
            error = platform::fill(platform::tr("The stored stone %1 could not be restored: %2"),
                                   {std::to_string(index), read.message});
            return nullptr;
        }
        // The stored extent sized the site; the design table places it.
        (*site)->move(rect);
        // The site is moved into the window; the pointer returned is to the window's own entry.
        return &window.add(std::move(*site));
    };
}

// Stops at the first stone the factory cannot make: every slot is set back to null, error keeps
// the factory's message, no focus order is set, and false is returned; stones already added to the
// window stay there.
bool Wadewayfm::CreateStones(const StoneFactory& factory, std::string& error) {
    for (int i = 0; i < static_cast<int>(RoundButton1.size()); ++i) {
        platform::ControlSite* stone = factory(*this, i, stoneHome(i), error);
        if (stone == nullptr) {
            RoundButton1.fill(nullptr);
            return false;
        }
        // The handler reads the index back from the stone itself, narrowed to 16 bits.
        stone->onClick = [this, stone] { RoundButton1_Click(static_cast<std::int16_t>(stone->index())); };
        RoundButton1[static_cast<std::size_t>(i)] = stone;
    }
    // The focus order is set only once every slot holds a stone.
    DescribeFocusOrder();
    return true;
}

void Wadewayfm::Form_Load() {
    // Each stone keeps its home position for Un-Joggle: the top as text in
    // its Tag, the left in its Spare property.
    for (platform::ControlSite* stone : RoundButton1) {
        if (stone == nullptr) {
            continue;
        }
        // The top is cut to a whole number before it becomes text, so 1234.7 twips is kept as
        // "1234"; the left is likewise cut to a 16-bit whole number.
        stone->setTag(std::to_string(static_cast<long>(stone->top())));
        stone->setSpare(static_cast<std::int16_t>(stone->left()));
    }
    SetUpGame();
}

}  // namespace wadeway
