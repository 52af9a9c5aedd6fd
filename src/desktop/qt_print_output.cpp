#include "desktop/qt_print_output.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <algorithm>
#include <memory>

#include "desktop/gui_thread.h"
#include "desktop/look.h"
#include "desktop/page_painter.h"
#include "desktop/preview_window.h"
#include "desktop/typed_names.h"
#include "platform/os/company_files.h"
#include "platform/os/file.h"
#include "platform/values/failure.h"

namespace rqau::desktop {
namespace {

constexpr int kLogoPixels = 256;  // about 300 an inch where reports show it

void on_main_thread(const std::function<void(QWidget* parent)>& work) {
    await_gui([&](QWidget* parent, const std::function<void()>& done) {
        work(parent);
        done();
    });
}

PreviewWindow::Choice next_choice(PreviewWindow& window) {
    PreviewWindow::Choice choice{};
    await_gui([&](QWidget*, const std::function<void()>& done) {
        window.ask([&choice, done](PreviewWindow::Choice chosen) {
            choice = chosen;
            done();
        });
    });
    return choice;
}

QPageLayout page_layout(const print::Paper& paper) {
    const auto [narrow, wide] = std::minmax(paper.width, paper.height);
    return {QPageSize(QSizeF(narrow, wide) / print::kUnitsPerInch, QPageSize::Inch),
            paper.width > paper.height ? QPageLayout::Landscape : QPageLayout::Portrait,
            QMarginsF()};
}

// Pages `first` to `last`, counted from 1, reduced when the device's page is the smaller.
bool paint_pages(const print::Document& document, QPagedPaintDevice& device, int first, int last) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const double scale = std::min({1.0 * device.logicalDpiX() / print::kUnitsPerInch,
                                   1.0 * device.width() / document.paper.width,
                                   1.0 * device.height() / document.paper.height});
    const PagePainter pages(document);
    for (int number = first; number <= last; ++number) {
        if (number > first && !device.newPage()) return false;
        pages.paint(painter, document.pages[number - 1], scale);
    }
    return painter.end();
}

int page_count(const print::Document& document) {
    return static_cast<int>(document.pages.size());
}

// An earlier file of that name stays as it was unless the new one is complete.
void write_pdf(const print::Document& document, const std::string& path) {
    // Qt writes it itself, and renames it over what has the name.
    os::refuse_guarded(path, os::Access::write);
    QSaveFile file(qt_text(path));
    if (file.open(QIODevice::WriteOnly)) {
        QPdfWriter pdf(&file);
        pdf.setTitle(qt_text(document.title));
        pdf.setCreator("RQAU");
        pdf.setPageLayout(page_layout(document.paper));
        if (paint_pages(document, pdf, 1, page_count(document)) && file.commit()) return;
    }
    throw Failure("No se pudo crear el archivo " + path);
}

// False when the user cancels. `pdf` goes in the dialog's own entry for the file, which only its
// PDF choice reads: naming the printer's output file would turn a real printer into a PDF.
bool choose_printer(QPrinter& printer, int pages, const QString& pdf) {
    bool accepted = false;
    run_dialog(
        [&](QWidget* parent) {
            auto* dialog = new QPrintDialog(&printer, parent);
            dialog->setMinMax(1, pages);
            guard_print_dialog(*dialog);
            auto* file = dialog->findChild<QLineEdit*>("filename");
            if (file != nullptr && !pdf.isEmpty()) file->setText(pdf);
            return dialog;
        },
        [&](QDialog&, int result) { accepted = result == QDialog::Accepted; });
    return accepted;
}

void close_preview(PreviewWindow* window) {
    if (window) on_main_thread([window](QWidget*) { delete window; });
}

using ShownPreview = std::unique_ptr<PreviewWindow, decltype(&close_preview)>;

}  // namespace

void QtPrintOutput::keep(const print::Document& document, PreviewWindow* window) {
    const std::lock_guard lock(mutex_);
    kept_[std::this_thread::get_id()] = {&document, window};
}

PreviewWindow* QtPrintOutput::take_kept(const print::Document& document) {
    std::unique_lock lock(mutex_);
    const auto found = kept_.find(std::this_thread::get_id());
    if (found == kept_.end()) return nullptr;
    const Kept kept = found->second;
    kept_.erase(found);
    lock.unlock();
    if (kept.document == &document) return kept.window;
    close_preview(kept.window);
    return nullptr;
}

bool QtPrintOutput::preview(const print::Document& document, const print::PrintJob& job,
                            print::PreviewSettings& settings,
                            const std::optional<print::PreviewAction>& extra) {
    using Choice = PreviewWindow::Choice;
    ShownPreview window(take_kept(document), close_preview);
    if (!window) {
        const auto owner = std::this_thread::get_id();
        on_main_thread([&](QWidget* parent) {
            window.reset(new PreviewWindow(document, job, settings, extra ? extra->label : ""));
            window->setParent(parent, Qt::Window);
            window->setWindowModality(parent ? Qt::WindowModal : Qt::NonModal);
            add_window(owner, window.get());
            window->showMaximized();
            window->activateWindow();
        });
    }
    // Left as the user left it, even when extra->run() throws.
    const auto remember = [&] { on_main_thread([&](QWidget*) { settings = window->settings(); }); };
    try {
        for (;;) {
            const auto choice = next_choice(*window);
            if (choice == Choice::extra) {
                extra->run();
                continue;
            }
            remember();
            if (choice == Choice::print) keep(document, window.release());
            return choice == Choice::print;
        }
    } catch (...) {
        remember();
        throw;
    }
}

bool QtPrintOutput::print(const print::Document& document, const print::PrintJob& job) {
    // Closed once the pages are printed, or could not be.
    ShownPreview asking(take_kept(document), close_preview);
    if (!job.file.empty()) {
        write_pdf(document, job.file);
        return true;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(qt_text(document.title));
    printer.setPageLayout(page_layout(document.paper));
    printer.setCopyCount(std::max(job.copies, 1));
    // The dialog's PDF would go in the user's folder, or the one the program started in.
    QString pdf;
    if (!job.folder.empty()) {
        // A title's slash would name a folder.
        QString name = document.title.empty() ? "print" : qt_text(document.title);
        name.replace('/', '_').replace('\\', '_');
        pdf = QDir(qt_text(job.folder)).filePath(name + ".pdf");
    }
    const int pages = page_count(document);
    if (!choose_printer(printer, pages, pdf)) {
        if (asking) keep(document, asking.release());
        return false;
    }
    // The PDF that the dialog names, which Qt opens itself.
    if (!printer.outputFileName().isEmpty()) {
        os::refuse_guarded(printer.outputFileName().toStdString(), os::Access::write);
    }

    const bool ranged = printer.printRange() == QPrinter::PageRange;
    const int first = ranged ? std::clamp(printer.fromPage(), 1, pages) : 1;
    const int last = ranged ? std::clamp(printer.toPage(), first, pages) : pages;
    if (!paint_pages(document, printer, first, last) || printer.printerState() == QPrinter::Error) {
        throw Failure("No se pudo imprimir el reporte");
    }
    return true;
}

// Read through the system's files, which take neither a pipe nor a device, nor more than a picture
// can need.
std::optional<print::Bitmap> QtPrintOutput::read_logo(const std::string& path) {
    constexpr std::size_t kLongestPicture = 64 * 1024 * 1024;
    std::string bytes;
    try {
        bytes = os::read_file(path, kLongestPicture);
    } catch (const os::Error&) {
        return std::nullopt;
    }
    // The suffix is tried first, as when a picture is opened by its name; one that its suffix
    // misnames, such as a PNG called .jpg, is then read by what it holds.
    const QByteArray data = QByteArray::fromRawData(bytes.data(), std::ssize(bytes));
    const QByteArray suffix = QFileInfo(qt_text(path)).suffix().toLatin1();
    QImage source = QImage::fromData(data, suffix.isEmpty() ? nullptr : suffix.constData());
    if (source.isNull() && !suffix.isEmpty()) source = QImage::fromData(data);
    if (source.isNull()) return std::nullopt;
    if (std::max(source.width(), source.height()) > kLogoPixels) {
        source =
            source.scaled(kLogoPixels, kLogoPixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    QImage on_paper(source.size(), QImage::Format_RGB888);
    on_paper.fill(Qt::white);
    QPainter(&on_paper).drawImage(0, 0, source);

    print::Bitmap logo{on_paper.width(), on_paper.height()};
    for (int y = 0; y < logo.height; ++y) {
        const uchar* row = on_paper.constScanLine(y);
        logo.pixels.insert(logo.pixels.end(), row, row + qsizetype{3} * logo.width);
    }
    return logo;
}

}  // namespace rqau::desktop
