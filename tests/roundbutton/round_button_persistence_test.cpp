// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/component/component_property_bag.h"
#include "stone_host.h"

namespace orbkey {
namespace {

using platform::Bool16;
using platform::Color;
using platform::FontDesc;
using platform::kFalse;
using platform::kTrue;
using platform::com::MemoryPropertyBag;
using platform::com::Status;
using platform::com::StatusCode;
using platform::com::Variant;
using test_support::StoneHost;

using Entries = std::vector<std::pair<std::string, Variant>>;

// Wraps a font description in a new FontObject held by shared pointer in a Variant, the form in
// which the bags here hold fonts.
Variant fontValue(FontDesc desc) {
    return Variant(std::make_shared<platform::com::FontObject>(std::move(desc)));
}

// Named fonts used as stored fonts and as ambient fonts in the cases below.
FontDesc arialBlack48() {
    return platform::font("Arial Black", 48, true);
}
// A default-constructed FontDesc, used as the ambient font in most cases.
FontDesc msSansSerif() {
    return FontDesc{};
}
FontDesc arial(float size) {
    return platform::font("Arial", size);
}

// Returns a copy of the font with only its size replaced.
FontDesc sized(FontDesc f, float size) {
    f.size = size;
    return f;
}

// Every property of a stone as the host reads it by dispatch id.
struct StoneState {
    Color backColor = 0x00FF0000;
    Color foreColor = platform::kSystemWindowText;
    std::int16_t enabled = -1;
    FontDesc font = platform::font("Arial Black", 27.75f, true);
    std::int16_t autoRedraw = -1;
    std::string caption = "M";
    Color fillColor = 0;
    std::int16_t fillStyle = 1;
    std::string toolTip;
    std::int16_t selected = 0;
    std::int16_t dead = 0;
    std::int16_t teamAWon = 0;
    std::int16_t teamBWon = 0;
    std::int16_t spare = 0;
    friend bool operator==(const StoneState&, const StoneState&) = default;
};

// Lets gtest print a StoneState in failure messages, showing the font through Variant::describe.
void PrintTo(const StoneState& s, std::ostream* os) {
    *os << "{back " << s.backColor << ", fore " << s.foreColor << ", enabled " << s.enabled << ", font "
        << fontValue(s.font).describe() << ", autoRedraw " << s.autoRedraw << ", caption \"" << s.caption
        << "\", fill " << s.fillColor << " style " << s.fillStyle << ", tip \"" << s.toolTip
        << "\", selected " << s.selected << ", dead " << s.dead << ", A " << s.teamAWon << ", B "
        << s.teamBWon << ", spare " << s.spare << "}";
}

// Reads each property by dispatch id and unwraps it, assuming every read and conversion succeeds.
// FontSize has no field of its own and must equal the font's size.
StoneState stateOf(platform::ControlSite& site) {
    const auto get = [&](DispatchId id) { return *site.getProperty(id); };
    StoneState s;
    s.backColor = *get(dispid::BackColor).toColor();
    s.foreColor = *get(dispid::ForeColor).toColor();
    s.enabled = get(dispid::Enabled).toBool()->value;
    s.font = (*get(dispid::Font).toFont())->value();
    EXPECT_EQ(*get(dispid::FontSize).toSingle(), s.font.size);
    s.autoRedraw = get(dispid::AutoRedraw).toBool()->value;
    s.caption = *get(dispid::Caption).toText();
    s.fillColor = *get(dispid::FillColor).toColor();
    s.fillStyle = *get(dispid::FillStyle).toInt16();
    s.toolTip = *get(dispid::ToolTipText).toText();
    s.selected = get(dispid::Selected).toBool()->value;
    s.dead = get(dispid::Dead).toBool()->value;
    s.teamAWon = get(dispid::TeamAWon).toBool()->value;
    s.teamBWon = get(dispid::TeamBWon).toBool()->value;
    s.spare = *get(dispid::Spare).toInt16();
    return s;
}

// The bag the game's window stores for each of its stones.
Entries gameStoneBag() {
    return {{"_extentx", Variant(std::int32_t{3413})}, {"_extenty", Variant(std::int32_t{3413})},
            {"font", fontValue(arialBlack48())},       {"fillcolor", Variant(std::int32_t{16744576})},
            {"fillstyle", Variant(std::int16_t{0})},   {"fontsize", Variant(48.0f)}};
}

// Every bag written in these tests stores both extents as 3413, even when the bag read held none.
const Variant kExtent = Variant(std::int32_t{3413});

// One read and write round. expected edits a default StoneState into the state after loading.
// written is the whole saved bag in key order, and std::nullopt skips the save.
struct BagCase {
    const char* name;
    Entries bag;
    FontDesc ambientAtRead;
    StatusCode read;
    std::function<void(StoneState&)> expected;  // applied to the state after InitProperties
    FontDesc ambientAtWrite;
    std::optional<Entries> written;  // the whole bag that saving the stone stores
};

TEST(RoundButtonPersistence, ReadsAndWritesEachBagAsItsKeysAndDefaultsSay) {
    // Cases in order: the game's bag, an empty bag, values equal to defaults, a missing font,
    // mixed letter case, every key, converted types, and two reads that stop early.
    const BagCase cases[] = {
        {"the game's stored stone", gameStoneBag(), msSansSerif(), StatusCode::Ok,
         [](StoneState& s) {
             // The stored font, fill colour and style replace the defaults. They are written back
             // under the table's own spelling (Font, FillColor), and the font is written even
             // though the ambient font at write is Arial 10.
             s.font = arialBlack48();
             s.fillColor = 0x00FF8080;
             s.fillStyle = 0;
         },
         arial(10),
         Entries{{"_extentx", kExtent},
                 {"_extenty", kExtent},
                 {"Font", fontValue(arialBlack48())},
                 {"FillColor", Variant(std::int32_t{16744576})},
                 {"FillStyle", Variant(std::int16_t{0})},
                 {"FontSize", Variant(48.0f)}}},
        {"an empty bag gives the ambient font at size 0, and size 0 is not stored",
         {},
         arial(12),
         StatusCode::Ok,
         [](StoneState& s) { s.font = arial(0); },
         arial(12),
         Entries{{"_extentx", kExtent}, {"_extenty", kExtent}, {"Font", fontValue(arial(0))}}},
        {"a caption of M and a font equal to the ambient font are not stored",
         {{"Caption", Variant("M")}, {"FontSize", Variant(8.25f)}},
         msSansSerif(),
         StatusCode::Ok,
         [](StoneState& s) { s.font = msSansSerif(); },
         msSansSerif(),
         Entries{{"_extentx", kExtent}, {"_extenty", kExtent}, {"FontSize", Variant(8.25f)}}},
        {"a font that was not stored is the ambient font of the next read, at the stored size",
         {{"FontSize", Variant(8.25f)}},
         arial(12),
         StatusCode::Ok,
         [](StoneState& s) { s.font = arial(8.25f); },
         arial(8.25f),
         Entries{{"_extentx", kExtent}, {"_extenty", kExtent}, {"FontSize", Variant(8.25f)}}},
        {"names match whatever their letter case",
         {{"CAPTION", Variant("Q")},
          {"tooltiptext", Variant("tip")},
          {"SeLeCtEd", Variant(kTrue)},
          {"FONTSIZE", Variant(8.25f)}},
         msSansSerif(),
         StatusCode::Ok,
         [](StoneState& s) {
             // The keys match despite their letter case, and the case is written back in the
             // table's spelling and order.
             s.font = msSansSerif();
             s.caption = "Q";
             s.toolTip = "tip";
             s.selected = -1;
         },
         msSansSerif(),
         Entries{{"_extentx", kExtent},
                 {"_extenty", kExtent},
                 {"Caption", Variant("Q")},
                 {"FontSize", Variant(8.25f)},
                 {"ToolTipText", Variant("tip")},
                 {"Selected", Variant(kTrue)}}},
        {"every key, written back in the table's order",
         {{"Spare", Variant(std::int16_t{4095})},
          {"TeamBWon", Variant(kTrue)},
          {"TeamAWon", Variant(kTrue)},
          {"Dead", Variant(kTrue)},
          {"Selected", Variant(kTrue)},
          {"ToolTipText", Variant("t")},
          {"FontSize", Variant(20.0f)},
          {"FillStyle", Variant(std::int16_t{6})},
          {"FillColor", Variant(std::int32_t{255})},
          {"Caption", Variant("Q")},
          {"AutoRedraw", Variant(kFalse)},
          {"Font", fontValue(arial(12))},
          {"Enabled", Variant(kFalse)},
          {"ForeColor", Variant(std::int32_t{0x00FFFFFF})},
          {"BackColor", Variant(std::int32_t{0x0000FFFF})}},
         msSansSerif(),
         StatusCode::Ok,
         [](StoneState& s) {
             // Aggregate order follows StoneState's fields. The font is Arial 20, not the stored
             // 12, because FontSize is read after Font and resizes it.
             s = {0x0000FFFF, 0x00FFFFFF, 0, arial(20), 0, "Q", 255, 6, "t", -1, -1, -1, -1, 4095};
         },
         msSansSerif(),
         Entries{{"_extentx", kExtent},
                 {"_extenty", kExtent},
                 {"BackColor", Variant(std::int32_t{0x0000FFFF})},
                 {"ForeColor", Variant(std::int32_t{0x00FFFFFF})},
                 {"Enabled", Variant(kFalse)},
                 {"Font", fontValue(arial(20))},
                 {"AutoRedraw", Variant(kFalse)},
                 {"Caption", Variant("Q")},
                 {"FillColor", Variant(std::int32_t{255})},
                 {"FillStyle", Variant(std::int16_t{6})},
                 {"FontSize", Variant(20.0f)},
                 {"ToolTipText", Variant("t")},
                 {"Selected", Variant(kTrue)},
                 {"Dead", Variant(kTrue)},
                 {"TeamAWon", Variant(kTrue)},
                 {"TeamBWon", Variant(kTrue)},
                 {"Spare", Variant(std::int16_t{4095})}}},
        {"stored values are converted to each key's type",
         {{"FillColor", Variant("255")},
          {"FillStyle", Variant(2.0f)},
          {"Dead", Variant(std::int16_t{5})},
          {"Spare", Variant(" 12 ")},
          {"FontSize", Variant(std::int32_t{30})},
          {"Caption", Variant(std::int16_t{7})}},
         msSansSerif(),
         StatusCode::Ok,
         [](StoneState& s) {
             // Each value is converted to its key's type: the text "255" to a colour, 2.0 to 2,
             // the int16 5 to true (-1), " 12 " with spaces to 12, the int32 30 to a size, and 7
             // to the caption "7".
             s.fillColor = 255;
             s.fillStyle = 2;
             s.dead = -1;
             s.spare = 12;
             s.font = sized(msSansSerif(), 30);
             s.caption = "7";
         },
         msSansSerif(),
         std::nullopt},
        {"fill style 9 stops the read there",
         {{"Caption", Variant("Z")},
          {"FillColor", Variant(std::int32_t{255})},
          {"FillStyle", Variant(std::int16_t{9})},
          {"FontSize", Variant(20.0f)},
          {"ToolTipText", Variant("x")},
          {"Selected", Variant(kTrue)},
          {"Dead", Variant(kTrue)},
          {"TeamAWon", Variant(kTrue)},
          {"TeamBWon", Variant(kTrue)},
          {"Spare", Variant(std::int16_t{5})}},
         msSansSerif(),
         StatusCode::InvalidPropertyValue,
         [](StoneState& s) {
             // The read stops at FillStyle 9: Caption and FillColor before it are applied and
             // every later key is ignored. Since FontSize is never read, the ambient font keeps
             // its own size, unlike the empty bag where the font ends at size 0.
             s.caption = "Z";
             s.fillColor = 255;
             s.font = msSansSerif();
         },
         msSansSerif(),
         std::nullopt},
        {"text that is not a number under FillColor stops the read there",
         {{"Caption", Variant("Z")}, {"FillColor", Variant("blue")}, {"FillStyle", Variant(std::int16_t{0})}},
         msSansSerif(),
         StatusCode::TypeMismatch,
         [](StoneState& s) {
             // The text "blue" cannot become a colour, so only Caption is applied, and FillStyle 0
             // is never reached, leaving style 1.
             s.caption = "Z";
             s.font = msSansSerif();
         },
         msSansSerif(),
         std::nullopt},
    };

    // Each case gets a fresh host at (1170, 585), 1935 twips square.
    for (const BagCase& c : cases) {
        SCOPED_TRACE(c.name);
        StoneHost host({1170, 585, 1935, 1935});
        // The ambient font is set before the load, because a bag without a Font key leaves the
        // stone with the ambient font.
        host.site->setAmbientFont(c.ambientAtRead);
        MemoryPropertyBag stored(c.bag);

        const Status read = host.site->load(stored);

        EXPECT_EQ(read.code, c.read) << read.message;
        // Starts from the defaults, with the font set explicitly to Arial Black 27.75 before the
        // case applies its changes.
        StoneState expected;
        expected.font = platform::font("Arial Black", 27.75f, true);
        c.expected(expected);
        EXPECT_EQ(stateOf(*host.site), expected);
        EXPECT_TRUE(host.notifications.empty()) << "restoring sends no change notifications";
        // 270 is the label's top on a 1935-twip stone, so this shows the layout ran after the
        // load.
        EXPECT_EQ(host.site->label().top(), 270) << "the host lays the stone out after the read";

        if (c.written) {
            // The ambient font at save time decides whether Font is stored: it is left out when
            // the stone's font equals the ambient font, as in the third and fourth cases.
            host.site->setAmbientFont(c.ambientAtWrite);
            MemoryPropertyBag saved;
            ASSERT_TRUE(host.site->save(saved).ok());
            EXPECT_EQ(saved.entries(), *c.written);
        }
    }
}

// initNew puts Selected and Spare back to their defaults without any notification, while the
// circle keeps its designed back colour.
TEST(RoundButtonPersistence, InitPropertiesClearsThePlainValuesAndKeepsTheDesign) {
    StoneHost host;
    ASSERT_TRUE(host.site->setSelected(true).ok());
    ASSERT_TRUE(host.site->setSpare(7).ok());
    host.notifications.clear();

    host.site->initNew();

    EXPECT_EQ(stateOf(*host.site), StoneState{});
    EXPECT_EQ(host.site->circle().backColor(), 0x00FF0000u);
    EXPECT_TRUE(host.notifications.empty());
}

// Two stones load from one bag. Resizing the first stone's font leaves the second at 48, and the
// bag still equals a freshly built one.
TEST(RoundButtonPersistence, StonesRestoredFromOneBagDoNotShareAFont) {
    MemoryPropertyBag stored(gameStoneBag());
    StoneHost first;
    StoneHost second;
    ASSERT_TRUE(first.site->load(stored).ok());
    ASSERT_TRUE(second.site->load(stored).ok());

    ASSERT_TRUE(first.site->setFontSize(14).ok());

    EXPECT_EQ(second.site->fontSize(), 48);
    EXPECT_EQ(MemoryPropertyBag(gameStoneBag()).entries(), stored.entries()) << "the bag itself is unchanged";
}

// A bag that fails on one key, as a host's storage might.
class FailingBag final : public platform::com::PropertyBag {
  public:
    explicit FailingBag(std::string failing) : failing_(std::move(failing)) {}
    platform::com::Result<Variant> read(std::string_view name, const Variant& defaultValue) override {
        if (name == failing_) {
            return Status::error(StatusCode::Failed, "storage failed");
        }
        // The failing name is never recorded, so touched holds only the keys handled before it.
        touched.emplace_back(name);
        return defaultValue;
    }
    Status write(std::string_view name, const Variant& value, const Variant& defaultValue) override {
        if (name == failing_) {
            return Status::error(StatusCode::Failed, "storage failed");
        }
        touched.emplace_back(name);
        return inner_.write(name, value, defaultValue);
    }
    std::vector<std::string> touched;

  private:
    std::string failing_;
    MemoryPropertyBag inner_;
};

// Load and save walk the keys in the same order: the two extents, then BackColor through Caption.
// Both stop at FillColor with Failed, and the load's message names the key.
TEST(RoundButtonPersistence, ABagErrorEndsTheReadOrWriteAtItsKey) {
    const std::vector<std::string> beforeFillColor = {"BackColor", "ForeColor",  "Enabled",
                                                      "Font",      "AutoRedraw", "Caption"};
    StoneHost reader;
    FailingBag readBag("FillColor");
    const Status read = reader.site->load(readBag);
    EXPECT_EQ(read.code, StatusCode::Failed);
    EXPECT_NE(read.message.find("FillColor"), std::string::npos) << read.message;
    // The two extents, then the six keys that come before FillColor.
    std::vector<std::string> expectedReads = {"_extentx", "_extenty"};
    expectedReads.insert(expectedReads.end(), beforeFillColor.begin(), beforeFillColor.end());
    EXPECT_EQ(readBag.touched, expectedReads);

    StoneHost writer;
    writer.site->initNew();
    FailingBag writeBag("FillColor");
    EXPECT_EQ(writer.site->save(writeBag).code, StatusCode::Failed);
    std::vector<std::string> expectedWrites = {"_extentx", "_extenty"};
    expectedWrites.insert(expectedWrites.end(), beforeFillColor.begin(), beforeFillColor.end());
    EXPECT_EQ(writeBag.touched, expectedWrites);
}

}  // namespace
}  // namespace orbkey
