// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/component/component_object.h"
#include "platform/component/component_page.h"
#include "platform/component/component_runtime.h"

namespace platform {

class ControlSite;

namespace com {

// A page field as the host keeps it: plain data that a backend draws and
// edits. A change of text or value reaches the page; `onChange` tells the
// backend to follow.
class HostPageField final : public PageField {
  public:
    HostPageField(PageFieldDesign design, std::function<void()> changed, std::function<void()> edited);

    const PageFieldDesign& design() const { return design_; }
    const std::string& name() const { return design_.name; }
    PageFieldKind kind() const { return design_.kind; }

    std::string text() const override { return text_; }
    void setText(std::string text) override;
    std::int32_t value() const override { return value_; }
    void setValue(std::int32_t value) override;
    std::vector<std::string> items() const override { return items_; }
    void setItems(std::vector<std::string> items) override;

    // The user's edits, which the backend (or a test standing in for the user) makes.
    void editText(std::string text);
    void editValue(std::int32_t value);

    std::function<void()> onChange;

  private:
    PageFieldDesign design_;
    std::function<void()> changed_;
    std::function<void()> edited_;
    std::string text_;
    std::int32_t value_ = 0;
    std::vector<std::string> items_;
};

// A page the host provides itself (the standard colour and font pages).
class HostPropertyPage : public PropertyPage {
  public:
    ~HostPropertyPage() override = default;
};

class PropertySheet;

// One page of a sheet: the page object, the fields made from its design and
// its changed flag. It is the page's site.
class SheetPage final : public PropertyPageSite {
  public:
    SheetPage(PropertySheet& sheet, ObjectPtr libraryPage, std::unique_ptr<HostPropertyPage> hostPage);
    ~SheetPage() override;
    SheetPage(const SheetPage&) = delete;
    SheetPage& operator=(const SheetPage&) = delete;

    const PageDesign& design() const { return design_; }
    const std::string& title() const { return design_.title; }
    PropertyPage& page() { return *page_; }
    const std::vector<std::unique_ptr<HostPageField>>& fields() const { return fields_; }
    HostPageField* hostField(std::string_view name);

    // --- PropertyPageSite
    std::size_t selectedControlCount() override;
    Result<Variant> getProperty(std::size_t control, std::string_view name) override;
    Status setProperty(std::size_t control, std::string_view name, const Variant& value) override;
    std::vector<std::string> propertiesOfType(std::size_t control, ValueType type) override;
    bool changed() override { return changed_; }
    // The user edited a field since the page was last loaded or applied.
    bool edited() const { return edited_; }
    void setChanged(bool changed) override;
    PageField* field(std::string_view name) override { return hostField(name); }

  private:
    friend class PropertySheet;
    // The selected control and the dispatch id of its property `name`.
    Result<std::pair<ControlSite*, DispatchId>> member(std::size_t control, std::string_view name);

    PropertySheet& sheet_;
    ObjectPtr libraryPage_;
    std::unique_ptr<HostPropertyPage> hostPage_;
    PropertyPage* page_ = nullptr;
    PageDesign design_;
    std::vector<std::unique_ptr<HostPageField>> fields_;
    bool changed_ = false;
    bool edited_ = false;
};

// The property sheet of a selection of controls: the pages the controls name
// (the host's standard pages by their ids, the others made by class id
// through the run time), with OK, Cancel and Apply. It asks the controls
// which pages they have and knows nothing else of them.
//
// A backend draws the pages' fields, shows the page the user picks
// (showPage), enables Apply while applyEnabled(), and calls apply(), ok() or
// closes the sheet for Cancel. An error that a page passes on while applying
// goes to onError (the backend shows it in a message box); the properties set
// before it stay set, and the sheet stays open.
class PropertySheet {
  public:
    // Fails when the selection is empty, or when a page cannot be made.
    static Result<std::unique_ptr<PropertySheet>> open(ComponentRuntime& runtime,
                                                       std::vector<ControlSite*> selection);
    ~PropertySheet();
    PropertySheet(const PropertySheet&) = delete;
    PropertySheet& operator=(const PropertySheet&) = delete;

    const std::vector<ControlSite*>& selection() const { return selection_; }
    // A new selection: every page loads again (SelectionChanged).
    void setSelection(std::vector<ControlSite*> selection);

    std::size_t pageCount() const { return pages_.size(); }
    SheetPage& page(std::size_t index) { return *pages_.at(index); }
    SheetPage* findPage(std::string_view title);
    void showPage(std::size_t index);

    // Apply is enabled exactly while the page shown is changed.
    bool applyEnabled() const;
    // Applies the page shown. True when it went through; then it is no longer changed.
    bool apply();
    // Applies the page shown, when changed, and every page the user edited,
    // in page order, stopping at the first error. True when all went through
    // and the sheet may close.
    bool ok();

    // The title the backend gives the sheet's window.
    std::string caption() const;

    std::function<void(const std::string& message)> onError;
    // Something Apply's state depends on changed.
    std::function<void()> onStateChange;

  private:
    friend class SheetPage;
    explicit PropertySheet(std::vector<ControlSite*> selection);
    bool applyPage(SheetPage& page);
    void selectionChangedExcept(const SheetPage* applied);
    void stateChanged() const;

    std::vector<ControlSite*> selection_;
    std::vector<std::unique_ptr<SheetPage>> pages_;
    std::size_t current_ = 0;
};

// The pages of the selection: those of the first control that every other
// control names too, in the first control's order.
std::vector<Guid> commonPropertyPages(const std::vector<ControlSite*>& selection);

}  // namespace com
}  // namespace platform
