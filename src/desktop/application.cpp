/*
 * Runs the program's work on a thread of its own while the main thread keeps Qt's event loop, and
 * carries windows and dialogs between the two. A screen and the calls it posts share one block of
 * state: the worker leaves a view there, and the main thread takes it to make or redraw the
 * widget. The application must exist before its desktop is used, and run() returns only after the
 * worker has ended.
 */
#include "desktop/application.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QPointer>
#include <clocale>
#include <mutex>
#include <thread>
#include <utility>

#include "desktop/dialogs.h"
#include "desktop/gui_thread.h"
#include "desktop/look.h"
#include "desktop/qt_print_output.h"
#include "desktop/window_widget.h"

namespace rqau::desktop {
namespace {

// Leaves each view for the main thread, which draws only the latest.
class QtScreen final : public ui::Screen {
public:
    explicit QtScreen(std::shared_ptr<ui::Inbox> inbox) { shared_->inbox = std::move(inbox); }

    ~QtScreen() override {
        // The posted call holds the shared state, which so outlives this screen. The widget is
        // null if no view was ever shown or Qt has deleted it.
        post_to_gui([shared = shared_] {
            if (shared->widget) shared->widget->take_away();
        });
    }

    void draw(ui::WindowView view) override {
        const std::lock_guard lock(shared_->mutex);
        // A view still waiting means a call is already posted, so three quick draws post once and
        // show the third. The lock keeps that call from looking before the view is stored.
        if (!shared_->latest) post_to_gui([shared = shared_] { shared->show_latest(); });
        shared_->latest = std::move(view);
    }

private:
    struct Shared {
        void show_latest() {
            std::unique_lock lock(mutex);
            // Emptying `latest` makes the next draw() post again; the lock is let go before the
            // slow work on widgets, so that draw() need not wait for it.
            ui::WindowView view = *std::exchange(latest, std::nullopt);
            lock.unlock();
            if (!widget) {
                widget = new WindowWidget(view, inbox, front_window(owner));
                add_window(owner, widget);
            }
            widget->draw(std::move(view));
        }

        // Taken as the screen is made, so it names the thread that opened it, not the main one.
        const std::thread::id owner = std::this_thread::get_id();
        std::shared_ptr<ui::Inbox> inbox;
        std::mutex mutex;
        std::optional<ui::WindowView> latest;
        QPointer<WindowWidget> widget;  // main thread only
    };

    const std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

class QtDesktop final : public ui::Desktop {
public:
    void clipboard(std::string_view text) override {
        // Converted before posting, as the caller's text may be gone when the call runs.
        post_to_gui([copy = qt_text(text)] { QApplication::clipboard()->setText(copy); });
    }
    print::Output& print_output() override { return print_output_; }
    std::unique_ptr<ui::Screen> open_screen(std::shared_ptr<ui::Inbox> inbox) override {
        return std::make_unique<QtScreen>(std::move(inbox));
    }

private:
    ui::Answer show_message(const ui::Message& message) override { return message_dialog(message); }
    bool show_halt(std::string_view text) override { return halt_dialog(text); }
    std::optional<std::string> show_file_dialog(const ui::FileRequest& request) override {
        return file_dialog(request);
    }
    std::optional<Date> show_calendar(Date date) override { return calendar_dialog(date); }
    std::optional<int> show_popup(const std::vector<std::string>& items) override {
        return popup_menu(items);
    }

    QtPrintOutput print_output_;
};

}  // namespace

bool display_available() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// QApplication keeps referring to argc and argv, so they are declared before it and destroyed
// after it.
struct Application::Parts {
    int argc = 1;
    char name[5] = "rqau";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> own_application;
    QtDesktop desktop;
};

Application::Application() : parts_(std::make_unique<Parts>()) {
    if (!qApp) parts_->own_application = std::make_unique<QApplication>(parts_->argc, parts_->argv);
    // Qt has adopted the user's locale, in which C libraries would write 1,5 into SQL and files.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setQuitOnLastWindowClosed(false);
    dress(*qApp);
    dress_dialogs(*qApp);
}

Application::~Application() = default;

ui::Desktop& Application::desktop() {
    return parts_->desktop;
}

void Application::run(const std::function<void()>& work) {
    QEventLoop loop;
    bool over = false;
    std::exception_ptr thrown;
    std::thread worker([&] {
        try {
            // An exception that left the thread's function would end the program.
            work();
        } catch (...) {
            thrown = std::current_exception();
        }
        // Posted so that `over` changes on the main thread, which alone reads it; run() cannot
        // return before this call, so its references hold.
        post_to_gui([&] {
            over = true;
            loop.quit();
        });
    });
    while (!over) loop.exec();
    worker.join();
    // Widgets left to deleteLater() go now, before run() returns or throws.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (thrown) std::rethrow_exception(thrown);
}

}  // namespace rqau::desktop
