// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/events/event_loop.h"
#include "platform/types.h"

namespace platform {

class Window;

// What a backend attaches to a control to mirror it on screen. The control
// tells it after every change of a property; the backend reads the control.
class ControlPeer {
  public:
    virtual ~ControlPeer() = default;
    virtual void controlChanged() = 0;
};

enum class ControlKind {
    Label,
    Button,
    Shape,
    Frame,
    TextBox,
    CheckBox,
    PictureBox,
    MenuItem,
    Timer,
    MultimediaControl,
    ControlSite,
};

// Whether the user can move the focus to a control of this kind with TAB.
bool takesFocus(ControlKind kind);

// What a control is to assistive technology (a screen reader, a switch
// device). Default derives it from the control's kind; a program sets another
// where the kind alone says too little (a shape that shows whose turn it is).
enum class AccessibleRole {
    Default,
    None,  // nothing for assistive technology (timers, players, decoration)
    Label,
    Button,
    Group,
    TextBox,
    CheckBox,
    Picture,
    MenuItem,
    Graphic,
    Status,  // a small indicator whose changes are announced
};

// The properties every control has. Position and size are in twips, relative
// to the window's client area for a control on the window, and relative to
// the frame for a control inside a frame (as the backend draws it).
class Control {
  public:
    Control(ControlKind kind, std::string name, TwipsRect rect = {});
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    ControlKind kind() const { return kind_; }
    const std::string& name() const { return name_; }
    // Index within a control array, -1 for a plain control.
    int index() const { return index_; }
    void setIndex(int index) { index_ = index; }

    const TwipsRect& rect() const { return rect_; }
    Twips left() const { return rect_.left; }
    Twips top() const { return rect_.top; }
    Twips width() const { return rect_.width; }
    Twips height() const { return rect_.height; }
    void setLeft(Twips v);
    void setTop(Twips v);
    virtual void move(TwipsRect rect);

    bool visible() const { return visible_; }
    virtual void setVisible(bool v);
    bool enabled() const { return enabled_; }
    virtual void setEnabled(bool v);

    const std::string& toolTip() const { return toolTip_; }
    void setToolTip(std::string text);

    // Free text a program may keep on any control.
    const std::string& tag() const { return tag_; }
    void setTag(std::string text);

    int tabIndex() const { return tabIndex_; }
    void setTabIndex(int i);

    // The frame that holds this control, or null for the window itself.
    Control* container() const { return container_; }
    void setContainer(Control* frame);

    // Visible and enabled, with every enclosing frame visible and enabled too,
    // on a window that has not been unloaded: what decides whether the user
    // can reach it.
    bool effectivelyUsable() const;

    // The window that owns this control (set when it is added), or null.
    Window* window() const { return window_; }
    void setWindow(Window* window) { window_ = window; }
    // True while the owning window is unloaded (until it is loaded again):
    // the control then takes no events, its timer does not run and its
    // player stays silent.
    bool windowUnloaded() const;
    // The owning window is being unloaded and still counts as loaded: a
    // control that goes on by itself ends here (a timer stops, a player
    // ends its sound).
    virtual void windowUnloading() {}

    void attachPeer(ControlPeer* peer) { peer_ = peer; }
    ControlPeer* peer() const { return peer_; }

    // What assistive technology is told beyond what the control shows. The
    // name, when set, replaces the one derived from the caption (and on a
    // captioned control holds only until the caption changes); the
    // description tells the state a program knows and the control does not
    // (who won a stone). A live control has its changes announced.
    const std::string& accessibleName() const { return accessibleName_; }
    void setAccessibleName(std::string text);
    const std::string& accessibleDescription() const { return accessibleDescription_; }
    void setAccessibleDescription(std::string text);
    AccessibleRole accessibleRole() const { return accessibleRole_; }
    void setAccessibleRole(AccessibleRole role);
    bool accessibleLive() const { return accessibleLive_; }
    void setAccessibleLive(bool v);
    // The control is the one chosen among its kind (the stone in play).
    bool accessiblySelected() const { return accessiblySelected_; }
    void setAccessiblySelected(bool v);
    // Says `text` through assistive technology once, as a change of this
    // control is said: what no change of a name tells (a verdict, a turn that
    // stays with the same side, the milestones of a countdown whose every
    // second would drown everything else). The count tells a backend which
    // announcements it has passed on already.
    void announce(std::string text);
    const std::string& announcement() const { return announcement_; }
    std::uint32_t announcementCount() const { return announcementCount_; }
    // The caption the control shows, from which its accessible name is
    // derived; empty for a control that shows none.
    virtual std::string shownCaption() const { return {}; }

  protected:
    void changed();
    void forgetAccessibleName() { accessibleName_.clear(); }

  private:
    // Lets the window move the focus off a control that can no longer take it.
    void usabilityChanged();

    ControlKind kind_;
    std::string name_;
    int index_ = -1;
    TwipsRect rect_;
    bool visible_ = true;
    bool enabled_ = true;
    std::string toolTip_;
    std::string tag_;
    int tabIndex_ = -1;
    Control* container_ = nullptr;
    Window* window_ = nullptr;
    ControlPeer* peer_ = nullptr;
    std::string accessibleName_;
    std::string accessibleDescription_;
    AccessibleRole accessibleRole_ = AccessibleRole::Default;
    bool accessibleLive_ = false;
    bool accessiblySelected_ = false;
    std::string announcement_;
    std::uint32_t announcementCount_ = 0;
};

// Text alignment of labels and text boxes.
enum class Alignment { Left, Right, Center };

// A control that shows a caption in a font with a text and a back colour.
class CaptionedControl : public Control {
  public:
    using Control::Control;

    const std::string& caption() const { return caption_; }
    void setCaption(std::string text);
    std::string shownCaption() const override { return caption_; }
    const FontDesc& font() const { return font_; }
    void setFont(FontDesc f);
    void setFontSize(float points);
    Color foreColor() const { return foreColor_; }
    void setForeColor(Color c);
    Color backColor() const { return backColor_; }
    void setBackColor(Color c);

  private:
    std::string caption_;
    FontDesc font_;
    Color foreColor_ = kSystemWindowText;
    Color backColor_ = kSystemButtonFace;
};

class Label final : public CaptionedControl {
  public:
    explicit Label(std::string name, TwipsRect rect = {});

    bool transparent() const { return transparent_; }
    void setTransparent(bool v);
    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment a);
    bool border() const { return border_; }
    void setBorder(bool single);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool v);

    std::function<void()> onClick;
    void click();

  private:
    bool transparent_ = false;
    Alignment alignment_ = Alignment::Left;
    bool border_ = false;
    bool wordWrap_ = true;
};

class Button final : public CaptionedControl {
  public:
    explicit Button(std::string name, TwipsRect rect = {});

    // Graphical style: the back colour shows. A standard button is drawn by
    // the system in its own colours.
    bool graphical() const { return graphical_; }
    void setGraphical(bool v);
    // The window's Cancel button: ESC anywhere in its window clicks it.
    bool cancel() const { return cancel_; }
    void setCancel(bool v);

    std::function<void()> onClick;
    // A click by the user: only when the button can be reached.
    void click();

  private:
    bool graphical_ = false;
    bool cancel_ = false;
};

enum class ShapeKind { Rectangle, Square, Oval, Circle, RoundedRectangle, RoundedSquare };

// Fill styles: 0 solid, 1 transparent, 2 horizontal, 3 vertical, 4 upward
// diagonal, 5 downward diagonal, 6 cross, 7 diagonal cross.
inline constexpr std::int16_t kFillSolid = 0;
inline constexpr std::int16_t kFillTransparent = 1;

class Shape final : public Control {
  public:
    explicit Shape(std::string name, TwipsRect rect = {});

    ShapeKind shape() const { return shape_; }
    void setShape(ShapeKind k);
    Color fillColor() const { return fillColor_; }
    void setFillColor(Color c);
    std::int16_t fillStyle() const { return fillStyle_; }
    // Refuses a style outside 0 to 7: returns false and keeps the old one.
    bool setFillStyle(std::int16_t style);
    Color backColor() const { return backColor_; }
    void setBackColor(Color c);
    bool backOpaque() const { return backOpaque_; }
    void setBackOpaque(bool v);
    Color borderColor() const { return borderColor_; }
    void setBorderColor(Color c);
    // Outline width in pixels.
    int borderWidth() const { return borderWidth_; }
    void setBorderWidth(int pixels);

  private:
    ShapeKind shape_ = ShapeKind::Rectangle;
    Color fillColor_ = 0;
    std::int16_t fillStyle_ = kFillTransparent;
    Color backColor_ = kSystemWindowBackground;
    bool backOpaque_ = false;
    Color borderColor_ = kSystemWindowText;
    int borderWidth_ = 1;
};

// A frame groups controls visually; controls inside take it as container.
class Frame final : public CaptionedControl {
  public:
    explicit Frame(std::string name, TwipsRect rect = {});
};

class TextBox final : public Control {
  public:
    explicit TextBox(std::string name, TwipsRect rect = {});

    const std::string& text() const { return text_; }
    // Sets the text; a different text raises onChange, as typing does.
    void setText(std::string text);
    const FontDesc& font() const { return font_; }
    void setFont(FontDesc f);
    bool multiLine() const { return multiLine_; }
    void setMultiLine(bool v);
    // A box the user reads, selects and copies from but cannot type into;
    // the program still sets its text.
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool v);
    Color foreColor() const { return foreColor_; }
    void setForeColor(Color c);
    Color backColor() const { return backColor_; }
    void setBackColor(Color c);

    std::function<void()> onChange;
    // A key typed by the user; the handler may set `ascii` to 0 to swallow it.
    std::function<void(int& ascii)> onKeyPress;
    // The user types `text` into the box, one key at a time, at the end of what is there.
    void type(const std::string& text);
    // The user presses a key that produces the character `ascii` (13 for ENTER);
    // a read-only box hears the key and keeps its text.
    void pressKey(int ascii);
    // The user gives the box the focus.
    std::function<void()> onGotFocus;
    void focus();
    // Set by the backend; lets a program move the focus.
    std::function<void()> focusRequest;
    void setFocus();

  private:
    std::string text_;
    FontDesc font_;
    bool multiLine_ = false;
    bool readOnly_ = false;
    Color foreColor_ = kSystemWindowText;
    Color backColor_ = kSystemWindowBackground;
};

class CheckBox final : public CaptionedControl {
  public:
    explicit CheckBox(std::string name, TwipsRect rect = {});

    // 0 unchecked, 1 checked.
    int value() const { return value_; }
    // Sets the value; a different value raises onClick, as on the real control.
    void setValue(int v);

    std::function<void()> onClick;
    // The user clicks the box: the value toggles.
    void click();

  private:
    int value_ = 0;
};

// A picture box shows an image from the program's resources (a name the
// backend resolves) inside a frame of `frameWidth` pixels.
class PictureBox final : public Control {
  public:
    explicit PictureBox(std::string name, TwipsRect rect = {});

    const std::string& picture() const { return picture_; }
    void setPicture(std::string resourceName);
    Color backColor() const { return backColor_; }
    void setBackColor(Color c);
    bool border() const { return border_; }
    void setBorder(bool v);

  private:
    std::string picture_;
    Color backColor_ = kSystemButtonFace;
    bool border_ = true;
};

// A menu entry. Top-level entries live in the window's menu bar; items are
// the children of an entry. "&" marks the access key.
class MenuItem final : public Control {
  public:
    explicit MenuItem(std::string name, std::string caption = {});

    const std::string& caption() const { return caption_; }
    void setCaption(std::string text);
    std::string shownCaption() const override { return caption_; }
    bool checked() const { return checked_; }
    void setChecked(bool v);
    // An item that switches something on and off: assistive technology
    // hears it as a toggle, also while it has no check mark.
    bool checkable() const { return checkable_; }
    void setCheckable(bool v);

    MenuItem& add(std::unique_ptr<MenuItem> item);
    const std::vector<std::unique_ptr<MenuItem>>& items() const { return items_; }
    // Gives this entry and every item under it to `window`.
    void setWindowOfTree(Window* window);

    std::function<void()> onClick;
    // The user chooses the item (only when it and its parents are enabled and visible).
    void click();

  private:
    std::string caption_;
    bool checked_ = false;
    bool checkable_ = false;
    std::vector<std::unique_ptr<MenuItem>> items_;
    MenuItem* parent_ = nullptr;
};

// A user-interface timer: ticks every `interval` milliseconds while enabled.
// Setting the interval or enabling it again restarts the count. A timer of an
// unloaded window stays disabled, so nothing can wait on a tick that will
// never come.
class Timer final : public Control {
  public:
    Timer(std::string name, TimerService& service, std::int32_t intervalMs = 0, bool enabled = false);
    ~Timer() override;

    std::int32_t interval() const { return interval_; }
    void setInterval(std::int32_t ms);
    void setEnabled(bool v) override;
    void windowUnloading() override;

    std::function<void()> onTick;
    // Called by the timer service.
    void tick();

  private:
    void rearm();

    std::int32_t interval_ = 0;
    std::unique_ptr<TimerHandle> handle_;
};

}  // namespace platform
