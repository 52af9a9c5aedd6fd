/*
 * Shows a document one page at a time on a scrolled sheet and hands the user's choice to whoever
 * asked for it. The page box and the zoom box hold the state: a change in either, or a new
 * viewport size, leads to show_page(), which works out the scale and redraws the sheet. Menu and
 * toolbar share their actions, and printing, the extra action and closing all go through choose(),
 * which answers one ask() and then waits for the next.
 */
#include "desktop/preview_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <algorithm>
#include <utility>

#include "desktop/look.h"
#include "desktop/page_painter.h"

namespace rqau::desktop {
namespace {

using print::PreviewSettings;

// In ascending order, which the binary searches of step_zoom() need. Each is also an entry of the
// zoom box, so findData() finds whatever a step lands on.
constexpr int kZooms[] = {25, 50, 75, 100, 125, 150, 200, 300, 400};
constexpr int kPaperMargin = 12;  // pixels around the paper

}  // namespace

class PreviewWindow::Sheet : public QWidget {
public:
    explicit Sheet(const print::Document& document) : document_(document), painter_(document) {}

    // `scale` is in pixels per unit of the document. A page of the same size leaves resize() with
    // nothing to do, so update() is what draws the new page.
    void show_page(std::size_t index, double scale) {
        index_ = index;
        scale_ = scale;
        resize(paper() + QSize(2 * kPaperMargin, 2 * kPaperMargin));
        update();
    }

private:
    QSize paper() const { return QSize(document_.paper.width, document_.paper.height) * scale_; }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.translate(kPaperMargin, kPaperMargin);
        // The shadow goes first, 3 pixels down and right; the paper then covers all but a strip
        // along two edges, which the margin has room for.
        painter.fillRect(QRect(QPoint(3, 3), paper()), palette().shadow());
        painter.fillRect(QRect(QPoint(), paper()), Qt::white);
        // A document without pages shows as blank paper.
        if (index_ < document_.pages.size())
            painter_.paint(painter, document_.pages[index_], scale_);
    }

    const print::Document& document_;
    PagePainter painter_;
    std::size_t index_ = 0;
    double scale_ = 0;
};

PreviewWindow::PreviewWindow(const print::Document& document, const print::PrintJob& job,
                             const PreviewSettings& settings, const std::string& extra_label)
    : document_(document),
      tools_(addToolBar("Herramientas")),
      scroll_(new QScrollArea),
      sheet_(new Sheet(document)),
      page_(new QSpinBox),
      zoom_(new QComboBox) {
    setWindowTitle("Vista previa - " + qt_text(document.title));
    setProperty("idle", false);  // as a procedure's window has it: true while it waits for the user
    setContextMenuPolicy(Qt::NoContextMenu);
    // The size to return to when the window is shown maximized; settings() reads it back in the
    // same sense.
    resize(settings.width, settings.height);
    tools_->setMovable(false);
    tools_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    scroll_->setWidget(sheet_);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    // Always there, or fitting the width would make it come and go.
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setCentralWidget(scroll_);

    add_file_actions(job, extra_label);
    add_paging();
    add_zoom(settings.zoom);
    // No page has been shown yet: the viewport's first resize does it, once there is a size to
    // fit.
    scroll_->viewport()->installEventFilter(this);
    scroll_->setFocus();
}

void PreviewWindow::ask(std::function<void(Choice)> chosen) {
    chosen_ = std::move(chosen);
    setProperty("idle", true);
}

PreviewSettings PreviewWindow::settings() const {
    const QSize restored = isMaximized() ? normalGeometry().size() : size();
    PreviewSettings settings{.zoom = zoom_->currentData().toInt()};
    // Without a usable size, the defaults of PreviewSettings stay.
    if (!restored.isEmpty()) {
        settings.width = restored.width();
        settings.height = restored.height();
    }
    return settings;
}

void PreviewWindow::add_file_actions(const print::PrintJob& job, const std::string& extra_label) {
    QMenu* menu = menuBar()->addMenu("&Archivo");
    tools_->addAction(add_action(menu, job.file.empty() ? "&Imprimir" : "&Guardar PDF",
                                 QKeySequence::Print, [this] { choose(Choice::print); }));
    if (!extra_label.empty()) {
        tools_->addAction(add_action(menu, qt_text(extra_label), Qt::CTRL | Qt::Key_E,
                                     [this] { choose(Choice::extra); }));
    }
    tools_->addAction(
        add_action(menu, "&Salir", Qt::Key_Escape, [this] { choose(Choice::close); }));

    auto* destination =
        new QLabel(job.file.empty() ? QString("Copias: %1").arg(job.copies)
                                    : "Pulse «Guardar PDF» para escribir " + qt_text(job.file));
    // A file name that looks like markup would otherwise be shown as rich text.
    destination->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(destination);
}

void PreviewWindow::add_paging() {
    const int pages = static_cast<int>(document_.pages.size());
    // The range stays valid with no pages, and is set before the signal is connected, so that it
    // draws nothing.
    page_->setRange(1, std::max(pages, 1));
    page_->setPrefix("Página ");
    page_->setSuffix(QString(" de %1").arg(pages));
    page_->setButtonSymbols(QAbstractSpinBox::NoButtons);
    page_->setAlignment(Qt::AlignCenter);
    // Typing 12 goes straight to page 12, without showing page 1 on the way.
    page_->setKeyboardTracking(false);
    connect(page_, &QSpinBox::valueChanged, this, [this] {
        show_page();
        scroll_->verticalScrollBar()->setValue(0);
    });

    QMenu* menu = menuBar()->addMenu("&Página");
    const auto add_move = [&](const char* text, const QKeySequence& key,
                              QStyle::StandardPixmap icon, int step) {
        QAction* action =
            add_action(menu, text, key, [this, step] { page_->setValue(page_->value() + step); });
        action->setIcon(style()->standardIcon(icon));
        tools_->addAction(action);
    };
    tools_->addSeparator();
    // The spin box clamps to its range, so a step of all the pages reaches either end: from page 3
    // of 5, -5 gives 1 and +5 gives 5.
    add_move("&Primera", Qt::Key_Home, QStyle::SP_MediaSkipBackward, -pages);
    add_move("&Anterior", Qt::Key_PageUp, QStyle::SP_MediaSeekBackward, -1);
    tools_->addWidget(page_);
    add_move("&Siguiente", Qt::Key_PageDown, QStyle::SP_MediaSeekForward, 1);
    add_move("Ú&ltima", Qt::Key_End, QStyle::SP_MediaSkipForward, pages);
}

void PreviewWindow::add_zoom(int zoom) {
    zoom_->addItem("Ancho de página", PreviewSettings::kPageWidth);
    zoom_->addItem("Página completa", PreviewSettings::kWholePage);
    for (const int percent : kZooms) zoom_->addItem(QString("%1 %").arg(percent), percent);
    // A zoom that is not in the list, such as 110, falls back to the first entry, the page's
    // width.
    zoom_->setCurrentIndex(std::max(zoom_->findData(zoom), 0));
    connect(zoom_, &QComboBox::currentIndexChanged, this, [this] { show_page(); });

    QMenu* menu = menuBar()->addMenu("&Zoom");
    tools_->addSeparator();
    tools_->addAction(add_action(menu, "A&lejar", Qt::Key_Minus, [this] { step_zoom(-1); }));
    tools_->addWidget(zoom_);
    tools_->addAction(add_action(menu, "A&cercar", Qt::Key_Plus, [this] { step_zoom(1); }));
}

QAction* PreviewWindow::add_action(QMenu* menu, const QString& text, const QKeySequence& key,
                                   const std::function<void()>& run) {
    QAction* action = menu->addAction(text);
    action->setShortcut(key);
    connect(action, &QAction::triggered, this, run);
    return action;
}

void PreviewWindow::choose(Choice choice) {
    setProperty("idle", false);
    // Emptied before the call, so an ask() made from inside the callback is kept. With nobody
    // asking, the choice is dropped.
    if (chosen_) std::exchange(chosen_, nullptr)(choice);
}

// To the nearest percentage above or below what shows now, which may be a fitted one.
void PreviewWindow::step_zoom(int direction) {
    // Rounded, or a scale a hair under 100 % would step up to 100 and seem stuck. From a fitted
    // 110, up gives 125 and down gives 100; from 100 itself, 125 and 75. Past either end nothing
    // changes.
    const int now = qRound(100 * scale() / actual_scale());
    const int* next = direction > 0 ? std::ranges::upper_bound(kZooms, now)
                                    : std::ranges::lower_bound(kZooms, now);
    if (next == (direction > 0 ? std::end(kZooms) : std::begin(kZooms))) return;
    zoom_->setCurrentIndex(zoom_->findData(direction > 0 ? *next : *(next - 1)));
}

double PreviewWindow::actual_scale() const {
    return static_cast<double>(logicalDpiX()) / print::kUnitsPerInch;
}

// Positive zooms are percentages, so the two fitted modes must have values that are not. The spare
// pixel keeps rounding from making the sheet wider than the viewport, which would bring up a
// horizontal bar: in 825 pixels the paper gets 800 and the sheet takes 824.
double PreviewWindow::scale() const {
    const int zoom = zoom_->currentData().toInt();
    if (zoom > 0) return actual_scale() * zoom / 100;
    const QSizeF room =
        scroll_->viewport()->size() - QSize(2 * kPaperMargin + 1, 2 * kPaperMargin + 1);
    const double across = room.width() / document_.paper.width;
    const double down = room.height() / document_.paper.height;
    return zoom == PreviewSettings::kWholePage ? std::min(across, down) : across;
}

void PreviewWindow::show_page() {
    sheet_->show_page(page_->value() - 1, scale());
}

// Whoever opened the window deletes it.
void PreviewWindow::closeEvent(QCloseEvent* event) {
    // The window stays open until its owner acts on the choice.
    event->ignore();
    choose(Choice::close);
}

bool PreviewWindow::eventFilter(QObject* watched, QEvent* event) {
    // Fitted zooms depend on this size. The event still goes on to the scroll area.
    if (event->type() == QEvent::Resize) show_page();
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace rqau::desktop
