// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/controls.h"

#include <utility>

#include "platform/ui/dispatch.h"
#include "platform/ui/window.h"

namespace platform {

Control::Control(ControlKind kind, std::string name, TwipsRect rect)
    : kind_(kind), name_(std::move(name)), rect_(rect) {}

Control::~Control() = default;

// Every property setter that affects display ends here. The peer hears first, then the window's
// handler; either may be absent.
void Control::changed() {
    if (peer_ != nullptr) {
        peer_->controlChanged();
    }
    if (window_ != nullptr && window_->onControlChanged) {
        window_->onControlChanged(*this);
    }
}

void Control::setLeft(Twips v) {
    rect_.left = v;
    changed();
}

void Control::setTop(Twips v) {
    rect_.top = v;
    changed();
}

void Control::move(TwipsRect rect) {
    rect_ = rect;
    changed();
}

// Unlike some setters, there is no check for an unchanged value, so the peer and window hear every
// call. The usability notice lets the window move focus off a control that became unusable.
void Control::setVisible(bool v) {
    visible_ = v;
    changed();
    usabilityChanged();
}

void Control::setEnabled(bool v) {
    enabled_ = v;
    changed();
    usabilityChanged();
}

void Control::usabilityChanged() {
    if (window_ != nullptr) {
        window_->controlUsabilityChanged();
    }
}

void Control::setToolTip(std::string text) {
    toolTip_ = std::move(text);
    changed();
}

void Control::setAccessibleName(std::string text) {
    accessibleName_ = std::move(text);
    changed();
}

void Control::setAccessibleDescription(std::string text) {
    // An equal description returns early, so neither the peer nor the window hears a repeat.
    if (text == accessibleDescription_) {
        return;
    }
    accessibleDescription_ = std::move(text);
    changed();
}

void Control::setAccessibleRole(AccessibleRole role) {
    accessibleRole_ = role;
    changed();
}

void Control::setAccessibleLive(bool v) {
    accessibleLive_ = v;
    changed();
}

// The count rises even when the text repeats, so a backend comparing counts still passes on a
// second identical announcement.
void Control::announce(std::string text) {
    announcement_ = std::move(text);
    ++announcementCount_;
    changed();
}

void Control::setAccessiblySelected(bool v) {
    if (v == accessiblySelected_) {
        return;
    }
    accessiblySelected_ = v;
    changed();
}

// Tag and tab index do not call changed, so the peer and window are not told of them.
void Control::setTag(std::string text) {
    tag_ = std::move(text);
}

void Control::setTabIndex(int i) {
    tabIndex_ = i;
}

void Control::setContainer(Control* frame) {
    container_ = frame;
    changed();
}

bool takesFocus(ControlKind kind) {
    return kind == ControlKind::Button || kind == ControlKind::TextBox || kind == ControlKind::CheckBox ||
           kind == ControlKind::ControlSite;
}

bool Control::windowUnloaded() const {
    return window_ != nullptr && window_->unloaded();
}

// Walks from this control up through its containers; any hidden or disabled link makes the control
// unusable.
bool Control::effectivelyUsable() const {
    if (windowUnloaded()) {
        return false;
    }
    for (const Control* c = this; c != nullptr; c = c->container()) {
        if (!c->visible() || !c->enabled()) {
            return false;
        }
    }
    return true;
}

// The name is cleared before changed runs, so the peer already reads the name derived from the new
// caption.
void CaptionedControl::setCaption(std::string text) {
    caption_ = std::move(text);
    // A name given for the old caption (the seconds left) would now be wrong.
    forgetAccessibleName();
    changed();
}

void CaptionedControl::setFont(FontDesc f) {
    font_ = std::move(f);
    changed();
}

void CaptionedControl::setFontSize(float points) {
    font_.size = points;
    changed();
}

void CaptionedControl::setForeColor(Color c) {
    foreColor_ = c;
    changed();
}

void CaptionedControl::setBackColor(Color c) {
    backColor_ = c;
    changed();
}

Label::Label(std::string name, TwipsRect rect)
    : CaptionedControl(ControlKind::Label, std::move(name), rect) {}

void Label::setTransparent(bool v) {
    transparent_ = v;
    changed();
}

void Label::setAlignment(Alignment a) {
    alignment_ = a;
    changed();
}

void Label::setBorder(bool single) {
    border_ = single;
    changed();
}

void Label::setWordWrap(bool v) {
    wordWrap_ = v;
    changed();
}

void Label::click() {
    if (effectivelyUsable()) {
        dispatchEvent(onClick);
    }
}

Button::Button(std::string name, TwipsRect rect)
    : CaptionedControl(ControlKind::Button, std::move(name), rect) {}

void Button::setGraphical(bool v) {
    graphical_ = v;
    changed();
}

void Button::setCancel(bool v) {
    cancel_ = v;
    changed();
}

void Button::click() {
    if (effectivelyUsable()) {
        dispatchEvent(onClick);
    }
}

Shape::Shape(std::string name, TwipsRect rect) : Control(ControlKind::Shape, std::move(name), rect) {}

void Shape::setShape(ShapeKind k) {
    shape_ = k;
    changed();
}

void Shape::setFillColor(Color c) {
    fillColor_ = c;
    changed();
}

// Range is 0 to 7 inclusive; a style of 8 or -1 returns false with no notification.
bool Shape::setFillStyle(std::int16_t style) {
    if (style < 0 || style > 7) {
        return false;
    }
    fillStyle_ = style;
    changed();
    return true;
}

void Shape::setBackColor(Color c) {
    backColor_ = c;
    changed();
}

void Shape::setBackOpaque(bool v) {
    backOpaque_ = v;
    changed();
}

void Shape::setBorderColor(Color c) {
    borderColor_ = c;
    changed();
}

void Shape::setBorderWidth(int pixels) {
    borderWidth_ = pixels;
    changed();
}

Frame::Frame(std::string name, TwipsRect rect)
    : CaptionedControl(ControlKind::Frame, std::move(name), rect) {}

TextBox::TextBox(std::string name, TwipsRect rect) : Control(ControlKind::TextBox, std::move(name), rect) {}

// An equal text returns without raising onChange. Otherwise the peer is told first, then onChange
// runs, so the handler sees the new text.
void TextBox::setText(std::string text) {
    if (text == text_) {
        return;
    }
    text_ = std::move(text);
    changed();
    if (onChange) {
        onChange();
    }
}

void TextBox::setFont(FontDesc f) {
    font_ = std::move(f);
    changed();
}

void TextBox::setMultiLine(bool v) {
    multiLine_ = v;
    changed();
}

void TextBox::setReadOnly(bool v) {
    readOnly_ = v;
    changed();
}

void TextBox::setForeColor(Color c) {
    foreColor_ = c;
    changed();
}

void TextBox::setBackColor(Color c) {
    backColor_ = c;
    changed();
}

void TextBox::type(const std::string& text) {
    for (char ch : text) {
        // The cast through unsigned char turns bytes above 127 into codes of at least 128, which
        // are inserted as text rather than taken for control keys.
        pressKey(static_cast<unsigned char>(ch));
    }
}

void TextBox::pressKey(int ascii) {
    if (!effectivelyUsable()) {
        return;
    }
    // onKeyPress may rewrite the key. A key set to 0 matches no branch and inserts nothing. A
    // read-only box checks after the handler, so the handler still hears every key.
    dispatchEvent([&] {
        int key = ascii;
        if (onKeyPress) {
            onKeyPress(key);
        }
        if (readOnly_) {
            return;
        }
        // ENTER and the other control keys insert nothing into a single-line box.
        if (key >= 32 || (key == 13 && multiLine_)) {
            // Example: 13 in a multi-line box appends "\r\n"; in a single-line box 13 matches
            // neither branch. 8 (backspace) removes the last byte, and does nothing on empty text.
            setText(text_ + (key == 13 ? std::string("\r\n") : std::string(1, static_cast<char>(key))));
        } else if (key == 8 && !text_.empty()) {
            setText(text_.substr(0, text_.size() - 1));
        }
    });
}

void TextBox::focus() {
    if (effectivelyUsable()) {
        dispatchEvent(onGotFocus);
    }
}

void TextBox::setFocus() {
    // Does nothing until a backend has set focusRequest.
    if (focusRequest) {
        focusRequest();
    }
}

CheckBox::CheckBox(std::string name, TwipsRect rect)
    : CaptionedControl(ControlKind::CheckBox, std::move(name), rect) {}

// Any int is stored. onClick runs directly here, not through dispatchEvent, and only when the
// value changes.
void CheckBox::setValue(int v) {
    if (v == value_) {
        return;
    }
    value_ = v;
    changed();
    if (onClick) {
        onClick();
    }
}

void CheckBox::click() {
    if (effectivelyUsable()) {
        // The toggle maps 1 to 0 and any other value to 1.
        dispatchEvent([&] { setValue(value_ == 1 ? 0 : 1); });
    }
}

PictureBox::PictureBox(std::string name, TwipsRect rect)
    : Control(ControlKind::PictureBox, std::move(name), rect) {}

void PictureBox::setPicture(std::string resourceName) {
    picture_ = std::move(resourceName);
    changed();
}

void PictureBox::setBackColor(Color c) {
    backColor_ = c;
    changed();
}

void PictureBox::setBorder(bool v) {
    border_ = v;
    changed();
}

MenuItem::MenuItem(std::string name, std::string caption)
    : Control(ControlKind::MenuItem, std::move(name)), caption_(std::move(caption)) {}

void MenuItem::setCaption(std::string text) {
    caption_ = std::move(text);
    changed();
}

void MenuItem::setChecked(bool v) {
    checked_ = v;
    changed();
}

void MenuItem::setCheckable(bool v) {
    checkable_ = v;
    changed();
}

// The parent link and window are set before the item is stored. The returned reference points into
// items_, which now owns the item.
MenuItem& MenuItem::add(std::unique_ptr<MenuItem> item) {
    item->parent_ = this;
    item->setWindowOfTree(window());
    items_.push_back(std::move(item));
    changed();
    return *items_.back();
}

void MenuItem::setWindowOfTree(Window* window) {
    setWindow(window);
    for (const auto& item : items_) {
        item->setWindowOfTree(window);
    }
}

void MenuItem::click() {
    if (windowUnloaded()) {
        return;
    }
    // Walks the menu parent chain rather than container(), requiring each entry up to the top to
    // be visible and enabled.
    for (const MenuItem* m = this; m != nullptr; m = m->parent_) {
        if (!m->visible() || !m->enabled()) {
            return;
        }
    }
    dispatchEvent(onClick);
}

Timer::Timer(std::string name, TimerService& service, std::int32_t intervalMs, bool enabled)
    : Control(ControlKind::Timer, std::move(name)), interval_(intervalMs) {
    // The handle is created before rearm needs it. window_ is still null here, so windowUnloaded
    // is false and the base setEnabled stores the flag as given.
    handle_ = service.createTimer([this] { tick(); });
    Control::setEnabled(enabled);
    rearm();
}

Timer::~Timer() {
    // Stopping the handle keeps the callback, which captures this, from firing on a destroyed
    // timer.
    if (handle_) {
        handle_->stop();
    }
}

void Timer::setInterval(std::int32_t ms) {
    interval_ = ms;
    rearm();
}

void Timer::setEnabled(bool v) {
    // On an unloaded window the flag is forced off. rearm then restarts the count even when the
    // flag did not change.
    Control::setEnabled(v && !windowUnloaded());
    rearm();
}

void Timer::windowUnloading() {
    setEnabled(false);
}

void Timer::rearm() {
    // A zero or negative interval stops the handle instead of starting it.
    if (enabled() && interval_ > 0 && !windowUnloaded()) {
        handle_->start(interval_);
    } else {
        handle_->stop();
    }
}

void Timer::tick() {
    // Re-checks the conditions from rearm, so a tick arriving after the timer was disabled or its
    // window unloaded dispatches nothing.
    if (enabled() && interval_ > 0 && !windowUnloaded()) {
        dispatchEvent(onTick);
    }
}

}  // namespace platform
