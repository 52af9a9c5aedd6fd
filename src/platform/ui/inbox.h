// The way into a window's thread: the user's input from the desktop, and posts from other threads.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace rqau::ui {

struct Event {
    enum class Type {
        // The user's input
        edit,    // `text` was typed into an entry
        accept,  // a button, a row, or Enter in an entry that was not edited
        step,    // `number` steps of a spin box
        select,  // row, tab or choice `number`; 1 or 0 for a check box
        locate,  // `text` was typed into a list
        expand,  // the branch of row `number`
        collapse,
        sort,    // by column `number`
        key,     // `number` is a Key
        cancel,  // the close box
        // Never dropped
        focus,
        resize,  // the user made the window `number` pixels wide and `parameter` high
        scroll,  // the screen needs the rows around row `number`
        posted,  // code `number` with `parameter`
        close,
        abandon,  // the desktop is going away: cancel, whatever the window says
    };

    Type type = Type::posted;
    int control = -1;
    int number = 0;
    std::string text;
    int parameter = 0;
    // That of the view that the user was looking at. Input from an earlier epoch is dropped: he
    // made it before he could see that an entry was refused, or while a run was under way.
    int epoch = 0;
    long long serial = 0;

    bool is_input() const { return type <= Type::cancel; }
};

// Every member may be called from any thread.
class Inbox {
public:
    Inbox();
    ~Inbox();

    // Returns the serial number that it gave the event; they count from 1.
    long long post(Event event);
    long long last_serial() const;
    std::optional<Event> take();
    // Whether the next event to take is an edit of that control.
    bool edit_follows(int control) const;
    // Until there is an event to take, or for that long; a negative time is no limit.
    void wait(int milliseconds = -1);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace rqau::ui
