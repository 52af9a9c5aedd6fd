// What procedures need of a screen. There are three desktops: the real one, a scripted one for
// tests, and NoDisplay. One desktop serves all threads; a dialog blocks only the thread that asks.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/print/output.h"
#include "platform/ui/inbox.h"
#include "platform/ui/view.h"
#include "platform/values/date.h"

namespace rqau::ui {

enum class Icon { none, information, question, exclamation, stop };
enum class Answer { ok, yes, no, cancel };

struct Message {
    std::string text;  // '|' breaks a line
    std::string caption;
    Icon icon = Icon::none;
    std::vector<Answer> buttons = {Answer::ok};
    std::optional<Answer> preset;  // the default button; otherwise the first

    // What closing the box answers: cancel or no where there is one.
    Answer refusal() const;
};

// The desktop's side of one window; destroying it takes the window away. It is used on the
// window's thread, and never makes it wait for the screen.
class Screen {
public:
    virtual ~Screen() = default;
    virtual void draw(WindowView view) = 0;
    // Called at each redraw or pass of a run: whether to draw this time. By default, some twenty
    // times a second.
    virtual bool due();
    // How long a wait of so many milliseconds really takes.
    virtual int duration_of(int milliseconds) { return milliseconds; }

private:
    long long next_draw_ = 0;
};

class Desktop {
public:
    virtual ~Desktop() = default;

    // Each dialog first brings the calling thread's windows up to date.
    Answer message(const Message& message);
    Answer message(std::string_view text, std::string_view caption = {}, Icon icon = Icon::none,
                   std::vector<Answer> buttons = {Answer::ok}, std::optional<Answer> preset = {});
    // Shows the text as it is. True to go on, false to end the program.
    [[nodiscard]] bool halt(std::string_view text);
    // In these three, nothing means that the user backed out.
    // A dialog opens on its request's start; a start without a folder, or none, lies in the folder
    // of files().
    std::optional<std::string> choose_file(const FileRequest& request);
    // Opens on today when the date is blank.
    std::optional<Date> calendar(Date date);
    // A menu of searches, at the mouse; gives the item's position from 0.
    std::optional<int> popup(const std::vector<std::string>& items);

    // Where the program looks for and keeps the files that are named without a folder.
    void files(std::string folder);
    std::string files() const;

    virtual void clipboard(std::string_view text) = 0;
    virtual print::Output& print_output() = 0;

    // Whoever starts a thread that may use the desktop calls the first before starting it, and the
    // second as the very last thing on that thread, after any post about its end. That is how a
    // scripted desktop knows that everything has come to rest.
    virtual void thread_starting() {}
    virtual void thread_ended() {}

    // For Window. The screen posts the user's input to `inbox`. Null when there is no display.
    virtual std::unique_ptr<Screen> open_screen(std::shared_ptr<Inbox> inbox) = 0;

private:
    virtual Answer show_message(const Message& message) = 0;
    virtual bool show_halt(std::string_view text) = 0;
    virtual std::optional<std::string> show_file_dialog(const FileRequest& request) = 0;
    virtual std::optional<Date> show_calendar(Date date) = 0;
    virtual std::optional<int> show_popup(const std::vector<std::string>& items) = 0;

    mutable std::mutex mutex_;
    std::string files_;
};

}  // namespace rqau::ui
