// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/help_viewer.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <QScrollBar>
#include <QSplitter>
#include <QTextCursor>
#include <QTextFormat>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "platform/qt/qt_conversions.h"
#include "platform/text/translation.h"

namespace platform::qt {

namespace {

constexpr char kScheme[] = "help";

QString defaultTitle() {
    return toQString(
        platform::fill(platform::tr("%1 Help"), {toStdString(QCoreApplication::applicationName())}));
}

// The entry a help address names, without fragment or query.
std::string entryOf(const QUrl& url) {
    return url.path(QUrl::FullyDecoded).toStdString();
}

// The page is a document to assistive technology: named by its title, read
// by its text, with the caret and selection the reader moves through it.
class HelpPageAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit HelpPageAccessible(HelpPage* page) : QAccessibleWidget(page, QAccessible::Document) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            const QString title = page()->documentTitle();
            return title.isEmpty() ? page()->window()->windowTitle() : title;
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        s.focusable = true;
        return s;
    }

    // --- QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        const QTextCursor cursor = page()->textCursor();
        *startOffset = selectionIndex == 0 && cursor.hasSelection() ? cursor.selectionStart() : 0;
        *endOffset = selectionIndex == 0 && cursor.hasSelection() ? cursor.selectionEnd() : 0;
    }
    int selectionCount() const override { return page()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int) override {
        QTextCursor cursor = page()->textCursor();
        cursor.clearSelection();
        page()->setTextCursor(cursor);
    }
    void setSelection(int, int startOffset, int endOffset) override {
        QTextCursor cursor(page()->document());
        cursor.setPosition(clamped(startOffset));
        cursor.setPosition(clamped(endOffset), QTextCursor::KeepAnchor);
        page()->setTextCursor(cursor);
    }
    int cursorPosition() const override { return page()->textCursor().position(); }
    void setCursorPosition(int position) override {
        QTextCursor cursor(page()->document());
        cursor.setPosition(clamped(position));
        page()->setTextCursor(cursor);
    }
    QString text(int startOffset, int endOffset) const override {
        const QString all = page()->document()->toPlainText();
        return all.mid(startOffset, std::max(0, endOffset - startOffset));
    }
    int characterCount() const override { return static_cast<int>(page()->document()->toPlainText().size()); }
    QRect characterRect(int offset) const override {
        QTextCursor cursor(page()->document());
        cursor.setPosition(clamped(offset));
        const QRect r = page()->cursorRect(cursor);
        return QRect(page()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return page()->cursorForPosition(page()->viewport()->mapFromGlobal(point)).position();
    }
    void scrollToSubstring(int startIndex, int endIndex) override {
        setSelection(0, startIndex, endIndex);
        page()->ensureCursorVisible();
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = offset;
        *endOffset = offset;
        return {};
    }

  private:
    HelpPage* page() const { return static_cast<HelpPage*>(widget()); }
    int clamped(int offset) const { return std::clamp(offset, 0, characterCount()); }
};

// The help window is a window to assistive technology, named by its title.
class HelpWindowAccessible final : public QAccessibleWidget {
  public:
    explicit HelpWindowAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? widget()->windowTitle() : QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* helpAccessible(const QString&, QObject* object) {
    if (auto* page = qobject_cast<HelpPage*>(object)) {
        return new HelpPageAccessible(page);
    }
    if (auto* window = qobject_cast<HelpWindow*>(object)) {
        return new HelpWindowAccessible(window);
    }
    return nullptr;
}

}  // namespace

// What a page shows where its picture is not in the help file: a small
// crossed-out box, drawn here rather than taken from anywhere.
QImage missingPicture() {
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(Qt::darkGray);
    painter.drawRect(0, 0, 15, 15);
    painter.setPen(Qt::red);
    painter.drawLine(3, 3, 12, 12);
    painter.drawLine(12, 3, 3, 12);
    return picture;
}

// ------------------------------------------------------------------ the page

HelpPictures::HelpPictures(QObject* parent) : QObject(parent) {}

QImage HelpPictures::pictureOf(QTextDocument* document, const QTextFormat& format) {
    // Only what the page's loader hands over: a decoded picture. Anything
    // else under that name (the bytes of a style sheet of the same name, or
    // nothing) is a missing picture, never a reason to look on disk.
    const QVariant data =
        document->resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()));
    QImage picture;
    if (data.userType() == QMetaType::QImage) {
        picture = data.value<QImage>();
    } else if (data.userType() == QMetaType::QPixmap) {
        picture = data.value<QPixmap>().toImage();
    }
    return picture.isNull() ? missingPicture() : picture;
}

QSizeF HelpPictures::intrinsicSize(QTextDocument* document, int, const QTextFormat& format) {
    const QTextImageFormat image = format.toImageFormat();
    const bool hasWidth = image.hasProperty(QTextFormat::ImageWidth);
    const bool hasHeight = image.hasProperty(QTextFormat::ImageHeight);
    if (hasWidth && hasHeight) {
        return {image.width(), image.height()};
    }
    const QSizeF natural = pictureOf(document, format).size();
    if (hasWidth) {
        return {image.width(), natural.width() > 0 ? image.width() * natural.height() / natural.width() : 0};
    }
    if (hasHeight) {
        return {natural.height() > 0 ? image.height() * natural.width() / natural.height() : 0,
                image.height()};
    }
    return natural;
}

void HelpPictures::drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int,
                              const QTextFormat& format) {
    painter->drawImage(rect, pictureOf(document, format));
}

HelpPage::HelpPage(const help::CompiledHelp& help, QWidget* parent) : QTextBrowser(parent), help_(help) {
    setObjectName(QStringLiteral("helpPage"));
    // The document's own picture handler loads a picture from disk by its
    // name whenever it cannot use what the loader gave: pictures are drawn
    // by one that takes them from the loader alone.
    document()->documentLayout()->registerHandler(QTextFormat::ImageObject, new HelpPictures(this));
    // Links are followed by the window, which keeps them inside the file.
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

QVariant HelpPage::loadResource(int type, const QUrl& name) {
    // Every answer is a value, never an empty QVariant: on that the document
    // would look for the name on disk itself, reading whatever file a page
    // names (and waiting for ever on a named pipe). What the help file does
    // not hold is shown as missing.
    // A picture is handed over decoded, as an image (the one kind both the
    // layout and the painting take): one the document cannot decode it
    // would load from disk under its name, so a picture that is not in the
    // file, or does not decode, is the picture of a missing one.
    const QUrl url = name.isRelative() ? source().resolved(name) : name;
    const std::optional<std::string> bytes =
        url.scheme() == QLatin1String(kScheme) ? help_.read(entryOf(url)) : std::nullopt;
    if (type == QTextDocument::ImageResource) {
        QImage picture;
        if (bytes) {
            picture.loadFromData(reinterpret_cast<const uchar*>(bytes->data()),
                                 static_cast<int>(bytes->size()));
        }
        return picture.isNull() ? missingPicture() : picture;
    }
    if (bytes) {
        return QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size()));
    }
    if (type == QTextDocument::HtmlResource && url.scheme() == QLatin1String(kScheme)) {
        return toQString(platform::tr("<p>This page is not in the help file: %1</p>"))
            .arg(QString::fromStdString(entryOf(url)).toHtmlEscaped());
    }
    return QByteArray("", 0);
}

// ---------------------------------------------------------------- the window

HelpWindow::HelpWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("helpViewer"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(defaultTitle());
    static const bool served = [] {
        QAccessible::installFactory(helpAccessible);
        return true;
    }();
    (void)served;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* tools = new QToolBar(this);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    back_ = tools->addAction(toQString(platform::tr("Back")));
    back_->setShortcut(QKeySequence::Back);
    forward_ = tools->addAction(toQString(platform::tr("Forward")));
    forward_->setShortcut(QKeySequence::Forward);
    home_ = tools->addAction(toQString(platform::tr("Contents")));
    back_->setEnabled(false);
    forward_->setEnabled(false);
    layout->addWidget(tools);

    splitter_ = new QSplitter(Qt::Horizontal, this);
    contents_ = new QTreeWidget(splitter_);
    contents_->setObjectName(QStringLiteral("helpContents"));
    contents_->setHeaderHidden(true);
    contents_->setColumnCount(1);
    page_ = new HelpPage(help_, splitter_);
    splitter_->addWidget(contents_);
    splitter_->addWidget(page_);
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({300, 640});
    layout->addWidget(splitter_, 1);

    connect(back_, &QAction::triggered, page_, &QTextBrowser::backward);
    connect(forward_, &QAction::triggered, page_, &QTextBrowser::forward);
    connect(home_, &QAction::triggered, this, [this] { goHome(); });
    connect(page_, &QTextBrowser::backwardAvailable, back_, &QAction::setEnabled);
    connect(page_, &QTextBrowser::forwardAvailable, forward_, &QAction::setEnabled);
    connect(page_, &QTextBrowser::anchorClicked, this, &HelpWindow::follow);
    connect(page_, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) {
        markCurrentInContents(url);
        // A new page is a new document to assistive technology, named by its title.
        QAccessibleEvent named(page_, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&named);
    });
    // A click, or Enter on the keyboard, opens the line's page.
    const auto open = [this](QTreeWidgetItem* item) {
        if (item != nullptr && item->data(0, Qt::UserRole).isValid()) {
            follow(item->data(0, Qt::UserRole).toUrl());
        }
    };
    connect(contents_, &QTreeWidget::itemClicked, this, open);
    connect(contents_, &QTreeWidget::itemActivated, this, open);
}

QUrl HelpWindow::urlOf(const std::string& entry) {
    QUrl url;
    url.setScheme(QLatin1String(kScheme));
    const QString text = QString::fromStdString(entry);
    const qsizetype hash = text.indexOf(QLatin1Char('#'));
    QString path = hash < 0 ? text : text.left(hash);
    if (!path.startsWith(QLatin1Char('/'))) {
        path.prepend(QLatin1Char('/'));
    }
    url.setPath(path);
    if (hash >= 0) {
        url.setFragment(text.mid(hash + 1));
    }
    return url;
}

void HelpWindow::load(const std::filesystem::path& file) {
    file_ = file;
    help_ = help::CompiledHelp::open(file);
    page_->clear();
    page_->clearHistory();
    fillContents();
    if (!help_.ok()) {
        showProblem(toQString(help_.error()));
        return;
    }
    if (help_.defaultTopic().empty()) {
        showProblem(toQString(platform::tr("It holds no page to show.")));
        return;
    }
    setWindowTitle(help_.title().empty() ? defaultTitle() : toQString(help_.title()));
    home_->setEnabled(true);
    goHome();
}

// ESC that the page and the contents leave alone closes the help, as it
// closes the programs' other windows that only show something.
void HelpWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void HelpWindow::goHome() {
    if (help_.ok() && !help_.defaultTopic().empty()) {
        follow(urlOf(help_.defaultTopic()));
    }
}

void HelpWindow::follow(const QUrl& url) {
    if (url.scheme() == QLatin1String(kScheme)) {
        page_->setSource(url, QTextDocument::HtmlResource);
        return;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
        scheme == QLatin1String("mailto")) {
        QDesktopServices::openUrl(url);
    }
}

void HelpWindow::showProblem(const QString& reason) {
    setWindowTitle(defaultTitle());
    home_->setEnabled(false);
    const QString path = QString::fromStdString(file_.string());
    page_->setHtml(toQString(platform::tr("<h2>Help cannot be shown</h2>"
                                          "<p>The help file could not be opened:</p>"
                                          "<p><b>%1</b></p><p>%2</p>"
                                          "<p>The program goes on as before. A help file that is missing is "
                                          "put back from the installed files the next time the program "
                                          "starts.</p>"))
                       .arg(path.toHtmlEscaped(), reason.toHtmlEscaped()));
}

void HelpWindow::fillContents() {
    contents_->clear();
    const std::function<void(const std::vector<help::SitemapEntry>&, QTreeWidgetItem*)> add =
        [&](const std::vector<help::SitemapEntry>& entries, QTreeWidgetItem* parent) {
            for (const auto& entry : entries) {
                auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(contents_);
                item->setText(0, toQString(entry.name.empty() ? entry.local : entry.name));
                item->setToolTip(0, item->text(0));  // a long line is cut off at the tree's edge
                if (!entry.local.empty()) {
                    item->setData(0, Qt::UserRole, urlOf(entry.local));
                }
                add(entry.children, item);
            }
        };
    add(help_.contents(), nullptr);
    contents_->expandAll();
    contents_->setVisible(contents_->topLevelItemCount() > 0);
}

void HelpWindow::markCurrentInContents(const QUrl& url) {
    const QString wanted = url.path().toLower();
    const QSignalBlocker quiet(contents_);
    for (QTreeWidgetItemIterator it(contents_); *it != nullptr; ++it) {
        const QUrl itemUrl = (*it)->data(0, Qt::UserRole).toUrl();
        if (itemUrl.isValid() && itemUrl.path().toLower() == wanted) {
            contents_->setCurrentItem(*it);
            return;
        }
    }
    contents_->setCurrentItem(nullptr);
}

// ---------------------------------------------------------------- the service

HelpViewer::HelpViewer() = default;

HelpViewer::~HelpViewer() {
    close();
}

void HelpViewer::close() {
    delete window_.data();
}

void HelpViewer::show(const std::filesystem::path& file, QWidget* owner) {
    if (window_.isNull()) {
        window_ = new HelpWindow(owner);
        window_->resize(960, 680);
        window_->load(file);
    } else if (window_->file() != file || !window_->readable()) {
        // Another file, or one that could not be read before and may be fixed by now.
        window_->load(file);
    }
    window_->show();
    window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    window_->raise();
    window_->activateWindow();
}

}  // namespace platform::qt
