// What the two halves of the scripted desktop share: the one that procedures call, and the one that
// tests call.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <list>
#include <mutex>
#include <set>
#include <thread>

#include "support/scripted_desktop.h"

namespace rqau::test {

struct ScriptedDesktop::State {
    struct Shown {
        std::shared_ptr<ui::Inbox> inbox;
        ui::WindowView view;  // without controls until it is first drawn

        bool is_visible() const { return !view.controls.empty() && !view.hidden; }
        // Only a post can end this, and the post shows here at once.
        bool waits() const { return !view.busy && view.seen == inbox->last_serial(); }
    };

    // Gives the lock once every thread has ended or waits for the user.
    std::unique_lock<std::mutex> at_rest();
    // With the lock held.
    Shown& top();

    std::mutex mutex;
    std::condition_variable changed;
    const std::thread::id test_thread = std::this_thread::get_id();
    int time_limit = 60'000;
    int running = 0;  // threads
    std::vector<std::thread> started;
    std::exception_ptr thrown;
    std::list<Shown> windows;  // in the order of opening
    bool finishing = false;

    std::deque<ui::Answer> answers;
    std::deque<bool> halt_answers;
    std::deque<std::optional<std::string>> files;
    std::deque<std::optional<Date>> dates;
    std::deque<std::optional<std::string>> popups;
    std::function<void(const Run&)> hook;
    int passes = 0;
    bool skip_waits = false;
    bool keeps_shown = false;

    Texts titles;
    std::vector<ui::Message> messages;
    Texts halts;
    Texts unread_halts;
    std::vector<ui::FileRequest> file_requests;
    std::string clipboard;
    std::set<std::string> shown;
};

// Throws DriveError for an unknown name.
int find_control(const ui::WindowView& window, std::string_view name);
std::string text_of(const ui::ControlView& control);

}  // namespace rqau::test
