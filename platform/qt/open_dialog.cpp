// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/open_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <system_error>

#include "platform/qt/qt_conversions.h"
#include "platform/text/translation.h"

namespace platform::qt {

namespace {

// The dialog asks before it lets the user go on with a name; false keeps it open.
class OpenFileDialog final : public QFileDialog {
  public:
    // The dialog is made in the folder it opens in: made without one, it
    // would first look through the working folder and every folder above it.
    OpenFileDialog(const OpenDialogRequest& request, const QString& folder, QWidget* parent)
        : QFileDialog(parent, QString(), folder), request_(request) {}

    const QString& chosen() const { return chosen_; }

    void accept() override {
        const QStringList files = selectedFiles();
        if (files.isEmpty()) {
            QFileDialog::accept();
            return;
        }
        QString path = files.first();
        if (QFileInfo(path).isDir()) {
            // A folder typed into the name box is opened, as the dialog does.
            QFileDialog::accept();
            return;
        }
        if (!QFileInfo::exists(path)) {
            path = toQString(withDefaultExtension(toStdString(path), request_.defaultExt));
        }
        const QFileInfo info(path);
        if (!info.exists()) {
            if (request_.fileMustExist) {
                warn(toQString(
                         platform::tr("%1\nThe file cannot be found.\nCheck the file name and try again."))
                         .arg(QDir::toNativeSeparators(path)));
                return;
            }
            if ((request_.pathMustExist || request_.createPrompt) && !info.absoluteDir().exists()) {
                warn(toQString(platform::tr("%1\nThe folder does not exist.\nCheck the path and try again."))
                         .arg(QDir::toNativeSeparators(path)));
                return;
            }
            if (request_.createPrompt) {
                const auto answer = QMessageBox::question(
                    this, title(),
                    toQString(platform::tr("%1\nThis file does not exist.\nCreate the file?"))
                        .arg(QDir::toNativeSeparators(path)),
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
                if (answer != QMessageBox::Yes) {
                    return;
                }
            }
        }
        chosen_ = info.absoluteFilePath();
        QDialog::accept();
    }

  private:
    QString title() const {
        return windowTitle().isEmpty() ? toQString(platform::tr("Open")) : windowTitle();
    }

    void warn(const QString& text) {
        QMessageBox box(QMessageBox::Warning, title(), text, QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }

    OpenDialogRequest request_;
    QString chosen_;
};

}  // namespace

QStringList toQtNameFilters(const std::vector<NameFilter>& filters) {
    QStringList list;
    for (const NameFilter& f : filters) {
        QStringList patterns;
        for (const std::string& p : f.patterns) {
            patterns << toQString(p);
        }
        list << QStringLiteral("%1 (%2)").arg(toQString(f.description), patterns.join(QLatin1Char(' ')));
    }
    return list;
}

std::string withDefaultExtension(const std::string& path, const std::string& defaultExt) {
    std::string ext = defaultExt;
    while (!ext.empty() && ext.front() == '.') {
        ext.erase(ext.begin());
    }
    if (ext.empty() || path.empty()) {
        return path;
    }
    const std::filesystem::path p(path);
    if (!p.has_filename() || p.has_extension()) {
        return path;
    }
    return path + "." + ext;
}

std::filesystem::path initialFolder(const std::string& initialDir, const ProgramFolder& folder) {
    if (!initialDir.empty()) {
        const std::filesystem::path resolved = folder.resolve(initialDir);
        std::error_code ec;
        if (std::filesystem::is_directory(resolved, ec)) {
            return resolved;
        }
    }
    return std::filesystem::path(QDir::homePath().toStdString());
}

OpenDialogResult runOpenDialog(const OpenDialogRequest& request, const ProgramFolder& folder,
                               QWidget* parent) {
    OpenFileDialog dialog(request, QString::fromStdString(initialFolder(request.initialDir, folder).string()),
                          parent);
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    // A file dialog is made for opening: set again, the mode would only make
    // the dialog's buttons (and read their icons) anew.
    Q_ASSERT(dialog.acceptMode() == QFileDialog::AcceptOpen);
    // Every check on the name (must exist, folder must exist, create prompt)
    // is the dialog's own, so a name typed without its extension still finds the file.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setWindowTitle(request.title.empty() ? toQString(platform::tr("Open")) : toQString(request.title));

    const QStringList filters = toQtNameFilters(parseFilter(request.filter));
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.at(filterPosition(request.filterIndex, filters.size())));
    }
    if (!request.fileName.empty()) {
        dialog.selectFile(QString::fromStdString(folder.resolve(request.fileName).string()));
    }
    // The dialog has no read-only check box, so there is nothing for hideReadOnly to hide.
    if (dialog.exec() != QDialog::Accepted || dialog.chosen().isEmpty()) {
        return OpenDialogResult{true, {}};
    }
    return OpenDialogResult{false, toStdString(dialog.chosen())};
}

}  // namespace platform::qt
