// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/component/component_host.h"

// The host's parts as plain in-memory objects. A control site owns one of
// each per instance; the backends read them to draw, and every change is
// reported through `onChange` so that the screen follows.
namespace platform::com {

class HostSurface final : public ControlSurface {
  public:
    explicit HostSurface(const ControlDesign::Surface& design = {}) : state_(design) {}

    Twips innerWidth() const override { return state_.width; }
    Twips innerHeight() const override { return state_.height; }
    bool enabled() const override { return state_.enabled; }
    void setEnabled(bool enabled) override;
    bool autoRedraw() const override { return state_.autoRedraw; }
    void setAutoRedraw(bool on) override;
    void refresh() override;

    Color backColor() const { return state_.backColor; }
    // The host sizes the surface; the control hears of it separately.
    void resize(Twips width, Twips height);
    int refreshRequests() const { return refreshRequests_; }

    std::function<void()> onChange;
    std::function<void(bool enabled)> onEnabledChange;
    std::function<void()> onRefresh;

  private:
    void changed() const;

    // As designed, then as the control has changed it.
    ControlDesign::Surface state_;
    int refreshRequests_ = 0;
};

class HostShape final : public ShapePart {
  public:
    explicit HostShape(const ControlDesign::Shape& design = {});

    Color backColor() const override { return state_.backColor; }
    void setBackColor(Color c) override;
    bool backOpaque() const override { return state_.backOpaque; }
    void setBackOpaque(bool opaque) override;
    Color fillColor() const override { return state_.fillColor; }
    void setFillColor(Color c) override;
    std::int16_t fillStyle() const override { return state_.fillStyle; }
    Status setFillStyle(std::int16_t style) override;
    Color outlineColor() const override { return state_.outlineColor; }
    void setOutlineColor(Color c) override;
    TwipsRect box() const override { return state_.box; }
    void move(TwipsRect box) override;

    int outlineWidth() const { return state_.outlineWidth; }

    std::function<void()> onChange;

  private:
    void changed() const;

    // As designed (a fill style out of range read as transparent), then as
    // the control has changed it.
    ControlDesign::Shape state_;
};

class HostLabel final : public LabelPart {
  public:
    explicit HostLabel(const ControlDesign::Label& design = {});
    ~HostLabel() override;
    HostLabel(const HostLabel&) = delete;
    HostLabel& operator=(const HostLabel&) = delete;

    std::string caption() const override { return caption_; }
    void setCaption(std::string text) override;
    FontRef font() const override { return font_; }
    Status setFont(FontRef font) override;
    Color foreColor() const override { return foreColor_; }
    void setForeColor(Color c) override;
    bool transparent() const override { return transparent_; }
    void setTransparent(bool on) override;
    std::string toolTip() const override { return toolTip_; }
    void setToolTip(std::string text) override;
    Twips left() const override { return box_.left; }
    Twips top() const override { return box_.top; }
    Twips width() const override { return box_.width; }
    Twips height() const override { return box_.height; }
    void move(Twips left, Twips top) override;

    const TwipsRect& box() const { return box_; }
    MousePointer pointer() const { return pointer_; }

    std::function<void()> onChange;

  private:
    void changed() const;

    TwipsRect box_;
    std::string caption_;
    FontRef font_;
    FontObject::ObserverId fontObserver_ = 0;
    Color foreColor_ = kSystemWindowText;
    bool transparent_ = true;
    std::string toolTip_;
    MousePointer pointer_ = MousePointer::Default;
};

// How a circle part looks, worked out once for every backend: what shows
// under the fill, and the fill itself.
struct CircleLook {
    std::optional<Color> background;  // the back colour, when the back is opaque
    std::optional<Color> fill;        // the fill colour, unless the fill is transparent
    std::int16_t pattern = 0;         // the fill style: 0 solid, 1 none, 2 to 7 a hatch
    Color outline = kSystemWindowText;
    int outlineWidth = 1;
    friend bool operator==(const CircleLook&, const CircleLook&) = default;
};

CircleLook circleLook(const HostShape& shape);

}  // namespace platform::com
