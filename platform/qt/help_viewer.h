// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPointer>
#include <QTextBrowser>
#include <QTextObjectInterface>
#include <QWidget>
#include <filesystem>

#include "platform/help/compiled_help.h"

class QAction;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform::qt {

// What a help page shows where its picture is not in the help file.
QImage missingPicture();

// Draws a help page's pictures from what the page's loader gives, in place of
// the document's own handler, which falls back to the disk.
class HelpPictures final : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
  public:
    explicit HelpPictures(QObject* parent);
    QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
                    const QTextFormat& format) override;

  private:
    static QImage pictureOf(QTextDocument* document, const QTextFormat& format);
};

// The page side of the help window: a browser whose pages, pictures and style
// sheets come out of the compiled help file, never from disk or the network.
// Addresses inside the file are "help:/path/page.htm".
class HelpPage final : public QTextBrowser {
    Q_OBJECT
  public:
    HelpPage(const help::CompiledHelp& help, QWidget* parent);
    QVariant loadResource(int type, const QUrl& name) override;

  private:
    const help::CompiledHelp& help_;
};

// The help window: the table of contents as a tree beside the page, with
// Back, Forward and Contents (the default page) above. A file that cannot be
// read is named in the window, with the reason, instead of a page.
class HelpWindow final : public QWidget {
    Q_OBJECT
  public:
    explicit HelpWindow(QWidget* owner);

    // Opens `file` and shows its default page.
    void load(const std::filesystem::path& file);
    // Shows the entry at `url` ("help:/..."); a link out of the file opens in
    // the desktop's own program when it is a web or mail address.
    void follow(const QUrl& url);

    const std::filesystem::path& file() const { return file_; }
    bool readable() const { return help_.ok(); }
    HelpPage* page() const { return page_; }
    QTreeWidget* contents() const { return contents_; }

    static QUrl urlOf(const std::string& entry);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void showProblem(const QString& reason);
    void fillContents();
    void markCurrentInContents(const QUrl& url);
    void goHome();

    help::CompiledHelp help_ = help::CompiledHelp::fromBytes({});
    std::filesystem::path file_;
    QSplitter* splitter_ = nullptr;
    QTreeWidget* contents_ = nullptr;
    HelpPage* page_ = nullptr;
    QAction* back_ = nullptr;
    QAction* forward_ = nullptr;
    QAction* home_ = nullptr;
};

// The platform's help service: one help window, reused and brought to the
// front by every request. It belongs to its owner window and closes with it.
class HelpViewer {
  public:
    HelpViewer();
    ~HelpViewer();
    HelpViewer(const HelpViewer&) = delete;
    HelpViewer& operator=(const HelpViewer&) = delete;

    // Shows `file` (a path on this machine) on its default page and brings
    // the window to the front. A window already showing the same readable
    // file is only brought to the front, keeping the reader's place.
    void show(const std::filesystem::path& file, QWidget* owner);
    void close();

    HelpWindow* window() const { return window_; }

  private:
    QPointer<HelpWindow> window_;
};

}  // namespace platform::qt
