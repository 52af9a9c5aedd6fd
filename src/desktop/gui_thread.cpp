/*
 * Lets other threads run work on the main thread and wait for its outcome. run_dialog() rests on
 * await_gui(), which rests on post_to_gui(), so the main thread's event loop has to be running.
 * await_gui() must be called from another thread, or it would block the very loop that it waits
 * for. The list of open windows has no lock, because only the main thread touches it.
 */
#include "desktop/gui_thread.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPointer>
#include <future>
#include <memory>
#include <utility>
#include <vector>

namespace rqau::desktop {
namespace {

struct OwnedWindow {
    std::thread::id owner;
    QPointer<QWidget> window;
};

std::vector<OwnedWindow>& open_windows() {
    static std::vector<OwnedWindow> windows;
    // A QPointer turns null when its window is destroyed, so callers get only live windows.
    std::erase_if(windows, [](const OwnedWindow& entry) { return entry.window.isNull(); });
    return windows;
}

}  // namespace

void post_to_gui(std::function<void()> work) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

void await_gui(const std::function<void(QWidget*, std::function<void()>)>& start) {
    struct Wait {
        std::promise<void> over;
        std::exception_ptr thrown;
        bool released = false;
    };
    const auto wait = std::make_shared<Wait>();
    std::future<void> over = wait->over.get_future();
    // Posted, so that whoever calls it has let go of the waiting thread's data by then.
    const auto done = [wait] {
        // Only the first call counts: a second set_value() would throw.
        if (!std::exchange(wait->released, true)) post_to_gui([wait] { wait->over.set_value(); });
    };
    // `start` can go by reference, as the caller waits until `done`. The owner is taken here,
    // since inside the lambda the current thread is the main one.
    post_to_gui([&start, wait, done, owner = std::this_thread::get_id()] {
        try {
            start(front_window(owner), done);
        } catch (...) {
            wait->thrown = std::current_exception();
            done();
        }
    });
    over.wait();
    if (wait->thrown) std::rethrow_exception(wait->thrown);
}

void run_dialog(const std::function<QDialog*(QWidget*)>& make,
                const std::function<void(QDialog&, int)>& read) {
    const std::thread::id owner = std::this_thread::get_id();
    await_gui([&](QWidget* parent, const std::function<void()>& done) {
        QDialog* dialog = make(parent);
        // Without a parent, a modal dialog would block every other thread's windows.
        dialog->setWindowModality(parent ? Qt::WindowModal : Qt::NonModal);
        const auto finish = [&read, dialog, done](int result) {
            read(*dialog, result);
            // The dialog is still emitting finished, so it must outlive this call.
            dialog->deleteLater();
            done();
        };
        QObject::connect(dialog, &QDialog::finished, dialog, finish, Qt::SingleShotConnection);
        add_window(owner, dialog);
        dialog->show();
        dialog->activateWindow();
    });
}

void add_window(std::thread::id owner, QWidget* window) {
    open_windows().push_back({owner, window});
}

QWidget* front_window(std::thread::id owner) {
    QWidget* front = nullptr;
    for (const OwnedWindow& entry : open_windows()) {
        // The last one added wins: with the third of three windows hidden, the second is the
        // front.
        if (entry.owner == owner && entry.window->isVisible()) front = entry.window;
    }
    return front;
}

}  // namespace rqau::desktop
