// SPDX-License-Identifier: GPL-3.0-or-later
// A small visual designer for forms of round buttons: the stones are made by
// class id through the component run time, a click selects one (Ctrl+click
// adds it to the selection or takes it out), Properties (F4, or a double
// click) opens the property sheet of the selection, and the form is saved to
// and opened from a form file. A form file may be named on the command line.

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <map>
#include <memory>
#include <string>

#include "platform/component/design_form.h"
#include "platform/component/property_sheet.h"
#include "platform/qt/control_site_widget.h"
#include "platform/qt/program_options.h"
#include "platform/qt/property_sheet_dialog.h"
#include "platform/qt/qt_conversions.h"
#include "platform/qt/qt_translations.h"
#include "platform/qt/twips.h"
#include "platform/text/translation.h"

namespace {

using platform::ControlSite;
using platform::qt::TwipsScale;

// Class id addStone passes to the form for each new stone.
constexpr auto kRoundButton = platform::com::guid("{BE8AC802-C313-4448-BAA4-09FB0DA9AF1C}");
// Stone size and gap in twips, shared by the canvas's minimum size and addStone's grid.
constexpr float kStone = 1935;
constexpr float kGap = 300;
// Read at each use: the catalogue is chosen in main, after static set-up.
QString title() {
    return platform::qt::toQString(platform::tr("Orbkey designer"));
}

// The form's surface: it draws a frame with grab handles around each selected
// control, and a click on it away from every control clears the selection.
class Canvas final : public QWidget {
  public:
    // A grey surface that is at least large enough for four columns by two rows of stones, the
    // grid addStone fills.
    Canvas(platform::com::DesignForm& form, QWidget* parent) : QWidget(parent), form_(form) {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
        setPalette(p);
        setMinimumSize(TwipsScale::toPixelsRounded(kGap + 4 * (kStone + kGap)),
                       TwipsScale::toPixelsRounded(kGap + 2 * (kStone + kGap)));
    }

  protected:
    // Draws only selection marks, since the stones are child widgets that paint themselves. Each
    // frame lies 3 pixels outside the site's rect, and eight 7 × 7 handles are centred on its
    // corners and side midpoints.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        for (const ControlSite* site : form_.selection()) {
            const QRect r = TwipsScale::toPixels(site->rect()).adjusted(-3, -3, 2, 2);
            // The first site in selection() gets a black frame; the rest get dark grey frames and
            // white handles.
            const bool first = site == form_.selection().front();
            painter.setPen(QPen(first ? Qt::black : Qt::darkGray, 1, Qt::DashLine));
            painter.drawRect(r);
            // The first of the selection has filled handles, as its own page shows it.
            const QColor handle = first ? Qt::black : Qt::white;
            for (const QPoint& corner :
                 {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight(), QPoint(r.center().x(), r.top()),
                  QPoint(r.center().x(), r.bottom()), QPoint(r.left(), r.center().y()),
                  QPoint(r.right(), r.center().y())}) {
                const QRect h(corner - QPoint(3, 3), QSize(7, 7));
                painter.fillRect(h, handle);
                painter.setPen(Qt::black);
                painter.drawRect(h);
            }
        }
    }
    // A press reaches the canvas only when it misses every stone, because the stone filter
    // swallows presses on stones; the form gets no site and the Ctrl state.
    void mousePressEvent(QMouseEvent* event) override {
        form_.click(nullptr, event->modifiers().testFlag(Qt::ControlModifier));
    }

  private:
    // The form belongs to the Designer that creates this canvas.
    platform::com::DesignForm& form_;
};

class Designer final : public QMainWindow {
  public:
    // The form's callbacks are set before any stone exists. canvas_ is created first because
    // showStone parents each stone's widget to it.
    explicit Designer(platform::com::ComponentRuntime& runtime) : runtime_(runtime), form_(runtime) {
        canvas_ = new Canvas(form_, this);
        setCentralWidget(canvas_);
        form_.onControlAdded = [this](ControlSite& site) { showStone(site); };
        // Deleting each widget also deletes its StoneFilter, which is its child; the map is then
        // emptied so no stale site pointers remain.
        form_.onCleared = [this] {
            for (const auto& [site, widget] : widgets_) {
                delete widget;
            }
            widgets_.clear();
        };
        // Repaints the selection frames and lists the selected names on the status bar, in
        // selection order.
        form_.onSelectionChanged = [this] {
            canvas_->update();
            QStringList names;
            for (const ControlSite* s : form_.selection()) {
                names << platform::qt::toQString(s->name());
            }
            statusBar()->showMessage(
                names.isEmpty() ? platform::qt::toQString(platform::tr("Nothing selected"))
                                : platform::qt::toQString(platform::fill(
                                      platform::tr("%1 selected"),
                                      {platform::qt::toStdString(names.join(QStringLiteral(", ")))})));
        };

        // Every menu entry calls a member through a lambda with a standard shortcut; Insert adds a
        // stone and F4 opens the property sheet.
        QMenu* file = menuBar()->addMenu(platform::qt::toQString(platform::tr("&File")));
        file->addAction(platform::qt::toQString(platform::tr("&New")), QKeySequence::New, this,
                        [this] { newForm(); });
        file->addAction(platform::qt::toQString(platform::tr("&Open...")), QKeySequence::Open, this,
                        [this] { openForm(); });
        file->addAction(platform::qt::toQString(platform::tr("&Save")), QKeySequence::Save, this,
                        [this] { saveForm(false); });
        file->addAction(platform::qt::toQString(platform::tr("Save &As...")), QKeySequence::SaveAs, this,
                        [this] { saveForm(true); });
        file->addSeparator();
        file->addAction(platform::qt::toQString(platform::tr("E&xit")), QKeySequence::Quit, this,
                        [this] { close(); });
        QMenu* edit = menuBar()->addMenu(platform::qt::toQString(platform::tr("&Edit")));
        edit->addAction(platform::qt::toQString(platform::tr("&Add RoundButton")),
                        QKeySequence(Qt::Key_Insert), this, [this] { addStone(); });
        edit->addAction(platform::qt::toQString(platform::tr("&Properties...")), QKeySequence(Qt::Key_F4),
                        this, [this] { properties(); });
        statusBar()->showMessage(platform::qt::toQString(
            platform::tr("Click a stone to select it; Ctrl+click to add to the selection")));
        setTitle();
    }

    // Starts an unsaved form of four stones. addStone selects each stone as it adds it, so the
    // final click clears the selection.
    void newForm() {
        form_.clear();
        path_.clear();
        for (int i = 0; i < 4; ++i) {
            addStone();
        }
        form_.click(nullptr, false);
        setTitle();
    }

    // Returns whether the file was read without error; on an error the warning is shown before the
    // title is updated.
    bool open(const QString& path) {
        const auto status = form_.open(path.toStdString());
        if (!status.ok()) {
            QMessageBox::warning(this, title(), platform::qt::toQString(status.message));
            // A stone whose own read failed is on the form even so; an unreadable file changed nothing.
        }
        // The path is kept when the file was read, or when some stones came from it, so Save
        // writes back to that file.
        if (status.ok() || !form_.controls().empty()) {
            path_ = path;
        }
        // No stone is selected after opening, however the read went.
        form_.click(nullptr, false);
        setTitle();
        return status.ok();
    }

  private:
    // An empty path_ means the form has no file yet, so the title shows the bare name.
    void setTitle() { setWindowTitle(path_.isEmpty() ? title() : title() + QStringLiteral(" - ") + path_); }

    // Called by the form for each added control. The widget is shown explicitly because the canvas
    // may already be visible, and the filter is parented to the widget so it is deleted with it.
    void showStone(ControlSite& site) {
        QWidget* w = platform::qt::createControlSiteWidget(site, canvas_);
        w->show();
        w->installEventFilter(new StoneFilter(*this, site, w));
        widgets_[&site] = w;
    }

    // Places stone n in column n % 4 and row (n / 4) % 2. The fifth stone (n = 4) goes to column
    // 0, row 1, at 300, 2535 twips, and positions repeat from the ninth stone on.
    void addStone() {
        const std::size_t n = form_.controls().size();
        const platform::TwipsRect rect{kGap + static_cast<float>(n % 4) * (kStone + kGap),
                                       kGap + static_cast<float>((n / 4) % 2) * (kStone + kGap), kStone,
                                       kStone};
        const auto made = form_.add(kRoundButton, rect);
        if (!made.ok()) {
            QMessageBox::critical(this, title(), platform::qt::toQString(made.status().message));
            return;
        }
        // A successful add leaves the new stone as the only one selected.
        form_.click(*made, false);
    }

    // Opens one property sheet for the whole selection, or says that nothing is selected; the
    // canvas is repainted once the modal dialog closes.
    void properties() {
        if (form_.selection().empty()) {
            QMessageBox::information(this, title(),
                                     platform::qt::toQString(platform::tr("Select a stone first.")));
            return;
        }
        auto sheet = platform::com::PropertySheet::open(runtime_, form_.selection());
        if (!sheet.ok()) {
            QMessageBox::warning(this, title(), platform::qt::toQString(sheet.status().message));
            return;
        }
        // The dialog takes over the sheet and runs modally.
        platform::qt::PropertySheetDialog dialog(std::move(*sheet), this);
        dialog.exec();
        canvas_->update();
    }

    // The dialog starts at the current form's path; a cancelled dialog gives an empty path and
    // nothing changes.
    void openForm() {
        const QString path = QFileDialog::getOpenFileName(
            this, platform::qt::toQString(platform::tr("Open Form")), path_,
            platform::qt::toQString(platform::tr("Forms (*.frm);;All files (*)")));
        if (!path.isEmpty()) {
            open(path);
        }
    }

    // Save reuses path_ unless there is none, while Save As always asks. After a cancelled dialog
    // or a failed save, path_ and the title stay as they were.
    void saveForm(bool askName) {
        QString path = path_;
        if (askName || path.isEmpty()) {
            path = QFileDialog::getSaveFileName(
                this, platform::qt::toQString(platform::tr("Save Form")), path_,
                platform::qt::toQString(platform::tr("Forms (*.frm);;All files (*)")));
        }
        if (path.isEmpty()) {
            return;
        }
        if (const auto status = form_.save(path.toStdString()); !status.ok()) {
            QMessageBox::warning(this, title(), platform::qt::toQString(status.message));
            return;
        }
        path_ = path;
        setTitle();
        statusBar()->showMessage(platform::qt::toQString(
            platform::fill(platform::tr("Saved %1"), {platform::qt::toStdString(path_)})));
    }

    // In design mode a click selects the stone instead of reaching it.
    class StoneFilter final : public QObject {
      public:
        // The parent is the stone's widget, so the filter is deleted with it.
        StoneFilter(Designer& designer, ControlSite& site, QObject* parent)
            : QObject(parent), designer_(designer), site_(site) {}

      protected:
        // Returning true keeps the event from the stone. A press selects the stone, a double click
        // opens the properties and a release is dropped; every other event reaches the stone as
        // usual.
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::MouseButtonPress) {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                // A nested class may use the Designer's private form_.
                designer_.form_.click(&site_, mouse->modifiers().testFlag(Qt::ControlModifier));
                return true;
            }
            if (event->type() == QEvent::MouseButtonDblClick) {
                designer_.properties();
                return true;
            }
            return event->type() == QEvent::MouseButtonRelease;
        }

      private:
        Designer& designer_;
        ControlSite& site_;
    };

    // The runtime must outlive the designer; main declares it in an outer scope.
    platform::com::ComponentRuntime& runtime_;
    platform::com::DesignForm form_;
    Canvas* canvas_ = nullptr;
    // Maps each site to its widget so onCleared can delete them all.
    std::map<ControlSite*, QWidget*> widgets_;
    QString path_;
};

}  // namespace

int main(int argc, char** argv) {
    // Chooses the language before any tr call, so title() and the usage text use that catalogue.
    const std::string language = platform::chooseLanguage({}, WADEWAY_INSTALLED_LOCALE_DIR);
    const platform::qt::ProgramUsage usage{
        .command = "orbkey-designer",
        .version = WADEWAY_VERSION,
        .synopsis = "[FORM]",
        .summary =
            platform::tr("A designer for forms of round buttons: select stones, edit them in their property\n"
                         "sheet, save and open the form (FORM, a form file saved before)."),
        .maxOperands = 1,
    };
    platform::qt::ProgramOptions options;
    // A status of zero or more ends the program with that status before any window is made; a
    // negative one goes on to start the designer.
    if (const int status = platform::qt::settleStart(usage, argc, argv, options); status >= 0) {
        return status;
    }
    QApplication app(argc, argv);
    platform::qt::installQtTranslations(app, language);
    platform::qt::installFontSubstitutions();
    platform::com::ComponentRuntime runtime;
    int result = 0;
    {
        Designer designer(runtime);
        // A form named on the command line is opened instead of a new one; a failed open still
        // shows the designer, after its warning.
        if (!options.operands.empty()) {
            designer.open(QString::fromLocal8Bit(options.operands.front().c_str()));
        } else {
            designer.newForm();
        }
        designer.show();
        result = QApplication::exec();
    }
    return result;
}
