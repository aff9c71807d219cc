#include "platform/qt/help_viewer.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "platform/qt/qt_conversions.h"
#include "platform/text_file.h"

namespace platform::qt {

namespace {

std::string lowered(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string headOf(const std::filesystem::path& file, std::size_t bytes) {
    std::ifstream in(file, std::ios::binary);
    std::string head(bytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(bytes));
    head.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
    return head;
}

// Text or HTML, by what the file holds; nothing for a binary file.
std::optional<HelpFormat> formatOf(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        return std::nullopt;
    }
    const std::string head = headOf(file, 4096);
    if (head.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    const std::string ext = lowered(file.extension().string());
    const std::string text = lowered(head);
    if (ext == ".html" || ext == ".htm" || text.find("<html") != std::string::npos ||
        text.find("<!doctype html") != std::string::npos) {
        return HelpFormat::Html;
    }
    return HelpFormat::PlainText;
}

// The entry of `folder` named `name`, letter case ignored.
std::filesystem::path entryNamed(const std::filesystem::path& folder, const std::string& name) {
    std::error_code ec;
    const std::filesystem::path exact = folder / name;
    if (std::filesystem::exists(exact, ec)) {
        return exact;
    }
    const std::string wanted = lowered(name);
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (lowered(it->path().filename().string()) == wanted) {
            return it->path();
        }
    }
    return {};
}

}  // namespace

ShowableHelp findShowableHelp(const std::filesystem::path& file) {
    if (const auto format = formatOf(file)) {
        return {file, *format};
    }
    const std::filesystem::path folder =
        file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    for (const char* ext : {".html", ".htm", ".txt"}) {
        const std::filesystem::path sibling = entryNamed(folder, file.stem().string() + ext);
        if (sibling.empty()) {
            continue;
        }
        if (const auto format = formatOf(sibling)) {
            return {sibling, *format};
        }
    }
    return {};
}

HelpViewer::HelpViewer() = default;

HelpViewer::~HelpViewer() {
    close();
}

void HelpViewer::close() {
    delete window_.data();
    browser_ = nullptr;
}

void HelpViewer::show(const std::filesystem::path& file, QWidget* owner) {
    const ShowableHelp help = findShowableHelp(file);
    if (help.file.empty()) {
        QMessageBox box(
            QMessageBox::Warning, QCoreApplication::applicationName(),
            QStringLiteral("Cannot open the help file\n%1").arg(QString::fromStdString(file.string())),
            QMessageBox::Ok, owner);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return;
    }
    if (window_.isNull()) {
        window_ = new QWidget(nullptr, Qt::Window);
        window_->setObjectName(QStringLiteral("helpViewer"));
        window_->setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(window_);
        layout->setContentsMargins(0, 0, 0, 0);
        browser_ = new QTextBrowser(window_);
        browser_->setOpenExternalLinks(true);
        layout->addWidget(browser_);
        window_->resize(720, 560);
    }
    const QString path = QString::fromStdString(help.file.string());
    browser_->setSearchPaths({QString::fromStdString(help.file.parent_path().string())});
    if (help.format == HelpFormat::Html) {
        browser_->setSource(QUrl::fromLocalFile(path), QTextDocument::HtmlResource);
    } else {
        const TextReadResult read = readTextLines(help.file);
        std::string text;
        for (const std::string& line : read.lines) {
            text += decodeForDisplay(line);
            text += '\n';
        }
        browser_->setPlainText(toQString(text));
    }
    const QString title = browser_->documentTitle();
    window_->setWindowTitle(title.isEmpty() ? QCoreApplication::applicationName() + QStringLiteral(" Help")
                                            : title);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

}  // namespace platform::qt
