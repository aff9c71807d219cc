// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/component/property_sheet.h"

#include <algorithm>
#include <utility>

#include "platform/component/control_site.h"
#include "platform/component/standard_pages.h"
#include "platform/text/translation.h"

namespace platform::com {

// --- HostPageField

HostPageField::HostPageField(PageFieldDesign design, std::function<void()> changed,
                             std::function<void()> edited)
    : design_(std::move(design)), changed_(std::move(changed)), edited_(std::move(edited)) {}

// A user edit calls the edited callback before setText, so the page is already marked edited when
// setText reaches the page's fieldChanged. Equal text is not an edit and calls nothing.
void HostPageField::editText(std::string text) {
    if (text != text_) {
        edited_();
        setText(std::move(text));
    }
}

void HostPageField::editValue(std::int32_t value) {
    if (value != value_) {
        edited_();
        setValue(value);
    }
}

// A set to the current text returns early, so neither the backend nor the page hears of a
// non-change. onChange (the backend) runs before changed_ (the page).
void HostPageField::setText(std::string text) {
    if (text == text_) {
        return;
    }
    text_ = std::move(text);
    if (onChange) {
        onChange();
    }
    changed_();
}

void HostPageField::setValue(std::int32_t value) {
    if (value == value_) {
        return;
    }
    value_ = value;
    if (onChange) {
        onChange();
    }
    changed_();
}

// Items only update the backend's view. The page is not told, so filling a list never counts as a
// field change.
void HostPageField::setItems(std::vector<std::string> items) {
    items_ = std::move(items);
    if (onChange) {
        onChange();
    }
}

// --- SheetPage

SheetPage::SheetPage(PropertySheet& sheet, ObjectPtr libraryPage, std::unique_ptr<HostPropertyPage> hostPage)
    : sheet_(sheet), libraryPage_(std::move(libraryPage)), hostPage_(std::move(hostPage)) {
    // A host page takes precedence when given. Otherwise open has already checked that the library
    // object serves a property page.
    page_ = hostPage_ ? static_cast<PropertyPage*>(hostPage_.get()) : libraryPage_->propertyPage();
    design_ = page_->design();
    for (const PageFieldDesign& d : design_.fields) {
        // The name is copied into the lambda. The callbacks capture this, which stays valid
        // because fields_ is owned by this SheetPage.
        const std::string name = d.name;
        fields_.push_back(std::make_unique<HostPageField>(
            d, [this, name] { page_->fieldChanged(name); }, [this] { edited_ = true; }));
    }
    // Attached after fields_ is complete, so a page that reaches its fields through the site finds
    // all of them.
    page_->attach(this);
}

SheetPage::~SheetPage() {
    // Detaches so the page keeps no pointer to this site once it is destroyed.
    page_->attach(nullptr);
}

HostPageField* SheetPage::hostField(std::string_view name) {
    for (const auto& f : fields_) {
        if (f->name() == name) {
            return f.get();
        }
    }
    return nullptr;
}

std::size_t SheetPage::selectedControlCount() {
    return sheet_.selection_.size();
}

namespace {

Result<DispatchId> memberOf(ControlSite& site, std::string_view name) {
    return site.dispatch().idOfName(name);
}

Status noSuchControl(std::size_t control) {
    return Status::error(StatusCode::Failed, "no selected control " + std::to_string(control));
}

}  // namespace

// An index past the selection gives a Failed status naming the index. Otherwise a failed name
// lookup in the control's dispatch passes its status through unchanged.
Result<std::pair<ControlSite*, DispatchId>> SheetPage::member(std::size_t control, std::string_view name) {
    if (control >= sheet_.selection_.size()) {
        return noSuchControl(control);
    }
    ControlSite* site = sheet_.selection_[control];
    const Result<DispatchId> id = memberOf(*site, name);
    if (!id.ok()) {
        return id.status();
    }
    return std::pair{site, *id};
}

Result<Variant> SheetPage::getProperty(std::size_t control, std::string_view name) {
    const auto m = member(control, name);
    if (!m.ok()) {
        return m.status();
    }
    return m->first->getProperty(m->second);
}

Status SheetPage::setProperty(std::size_t control, std::string_view name, const Variant& value) {
    const auto m = member(control, name);
    if (!m.ok()) {
        return m.status();
    }
    // An object (a font) is set by reference, every other value let.
    return value.kind() == Variant::Kind::Font ? m->first->setPropertyRef(m->second, value)
                                               : m->first->setProperty(m->second, value);
}

// Collects the getters of the class's default interface whose type matches. An out-of-range
// control, or a class missing from its type library, gives an empty list.
std::vector<std::string> SheetPage::propertiesOfType(std::size_t control, ValueType type) {
    std::vector<std::string> names;
    if (control >= sheet_.selection_.size()) {
        return names;
    }
    Dispatch& d = sheet_.selection_[control]->dispatch();
    const TypeLibraryInfo library = d.typeLibrary();
    const ClassInfo* info = library.findClass(d.classId());
    if (info == nullptr) {
        return names;
    }
    for (const MemberInfo& m : info->defaultInterface.members) {
        if (m.kind == MemberKind::PropertyGet && m.type == type) {
            names.push_back(m.name);
        }
    }
    return names;
}

// The sheet is notified only when the flag flips, so Apply's state refreshes once per change.
void SheetPage::setChanged(bool changed) {
    if (changed == changed_) {
        return;
    }
    changed_ = changed;
    sheet_.stateChanged();
}

// --- PropertySheet

std::vector<Guid> commonPropertyPages(const std::vector<ControlSite*>& selection) {
    std::vector<Guid> pages;
    // Starts from the first control's pages and drops any that a later control lacks. For example,
    // {A,B,C} then {C,A} leaves {A,C}, in the first control's order.
    if (selection.empty()) {
        return pages;
    }
    pages = selection.front()->propertyPages();
    for (std::size_t i = 1; i < selection.size(); ++i) {
        const std::vector<Guid> other = selection[i]->propertyPages();
        std::erase_if(pages,
                      [&](const Guid& g) { return std::find(other.begin(), other.end(), g) == other.end(); });
    }
    return pages;
}

PropertySheet::PropertySheet(std::vector<ControlSite*> selection) : selection_(std::move(selection)) {}

PropertySheet::~PropertySheet() = default;

Result<std::unique_ptr<PropertySheet>> PropertySheet::open(ComponentRuntime& runtime,
                                                           std::vector<ControlSite*> selection) {
    if (selection.empty()) {
        return Status::error(StatusCode::Failed, "no control is selected");
    }
    // Built with new because the constructor is private.
    std::unique_ptr<PropertySheet> sheet(new PropertySheet(std::move(selection)));
    for (const Guid& id : commonPropertyPages(sheet->selection_)) {
        // Ids the host serves get its standard page. Every other id is created as a class through
        // the run time.
        std::unique_ptr<HostPropertyPage> standard = makeStandardPage(id);
        if (standard) {
            sheet->pages_.push_back(std::make_unique<SheetPage>(*sheet, nullptr, std::move(standard)));
            continue;
        }
        Result<ObjectPtr> made = runtime.createInstance(id);
        if (!made.ok()) {
            // One page that cannot be made fails the whole open, and the partly built sheet is
            // discarded.
            return made.status().within("property page " + id.toString());
        }
        if ((*made)->propertyPage() == nullptr) {
            return Status::error(StatusCode::ClassNotAvailable,
                                 "the class " + id.toString() + " is not a property page");
        }
        sheet->pages_.push_back(std::make_unique<SheetPage>(*sheet, std::move(*made), nullptr));
    }
    if (sheet->pages_.empty()) {
        return Status::error(StatusCode::Failed, "the selected controls have no property pages in common");
    }
    // Each page shows the selection at once.
    for (const auto& p : sheet->pages_) {
        p->page().selectionChanged();
    }
    return sheet;
}

void PropertySheet::setSelection(std::vector<ControlSite*> selection) {
    // Every page is told, edited or not, because the controls it loaded from may have changed.
    selection_ = std::move(selection);
    for (const auto& p : pages_) {
        p->page().selectionChanged();
    }
    stateChanged();
}

SheetPage* PropertySheet::findPage(std::string_view title) {
    for (const auto& p : pages_) {
        if (p->title() == title) {
            return p.get();
        }
    }
    return nullptr;
}

void PropertySheet::showPage(std::size_t index) {
    // An out-of-range or already-shown index is ignored, so the state callback fires only on a
    // real switch.
    if (index < pages_.size() && index != current_) {
        current_ = index;
        stateChanged();
    }
}

bool PropertySheet::applyEnabled() const {
    // current_ stays 0 on an empty sheet, and the empty check keeps it from indexing pages_.
    return !pages_.empty() && pages_[current_]->changed();
}

bool PropertySheet::applyPage(SheetPage& page) {
    const Status s = page.page().applyChanges();
    if (!s.ok()) {
        // The page stays changed: what it holds has not all reached the control.
        if (onError) {
            onError(fill(tr("The %1 page could not be applied."), {tr(page.title())}) + "\r\n\r\n" +
                    s.message);
        }
        return false;
    }
    // edited_ is cleared before setChanged, because setChanged notifies the backend, which may
    // read both.
    page.edited_ = false;
    page.setChanged(false);
    // The other pages show the controls as they were; those the user has not
    // edited load again, so that a later OK does not write stale values back.
    selectionChangedExcept(&page);
    return true;
}

void PropertySheet::selectionChangedExcept(const SheetPage* applied) {
    for (const auto& p : pages_) {
        // The applied page already holds what it wrote. An edited page keeps its pending edits,
        // which a reload would lose.
        if (p.get() != applied && !p->edited_) {
            p->page().selectionChanged();
            p->edited_ = false;
        }
    }
}

bool PropertySheet::apply() {
    // An empty sheet has nothing to apply and counts as success.
    return pages_.empty() || applyPage(*pages_[current_]);
}

bool PropertySheet::ok() {
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        // Only the shown page and the pages the user edited are applied. For example, with page 0
        // shown and page 2 edited, page 0 is applied, then page 2.
        const bool wanted = pages_[i]->edited() || i == current_;
        if (wanted && pages_[i]->changed() && !applyPage(*pages_[i])) {
            // Stops at the first failure and shows that page. Pages applied before it keep their
            // changes, and the sheet stays open.
            showPage(i);
            return false;
        }
    }
    return true;
}

std::string PropertySheet::caption() const {
    // One control with name Text1 and index 3 gives "Text1(3) Properties"; a negative index leaves
    // the name bare. Three controls give "3 controls Properties".
    if (selection_.size() == 1) {
        const ControlSite& site = *selection_.front();
        return fill(
            tr("%1 Properties"),
            {site.index() >= 0 ? site.name() + "(" + std::to_string(site.index()) + ")" : site.name()});
    }
    return fill(tr("%1 controls Properties"), {std::to_string(selection_.size())});
}

void PropertySheet::stateChanged() const {
    if (onStateChange) {
        onStateChange();
    }
}

}  // namespace platform::com
