// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/accessibility.h"

#include <memory>

#include "platform/ui/window.h"

namespace platform {

namespace {

// Gives the role used when a control leaves its role at Default. A ControlSite reads as a button.
// Timers and multimedia controls get None, which also makes describeAccessibly mark them
// unfocusable. The return after the switch covers a value outside the listed enumerators.
AccessibleRole roleOfKind(ControlKind kind) {
    switch (kind) {
        case ControlKind::Label:
            return AccessibleRole::Label;
        case ControlKind::Button:
        case ControlKind::ControlSite:
            return AccessibleRole::Button;
        case ControlKind::Frame:
            return AccessibleRole::Group;
        case ControlKind::TextBox:
            return AccessibleRole::TextBox;
        case ControlKind::CheckBox:
            return AccessibleRole::CheckBox;
        case ControlKind::PictureBox:
            return AccessibleRole::Picture;
        case ControlKind::MenuItem:
            return AccessibleRole::MenuItem;
        case ControlKind::Shape:
            return AccessibleRole::Graphic;
        case ControlKind::Timer:
        case ControlKind::MultimediaControl:
            return AccessibleRole::None;
    }
    return AccessibleRole::None;
}

// Strips only spaces, not tabs or line breaks, from both ends; an empty or all-space text gives an
// empty string. Example: "  Go " has first 2 and last 3, so the substring has length 3 - 2 + 1 =
// 2, giving "Go".
std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Drops the colon only when it is the very last character, before access keys and blanks go. So
// "&Key:" becomes "Key", but "Key: " keeps its colon because its last character is a space.
std::string trimmedLabel(std::string text) {
    // "Key:" beside a box names the box "Key".
    if (!text.empty() && text.back() == ':') {
        text.pop_back();
    }
    return withoutAccessKeys(text);
}

// A text box is labelled by the label laid out just before it, as a caption
// with an access key leads the focus to the control after it.
const Label* precedingLabel(const Control& control) {
    const Window* window = control.window();
    if (window == nullptr || control.kind() != ControlKind::TextBox) {
        return nullptr;
    }
    const Control* previous = nullptr;
    // Walks the window's controls in their stored order, remembering the one just before this
    // control; when this control comes first, previous stays null.
    for (const auto& c : window->controls()) {
        if (c.get() == &control) {
            break;
        }
        previous = c.get();
    }
    if (previous == nullptr || previous->kind() != ControlKind::Label) {
        return nullptr;
    }
    // The cast relies on a control of kind Label being a Label object.
    return static_cast<const Label*>(previous);
}

std::string nameFromPrecedingLabel(const Control& control) {
    const Label* label = precedingLabel(control);
    return label != nullptr ? trimmedLabel(label->caption()) : std::string();
}

// Only labels keep their "&" characters. A text box takes its name from the label just before it,
// and gets an empty name if there is none. Any other control strips access keys, so a button
// captioned "&Open" is named "Open".
std::string derivedName(const Control& control) {
    if (control.kind() == ControlKind::Label) {
        // A label shows its caption as plain text (a question, an answer,
        // "Tom & Jerry"): it is read as it is shown, every "&" kept.
        return trimmed(control.shownCaption());
    }
    if (control.kind() == ControlKind::TextBox) {
        return nameFromPrecedingLabel(control);
    }
    return withoutAccessKeys(control.shownCaption());
}

}  // namespace

// Each "&" is dropped unless a second "&" follows; that pair becomes one "&" and both are
// consumed. Example: "Tom && &Jerry" gives "Tom & Jerry". A lone "&" at the end is dropped.
std::string withoutAccessKeys(std::string_view caption) {
    std::string out;
    out.reserve(caption.size());
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return trimmed(out);
}

AccessibleInfo describeAccessibly(const Control& control) {
    AccessibleInfo info;
    // A role set by the program wins; only Default falls back to the kind's role, so the result is
    // never Default.
    info.role = control.accessibleRole() == AccessibleRole::Default ? roleOfKind(control.kind())
                                                                    : control.accessibleRole();
    // An empty accessible name counts as unset, so a program cannot force an empty name over the
    // derived one.
    info.name = control.accessibleName().empty() ? derivedName(control) : control.accessibleName();
    info.description = control.accessibleDescription();
    // The Status role makes a control live even when its live flag is off.
    info.live = control.accessibleLive() || info.role == AccessibleRole::Status;
    // A control set aside for assistive technology (a menu entry that only
    // spaces the others) is not reached either.
    info.focusable = (takesFocus(control.kind()) || control.kind() == ControlKind::MenuItem) &&
                     info.role != AccessibleRole::None;
    info.selected = control.accessiblySelected();
    if (control.kind() == ControlKind::MenuItem) {
        const auto& item = static_cast<const MenuItem&>(control);
        // A checked menu item counts as checkable even if setCheckable was never called.
        info.checkable = item.checkable() || item.checked();
        info.checked = item.checked();
    } else if (control.kind() == ControlKind::TextBox) {
        info.readOnly = static_cast<const TextBox&>(control).readOnly();
        info.labelledBy = precedingLabel(control);
    } else if (control.kind() == ControlKind::CheckBox) {
        info.checkable = true;
        // Only a value of exactly 1 reads as checked.
        info.checked = static_cast<const CheckBox&>(control).value() == 1;
    }
    info.disabled = !control.enabled();
    // Disabled if this control or any frame above it is disabled. Hidden looks only at the
    // control's own visibility, not its frames'.
    for (const Control* c = control.container(); c != nullptr; c = c->container()) {
        info.disabled = info.disabled || !c->enabled();
    }
    info.hidden = !control.visible();
    info.announcement = control.announcement();
    info.announcementCount = control.announcementCount();
    return info;
}

}  // namespace platform
