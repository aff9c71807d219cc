// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component/component_types.h"
#include "platform/types.h"

// What a visual component control needs of the container that hosts it: a
// surface of its own, the parts drawn on it, a way to raise its events and to
// report a changed property, the container's font, and a property bag to save
// itself in. The host implements these; the control only calls them.
namespace platform::com {

// The control's own area; its coordinates are twips.
class ControlSurface {
  public:
    virtual Twips innerWidth() const = 0;
    virtual Twips innerHeight() const = 0;
    // Input reaches the parts only while the surface is enabled.
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    // The persistent-drawing switch.
    virtual bool autoRedraw() const = 0;
    virtual void setAutoRedraw(bool on) = 0;
    // Repaints the surface and its parts at once.
    virtual void refresh() = 0;

  protected:
    virtual ~ControlSurface() = default;
};

// A shape part of circle type: it draws the largest circle that fits its box,
// centred in the box.
class ShapePart {
  public:
    virtual Color backColor() const = 0;
    virtual void setBackColor(Color c) = 0;
    virtual bool backOpaque() const = 0;
    virtual void setBackOpaque(bool opaque) = 0;
    virtual Color fillColor() const = 0;
    virtual void setFillColor(Color c) = 0;
    // 0 solid, 1 transparent, 2 to 7 hatches; anything else is refused and
    // the old style kept.
    virtual std::int16_t fillStyle() const = 0;
    virtual Status setFillStyle(std::int16_t style) = 0;
    virtual Color outlineColor() const = 0;
    virtual void setOutlineColor(Color c) = 0;
    virtual TwipsRect box() const = 0;
    virtual void move(TwipsRect box) = 0;

  protected:
    virtual ~ShapePart() = default;
};

// A caption drawn over the other parts: centred horizontally from the top of
// its box, wrapped at spaces, clipped to the box. A click inside its box
// reaches the control.
class LabelPart {
  public:
    virtual std::string caption() const = 0;
    virtual void setCaption(std::string text) = 0;
    // The font object itself: a change made through it shows at once.
    virtual FontRef font() const = 0;
    // Takes this very object (set by reference); a null one is refused.
    virtual Status setFont(FontRef font) = 0;
    virtual Color foreColor() const = 0;
    virtual void setForeColor(Color c) = 0;
    virtual bool transparent() const = 0;
    virtual void setTransparent(bool on) = 0;
    virtual std::string toolTip() const = 0;
    virtual void setToolTip(std::string text) = 0;
    virtual Twips left() const = 0;
    virtual Twips top() const = 0;
    virtual Twips width() const = 0;
    virtual Twips height() const = 0;
    // Moves the box, keeping its size; positions may be fractional.
    virtual void move(Twips left, Twips top) = 0;

  protected:
    virtual ~LabelPart() = default;
};

// The events a control raises, by number.
inline constexpr int kEventClick = 1;
inline constexpr int kEventDblClick = 2;
inline constexpr int kEventHide = 3;
inline constexpr int kEventResize = 4;

class ControlHost {
  public:
    virtual ControlSurface& surface() = 0;
    virtual ShapePart& shape() = 0;
    virtual LabelPart& label() = 0;
    // Raises one of the control's events to the container; a container that
    // holds the control in an array passes the instance's index on.
    virtual void raiseEvent(int eventNumber) = 0;
    // The property-changed notification; the container may refuse it.
    virtual Status propertyChanged(std::string_view name) = 0;
    // The container's font, as a new object each time.
    virtual FontRef ambientFont() = 0;

  protected:
    virtual ~ControlHost() = default;
};

// Named, typed values belonging to one instance. Names match without regard
// to letter case.
class PropertyBag {
  public:
    // The stored value, or `defaultValue` when the name is absent.
    virtual Result<Variant> read(std::string_view name, const Variant& defaultValue) = 0;
    // Stores the value, unless it equals `defaultValue`.
    virtual Status write(std::string_view name, const Variant& value, const Variant& defaultValue) = 0;

  protected:
    virtual ~PropertyBag() = default;
};

enum class MousePointer { Default, UpArrow };

// The initial state of a control's surface and parts, as the control was
// designed: the host builds the parts from it before it attaches the control.
struct ControlDesign {
    struct Surface {
        Color backColor = kSystemWindowBackground;
        Twips width = 0;
        Twips height = 0;
        bool enabled = true;
        bool autoRedraw = true;
    } surface;
    struct Shape {
        TwipsRect box;
        Color backColor = kSystemWindowBackground;
        bool backOpaque = false;
        Color fillColor = 0;
        std::int16_t fillStyle = 1;
        Color outlineColor = kSystemWindowText;
        int outlineWidth = 1;  // pixels
    } shape;
    struct Label {
        TwipsRect box;
        std::string caption;
        FontDesc font;
        Color foreColor = kSystemWindowText;
        bool transparent = true;
        std::string toolTip;
        MousePointer pointer = MousePointer::Default;
    } label;
};

// The host's side of a visual control object.
class ComponentControl {
  public:
    virtual ControlDesign design() = 0;
    // Gives the control its host (null to take it away). Every call below
    // needs one.
    virtual void attach(ControlHost* host) = 0;

    // Persistence: a new instance gets initProperties, a restored one
    // readProperties; a failing key ends a read or write there.
    virtual void initProperties() = 0;
    virtual Status readProperties(PropertyBag& bag) = 0;
    virtual Status writeProperties(PropertyBag& bag) = 0;

    // Notifications from the host.
    virtual void surfaceResized() = 0;
    virtual void surfaceHidden() = 0;
    // A click inside the label's box while the surface is enabled.
    virtual void labelClicked() = 0;

    // The property pages of the control's sheet, in the order they are shown:
    // the host's standard pages by their ids, the others by their class ids.
    virtual std::vector<Guid> propertyPages() = 0;

  protected:
    virtual ~ComponentControl() = default;
};

}  // namespace platform::com
