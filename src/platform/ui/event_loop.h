// The life of a window on its thread: when it is drawn, and which events it takes. Window's
// comments state the contract. Nothing outside this folder uses it.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/ui/desktop.h"
#include "platform/ui/input.h"
#include "platform/ui/model.h"

namespace rqau::ui {

long long steady_milliseconds();

class EventLoop {
public:
    enum class Ending { none, closed, cancelled };

    struct Handlers {
        std::vector<Action> open;
        std::vector<Action> idle;
        std::vector<std::pair<Key, Action>> keys;
        std::vector<std::function<void(int, int)>> events;
        std::function<void(const std::function<void()>&)> guard;
    };

    EventLoop(const Node& root, std::string_view title) : model(root, title) {}
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;
    ~EventLoop() { take_away(); }

    // Something is about to stand over this thread's windows: draws their last state.
    static void cover_windows();

    Input input() { return {model, desktop}; }
    bool run();
    // The first ending asked for holds.
    void end(Ending ending);
    bool ending() const { return ending_ != Ending::none; }
    void display();
    void redraw();
    bool pass();
    bool wait(int milliseconds);

    Model model;
    Handlers handlers;
    Desktop* desktop = nullptr;
    const std::shared_ptr<Inbox> inbox = std::make_shared<Inbox>();

private:
    // False when there is nowhere to appear.
    bool appear();
    void take_away();
    void draw(bool busy);
    void serve();
    void rest();
    void guarded(const std::function<void()>& work);
    std::optional<Event> take();
    void handle(const Event& event);
    void dispatch(const Event& event);
    void press_key(const Event& event);
    bool counts(const Event& event) const;
    bool overtaken(const Event& event) const;
    bool is_cancel(const Event& event) const;

    std::unique_ptr<Screen> screen_;
    EventLoop* below_ = nullptr;  // the window that this thread showed before
    std::deque<Event> put_off_;   // met in a pass
    Ending ending_ = Ending::none;
    bool gone_ = false;
    bool changed_ = true;        // since it last rested
    bool out_of_reach_ = false;  // of the user, at some time during the event in hand
    bool cancel_heard_ = false;
};

}  // namespace rqau::ui
