// The procedures' side of the scripted desktop: threads, screens and dialogs.
#include "support/scripted_desktop.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "support/scripted_desktop_state.h"

namespace rqau::test {
namespace {

// The next scripted answer; with none, the test fails and `otherwise` is given.
template <class Answer>
Answer next_answer(std::deque<Answer>& answers, Answer otherwise, std::string_view dialog) {
    // The callers hold the state's mutex. An answer is removed as it is given, so each serves one
    // dialog.
    if (answers.empty()) {
        ADD_FAILURE() << "No answer was scripted for " << dialog;
        return otherwise;
    }
    Answer answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

}  // namespace

// One window as its procedure sees it. Its entry in the state's list lives exactly as long as this
// object, and is how the test finds the window's view and inbox.
class ScriptedDesktop::FakeScreen final : public ui::Screen {
public:
    FakeScreen(State& state, std::shared_ptr<ui::Inbox> inbox) : state_(state) {
        const std::lock_guard lock(state_.mutex);
        // A window opened while finish() is waiting missed its round of cancellations, so it is
        // cancelled here; this comes before the inbox is moved away.
        if (state_.finishing) inbox->post({.type = ui::Event::Type::abandon});
        // Added at the end, where top() looks first. The list iterator stays valid while other
        // windows come and go.
        shown_ = state_.windows.insert(state_.windows.end(), {std::move(inbox)});
    }

    ~FakeScreen() override {
        const std::lock_guard lock(state_.mutex);
        state_.windows.erase(shown_);
    }

    void draw(ui::WindowView view) override {
        const std::lock_guard lock(state_.mutex);
        // The test thread cannot play the user while it is itself waiting in a window, so this
        // would never end. Busy windows ask for no input and may be drawn there.
        if (!view.busy && std::this_thread::get_id() == state_.test_thread) {
            throw DriveError(fmt::format(
                "\"{}\" waits for the user on the test's own thread: use start()", view.title));
        }
        // A stored view without controls is taken as not yet drawn, so this must look at it before
        // it is replaced below.
        if (shown_->view.controls.empty()) state_.titles.push_back(view.title);
        // Must read the view before it is moved from.
        if (state_.keeps_shown) keep_texts(view);
        shown_->view = std::move(view);
        state_.changed.notify_all();
    }

    bool due() override {
        std::unique_lock lock(state_.mutex);
        if (!state_.hook) return state_.keeps_shown || Screen::due();
        // Copied under the lock, then called without it: the test may set another hook meanwhile,
        // and the hook may take its time without blocking other threads.
        const auto hook = state_.hook;
        Run run;
        // Incremented before use, so the first pass is 1.
        run.passes = ++state_.passes;
        run.view_ = &shown_->view;  // only this thread writes it
        run.inbox_ = shown_->inbox.get();
        lock.unlock();
        // With a hook set, each pass is drawn, which lets the next one read fresh texts.
        hook(run);
        return true;
    }

    int duration_of(int milliseconds) override {
        const std::lock_guard lock(state_.mutex);
        return state_.skip_waits ? 0 : milliseconds;
    }

private:
    void keep_texts(const ui::WindowView& view) {
        for (const std::string* text : {&view.title, &view.status, &view.notice}) {
            if (!text->empty()) state_.shown.insert(*text);
        }
        for (const ui::ControlView& control : view.controls) {
            if (!control.text.empty()) state_.shown.insert(control.text);
            if (!control.value.empty()) state_.shown.insert(control.value);
        }
    }

    State& state_;
    std::list<State::Shown>::iterator shown_;
};

// Waits until as many windows wait for input as threads are running; with no thread running that
// holds at once. The lock is handed to the caller, so the state stays still while it is read.
std::unique_lock<std::mutex> ScriptedDesktop::State::at_rest() {
    std::unique_lock lock(mutex);
    const bool resting = changed.wait_for(lock, std::chrono::milliseconds(time_limit), [this] {
        return std::ranges::count_if(windows, &Shown::waits) >= running;
    });
    // Comes before the timeout check, so a procedure's own exception is what the test sees. The
    // exchange clears it, so it is thrown once.
    if (thrown) std::rethrow_exception(std::exchange(thrown, nullptr));
    if (!resting) {
        throw DriveError(fmt::format("A procedure is still at work after {} ms; last window: {}",
                                     time_limit, titles.empty() ? "none" : titles.back()));
    }
    return lock;
}

ScriptedDesktop::State::Shown& ScriptedDesktop::State::top() {
    // Searches from the window opened last: with three open and the last hidden, the second is the
    // top one. The caller must hold the mutex.
    const auto found =
        std::find_if(windows.rbegin(), windows.rend(), std::mem_fn(&Shown::is_visible));
    if (found != windows.rend()) return *found;
    throw DriveError(fmt::format("No window is open. Last message: {}. Last halt: {}",
                                 messages.empty() ? "none" : messages.back().text,
                                 halts.empty() ? "none" : halts.back()));
}

ScriptedDesktop::ScriptedDesktop() : state_(std::make_unique<State>()) {}

ScriptedDesktop::~ScriptedDesktop() {
    // Comes before the check below, so that halts shown while procedures wind down are counted
    // too.
    finish();
    for (const std::string& text : state_->unread_halts) {
        ADD_FAILURE() << "A halt that the test did not expect: " << text;
    }
}

ScriptedDesktop& ScriptedDesktop::start(std::function<void()> procedure) {
    // Counted before the thread exists; otherwise settle() could find nothing running and return
    // before the procedure had begun.
    thread_starting();
    state_->started.emplace_back([this, procedure = std::move(procedure)] {
        try {
            procedure();
        } catch (...) {
            const std::lock_guard lock(state_->mutex);
            // Stored before thread_ended() reports the end, so whoever that wakes finds it. The
            // lock is released by then, as thread_ended() takes the same mutex.
            state_->thrown = std::current_exception();
        }
        thread_ended();
    });
    return settle();
}

ScriptedDesktop& ScriptedDesktop::settle() {
    state_->at_rest();
    return *this;
}

void ScriptedDesktop::finish() {
    constexpr std::chrono::seconds kPatience(60);
    std::unique_lock lock(state_->mutex);
    // Set before the windows are cancelled and under the same lock: a window opened later cancels
    // itself, and messages are refused without using up answers.
    state_->finishing = true;
    for (State::Shown& window : state_->windows) {
        window.inbox->post({.type = ui::Event::Type::abandon});
    }
    if (!state_->changed.wait_for(lock, kPatience, [this] { return state_->running <= 0; })) {
        // The thread cannot be stopped, and is about to lose what it works on.
        std::fputs("ScriptedDesktop: a procedure does not end\n", stderr);
        std::abort();
    }
    // The desktop can be used again after this.
    state_->finishing = false;
    const std::exception_ptr thrown = std::exchange(state_->thrown, nullptr);
    lock.unlock();

    // The count only says that the procedures are over; the threads must still be joined before
    // their objects go. Clearing the list lets finish() be called again, as the destructor does.
    for (std::thread& thread : state_->started) thread.join();
    state_->started.clear();
    try {
        if (thrown) std::rethrow_exception(thrown);
    } catch (const std::exception& error) {
        ADD_FAILURE() << "A procedure threw: " << error.what();
    } catch (...) {
        ADD_FAILURE() << "A procedure threw";
    }
}

void ScriptedDesktop::thread_starting() {
    const std::lock_guard lock(state_->mutex);
    ++state_->running;
}

void ScriptedDesktop::thread_ended() {
    const std::lock_guard lock(state_->mutex);
    --state_->running;
    state_->changed.notify_all();
}

std::unique_ptr<ui::Screen> ScriptedDesktop::open_screen(std::shared_ptr<ui::Inbox> inbox) {
    return std::make_unique<FakeScreen>(*state_, std::move(inbox));
}

void ScriptedDesktop::clipboard(std::string_view text) {
    const std::lock_guard lock(state_->mutex);
    state_->clipboard = text;
}

ui::Answer ScriptedDesktop::show_message(const ui::Message& message) {
    const std::lock_guard lock(state_->mutex);
    state_->messages.push_back(message);
    // A single button leaves nothing to choose, so no scripted answer is used up.
    if (message.buttons.size() < 2 || state_->finishing) return message.refusal();
    const ui::Answer answer = next_answer(state_->answers, message.refusal(), message.text);
    // An answer that the message does not offer is used up all the same, and the message is
    // refused.
    if (std::ranges::count(message.buttons, answer) > 0) return answer;
    ADD_FAILURE() << "The scripted answer is not a button of " << message.text;
    return message.refusal();
}

bool ScriptedDesktop::show_halt(std::string_view text) {
    const std::lock_guard lock(state_->mutex);
    state_->halts.emplace_back(text);
    // Only a halt without a scripted answer goes on to unread_halts, which the destructor turns
    // into failures.
    if (!state_->halt_answers.empty()) return next_answer(state_->halt_answers, true, text);
    state_->unread_halts.emplace_back(text);
    return true;
}

std::optional<std::string> ScriptedDesktop::show_file_dialog(const ui::FileRequest& request) {
    const std::lock_guard lock(state_->mutex);
    state_->file_requests.push_back(request);
    // An empty optional, scripted or for want of an answer, means that the user backed out.
    return next_answer(state_->files, {}, "a file dialog");
}

std::optional<Date> ScriptedDesktop::show_calendar(Date) {
    const std::lock_guard lock(state_->mutex);
    return next_answer(state_->dates, {}, "a calendar");
}

std::optional<int> ScriptedDesktop::show_popup(const Texts& items) {
    const std::lock_guard lock(state_->mutex);
    const std::optional<std::string> item = next_answer(state_->popups, {}, "a popup menu");
    if (!item) return std::nullopt;
    // Menu texts are compared without their accelerator marks, so the script gives the plain text.
    // The result counts from 0: the second item gives 1.
    const auto found = std::ranges::find(items, *item, ui::without_accelerator);
    if (found != items.end()) return static_cast<int>(found - items.begin());
    ADD_FAILURE() << "The popup menu has no item " << *item;
    return std::nullopt;
}

}  // namespace rqau::test
