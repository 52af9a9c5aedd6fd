/*
 * Each dialog first redraws the calling thread's windows and then goes to the concrete desktop's
 * own show function. The folder for files is kept here under a mutex, since threads share one
 * desktop. Message boxes get their refusing answer here, and screens their default drawing rate.
 */
#include "platform/ui/desktop.h"

#include <algorithm>

#include "platform/ui/event_loop.h"

namespace rqau::ui {

Answer Message::refusal() const {
    // Cancel is sought first, so a box with both no and cancel answers cancel; with neither, the
    // last button counts.
    for (const Answer answer : {Answer::cancel, Answer::no}) {
        if (std::ranges::find(buttons, answer) != buttons.end()) return answer;
    }
    return buttons.empty() ? Answer::ok : buttons.back();
}

bool Screen::due() {
    constexpr int kMillisecondsBetweenDraws = 50;
    const long long now = steady_milliseconds();
    if (now < next_draw_) return false;
    // Counted from this draw, so a late call is not followed by a burst to catch up.
    next_draw_ = now + kMillisecondsBetweenDraws;
    return true;
}

Answer Desktop::message(const Message& message) {
    EventLoop::cover_windows();
    return show_message(message);
}

Answer Desktop::message(std::string_view text, std::string_view caption, Icon icon,
                        std::vector<Answer> buttons, std::optional<Answer> preset) {
    return message(
        Message{std::string(text), std::string(caption), icon, std::move(buttons), preset});
}

bool Desktop::halt(std::string_view text) {
    EventLoop::cover_windows();
    return show_halt(text);
}

std::optional<std::string> Desktop::choose_file(const FileRequest& request) {
    EventLoop::cover_windows();
    FileRequest placed = request;
    const std::string folder = files();
    // With the folder /data, a start of a.txt becomes /data/a.txt and an empty one /data;
    // /tmp/b.txt stays.
    if (!folder.empty() && !placed.start.starts_with('/')) {
        placed.start = placed.start.empty() ? folder : folder + '/' + placed.start;
    }
    return show_file_dialog(placed);
}

void Desktop::files(std::string folder) {
    const std::lock_guard lock(mutex_);
    files_ = std::move(folder);
}

std::string Desktop::files() const {
    const std::lock_guard lock(mutex_);
    return files_;
}

std::optional<Date> Desktop::calendar(Date date) {
    EventLoop::cover_windows();
    return show_calendar(date);
}

std::optional<int> Desktop::popup(const std::vector<std::string>& items) {
    EventLoop::cover_windows();
    return show_popup(items);
}

}  // namespace rqau::ui
