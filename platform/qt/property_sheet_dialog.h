// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "platform/component/property_sheet.h"

class QDialogButtonBox;
class QPushButton;
class QTabWidget;

namespace platform::qt {

// A property sheet on screen: one tab per page in the sheet's order, each
// page's fields where its design puts them (object names are the field
// names), and OK, Cancel and Apply. Apply is enabled exactly while the page
// shown is changed. An error while applying is shown by showError (a message
// box unless replaced) and the sheet stays open; OK closes it only when every
// page went through.
class PropertySheetDialog final : public QDialog {
  public:
    PropertySheetDialog(std::unique_ptr<com::PropertySheet> sheet, QWidget* parent = nullptr);
    ~PropertySheetDialog() override;

    com::PropertySheet& sheet() { return *sheet_; }
    QTabWidget* tabs() const { return tabs_; }
    QPushButton* applyButton() const;
    QPushButton* okButton() const;

    std::function<void(const std::string& message)> showError;

  private:
    QWidget* makePage(com::SheetPage& page);
    void updateApply();

    std::unique_ptr<com::PropertySheet> sheet_;
    QTabWidget* tabs_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
};

}  // namespace platform::qt
