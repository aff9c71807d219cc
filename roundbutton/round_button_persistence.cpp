// SPDX-License-Identifier: GPL-3.0-or-later
#include <functional>
#include <string>

#include "roundbutton/round_button.h"

// Saving and restoring a round button through its host's property bag. Both
// directions handle the keys in one fixed order, apply or write each at once,
// and stop at the first key that fails: the keys before it are done, the ones
// after it untouched. Neither sends change notifications nor runs the layout.
namespace orbkey {

using platform::Bool16;
using platform::kFalse;
using platform::kTrue;
using platform::com::PropertyBag;
using platform::com::Result;
using platform::com::Status;
using platform::com::Variant;

namespace {

// These defaults are used on both sides: readProperties passes them to the bag as the value for a
// missing key, and writeProperties passes the same value as the default beside the current one.
// Changing one side without the other makes a saved button load differently.
constexpr platform::Color kDefaultBackColor = 0x00FF0000;
constexpr platform::Color kDefaultForeColor = platform::kSystemWindowText;
constexpr platform::Color kDefaultFillColor = 0;
constexpr std::int16_t kDefaultFillStyle = 1;
// A button read from a bag with no Caption key shows this single letter.
const char* const kDefaultCaption = "M";

// Reads `key` with its default, converts it with `convert` and hands it to
// `apply`; any failure is reported under the key's name.
template <class T>
Status readKey(PropertyBag& bag, const char* key, const Variant& defaultValue,
               Result<T> (Variant::*convert)() const, const std::function<Status(T)>& apply) {
    // defaultValue is handed to the bag together with the key. A read error is returned wrapped
    // with the key's name, so the caller learns which property stopped the load.
    const Result<Variant> stored = bag.read(key, defaultValue);
    if (!stored.ok()) {
        return stored.status().within(key);
    }
    // Calls the member-function pointer on the stored variant, for example &Variant::toColor for
    // "BackColor". A value of the wrong kind fails here, before apply runs, so the target part
    // keeps its old value.
    Result<T> value = ((*stored).*convert)();
    if (!value.ok()) {
        return value.status().within(key);
    }
    // apply's own status is wrapped as well, so a setter that refuses a value (label.setFont,
    // shape.setFillStyle) is reported under its key. The value is moved because captions and
    // tooltips arrive as std::string by value.
    return apply(std::move(*value)).within(key);
}

// Setters that return nothing end their step with this. Every step then yields a Status, and the
// loop can stop on the first failure.
Status done() {
    return Status::success();
}

}  // namespace

// Resets only the five plain values. The circle's and label's settings live on the host's parts
// and stay as the host has them. This method does not touch host_, unlike the two methods below.
void RoundButton::initProperties() {
    selected_ = kFalse;
    dead_ = kFalse;
    teamAWon_ = kFalse;
    teamBWon_ = kFalse;
    spare_ = 0;
}

Status RoundButton::readProperties(PropertyBag& bag) {
    // Without a host there are no parts to apply values to. The load fails before any key is read,
    // and the fields keep their values.
    if (host_ == nullptr) {
        return Status::error(platform::com::StatusCode::NotAttached, "the round button has no host");
    }
    auto& surface = host_->surface();
    auto& shape = host_->shape();
    auto& label = host_->label();
    using Color = platform::Color;
    using Steps = std::initializer_list<std::function<Status()>>;
    // Each step is a lambda capturing the parts by reference, and list order is read order. If
    // "Caption" fails, for example, BackColor through AutoRedraw are already applied and FillColor
    // onward keep their previous values.
    const Steps steps = {
        [&] {
            return readKey<Color>(bag, "BackColor", Variant::color(kDefaultBackColor), &Variant::toColor,
                                  [&](Color c) {
                                      shape.setBackColor(c);
                                      return done();
                                  });
        },
        [&] {
            return readKey<Color>(bag, "ForeColor", Variant::color(kDefaultForeColor), &Variant::toColor,
                                  [&](Color c) {
                                      label.setForeColor(c);
                                      return done();
                                  });
        },
        [&] {
            return readKey<Bool16>(bag, "Enabled", Variant(kTrue), &Variant::toBool, [&](Bool16 b) {
                surface.setEnabled(b.isTrue());
                return done();
            });
        },
        [&] {
            // The container's font of this moment stands in for a font that was not stored.
            return readKey<platform::com::FontRef>(
                bag, "Font", Variant(host_->ambientFont()), &Variant::toFont,
                [&](platform::com::FontRef f) { return label.setFont(f); });
        },
        [&] {
            return readKey<Bool16>(bag, "AutoRedraw", Variant(kTrue), &Variant::toBool, [&](Bool16 b) {
                surface.setAutoRedraw(b.isTrue());
                return done();
            });
        },
        [&] {
            return readKey<std::string>(bag, "Caption", Variant(kDefaultCaption), &Variant::toText,
                                        [&](std::string t) {
                                            label.setCaption(std::move(t));
                                            return done();
                                        });
        },
        [&] {
            return readKey<Color>(bag, "FillColor", Variant::color(kDefaultFillColor), &Variant::toColor,
                                  [&](Color c) {
                                      shape.setFillColor(c);
                                      return done();
                                  });
        },
        [&] {
            // Besides Font, this is the only step whose setter can itself fail.
            return readKey<std::int16_t>(bag, "FillStyle", Variant(kDefaultFillStyle), &Variant::toInt16,
                                         [&](std::int16_t s) { return shape.setFillStyle(s); });
        },
        [&] {
            // After "Font", so the size stored here wins over the one inside the font.
            return readKey<float>(bag, "FontSize", Variant(std::int16_t{0}), &Variant::toSingle,
                                  [&](float points) {
                                      // Sets the size on the font object the label holds at this
                                      // point, which is the one the Font step just applied. With
                                      // no stored FontSize, the integer 0 default passes through
                                      // toSingle.
                                      label.font()->setSize(points);
                                      return done();
                                  });
        },
        [&] {
            return readKey<std::string>(bag, "ToolTipText", Variant(""), &Variant::toText,
                                        [&](std::string t) {
                                            label.setToolTip(std::move(t));
                                            return done();
                                        });
        },
        [&] {
            // The last five keys fill the button's own fields rather than host parts. They change
            // nothing on screen and are read back by hosts.
            return readKey<Bool16>(bag, "Selected", Variant(kFalse), &Variant::toBool, [&](Bool16 b) {
                selected_ = b;
                return done();
            });
        },
        [&] {
            return readKey<Bool16>(bag, "Dead", Variant(kFalse), &Variant::toBool, [&](Bool16 b) {
                dead_ = b;
                return done();
            });
        },
        [&] {
            return readKey<Bool16>(bag, "TeamAWon", Variant(kFalse), &Variant::toBool, [&](Bool16 b) {
                teamAWon_ = b;
                return done();
            });
        },
        [&] {
            return readKey<Bool16>(bag, "TeamBWon", Variant(kFalse), &Variant::toBool, [&](Bool16 b) {
                teamBWon_ = b;
                return done();
            });
        },
        [&] {
            return readKey<std::int16_t>(bag, "Spare", Variant(std::int16_t{0}), &Variant::toInt16,
                                         [&](std::int16_t n) {
                                             spare_ = n;
                                             return done();
                                         });
        },
    };
    // Steps run in list order. The first non-ok Status is returned unchanged, since it already
    // names its key.
    for (const auto& step : steps) {
        if (Status s = step(); !s.ok()) {
            return s;
        }
    }
    return done();
}

Status RoundButton::writeProperties(PropertyBag& bag) {
    // Nothing is written without a host, because every value below is read from the host's parts.
    if (host_ == nullptr) {
        return Status::error(platform::com::StatusCode::NotAttached, "the round button has no host");
    }
    auto& surface = host_->surface();
    auto& shape = host_->shape();
    auto& label = host_->label();
    // Every key is written with its current value and the default the read side uses. A failure is
    // wrapped with the key name, as in readKey.
    const auto write = [&](const char* key, const Variant& value, const Variant& defaultValue) {
        return bag.write(key, value, defaultValue).within(key);
    };
    using Steps = std::initializer_list<std::function<Status()>>;
    // Same fifteen keys in the same order as the read list, so Font is written before FontSize.
    const Steps steps = {
        [&] {
            return write("BackColor", Variant::color(shape.backColor()), Variant::color(kDefaultBackColor));
        },
        [&] {
            return write("ForeColor", Variant::color(label.foreColor()), Variant::color(kDefaultForeColor));
        },
        [&] { return write("Enabled", Variant(Bool16::of(surface.enabled())), Variant(kTrue)); },
        [&] {
            // The container's font, fetched just before, is the default.
            const Variant ambient(host_->ambientFont());
            // The whole font object is stored here. Its size is also written separately under
            // "FontSize", which on load overrides the size carried inside this font.
            return write("Font", Variant(label.font()), ambient);
        },
        [&] { return write("AutoRedraw", Variant(Bool16::of(surface.autoRedraw())), Variant(kTrue)); },
        [&] { return write("Caption", Variant(label.caption()), Variant(kDefaultCaption)); },
        [&] {
            return write("FillColor", Variant::color(shape.fillColor()), Variant::color(kDefaultFillColor));
        },
        [&] { return write("FillStyle", Variant(shape.fillStyle()), Variant(kDefaultFillStyle)); },
        [&] { return write("FontSize", Variant(label.font()->value().size), Variant(std::int16_t{0})); },
        [&] { return write("ToolTipText", Variant(label.toolTip()), Variant("")); },
        [&] { return write("Selected", Variant(selected_), Variant(kFalse)); },
        [&] { return write("Dead", Variant(dead_), Variant(kFalse)); },
        [&] { return write("TeamAWon", Variant(teamAWon_), Variant(kFalse)); },
        [&] { return write("TeamBWon", Variant(teamBWon_), Variant(kFalse)); },
        [&] { return write("Spare", Variant(spare_), Variant(std::int16_t{0})); },
    };
    // A failed write stops the save there. The bag then holds the keys before it and none after.
    for (const auto& step : steps) {
        if (Status s = step(); !s.ok()) {
            return s;
        }
    }
    return done();
}

}  // namespace orbkey
