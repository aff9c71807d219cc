// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/component/component_runtime.h"
#include "platform/component/control_site.h"

namespace platform::com {

// The form a designer edits: component controls made by class id through the
// run time, a selection of them, and saving and opening the form as a form
// file (form_file.h) through each control's own persistence. It draws
// nothing; a backend shows the sites and reports the user's clicks.
class DesignForm {
  public:
    explicit DesignForm(ComponentRuntime& runtime) : runtime_(runtime) {}
    ~DesignForm();
    DesignForm(const DesignForm&) = delete;
    DesignForm& operator=(const DesignForm&) = delete;

    // Places a new instance (InitProperties), named after its class with the
    // first free number ("RoundButton1", "RoundButton2").
    Result<ControlSite*> add(const Guid& classId, TwipsRect rect);
    const std::vector<std::unique_ptr<ControlSite>>& controls() const { return controls_; }
    // Removes every control.
    void clear();

    // The selection in the order it was made: the first is the one a
    // control's own page shows.
    const std::vector<ControlSite*>& selection() const { return selection_; }
    // A click on a control selects it alone; with `extend` (Ctrl held) it
    // joins the selection, or leaves it when it was in it. A click on no
    // control (null) clears the selection unless extending.
    void click(ControlSite* control, bool extend);

    Status save(const std::filesystem::path& path) const;
    // Replaces the form with the file's controls. A file that cannot be read
    // changes nothing. A control whose own read fails keeps what it read up to
    // the failing key and stays on the form; the status then names it.
    Status open(const std::filesystem::path& path);

    // A control came or the form was cleared; the selection changed.
    std::function<void(ControlSite& control)> onControlAdded;
    std::function<void()> onCleared;
    std::function<void()> onSelectionChanged;

  private:
    ControlSite& place(std::unique_ptr<ControlSite> site);

    ComponentRuntime& runtime_;
    std::vector<std::unique_ptr<ControlSite>> controls_;
    std::vector<ControlSite*> selection_;
};

}  // namespace platform::com
