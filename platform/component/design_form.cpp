// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/component/design_form.h"

#include <algorithm>
#include <utility>

#include "platform/component/form_file.h"

namespace platform::com {

DesignForm::~DesignForm() = default;

// The reference is taken before the move; the site stays at the same address inside its
// unique_ptr, so it still refers to the placed control. onControlAdded runs only after the site is
// in controls_, so a handler already finds it in controls().
ControlSite& DesignForm::place(std::unique_ptr<ControlSite> site) {
    ControlSite& placed = *site;
    controls_.push_back(std::move(site));
    if (onControlAdded) {
        onControlAdded(placed);
    }
    return placed;
}

Result<ControlSite*> DesignForm::add(const Guid& classId, TwipsRect rect) {
    std::string base = "Control";
    // When the class is unknown to the run time the base stays "Control"; a prog id without a dot
    // is used whole as the base.
    if (const Result<ClassEntry> entry = runtime_.findClass(classId); entry.ok()) {
        // "Orbkey.RoundButton" names its instances "RoundButton1", "RoundButton2"...
        const std::string& progId = entry->progId;
        base = progId.substr(progId.find('.') == std::string::npos ? 0 : progId.find('.') + 1);
    }
    std::string name;
    // Takes the lowest number not yet used: with "RoundButton1" and "RoundButton3" on the form,
    // n=1 is taken and n=2 is free, so the new control is "RoundButton2". Every candidate is
    // checked against every control.
    for (int n = 1;; ++n) {
        name = base + std::to_string(n);
        if (std::none_of(controls_.begin(), controls_.end(),
                         [&](const auto& c) { return c->name() == name; })) {
            break;
        }
    }
    // Index -1 puts the control in no control array. initNew runs before place, so onControlAdded
    // sees an initialised, laid-out instance.
    auto made = ControlSite::create(runtime_, classId, name, -1, rect);
    if (!made.ok()) {
        return made.status();
    }
    (*made)->initNew();
    return &place(std::move(*made));
}

void DesignForm::clear() {
    // The selection holds raw pointers into controls_, so it is emptied before the sites it points
    // at are destroyed.
    selection_.clear();
    controls_.clear();
    if (onCleared) {
        onCleared();
    }
}

void DesignForm::click(ControlSite* control, bool extend) {
    if (!extend) {
        selection_.clear();
        if (control != nullptr) {
            selection_.push_back(control);
        }
    } else if (control != nullptr) {
        const auto at = std::find(selection_.begin(), selection_.end(), control);
        if (at != selection_.end()) {
            selection_.erase(at);
        } else {
            selection_.push_back(control);
        }
    }
    // Fires on every click, even one that changed nothing, such as a null click while extending.
    if (onSelectionChanged) {
        onSelectionChanged();
    }
}

// Stops at the first control whose own save fails, before anything is written, so the file on disk
// is left as it was; the status is wrapped with that control's name.
Status DesignForm::save(const std::filesystem::path& path) const {
    std::vector<FormControl> form;
    for (const auto& c : controls_) {
        // The bag starts empty and is filled by the control's save, which also stores "_extentx"
        // and "_extenty".
        FormControl saved{c->dispatch().classId(), c->name(), c->index(), c->left(), c->top(), {}};
        if (Status s = c->save(saved.bag); !s.ok()) {
            return s.within(c->name());
        }
        form.push_back(std::move(saved));
    }
    return writeFormFile(path, form);
}

Status DesignForm::open(const std::filesystem::path& path) {
    Result<std::vector<FormControl>> form = readFormFile(path);
    if (!form.ok()) {
        return form.status().within(path.string());
    }
    // Make every instance first, so that a class that cannot be made leaves the form as it was.
    std::vector<std::unique_ptr<ControlSite>> made;
    for (const FormControl& c : *form) {
        // Width and height are 0 here; load sizes the site from the bag's extents.
        auto site = ControlSite::create(runtime_, c.classId, c.name, c.index, {c.left, c.top, 0, 0});
        if (!site.ok()) {
            return site.status().within(c.name);
        }
        made.push_back(std::move(*site));
    }
    clear();
    Status result = Status::success();
    for (std::size_t i = 0; i < made.size(); ++i) {
        // A copy, since load takes a non-const bag.
        MemoryPropertyBag bag = (*form)[i].bag;
        // Only the first failing control's status is kept; every control, failed or not, is still
        // placed.
        if (Status s = made[i]->load(bag); !s.ok() && result.ok()) {
            result = s.within(made[i]->name());
        }
        place(std::move(made[i]));
    }
    return result;
}

}  // namespace platform::com
