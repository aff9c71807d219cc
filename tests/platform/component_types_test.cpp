// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "platform/component/component_property_bag.h"
#include "platform/component/component_types.h"

namespace platform::com {
// Declared in Variant's namespace so that googletest finds it by argument-dependent lookup and
// prints failing Variants through describe().
inline void PrintTo(const Variant& v, std::ostream* os) {
    *os << v.describe();
}

namespace {

TEST(ComponentGuid, ParsesBracedOrBareTextInEitherCaseAndFormatsBracedUpperCase) {
    const auto braced = Guid::parse("{BE8AC802-C313-4448-BAA4-09FB0DA9AF1C}");
    const auto bare = Guid::parse("be8ac802-c313-4448-baa4-09fb0da9af1c");
    ASSERT_TRUE(braced.has_value());
    EXPECT_EQ(braced, bare);
    // data1 holds the first eight hex digits as one number, and data4[7] is the last byte.
    EXPECT_EQ(braced->data1, 0xBE8AC802u);
    EXPECT_EQ(braced->data4[7], 0x1C);
    EXPECT_EQ(braced->toString(), "{BE8AC802-C313-4448-BAA4-09FB0DA9AF1C}");

    // The rejected texts are: an empty string, an unclosed brace, a text without dashes, a non-hex
    // digit, an extra digit, and texts with dashes in the wrong places.
    for (const char* bad :
         {"", "{BE8AC802-C313-4448-BAA4-09FB0DA9AF1C", "BE8AC802C3134448BAA409FB0DA9AF1C",
          "{BE8AC802-C313-4448-BAA4-09FB0DA9AF1G}", "{BE8AC802-C313-4448-BAA4-09FB0DA9AF1C0}",
          // A dash among the digits would otherwise read as a shorter id padded with zeros.
          "F49594FD-E2C8-4C6A-884B-13-4448-BAA4", "{BE8AC802-C313-4448-BAA4-09FB0-A9AF1C}"}) {
        EXPECT_FALSE(Guid::parse(bad).has_value()) << bad;
    }
}

TEST(ComponentVariant, ConvertsAsAPropertyLetDoes) {
    // Each row: a value, then what it gives as Int16, as Single, as a truth
    // value and as text (StatusCode when the conversion fails).
    struct Case {
        Variant value;
        Result<std::int16_t> asInt16;
        Result<float> asSingle;
        Result<Bool16> asBool;
        Result<std::string> asText;
    };
    // The messages are left empty because the checks compare only the status codes of failed
    // results.
    const Status mismatch = Status::error(StatusCode::TypeMismatch, "");
    const Status overflow = Status::error(StatusCode::Overflow, "");
    // Worked rows: True reads as -1. 40000 fits a Single but overflows Int16. 27.75 rounds to 28,
    // while 2.5 rounds to 2, to the even neighbour. "1e40" overflows both numeric kinds yet is
    // still true as a truth value. Empty text matches no number. A font object gives no number,
    // truth value or text.
    const Case cases[] = {
        {Variant(), std::int16_t{0}, 0.0f, kFalse, std::string()},
        {Variant(kTrue), std::int16_t{-1}, -1.0f, kTrue, std::string("True")},
        {Variant(std::int32_t{40000}), overflow, 40000.0f, kTrue, std::string("40000")},
        {Variant(27.75f), std::int16_t{28}, 27.75f, kTrue, std::string("27.75")},
        {Variant(2.5f), std::int16_t{2}, 2.5f, kTrue, std::string("2.5")},
        {Variant(48.0f), std::int16_t{48}, 48.0f, kTrue, std::string("48")},
        {Variant(" 12 "), std::int16_t{12}, 12.0f, kTrue, std::string(" 12 ")},
        {Variant("-7.5e1"), std::int16_t{-75}, -75.0f, kTrue, std::string("-7.5e1")},
        {Variant("false"), std::int16_t{0}, 0.0f, kFalse, std::string("false")},
        {Variant("blue"), mismatch, mismatch, mismatch, std::string("blue")},
        {Variant(""), mismatch, mismatch, mismatch, std::string()},
        {Variant("1e40"), overflow, overflow, kTrue, std::string("1e40")},
        {Variant(std::make_shared<FontObject>()), mismatch, mismatch, mismatch, mismatch},
    };
    // Generic over the Result types. When the row expects a value, the values are compared; when
    // it expects a failure, only the codes are compared.
    const auto same = [](const auto& got, const auto& want) {
        if (want.ok()) {
            EXPECT_TRUE(got.ok()) << got.status().message;
            // Guarded so that a failed result is never dereferenced after its EXPECT has already
            // failed.
            if (got.ok()) {
                EXPECT_EQ(*got, *want);
            }
        } else {
            EXPECT_EQ(got.status().code, want.status().code);
        }
    };
    for (const Case& c : cases) {
        // Labels every failure with the row's value, since all rows share the same four checks.
        SCOPED_TRACE(c.value.describe());
        same(c.value.toInt16(), c.asInt16);
        same(c.value.toSingle(), c.asSingle);
        same(c.value.toBool(), c.asBool);
        same(c.value.toText(), c.asText);
    }
}

// kSystemWindowText has its high bit set. Read as Int32 it is negative, but toColor gives back the
// same bits.
TEST(ComponentVariant, ColoursKeepTheirBitsWhateverTheSign) {
    EXPECT_EQ(*Variant::color(kSystemWindowText).toColor(), kSystemWindowText);
    EXPECT_LT(*Variant::color(kSystemWindowText).toInt32(), 0);
    // Text converts through its number: 16744576 is 0x00FF8080.
    EXPECT_EQ(*Variant("16744576").toColor(), 0x00FF8080u);
    // 5e9 does not fit in 32 bits, so the conversion reports Overflow rather than wrapping.
    EXPECT_EQ(Variant(5e9f).toColor().status().code, StatusCode::Overflow);
}

// sameValue compares numbers by value whatever their kind, so True equals -1. Text never equals a
// number, even "0" against 0. Two separate font objects are equal when they describe the same
// font.
TEST(ComponentVariant, DefaultsCompareByValueAcrossNumberKinds) {
    EXPECT_TRUE(Variant::sameValue(Variant(0.0f), Variant(std::int16_t{0})));
    EXPECT_TRUE(Variant::sameValue(Variant(kTrue), Variant(std::int32_t{-1})));
    EXPECT_FALSE(Variant::sameValue(Variant(0.5f), Variant(std::int16_t{0})));
    EXPECT_FALSE(Variant::sameValue(Variant("0"), Variant(std::int16_t{0})));
    EXPECT_TRUE(Variant::sameValue(Variant(std::make_shared<FontObject>(font("Arial", 12))),
                                   Variant(std::make_shared<FontObject>(font("Arial", 12)))));
    EXPECT_FALSE(Variant(0.0f) == Variant(std::int16_t{0})) << "strict equality keeps the kind";
}

TEST(ComponentFontObject, TellsEveryObserverOfAChangeUntilItStopsObserving) {
    FontObject font(platform::font("Arial", 12));
    int first = 0;
    int second = 0;
    // observe returns a handle that unobserve takes. The first observer is removed after setSize,
    // so it sees one change, while the second sees both changes.
    const auto a = font.observe([&] { ++first; });
    font.observe([&] { ++second; });

    font.setSize(14);
    font.unobserve(a);
    font.setBold(true);

    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(font.value().size, 14);
    // setBold(true) shows up as a weight of 700.
    EXPECT_EQ(font.value().weight, 700);
}

// write takes a name, a value and that property's default. A value equal to its default, judged as
// sameValue judges it, is not stored. That is why 0.0f against an Int16 0 leaves FontSize out.
TEST(ComponentPropertyBag, MatchesNamesWithoutCaseAndStoresNoValueEqualToItsDefault) {
    MemoryPropertyBag bag;
    ASSERT_TRUE(bag.write("Caption", Variant("Q"), Variant("M")).ok());
    ASSERT_TRUE(bag.write("FontSize", Variant(0.0f), Variant(std::int16_t{0})).ok());
    ASSERT_TRUE(bag.write("FillStyle", Variant(std::int16_t{0}), Variant(std::int16_t{1})).ok());

    EXPECT_EQ(*bag.read("CAPTION", Variant("M")), Variant("Q"));
    // FontSize was never stored, so read hands back the default it was given.
    EXPECT_EQ(*bag.read("fontsize", Variant(std::int16_t{0})), Variant(std::int16_t{0}));
    EXPECT_EQ(bag.entries().size(), 2u);
    // entries keep the order of writing and the name's case as first written.
    EXPECT_EQ(bag.entries()[0].first, "Caption");
    EXPECT_EQ(bag.entries()[1].first, "FillStyle");

    // The name differs only in case, and the value now equals the default, so the stored Caption
    // entry is removed.
    ASSERT_TRUE(bag.write("caption", Variant("M"), Variant("M")).ok());
    EXPECT_FALSE(bag.contains("Caption")) << "a value back at its default leaves the bag";
}

// The bag keeps a copy: a change made to the source font after the write does not reach it, and
// each read hands out a new FontObject.
TEST(ComponentPropertyBag, KeepsFontsAsValues) {
    auto font = std::make_shared<FontObject>(platform::font("Arial Black", 48, true));
    MemoryPropertyBag bag;
    ASSERT_TRUE(bag.write("Font", Variant(font), Variant()).ok());
    font->setSize(10);

    const auto first = *bag.read("font", Variant())->toFont();
    const auto second = *bag.read("font", Variant())->toFont();
    EXPECT_EQ(first->value().size, 48);
    EXPECT_NE(first, second);
}

}  // namespace
}  // namespace platform::com
