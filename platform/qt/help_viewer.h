#pragma once

#include <QPointer>
#include <QWidget>
#include <filesystem>

class QTextBrowser;

namespace platform::qt {

enum class HelpFormat { Html, PlainText };

struct ShowableHelp {
    std::filesystem::path file;  // empty when there is nothing to show
    HelpFormat format = HelpFormat::Html;
};

// What can be shown for a help file: the file itself when it holds HTML or
// plain text, or else a sibling with its base name and the extension .html,
// .htm or .txt (in that order, letter case ignored). A compiled help file,
// which only its own viewer could read, counts as not there.
ShowableHelp findShowableHelp(const std::filesystem::path& file);

// The help viewer: one window, reused, that shows a help page. It belongs to
// the platform and closes with it.
class HelpViewer {
  public:
    HelpViewer();
    ~HelpViewer();
    HelpViewer(const HelpViewer&) = delete;
    HelpViewer& operator=(const HelpViewer&) = delete;

    // Shows the help for `file` (a path on this machine) and brings the viewer
    // to the front; when there is nothing to show, says so in a message box
    // that names the file.
    void show(const std::filesystem::path& file, QWidget* owner);
    void close();

    QWidget* window() const { return window_; }

  private:
    QPointer<QWidget> window_;
    QTextBrowser* browser_ = nullptr;
};

}  // namespace platform::qt
