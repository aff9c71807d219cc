// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/result.h"
#include "platform/types.h"

// The values that pass between a component control and its host: class and
// interface ids, the outcome of a call, dynamically typed values and the
// shared font object. Nothing here throws; every failure is a Status.
namespace platform::com {

// A 128-bit class, interface or library id, written "{BE8AC802-C313-4448-BAA4-09FB0DA9AF1C}".
struct Guid {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::array<std::uint8_t, 8> data4{};

    // Accepts the braced form and the bare form, hex digits in either case.
    static constexpr std::optional<Guid> parse(std::string_view text);
    // Braced, upper-case hex digits.
    std::string toString() const;

    friend constexpr bool operator==(const Guid&, const Guid&) = default;
    // Member by member, then byte by byte, as a defaulted one would; written
    // out since not every standard library compares std::array with <=>.
    friend constexpr std::strong_ordering operator<=>(const Guid& a, const Guid& b) {
        if (const auto c = a.data1 <=> b.data1; c != 0) {
            return c;
        }
        if (const auto c = a.data2 <=> b.data2; c != 0) {
            return c;
        }
        if (const auto c = a.data3 <=> b.data3; c != 0) {
            return c;
        }
        for (std::size_t i = 0; i < a.data4.size(); ++i) {
            if (const auto c = a.data4[i] <=> b.data4[i]; c != 0) {
                return c;
            }
        }
        return std::strong_ordering::equal;
    }
};

// The outcome of a call across the component boundary. The codes are the
// numbers that the library's C entry points return: 0 success, 1 a "no"
// that is not a failure, negative a failure.
enum class StatusCode : std::int32_t {
    Ok = 0,
    NotNow = 1,
    Failed = -1,
    TypeMismatch = -2,
    Overflow = -3,
    InvalidPropertyValue = -4,
    MemberNotFound = -5,
    WrongAccess = -6,
    BadArgumentCount = -7,
    NotAttached = -8,
    ClassNotRegistered = -9,
    LibraryNotLoaded = -10,
    EntryPointMissing = -11,
    ClassNotAvailable = -12,
    RegistryFailed = -13,
};

struct Status {
    StatusCode code = StatusCode::Ok;
    std::string message;

    static Status success() { return {}; }
    static Status error(StatusCode code, std::string message) { return {code, std::move(message)}; }
    bool ok() const { return code == StatusCode::Ok; }
    // The same failure with `context` put in front of its message.
    Status within(std::string_view context) const;
};

// A value or the Status that says why there is none. A Status that says
// all went well, given as the reason, still means there is no value.
template <class T>
class Result : public platform::Result<T, Status> {
  public:
    Result(T value) : platform::Result<T, Status>(std::move(value)) {}
    Result(Status failure)
        : platform::Result<T, Status>(failure.ok() ? Status::error(StatusCode::Failed, "no value")
                                                   : std::move(failure)) {}
    // The component boundary calls its reason a status.
    const Status& status() const { return this->error(); }
};

// A font as an object: shared by whoever holds it, and observable, so that a
// label that shows it redraws when someone changes its size through another
// reference. FontDesc is the plain value inside.
class FontObject {
  public:
    explicit FontObject(FontDesc value = {}) : value_(std::move(value)) {}
    FontObject(const FontObject&) = delete;
    FontObject& operator=(const FontObject&) = delete;

    const FontDesc& value() const { return value_; }
    void setValue(FontDesc value);
    void setSize(float points);
    void setWeight(std::int16_t weight);
    void setBold(bool bold);

    // A new object with the same value.
    std::shared_ptr<FontObject> clone() const;

    using ObserverId = int;
    ObserverId observe(std::function<void()> onChange);
    void unobserve(ObserverId id);

  private:
    void changed();

    FontDesc value_;
    std::vector<std::pair<ObserverId, std::function<void()>>> observers_;
    ObserverId nextObserver_ = 1;
};

using FontRef = std::shared_ptr<FontObject>;

// A dynamically typed value: what a property get returns, a property let
// takes and a property bag holds. Colours travel as 32-bit integers with
// their bits unchanged (a system colour is negative).
class Variant {
  public:
    enum class Kind { Empty, Bool, Int16, Int32, Single, Text, Font };
    using Storage =
        std::variant<std::monostate, Bool16, std::int16_t, std::int32_t, float, std::string, FontRef>;

    Variant() = default;
    Variant(Bool16 v) : value_(v) {}
    Variant(std::int16_t v) : value_(v) {}
    Variant(std::int32_t v) : value_(v) {}
    Variant(float v) : value_(v) {}
    Variant(std::string v) : value_(std::move(v)) {}
    Variant(const char* v) : value_(std::string(v)) {}
    Variant(FontRef v) : value_(std::move(v)) {}
    // A double would be ambiguous between the kinds; say which one is meant.
    Variant(double) = delete;

    static Variant color(Color c) { return Variant(static_cast<std::int32_t>(c)); }

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    bool isEmpty() const { return kind() == Kind::Empty; }

    // Conversions as a property let makes them. Empty converts to false, 0
    // or the empty text; text converts to a number only when all of it is
    // one; a number that does not fit the target is an overflow; a fractional
    // number becomes an integer by rounding half to even.
    Result<Bool16> toBool() const;
    Result<std::int16_t> toInt16() const;
    Result<std::int32_t> toInt32() const;
    Result<float> toSingle() const;
    Result<std::string> toText() const;
    Result<Color> toColor() const;
    Result<FontRef> toFont() const;

    // The same kind and value; fonts compare by their value, not identity.
    friend bool operator==(const Variant& a, const Variant& b);
    // Equal as a property bag compares a value with its default: numbers of
    // any kind by their value, text with text, fonts by their value.
    static bool sameValue(const Variant& a, const Variant& b);

    // For messages and test output: "Int32 16744576", "Text \"M\"", "Font Arial Black 48 700".
    std::string describe() const;

  private:
    Storage value_;
};

// --- Guid parsing, constexpr so that ids can be written as constants.

namespace detail {
constexpr int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}
}  // namespace detail

constexpr std::optional<Guid> Guid::parse(std::string_view text) {
    if (text.size() == 38 && text.front() == '{' && text.back() == '}') {
        text = text.substr(1, 36);
    }
    if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-') {
        return std::nullopt;
    }
    std::array<std::uint8_t, 16> bytes{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size();) {
        // Dashes stand at the four places checked above and nowhere else: an
        // id with a dash among its digits is malformed, not a shorter id.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            ++i;
            continue;
        }
        const int hi = detail::hexValue(text[i]);
        const int lo = i + 1 < text.size() ? detail::hexValue(text[i + 1]) : -1;
        if (hi < 0 || lo < 0 || n >= bytes.size()) {
            return std::nullopt;
        }
        bytes[n++] = static_cast<std::uint8_t>(hi * 16 + lo);
        i += 2;
    }
    Guid g;
    g.data1 = (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
              (std::uint32_t{bytes[2]} << 8) | bytes[3];
    g.data2 = static_cast<std::uint16_t>((bytes[4] << 8) | bytes[5]);
    g.data3 = static_cast<std::uint16_t>((bytes[6] << 8) | bytes[7]);
    for (std::size_t i = 0; i < 8; ++i) {
        g.data4[i] = bytes[8 + i];
    }
    return g;
}

// An id written in the source; a malformed one does not compile.
consteval Guid guid(std::string_view text) {
    return Guid::parse(text).value();
}

}  // namespace platform::com
