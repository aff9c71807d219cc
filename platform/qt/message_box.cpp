// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/message_box.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <utility>
#include <vector>

#include "platform/qt/qt_conversions.h"
#include "platform/text/translation.h"
#include "platform/ui/message_buttons.h"

namespace platform::qt {

namespace {

// Maps the platform's icon kinds to Qt's. None, and any value outside the listed cases, falls
// through to NoIcon.
QMessageBox::Icon iconOf(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Stop:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::Exclamation:
            return QMessageBox::Warning;
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// Qt's own kind of each button, for the place and role the style gives it.
QMessageBox::StandardButton standardButtonOf(MessageResult result) {
    switch (result) {
        case MessageResult::Ok:
            return QMessageBox::Ok;
        case MessageResult::Cancel:
            return QMessageBox::Cancel;
        case MessageResult::Yes:
            return QMessageBox::Yes;
        case MessageResult::No:
            return QMessageBox::No;
        case MessageResult::Retry:
            return QMessageBox::Retry;
        case MessageResult::Abort:
            return QMessageBox::Abort;
        case MessageResult::Ignore:
            return QMessageBox::Ignore;
    }
    // A value outside the listed cases is added as an OK button.
    return QMessageBox::Ok;
}

}  // namespace

// Builds a box with no buttons, then adds the set's buttons in order and records each with its
// result. It picks the default by position and the escape button by standard kind. After the modal
// run, it maps the clicked button back to its result.
MessageResult showMessageBox(const MessageBoxRequest& request, QWidget* parent) {
    const MessageButtonSet set = messageButtonsOf(request.buttons);
    QMessageBox box(iconOf(request.icon), toQString(request.title), toDisplayText(request.text),
                    QMessageBox::NoButton, parent);
    // The programs' texts are plain: a "<" is shown, never taken as markup.
    box.setTextFormat(Qt::PlainText);
    // The buttons and their captions are the platform's, as every backend shows them.
    std::vector<std::pair<QAbstractButton*, MessageResult>> shown;
    // Each button's caption replaces Qt's own text for its standard kind. The kind still decides
    // the button's place and role.
    for (const MessageButton& b : set.buttons) {
        QPushButton* button = box.addButton(standardButtonOf(b.result));
        button->setText(toQString(tr(b.caption)));
        shown.emplace_back(button, b.result);
    }
    // defaultButtonPlace is an index into `shown`, so it must be less than the number of buttons
    // added. Every pointer in `shown` came from addButton, which returns a QPushButton.
    box.setDefaultButton(static_cast<QPushButton*>(shown[defaultButtonPlace(request)].first));
    // box.button finds the escape button by the standard kind addButton gave it above.
    box.setEscapeButton(box.button(standardButtonOf(set.escape.result)));
    box.exec();
    // The result is read back by pointer from the recorded pairs, so each button answers exactly
    // the result it was added for.
    for (const auto& [button, result] : shown) {
        if (button == box.clickedButton()) {
            return result;
        }
    }
    // Reached when the clicked button is none of those added. The box then answers as its escape
    // button.
    return set.escape.result;
}

std::string showInputBox(const InputBoxRequest& request, QWidget* parent) {
    QInputDialog dialog(parent);
    dialog.setInputMode(QInputDialog::TextInput);
    // An empty request title shows the application's name instead.
    dialog.setWindowTitle(request.title.empty() ? QCoreApplication::applicationName()
                                                : toQString(request.title));
    dialog.setLabelText(toDisplayText(request.prompt));
    dialog.setTextValue(toQString(request.defaultText));
    if (dialog.exec() != QDialog::Accepted) {
        // A rejected dialog and an accepted empty text both give an empty string, so the caller
        // cannot tell them apart.
        return {};
    }
    return toStdString(dialog.textValue());
}

}  // namespace platform::qt
