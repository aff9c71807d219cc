#include "platform/component/component_host_parts.h"

#include <utility>

#include "platform/controls.h"

namespace platform::com {

// --- HostSurface

HostSurface::HostSurface(const ControlDesign::Surface& design)
    : backColor_(design.backColor),
      width_(design.width),
      height_(design.height),
      enabled_(design.enabled),
      autoRedraw_(design.autoRedraw) {}

void HostSurface::changed() const {
    if (onChange) {
        onChange();
    }
}

void HostSurface::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (onEnabledChange) {
        onEnabledChange(enabled);
    }
    changed();
}

void HostSurface::setAutoRedraw(bool on) {
    autoRedraw_ = on;
    changed();
}

void HostSurface::refresh() {
    ++refreshRequests_;
    if (onRefresh) {
        onRefresh();
    }
}

void HostSurface::resize(Twips width, Twips height) {
    width_ = width;
    height_ = height;
    changed();
}

// --- HostShape

HostShape::HostShape(const ControlDesign::Shape& design)
    : box_(design.box),
      backColor_(design.backColor),
      backOpaque_(design.backOpaque),
      fillColor_(design.fillColor),
      fillStyle_(design.fillStyle >= 0 && design.fillStyle <= 7 ? design.fillStyle : std::int16_t{1}),
      outlineColor_(design.outlineColor),
      outlineWidth_(design.outlineWidth) {}

void HostShape::changed() const {
    if (onChange) {
        onChange();
    }
}

void HostShape::setBackColor(Color c) {
    backColor_ = c;
    changed();
}

void HostShape::setBackOpaque(bool opaque) {
    backOpaque_ = opaque;
    changed();
}

void HostShape::setFillColor(Color c) {
    fillColor_ = c;
    changed();
}

Status HostShape::setFillStyle(std::int16_t style) {
    if (style < 0 || style > 7) {
        return Status::error(StatusCode::InvalidPropertyValue, "invalid property value: fill style " +
                                                                   std::to_string(style) + " is not 0 to 7");
    }
    fillStyle_ = style;
    changed();
    return Status::success();
}

void HostShape::setOutlineColor(Color c) {
    outlineColor_ = c;
    changed();
}

void HostShape::move(TwipsRect box) {
    box_ = box;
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
    setFont(std::make_shared<FontObject>(design.font));
}

HostLabel::~HostLabel() {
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
