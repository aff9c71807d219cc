// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/property_sheet_dialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <utility>

#include "platform/qt/message_box.h"
#include "platform/qt/qt_conversions.h"
#include "platform/qt/twips.h"
#include "platform/text/translation.h"

namespace platform::qt {

using com::HostPageField;
using com::PageFieldKind;

namespace {

// A colour kept as 0x00BBGGRR, from what the colour chooser picked.
Color fromQColor(const QColor& c) {
    // Red 0x12, green 0x34, blue 0x56 give 0x00563412; the top byte stays zero.
    return static_cast<Color>(c.red()) | (static_cast<Color>(c.green()) << 8) |
           (static_cast<Color>(c.blue()) << 16);
}

// The button's background shows the colour; its tooltip gives the value as eight upper-case hex
// digits, so 0x00563412 reads "&H00563412&".
void paintSwatch(QPushButton* button, Color color) {
    const QColor c = toQColor(color);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; border: 1px solid black; }").arg(c.name()));
    button->setToolTip(
        QStringLiteral("&H%1&").arg(static_cast<qulonglong>(color), 8, 16, QLatin1Char('0')).toUpper());
}

}  // namespace

PropertySheetDialog::PropertySheetDialog(std::unique_ptr<com::PropertySheet> sheet, QWidget* parent)
    : QDialog(parent), sheet_(std::move(sheet)) {
    setWindowTitle(toQString(sheet_->caption()));
    // A default showError; as a public member it can be replaced before or after construction.
    showError = [this](const std::string& message) {
        showMessageBox({message, platform::tr("Properties"), MessageButtons::Ok, MessageIcon::Exclamation},
                       this);
    };
    // showError is looked up at each error, so a replacement takes effect at once, and an emptied
    // one silences errors.
    sheet_->onError = [this](const std::string& message) {
        if (showError) {
            showError(message);
        }
    };
    sheet_->onStateChange = [this] { updateApply(); };

    tabs_ = new QTabWidget(this);
    // Tabs are added in the sheet's page order, so a tab index is also the page index passed to
    // showPage.
    for (std::size_t i = 0; i < sheet_->pageCount(); ++i) {
        com::SheetPage& page = sheet_->page(i);
        tabs_->addTab(makePage(page), toQString(platform::tr(page.title())));
    }
    // Index is -1 when no tab is current; Apply is updated either way, since it follows the page
    // shown.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index >= 0) {
            sheet_->showPage(static_cast<std::size_t>(index));
        }
        updateApply();
    });

    // Until this line buttons_ is null, while the sheet's state callback is already hooked;
    // updateApply checks for that.
    buttons_ =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    connect(okButton(), &QPushButton::clicked, this, [this] {
        // OK closes the dialog only when the sheet reports success; otherwise it stays open with
        // the error already shown.
        if (sheet_->ok()) {
            accept();
        }
    });
    connect(buttons_->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this, &QDialog::reject);
    // Apply's outcome reaches the button through the sheet's state callback, not through a return
    // value.
    connect(applyButton(), &QPushButton::clicked, this, [this] { sheet_->apply(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons_);
    // The dialog takes the layout's size and cannot be resized; each page already has a fixed
    // size.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    updateApply();
}

PropertySheetDialog::~PropertySheetDialog() {
    // The page widgets go first, while the sheet they edit still lives, and
    // quietly: a list emptied as it goes must not report a choice to its field.
    for (QWidget* w : tabs_->findChildren<QWidget*>()) {
        w->blockSignals(true);
    }
    // The tabs go here, in the body, because members are destroyed before the QDialog base deletes
    // its children: left to the base, the page widgets would outlive the sheet whose fields their
    // connections point at.
    delete tabs_;
    tabs_ = nullptr;
    // Each field's onChange holds pointers to the widgets just deleted; clearing it keeps a later
    // change from reaching them.
    for (std::size_t i = 0; i < sheet_->pageCount(); ++i) {
        for (const auto& f : sheet_->page(i).fields()) {
            f->onChange = nullptr;
        }
    }
    // Both callbacks capture this, so they are cleared before the dialog goes.
    sheet_->onStateChange = nullptr;
    sheet_->onError = nullptr;
}

QPushButton* PropertySheetDialog::applyButton() const {
    return buttons_->button(QDialogButtonBox::Apply);
}

QPushButton* PropertySheetDialog::okButton() const {
    return buttons_->button(QDialogButtonBox::Ok);
}

void PropertySheetDialog::updateApply() {
    if (buttons_ != nullptr) {
        applyButton()->setEnabled(sheet_->applyEnabled());
    }
}

// The page widget has no parent until addTab takes it; its fixed size comes from the page design
// in twips.
QWidget* PropertySheetDialog::makePage(com::SheetPage& page) {
    auto* widget = new QWidget;
    widget->setObjectName(toQString(page.title()));
    widget->setFixedSize(TwipsScale::toPixelsRounded(page.design().width),
                         TwipsScale::toPixelsRounded(page.design().height));
    // Tab order follows the fields' order in the page, skipping labels, which take no focus.
    QWidget* previous = nullptr;
    for (const auto& owned : page.fields()) {
        // The page owns the field; the lambdas below keep only this raw pointer, which the
        // destructor's clearing of onChange relies on.
        HostPageField* field = owned.get();
        QWidget* w = nullptr;
        switch (field->kind()) {
            case PageFieldKind::Label: {
                w = new QLabel(toQString(platform::tr(field->design().caption)), widget);
                break;
            }
            case PageFieldKind::TextBox: {
                auto* edit = new QLineEdit(widget);
                edit->setText(toQString(field->text()));
                // textEdited fires only for the user's typing, not for setText, so the onChange
                // refresh below does not echo back as an edit.
                connect(edit, &QLineEdit::textEdited, edit,
                        [field](const QString& text) { field->editText(toStdString(text)); });
                field->onChange = [edit, field] {
                    const QString text = toQString(field->text());
                    // Comparing first leaves the text and cursor alone when nothing differs.
                    if (edit->text() != text) {
                        edit->setText(text);
                    }
                };
                w = edit;
                break;
            }
            case PageFieldKind::CheckBox: {
                auto* box = new QCheckBox(toQString(platform::tr(field->design().caption)), widget);
                // Only the value 1 shows as checked; any other value shows as unchecked.
                box->setChecked(field->value() == 1);
                // clicked fires only for the user's click, so setChecked from onChange is not
                // taken as an edit.
                connect(box, &QCheckBox::clicked, box, [field](bool on) { field->editValue(on ? 1 : 0); });
                field->onChange = [box, field] { box->setChecked(field->value() == 1); };
                w = box;
                break;
            }
            case PageFieldKind::ListBox: {
                auto* list = new QListWidget(widget);
                const auto fill = [list, field] {
                    QStringList items;
                    for (const auto& item : field->items()) {
                        items << toQString(item);
                    }
                    // The list is rebuilt only when the item count differs; signals are blocked so
                    // clearing it or moving the current row reaches no setValue.
                    if (list->count() != items.size()) {
                        const QSignalBlocker quiet(list);
                        list->clear();
                        list->addItems(items);
                    }
                    if (list->currentRow() != field->value()) {
                        const QSignalBlocker quiet(list);
                        list->setCurrentRow(field->value());
                    }
                };
                // Filled once now and again on each change of the field.
                fill();
                // Choosing which property to look at is not an edit of the page.
                connect(list, &QListWidget::currentRowChanged, list,
                        [field](int row) { field->setValue(row); });
                field->onChange = fill;
                w = list;
                break;
            }
            case PageFieldKind::ColorBox: {
                auto* button = new QPushButton(widget);
                paintSwatch(button, static_cast<Color>(field->value()));
                // The chooser opens on the field's current colour; cancelling gives an invalid
                // colour, and then nothing is edited.
                connect(button, &QPushButton::clicked, button, [this, field] {
                    const QColor picked = QColorDialog::getColor(toQColor(static_cast<Color>(field->value())),
                                                                 this, toQString(platform::tr("Color")));
                    if (picked.isValid()) {
                        // The packed colour has a zero top byte, so it fits the signed value
                        // unchanged.
                        field->editValue(static_cast<std::int32_t>(fromQColor(picked)));
                    }
                });
                field->onChange = [button, field] {
                    paintSwatch(button, static_cast<Color>(field->value()));
                };
                w = button;
                break;
            }
        }
        // Object names are the field names, so a page's widgets can be found by field.
        w->setObjectName(toQString(field->name()));
        // The field's design box is in twips, placed on the page as pixels.
        w->setGeometry(TwipsScale::toPixels(field->design().box));
        // Labels stay out of the tab chain; each other widget follows the one before it.
        if (field->kind() != PageFieldKind::Label) {
            if (previous != nullptr) {
                QWidget::setTabOrder(previous, w);
            }
            previous = w;
        }
    }
    return widget;
}

}  // namespace platform::qt
