// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/component/component_types.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/text/number_text.h"
#include "platform/text/text_compare.h"

namespace platform::com {

// Fills the braced form: 32 hex digits, four dashes and two braces make 38 characters, plus the
// terminator, which is 39. Each field is zero-padded and upper-case, so the text goes back through
// Guid::parse unchanged.
std::string Guid::toString() const {
    char text[39] = {};
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", data1, data2,
                  data3, data4[0], data4[1], data4[2], data4[3], data4[4], data4[5], data4[6], data4[7]);
    return text;
}

// A success passes through untouched, so callers may wrap every result without checking it first.
// A failure keeps its code and gains a prefix: within("load") on a TypeMismatch with message "x"
// gives "load: x".
Status Status::within(std::string_view context) const {
    if (ok()) {
        return *this;
    }
    return error(code, std::string(context) + ": " + message);
}

// --- FontObject

void FontObject::changed() {
    // A copy, so that an observer may stop observing while being told.
    const auto observers = observers_;
    // Iterates the copy, so an observer removed by an earlier callback in this pass is still
    // called this once. An entry holding an empty function is skipped rather than called.
    for (const auto& [id, onChange] : observers) {
        if (onChange) {
            onChange();
        }
    }
}

// Notifies even when the new value equals the old one; observers must tolerate redundant calls.
void FontObject::setValue(FontDesc value) {
    value_ = std::move(value);
    changed();
}

void FontObject::setSize(float points) {
    value_.size = points;
    changed();
}

void FontObject::setWeight(std::int16_t weight) {
    value_.weight = weight;
    changed();
}

void FontObject::setBold(bool bold) {
    // Bold is only the two weights 400 and 700, so setBold(false) on a weight of 900 leaves 400,
    // not 900. The notification comes from setWeight.
    setWeight(bold ? std::int16_t{700} : std::int16_t{400});
}

std::shared_ptr<FontObject> FontObject::clone() const {
    // The copy starts with no observers, so later changes to either object are not seen by the
    // other's observers.
    return std::make_shared<FontObject>(value_);
}

FontObject::ObserverId FontObject::observe(std::function<void()> onChange) {
    // Ids count up from 1 and are not reused by this object, so one function observed twice gets
    // two ids and is called twice per change.
    const ObserverId id = nextObserver_++;
    observers_.emplace_back(id, std::move(onChange));
    return id;
}

void FontObject::unobserve(ObserverId id) {
    // An id that is unknown or already removed matches nothing and is ignored.
    std::erase_if(observers_, [id](const auto& entry) { return entry.first == id; });
}

// --- Variant

namespace {

const char* kindName(Variant::Kind kind) {
    switch (kind) {
        case Variant::Kind::Empty:
            return "Empty";
        case Variant::Kind::Bool:
            return "Bool";
        case Variant::Kind::Int16:
            return "Int16";
        case Variant::Kind::Int32:
            return "Int32";
        case Variant::Kind::Single:
            return "Single";
        case Variant::Kind::Text:
            return "Text";
        case Variant::Kind::Font:
            return "Font";
    }
    // Reached only for a value outside the enum, since every listed kind returns above.
    return "?";
}

Status mismatch(const Variant& from, const char* to) {
    // The message names the value through describe, e.g. "type mismatch: Text \"abc\" is not a
    // 16-bit integer".
    return Status::error(StatusCode::TypeMismatch, "type mismatch: " + from.describe() + " is not " + to);
}

Status overflow(const Variant& from, const char* to) {
    return Status::error(StatusCode::Overflow, "overflow: " + from.describe() + " does not fit " + to);
}

// The number a text stands for: all of it, surrounding blanks aside; the
// words True and False count as -1 and 0.
std::optional<double> parseNumber(std::string_view text) {
    // Only spaces and tabs are trimmed; other whitespace stays and makes the text fail below.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    // "true" gives -1, so toInt16 of "True" is -1 and toBool of it is true.
    if (equalsIgnoringCase(text, "true")) {
        return -1.0;
    }
    if (equalsIgnoringCase(text, "false")) {
        return 0.0;
    }
    // Only one plus sign is dropped here. A text of just "+" becomes empty and is refused on the
    // next check.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = platform::fromChars(text.data(), text.data() + text.size(), value);
    // The parse must consume every character: "12abc" is refused rather than read as 12. A parsed
    // infinity or NaN is refused too.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// The value of an empty or numeric variant, or of a text that is a number;
// nullopt for anything else.
std::optional<double> numericValue(const Variant& v, const Variant::Storage& value) {
    // Empty counts as 0 and Font is never a number. Text is a number only through parseNumber, so
    // Text "" is refused, while an Empty value gives 0.
    switch (v.kind()) {
        case Variant::Kind::Empty:
            return 0.0;
        case Variant::Kind::Bool:
            return std::get<Bool16>(value).value;
        case Variant::Kind::Int16:
            return std::get<std::int16_t>(value);
        case Variant::Kind::Int32:
            return std::get<std::int32_t>(value);
        case Variant::Kind::Single:
            return std::get<float>(value);
        case Variant::Kind::Text:
            return parseNumber(std::get<std::string>(value));
        case Variant::Kind::Font:
            return std::nullopt;
    }
    return std::nullopt;
}

template <class Int>
Result<Int> toInteger(const Variant& v, std::optional<double> number, const char* name) {
    if (!number) {
        return mismatch(v, name);
    }
    // nearbyint uses the current rounding mode, half to even by default: 2.5 becomes 2 and 3.5
    // becomes 4. The range check comes after rounding, so 32767.4 fits an int16 but 32767.5 rounds
    // to 32768 and is an overflow.
    const double rounded = std::nearbyint(*number);
    if (rounded < static_cast<double>(std::numeric_limits<Int>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<Int>::max())) {
        return overflow(v, name);
    }
    return static_cast<Int>(rounded);
}

std::string formatSingle(float f) {
    char text[32] = {};
    const auto [end, error] = platform::toChars(text, text + sizeof text, f);
    // Falls back to "?" when the conversion fails, for example if 32 characters are not enough.
    return error == std::errc() ? std::string(text, end) : std::string("?");
}

}  // namespace

Result<Bool16> Variant::toBool() const {
    // A Bool is returned as stored. Any other kind is true when its number is nonzero: Int32 2 is
    // true, Text "0" is false and Text "abc" is a mismatch.
    if (kind() == Kind::Bool) {
        return std::get<Bool16>(value_);
    }
    const auto number = numericValue(*this, value_);
    if (!number) {
        return mismatch(*this, "a truth value");
    }
    return Bool16::of(*number != 0.0);
}

Result<std::int16_t> Variant::toInt16() const {
    return toInteger<std::int16_t>(*this, numericValue(*this, value_), "a 16-bit integer");
}

Result<std::int32_t> Variant::toInt32() const {
    return toInteger<std::int32_t>(*this, numericValue(*this, value_), "a 32-bit integer");
}

Result<float> Variant::toSingle() const {
    const auto number = numericValue(*this, value_);
    if (!number) {
        return mismatch(*this, "a single");
    }
    // Only the magnitude is checked against the largest float. A tiny nonzero double is not
    // refused; it is narrowed by the cast.
    if (std::fabs(*number) > static_cast<double>(std::numeric_limits<float>::max())) {
        return overflow(*this, "a single");
    }
    return static_cast<float>(*number);
}

Result<std::string> Variant::toText() const {
    switch (kind()) {
        case Kind::Empty:
            return std::string();
        case Kind::Bool:
            // A Bool becomes the words True and False, not its number, and parseNumber reads those
            // words back.
            return std::string(std::get<Bool16>(value_).isTrue() ? "True" : "False");
        case Kind::Int16:
            return std::to_string(std::get<std::int16_t>(value_));
        case Kind::Int32:
            return std::to_string(std::get<std::int32_t>(value_));
        case Kind::Single:
            return formatSingle(std::get<float>(value_));
        case Kind::Text:
            return std::get<std::string>(value_);
        case Kind::Font:
            break;
    }
    return mismatch(*this, "text");
}

Result<Color> Variant::toColor() const {
    // A colour is 32 bits whatever their sign; a number beyond them is not one.
    const auto number = numericValue(*this, value_);
    if (!number) {
        return mismatch(*this, "a colour");
    }
    const double rounded = std::nearbyint(*number);
    // Nonnegative values up to 4294967295 are kept as they are. Negatives down to the int32
    // minimum keep their two's-complement bits, so -1 gives the same colour as 4294967295.
    // Anything beyond either range is an overflow.
    if (rounded >= 0 && rounded <= static_cast<double>(std::numeric_limits<std::uint32_t>::max())) {
        return static_cast<Color>(rounded);
    }
    if (rounded < 0 && rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return static_cast<Color>(static_cast<std::int32_t>(rounded));
    }
    return overflow(*this, "a colour");
}

Result<FontRef> Variant::toFont() const {
    // A Font variant holding a null reference is a mismatch, so a successful result is never null.
    if (kind() == Kind::Font && std::get<FontRef>(value_) != nullptr) {
        return std::get<FontRef>(value_);
    }
    return mismatch(*this, "a font object");
}

bool operator==(const Variant& a, const Variant& b) {
    // Kinds must match first: Int16 5 and Int32 5 are not equal here; sameValue is the looser
    // test. Two null fonts are equal, and a null font is not equal to a real one.
    if (a.kind() != b.kind()) {
        return false;
    }
    if (a.kind() == Variant::Kind::Font) {
        const auto& fa = std::get<FontRef>(a.value_);
        const auto& fb = std::get<FontRef>(b.value_);
        if (fa == nullptr || fb == nullptr) {
            return fa == fb;
        }
        return fa->value() == fb->value();
    }
    return a.value_ == b.value_;
}

bool Variant::sameValue(const Variant& a, const Variant& b) {
    const auto numeric = [](Kind k) {
        return k == Kind::Bool || k == Kind::Int16 || k == Kind::Int32 || k == Kind::Single;
    };
    // Only the four numeric kinds are compared as doubles, so Int16 5 and Single 5.0 match. Empty
    // is not among them, so Empty and Int32 0 differ, and so do Text "5" and Int32 5.
    if (numeric(a.kind()) && numeric(b.kind())) {
        return numericValue(a, a.value_) == numericValue(b, b.value_);
    }
    return a == b;
}

std::string Variant::describe() const {
    std::string text = kindName(kind());
    // Empty adds nothing and Text is quoted. The default case covers the numeric kinds through
    // toText, which cannot fail for them.
    switch (kind()) {
        case Kind::Empty:
            break;
        case Kind::Text:
            text += " \"" + std::get<std::string>(value_) + "\"";
            break;
        case Kind::Font: {
            const auto& font = std::get<FontRef>(value_);
            if (font == nullptr) {
                text += " (none)";
            } else {
                const FontDesc& f = font->value();
                text += " " + f.name + " " + formatSingle(f.size) + " " + std::to_string(f.weight);
                if (f.italic) {
                    text += " italic";
                }
                if (f.underline) {
                    text += " underline";
                }
                if (f.strikethrough) {
                    text += " strikethrough";
                }
                text += " charset " + std::to_string(f.charset);
            }
            break;
        }
        default:
            text += " " + toText().valueOr("?");
            break;
    }
    return text;
}

}  // namespace platform::com
