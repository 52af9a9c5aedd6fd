// How a procedure's thread reaches the main thread, where every widget lives.
#pragma once

#include <functional>
#include <thread>

class QDialog;
class QWidget;

namespace rqau::desktop {

// Has the main thread run `work`, in the order of posting, and does not wait for it.
void post_to_gui(std::function<void()> work);

// Has the main thread run `start`, and waits until it, or something that it set up, calls `done`.
// `parent` is the calling thread's front window, or null. No event loop is nested, so the dialogs
// of several threads can close in any order.
void await_gui(const std::function<void(QWidget* parent, std::function<void()> done)>& start);

// Shows the dialog that `make` creates, modal to the calling thread's windows alone, and waits for
// it. `read` gets its result code before it is deleted. Both run on the main thread.
void run_dialog(const std::function<QDialog*(QWidget* parent)>& make,
                const std::function<void(QDialog& dialog, int result)>& read);

// Main thread only: the windows that each thread has open.
void add_window(std::thread::id owner, QWidget* window);
QWidget* front_window(std::thread::id owner);

}  // namespace rqau::desktop
