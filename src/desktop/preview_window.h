// The print preview: one page at a time, with paging, zoom and the choice to print. It lives on the
// main thread and only tells what the user chose.
#pragma once

#include <QMainWindow>
#include <functional>

#include "platform/print/output.h"

class QComboBox;
class QMenu;
class QScrollArea;
class QSpinBox;
class QToolBar;

namespace rqau::desktop {

class PreviewWindow : public QMainWindow {
public:
    enum class Choice { close, print, extra };

    // The document must outlive the window. An empty `extra_label` offers no extra action.
    PreviewWindow(const print::Document& document, const print::PrintJob& job,
                  const print::PreviewSettings& settings, const std::string& extra_label);

    // Calls `chosen` with the user's next choice, and takes no other until the next `ask`.
    void ask(std::function<void(Choice)> chosen);
    print::PreviewSettings settings() const;

private:
    class Sheet;

    void add_file_actions(const print::PrintJob& job, const std::string& extra_label);
    void add_paging();
    void add_zoom(int zoom);
    QAction* add_action(QMenu* menu, const QString& text, const QKeySequence& key,
                        const std::function<void()>& run);
    void choose(Choice choice);
    void step_zoom(int direction);
    double scale() const;
    double actual_scale() const;
    void show_page();
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    const print::Document& document_;
    std::function<void(Choice)> chosen_;
    QToolBar* tools_;
    QScrollArea* scroll_;
    Sheet* sheet_;
    QSpinBox* page_;
    QComboBox* zoom_;
};

}  // namespace rqau::desktop
