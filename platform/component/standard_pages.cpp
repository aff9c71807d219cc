// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/component/standard_pages.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>
#include "platform/text/translation.h"

namespace platform::com {

namespace {

// Loading the page, or showing another property's value, moves the fields
// without being an edit; the flag keeps those moves from marking the page changed.
class Quiet {
  public:
    // Saves the flag's previous value, so a nested Quiet restores true rather than clearing the
    // outer one.
    explicit Quiet(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~Quiet() { flag_ = was_; }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

  private:
    bool& flag_;
    bool was_;
};

// What both standard pages share: a list of the control's properties of one
// type, each with a pending value the user may edit, applied to every
// selected control when it was edited.
template <class Value>
class TypedPropertyPage : public HostPropertyPage {
  public:
    void attach(PropertyPageSite* site) override { site_ = site; }

    void selectionChanged() override {
        if (site_ == nullptr) {
            return;
        }
        // The list and value sets below reach fieldChanged through the field callbacks. Quiet
        // makes them be ignored there, not taken as edits.
        Quiet quiet(quiet_);
        names_.clear();
        values_.clear();
        edited_.clear();
        // Loads from the first selected control only. A property whose get fails, or whose value
        // is not of the page's type, is skipped. This keeps names_, values_ and edited_ the same
        // length and aligned by index.
        if (site_->selectedControlCount() > 0) {
            for (std::string& name : site_->propertiesOfType(0, valueType())) {
                const Result<Variant> v = site_->getProperty(0, name);
                if (!v.ok()) {
                    continue;
                }
                std::optional<Value> value = fromVariant(*v);
                if (!value) {
                    continue;
                }
                names_.push_back(std::move(name));
                values_.push_back(std::move(*value));
                edited_.push_back(false);
            }
        }
        PageField* list = site_->field("lstProperties");
        list->setItems(names_);
        // Selects the first property, or -1 when there is none, so show() displays either that
        // value or a blank.
        list->setValue(names_.empty() ? -1 : 0);
        show();
    }

    void fieldChanged(std::string_view field) override {
        // Ignored while loading or showing, and when no site is attached.
        if (quiet_ || site_ == nullptr) {
            return;
        }
        if (field == "lstProperties") {
            // Picking another property only shows its pending value, quietly, so the display
            // change is not an edit.
            Quiet quiet(quiet_);
            show();
            return;
        }
        const int i = chosen();
        if (i < 0) {
            return;
        }
        // Any other field is an edit to the chosen property. It updates that pending value, marks
        // the property edited and marks the page changed.
        edit(values_[static_cast<std::size_t>(i)], field);
        edited_[static_cast<std::size_t>(i)] = true;
        site_->setChanged(true);
    }

    Status applyChanges() override {
        if (site_ == nullptr) {
            return Status::error(StatusCode::NotAttached, "the property page has no site");
        }
        // Each edited property is set on every selected control in turn. Unedited properties are
        // left alone on all controls.
        for (std::size_t i = 0; i < names_.size(); ++i) {
            if (!edited_[i]) {
                continue;
            }
            for (std::size_t control = 0; control < site_->selectedControlCount(); ++control) {
                // Converted inside the control loop, so each control receives its own value; for
                // fonts, that is a fresh object each time.
                Result<Variant> value = toVariant(values_[i]);
                if (!value.ok()) {
                    // The first failure returns at once. Earlier sets stay in place and the edited
                    // flags stay set, so a retry writes all of them again.
                    return value.status().within(names_[i]);
                }
                if (Status s = site_->setProperty(control, names_[i], *value); !s.ok()) {
                    return s;
                }
            }
        }
        // Cleared only after everything went through.
        edited_.assign(edited_.size(), false);
        return Status::success();
    }

    void editProperty(std::string_view name) override {
        for (std::size_t i = 0; i < names_.size(); ++i) {
            if (names_[i] == name && site_ != nullptr) {
                // Selecting the row is not quiet, so it reaches fieldChanged's list branch and
                // shows that property's value.
                site_->field("lstProperties")->setValue(static_cast<std::int32_t>(i));
            }
        }
    }

  protected:
    virtual ValueType valueType() const = 0;
    virtual std::optional<Value> fromVariant(const Variant& v) const = 0;
    virtual Result<Variant> toVariant(const Value& value) const = 0;
    // Shows a value in the fields.
    virtual void showValue(const Value* value) = 0;
    // Takes the user's edit of `field` into the value.
    virtual void edit(Value& value, std::string_view field) = 0;

    PropertyPageSite* site_ = nullptr;

  private:
    int chosen() const {
        const int i = site_->field("lstProperties")->value();
        // A list value of -1 or past the loaded values counts as no choice.
        return i >= 0 && static_cast<std::size_t>(i) < values_.size() ? i : -1;
    }
    void show() {
        const int i = chosen();
        showValue(i < 0 ? nullptr : &values_[static_cast<std::size_t>(i)]);
    }

    std::vector<std::string> names_;
    std::vector<Value> values_;
    std::vector<bool> edited_;
    bool quiet_ = false;
};

class StandardColorPage final : public TypedPropertyPage<Color> {
  public:
    PageDesign design() override {
        return {trNoop("Color"),
                6255,
                5565,
                {
                    {"lblProperties", PageFieldKind::Label, trNoop("Properties:"), {90, 120, 2700, 240}},
                    {"lstProperties", PageFieldKind::ListBox, "", {90, 370, 2700, 2400}},
                    {"lblColor", PageFieldKind::Label, trNoop("Color:"), {3000, 120, 2700, 240}},
                    {"clrColor", PageFieldKind::ColorBox, "", {3000, 370, 2700, 1200}},
                }};
    }

  protected:
    ValueType valueType() const override { return ValueType::Color; }
    std::optional<Color> fromVariant(const Variant& v) const override {
        const Result<Color> c = v.toColor();
        return c.ok() ? std::optional<Color>(*c) : std::nullopt;
    }
    Result<Variant> toVariant(const Color& c) const override { return Variant::color(c); }
    void showValue(const Color* c) override {
        // With no property chosen, the box shows 0.
        site_->field("clrColor")->setValue(c != nullptr ? static_cast<std::int32_t>(*c) : 0);
    }
    void edit(Color& c, std::string_view field) override {
        if (field == "clrColor") {
            // Only the colour box edits a colour. The labels and list never reach here, because
            // the list is handled before edit is called.
            c = static_cast<Color>(site_->field("clrColor")->value());
        }
    }
};

// A font as the page edits it: the size as typed, converted when applied.
struct PendingFont {
    FontDesc font;
    std::string size;
};

class StandardFontPage final : public TypedPropertyPage<PendingFont> {
  public:
    PageDesign design() override {
        return {
            trNoop("Font"),
            6255,
            5565,
            {
                {"lblProperties", PageFieldKind::Label, trNoop("Properties:"), {90, 120, 2700, 240}},
                {"lstProperties", PageFieldKind::ListBox, "", {90, 370, 2700, 1200}},
                {"lblName", PageFieldKind::Label, trNoop("Font:"), {3000, 120, 2700, 240}},
                {"txtName", PageFieldKind::TextBox, "", {3000, 370, 2700, 330}},
                {"lblSize", PageFieldKind::Label, trNoop("Size:"), {3000, 770, 2700, 240}},
                {"txtSize", PageFieldKind::TextBox, "", {3000, 1020, 2700, 330}},
                {"chkBold", PageFieldKind::CheckBox, trNoop("Bold"), {3000, 1420, 2700, 285}},
                {"chkItalic", PageFieldKind::CheckBox, trNoop("Italic"), {3000, 1770, 2700, 285}},
                {"chkUnderline", PageFieldKind::CheckBox, trNoop("Underline"), {3000, 2120, 2700, 285}},
                {"chkStrikethrough", PageFieldKind::CheckBox, trNoop("Strikeout"), {3000, 2470, 2700, 285}},
            }};
    }

  protected:
    ValueType valueType() const override { return ValueType::Font; }
    std::optional<PendingFont> fromVariant(const Variant& v) const override {
        const Result<FontRef> f = v.toFont();
        if (!f.ok() || *f == nullptr) {
            return std::nullopt;
        }
        // The size is kept as text, as the user will type it. A size that does not convert to text
        // shows empty.
        return PendingFont{(*f)->value(), Variant((*f)->value().size).toText().valueOr("")};
    }
    Result<Variant> toVariant(const PendingFont& p) const override {
        // The typed size is converted only now. Text that does not convert fails, with a status
        // placed within Size.
        const Result<float> size = Variant(p.size).toSingle();
        if (!size.ok()) {
            return size.status().within("Size");
        }
        FontDesc font = p.font;
        font.size = *size;
        // Every control gets an object of its own.
        return Variant(std::make_shared<FontObject>(std::move(font)));
    }
    void showValue(const PendingFont* p) override {
        // A default PendingFont stands in when nothing is chosen. Name and bold are forced empty
        // and off, and the other boxes show the default FontDesc's flags.
        const PendingFont blank;
        const PendingFont& f = p != nullptr ? *p : blank;
        site_->field("txtName")->setText(p != nullptr ? f.font.name : "");
        site_->field("txtSize")->setText(f.size);
        site_->field("chkBold")->setValue(p != nullptr && f.font.bold() ? 1 : 0);
        site_->field("chkItalic")->setValue(f.font.italic ? 1 : 0);
        site_->field("chkUnderline")->setValue(f.font.underline ? 1 : 0);
        site_->field("chkStrikethrough")->setValue(f.font.strikethrough ? 1 : 0);
    }
    void edit(PendingFont& p, std::string_view field) override {
        const auto checked = [&](const char* name) { return site_->field(name)->value() == 1; };
        if (field == "txtName") {
            p.font.name = site_->field("txtName")->text();
        } else if (field == "txtSize") {
            p.size = site_->field("txtSize")->text();
        } else if (field == "chkBold") {
            // A weight between the two keeps its own while the box says the same.
            if (checked("chkBold") != p.font.bold()) {
                // Checking sets weight 700 and unchecking sets 400.
                p.font.weight = checked("chkBold") ? 700 : 400;
            }
        } else if (field == "chkItalic") {
            p.font.italic = checked("chkItalic");
        } else if (field == "chkUnderline") {
            p.font.underline = checked("chkUnderline");
        } else if (field == "chkStrikethrough") {
            p.font.strikethrough = checked("chkStrikethrough");
        }
    }
};

}  // namespace

// Any other id gives null, and open then creates the page through the run time.
std::unique_ptr<HostPropertyPage> makeStandardPage(const Guid& id) {
    if (id == kStandardColorPageId) {
        return std::make_unique<StandardColorPage>();
    }
    if (id == kStandardFontPageId) {
        return std::make_unique<StandardFontPage>();
    }
    return nullptr;
}

}  // namespace platform::com
