/*
 * Holds a first-in, first-out queue and its serial counter under one mutex, so that several
 * threads can hand events to the one that takes them. post() numbers an event, queues it and wakes
 * a waiter; wait() removes nothing, and take() then pops the front event or gives nothing.
 */
#include "platform/ui/inbox.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace rqau::ui {

struct Inbox::State {
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<Event> events;
    long long last_serial = 0;
};

Inbox::Inbox() : state_(std::make_unique<State>()) {}
Inbox::~Inbox() = default;

long long Inbox::post(Event event) {
    const std::lock_guard lock(state_->mutex);
    // Counted under the same lock as the push, so serial order is queue order.
    event.serial = ++state_->last_serial;
    state_->events.push_back(std::move(event));
    state_->arrived.notify_one();
    return state_->last_serial;
}

long long Inbox::last_serial() const {
    const std::lock_guard lock(state_->mutex);
    return state_->last_serial;
}

std::optional<Event> Inbox::take() {
    const std::lock_guard lock(state_->mutex);
    if (state_->events.empty()) return std::nullopt;
    Event event = std::move(state_->events.front());
    state_->events.pop_front();
    return event;
}

bool Inbox::edit_follows(int control) const {
    const std::lock_guard lock(state_->mutex);
    const std::deque<Event>& events = state_->events;
    return !events.empty() && events.front().type == Event::Type::edit &&
           events.front().control == control;
}

void Inbox::wait(int milliseconds) {
    std::unique_lock lock(state_->mutex);
    // Testing the queue itself means that an event posted before the wait is not missed and that a
    // spurious wakeup does not end it.
    const auto has_event = [this] { return !state_->events.empty(); };
    if (milliseconds < 0) {
        state_->arrived.wait(lock, has_event);
    } else {
        state_->arrived.wait_for(lock, std::chrono::milliseconds(milliseconds), has_event);
    }
}

}  // namespace rqau::ui
