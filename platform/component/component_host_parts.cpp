// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/component/component_host_parts.h"

#include <utility>

#include "platform/ui/controls.h"

namespace platform::com {

namespace {

// 0 solid, 1 transparent, 2 to 7 the hatches.
bool isFillStyle(std::int16_t style) {
    // Accepts exactly 0 to 7, so for example -1 or 8 is not a fill style.
    return style >= 0 && style <= 7;
}

}  // namespace

// --- HostSurface

void HostSurface::changed() const {
    // Each change reporter calls its listener only when one is set; without a listener the new
    // state is stored and nobody is told.
    if (onChange) {
        onChange();
    }
}

void HostSurface::setEnabled(bool enabled) {
    state_.enabled = enabled;
    // The enabled listener hears of the new state before the general change report goes out.
    if (onEnabledChange) {
        onEnabledChange(enabled);
    }
    changed();
}

void HostSurface::setAutoRedraw(bool on) {
    state_.autoRedraw = on;
    changed();
}

void HostSurface::refresh() {
    // Requests are counted even when no refresh listener is set, so refreshRequests() reflects
    // every call.
    ++refreshRequests_;
    if (onRefresh) {
        onRefresh();
    }
}

void HostSurface::resize(Twips width, Twips height) {
    state_.width = width;
    state_.height = height;
    changed();
}

// --- HostShape

HostShape::HostShape(const ControlDesign::Shape& design) : state_(design) {
    // A designed style out of range, such as 9, cannot be refused here, so it is read as
    // transparent instead.
    if (!isFillStyle(state_.fillStyle)) {
        state_.fillStyle = kFillTransparent;
    }
}

void HostShape::changed() const {
    if (onChange) {
        onChange();
    }
}

void HostShape::setBackColor(Color c) {
    state_.backColor = c;
    changed();
}

void HostShape::setBackOpaque(bool opaque) {
    state_.backOpaque = opaque;
    changed();
}

void HostShape::setFillColor(Color c) {
    state_.fillColor = c;
    changed();
}

Status HostShape::setFillStyle(std::int16_t style) {
    // A refused style leaves the old one in place and reports no change.
    if (!isFillStyle(style)) {
        return Status::error(StatusCode::InvalidPropertyValue, "invalid property value: fill style " +
                                                                   std::to_string(style) + " is not 0 to 7");
    }
    state_.fillStyle = style;
    changed();
    return Status::success();
}

void HostShape::setOutlineColor(Color c) {
    state_.outlineColor = c;
    changed();
}

void HostShape::move(TwipsRect box) {
    state_.box = box;
    changed();
}

// --- HostLabel

HostLabel::HostLabel(const ControlDesign::Label& design)
    : box_(design.box),
      caption_(design.caption),
      foreColor_(design.foreColor),
      transparent_(design.transparent),
      toolTip_(design.toolTip),
      pointer_(design.pointer) {
    // Going through setFont registers the observer on the designed font; the change it reports
    // reaches nobody, since onChange is still empty.
    setFont(std::make_shared<FontObject>(design.font));
}

HostLabel::~HostLabel() {
    // The observer calls back into this label, so it must be removed before the label goes while
    // others may still hold the font.
    if (font_ != nullptr) {
        font_->unobserve(fontObserver_);
    }
}

void HostLabel::changed() const {
    if (onChange) {
        onChange();
    }
}

void HostLabel::setCaption(std::string text) {
    caption_ = std::move(text);
    changed();
}

Status HostLabel::setFont(FontRef font) {
    if (font == nullptr) {
        return Status::error(StatusCode::InvalidPropertyValue, "invalid property value: no font object");
    }
    // Stops the previous font from reporting changes to this label once it is replaced.
    if (font_ != nullptr) {
        font_->unobserve(fontObserver_);
    }
    font_ = std::move(font);
    // Whoever else holds the object may change it; the caption follows.
    fontObserver_ = font_->observe([this] { changed(); });
    changed();
    return Status::success();
}

void HostLabel::setForeColor(Color c) {
    foreColor_ = c;
    changed();
}

void HostLabel::setTransparent(bool on) {
    transparent_ = on;
    changed();
}

void HostLabel::setToolTip(std::string text) {
    toolTip_ = std::move(text);
    changed();
}

void HostLabel::move(Twips left, Twips top) {
    box_.left = left;
    box_.top = top;
    changed();
}

CircleLook circleLook(const HostShape& shape) {
    CircleLook look;
    // The back colour shows only when opaque and the fill only unless transparent; with the back
    // not opaque and style 1, both stay empty and only pattern 1 and the outline remain.
    if (shape.backOpaque()) {
        look.background = shape.backColor();
    }
    look.pattern = shape.fillStyle();
    if (shape.fillStyle() != kFillTransparent) {
        look.fill = shape.fillColor();
    }
    look.outline = shape.outlineColor();
    look.outlineWidth = shape.outlineWidth();
    return look;
}

}  // namespace platform::com
