// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/message_box.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <cstddef>
#include <vector>

#include "platform/qt/qt_conversions.h"

namespace platform::qt {

namespace {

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

struct ButtonSet {
    QMessageBox::StandardButtons buttons;
    // In the order they stand: the request names its default button by place.
    std::vector<QMessageBox::StandardButton> order;
    QMessageBox::StandardButton escape;
};

ButtonSet buttonsOf(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok:
            break;
        case MessageButtons::OkCancel:
            return {QMessageBox::Ok | QMessageBox::Cancel,
                    {QMessageBox::Ok, QMessageBox::Cancel},
                    QMessageBox::Cancel};
        case MessageButtons::YesNoCancel:
            return {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                    {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel},
                    QMessageBox::Cancel};
        case MessageButtons::YesNo:
            return {QMessageBox::Yes | QMessageBox::No, {QMessageBox::Yes, QMessageBox::No}, QMessageBox::No};
        case MessageButtons::RetryCancel:
            return {QMessageBox::Retry | QMessageBox::Cancel,
                    {QMessageBox::Retry, QMessageBox::Cancel},
                    QMessageBox::Cancel};
    }
    return {QMessageBox::Ok, {QMessageBox::Ok}, QMessageBox::Ok};
}

MessageResult resultOf(QMessageBox::StandardButton button) {
    switch (button) {
        case QMessageBox::Ok:
            return MessageResult::Ok;
        case QMessageBox::Cancel:
            return MessageResult::Cancel;
        case QMessageBox::Yes:
            return MessageResult::Yes;
        case QMessageBox::No:
            return MessageResult::No;
        case QMessageBox::Retry:
            return MessageResult::Retry;
        case QMessageBox::Abort:
            return MessageResult::Abort;
        case QMessageBox::Ignore:
            return MessageResult::Ignore;
        default:
            return MessageResult::Cancel;
    }
}

}  // namespace

MessageResult showMessageBox(const MessageBoxRequest& request, QWidget* parent) {
    const ButtonSet set = buttonsOf(request.buttons);
    QMessageBox box(iconOf(request.icon), toQString(request.title), toDisplayText(request.text), set.buttons,
                    parent);
    // The programs' texts are plain: a "<" is shown, never taken as markup.
    box.setTextFormat(Qt::PlainText);
    const auto place = static_cast<std::size_t>(request.defaultButton);
    box.setDefaultButton(place < set.order.size() ? set.order[place] : set.order.front());
    box.setEscapeButton(set.escape);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    const QMessageBox::StandardButton chosen =
        clicked != nullptr ? box.standardButton(clicked) : QMessageBox::NoButton;
    return resultOf(chosen == QMessageBox::NoButton ? set.escape : chosen);
}

std::string showInputBox(const InputBoxRequest& request, QWidget* parent) {
    QInputDialog dialog(parent);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(request.title.empty() ? QCoreApplication::applicationName()
                                                : toQString(request.title));
    dialog.setLabelText(toDisplayText(request.prompt));
    dialog.setTextValue(toQString(request.defaultText));
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    return toStdString(dialog.textValue());
}

}  // namespace platform::qt
