/*
 * Runs one window on its thread: it shows it, runs the open handlers, then takes events one by one
 * until an ending is set or there is no screen. When no event is left, the idle handlers run, the
 * lists are read again and the thread sleeps. A handler that works long calls pass() or wait(),
 * which drop the user's input except a cancel and put other events off for the loop. An epoch
 * number in the frame lets input made before such a run, or before a dialog, be recognised and
 * ignored.
 */
#include "platform/ui/event_loop.h"

#include <algorithm>
#include <chrono>

namespace rqau::ui {
namespace {

// A button that works for longer than this has made a run: a click meanwhile must not start
// another.
constexpr int kRunMilliseconds = 300;
constexpr int kWaitSliceMilliseconds = 50;

// Head of this thread's chain of shown windows, linked through below_. Being thread-local, it
// needs no lock.
thread_local EventLoop* front_window = nullptr;

}  // namespace

long long steady_milliseconds() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

void EventLoop::cover_windows() {
    for (EventLoop* window = front_window; window; window = window->below_) {
        window->out_of_reach_ = true;
        // Safe without a null check: a window joins the chain only once its screen is open, and
        // take_away() unlinks it before the screen goes.
        window->draw(true);
    }
}

bool EventLoop::appear() {
    // A window that was taken away, or found no display, is not opened a second time.
    if (screen_ || gone_ || !desktop) return screen_ != nullptr;
    cover_windows();
    screen_ = desktop->open_screen(inbox);
    gone_ = !screen_;
    if (gone_) return false;
    below_ = std::exchange(front_window, this);
    return true;
}

void EventLoop::take_away() {
    gone_ = true;
    // Walks the links themselves, so a window can leave from the middle of the chain. A second
    // call, as from the destructor after run(), finds nothing to unlink.
    for (EventLoop** link = &front_window; *link; link = &(*link)->below_) {
        if (*link != this) continue;
        *link = below_;
        break;
    }
    screen_.reset();
}

void EventLoop::draw(bool busy) {
    model.frame.busy = busy;
    screen_->draw(model.view());
}

void EventLoop::display() {
    if (!appear()) return;
    model.read_lists();
    draw(true);
}

void EventLoop::redraw() {
    if (!screen_) display();
    if (!screen_ || !screen_->due()) return;
    // The windows below are drawn as well, at the pace of this one's screen.
    for (EventLoop* window = this; window; window = window->below_) window->draw(true);
}

std::optional<Event> EventLoop::take() {
    std::optional<Event> event = inbox->take();
    if (event) model.frame.seen = event->serial;
    return event;
}

bool EventLoop::counts(const Event& event) const {
    if (event.epoch != model.frame.epoch) return false;
    return event.control < 0 || model.usable(event.control);
}

// Each keystroke in a locator brings its whole text, so a slow search owes only the latest.
bool EventLoop::overtaken(const Event& event) const {
    return event.type == Event::Type::edit && model[event.control].view.immediate &&
           inbox->edit_follows(event.control);
}

bool EventLoop::is_cancel(const Event& event) const {
    return event.type == Event::Type::cancel ||
           (event.type == Event::Type::accept && model[event.control].view.kind == Kind::cancel);
}

bool EventLoop::pass() {
    redraw();
    // Marks the event in hand, so that handle() raises the epoch even after a quick handler.
    out_of_reach_ = true;
    while (std::optional<Event> event = take()) {
        if (event->is_input()) {
            // A cancel is only remembered here, not put off: the window stays open unless the
            // caller acts on the result. The flag holds for later passes too, until handle() takes
            // the next event.
            cancel_heard_ = cancel_heard_ || (counts(*event) && is_cancel(*event));
        } else {
            cancel_heard_ = cancel_heard_ || event->type == Event::Type::abandon;
            put_off_.push_back(std::move(*event));
        }
    }
    return cancel_heard_;
}

bool EventLoop::wait(int milliseconds) {
    const long long until =
        steady_milliseconds() + (appear() ? screen_->duration_of(milliseconds) : milliseconds);
    // At least one pass is made, even for 0 milliseconds. A wait of 120 sleeps at most 50, 50 and
    // 20, with a pass after each; false means that a cancel was heard.
    while (!pass()) {
        const long long left = until - steady_milliseconds();
        if (left <= 0) return true;
        inbox->wait(static_cast<int>(std::min<long long>(left, kWaitSliceMilliseconds)));
    }
    return false;
}

void EventLoop::end(Ending ending) {
    if (ending_ == Ending::none) ending_ = ending;
}

bool EventLoop::run() {
    try {
        serve();
    } catch (...) {
        take_away();
        throw;
    }
    take_away();
    return ending_ == Ending::closed;
}

void EventLoop::serve() {
    if (ending()) return;
    guarded([this] { display(); });
    guarded([this] { run_handlers(handlers.open); });
    while (!ending() && screen_) {
        // Events put off came out of the inbox earlier, so they go before what is still in it.
        if (!put_off_.empty()) {
            const Event event = std::move(put_off_.front());
            put_off_.pop_front();
            handle(event);
        } else if (const std::optional<Event> event = take()) {
            handle(*event);
        } else {
            rest();
        }
    }
}

void EventLoop::rest() {
    if (std::exchange(changed_, false)) {
        guarded([this] { run_handlers(handlers.idle); });
        if (!ending()) guarded([this] { model.read_lists(); });
    }
    // The idle handlers may have made a pass and put events off. Those are no longer in the inbox,
    // so sleeping on it now could leave them unhandled.
    if (ending() || !put_off_.empty()) return;
    draw(false);
    inbox->wait();
}

void EventLoop::guarded(const std::function<void()>& work) {
    if (handlers.guard) {
        handlers.guard(work);
    } else {
        work();
    }
}

void EventLoop::handle(const Event& event) {
    // Focus and size are only recorded; they do not set changed_, so they cause no idle handlers
    // or reading of lists.
    if (event.type == Event::Type::focus) {
        model.focused = event.control;
        return;
    }
    if (event.type == Event::Type::resize) {
        model.frame.width = event.number;
        model.frame.height = event.parameter;
        return;
    }
    changed_ = true;
    if (event.is_input()) {
        if (!counts(event) || overtaken(event)) return;
        model.frame.notice.clear();
    }
    // Cleared before the dispatch, so that afterwards both tell of this event alone.
    cancel_heard_ = out_of_reach_ = false;
    const long long started = steady_milliseconds();
    guarded([&] { dispatch(event); });

    // A slow entry does not count as a run by its time alone, so what was typed ahead into the
    // next one is kept.
    const bool was_run = event.type == Event::Type::accept &&
                         !is_entry(model[event.control].view.kind) &&
                         steady_milliseconds() - started > kRunMilliseconds;
    // If a button works for 800 ms at epoch 4, the epoch becomes 5, and clicks still carrying 4
    // fail counts().
    if (was_run || out_of_reach_) ++model.frame.epoch;
}

void EventLoop::dispatch(const Event& event) {
    if (is_cancel(event)) {
        // A handler of the cancel button that returns false keeps the window open. A cancel
        // without a control runs no handler.
        if (event.control >= 0 && !run_handlers(model[event.control].on_accept)) return;
        return end(Ending::cancelled);
    }
    switch (event.type) {
        case Event::Type::key:
            return press_key(event);
        case Event::Type::scroll:
            model[event.control].page_centre = event.number;
            return;
        case Event::Type::posted:
            // Loops over a copy, since a handler may add others to the list while it runs.
            for (const auto& handler : std::vector(handlers.events)) {
                handler(event.number, event.parameter);
            }
            return;
        case Event::Type::close:
            return end(Ending::closed);
        case Event::Type::abandon:
            return end(Ending::cancelled);
        default:
            if (input().apply(event)) end(Ending::closed);
    }
}

void EventLoop::press_key(const Event& event) {
    const auto key = static_cast<Key>(event.number);
    for (const auto& [alerted, handler] : std::vector(handlers.keys)) {
        if (alerted == key) handler();
    }
    const int button = input().button_for(key);
    // The button is pressed after the key's own handlers, whatever they returned, and through
    // dispatch(), so a cancel button works by key too.
    if (button >= 0) dispatch({.type = Event::Type::accept, .control = button});
}

}  // namespace rqau::ui
