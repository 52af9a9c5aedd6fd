// The desktop of tests. Procedures run on their own threads, as ever, and the test plays the user:
//
//   desktop.start([&] { Pau0603(ctx); });
//   desktop.type("?GLO:E_D", "100").answer(ui::Answer::yes).press("?Button4");
//   EXPECT_THAT(desktop.messages(), ElementsAre("Proceso Terminado"));
//
// Every action and every reading first waits until each thread has ended or waits for the user, and
// every action waits so again afterwards; the test may then touch the procedures' data. They work
// on the top window: the one opened last of those that are not hidden. What a user could not do (a
// hidden, disabled or unknown control, a row or choice that is not there) throws DriveError, and so
// does a wait that lasts too long.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/desktop.h"
#include "support/fake_print_output.h"

namespace rqau::test {

class DriveError : public std::logic_error {
public:
    using logic_error::logic_error;
};

class ScriptedDesktop : public ui::Desktop {
public:
    using Self = ScriptedDesktop;
    using Texts = std::vector<std::string>;

    ScriptedDesktop();
    // Calls finish(). A halt that the test never asked about fails it.
    ~ScriptedDesktop() override;

    // ---- Threads. Those started elsewhere must call thread_starting() and thread_ended().
    // What the procedure throws is thrown again by the next wait.
    Self& start(std::function<void()> procedure);
    Self& settle();
    // Cancels every window and waits for every thread. Call it before what they use is destroyed.
    void finish();
    Self& time_limit(int milliseconds);

    // ---- Actions. A control on another tab brings that tab to the front first.
    // Replaces the entry's text and leaves it. The text is cut to what the entry takes.
    Self& type(std::string_view name, std::string_view text);
    // A button; or Enter in an entry, or on the highlighted row of a list.
    Self& press(std::string_view name);
    // By its text: a radio button, an item of a drop list or a tab of Tabs.
    Self& choose(std::string_view name, std::string_view text);
    Self& tick(std::string_view name, bool ticked = true);
    Self& step(std::string_view name, int steps);
    // Brings a Tab to the front.
    Self& tab(std::string_view name);
    // Highlights a row, given by its position from 0 or by the text of one of its cells.
    Self& select(std::string_view list, int row);
    Self& select(std::string_view list, std::string_view cell);
    // Highlights it and double-clicks it.
    Self& pick(std::string_view list, int row) { return select(list, row).press(list); }
    Self& pick(std::string_view list, std::string_view cell) {
        return select(list, cell).press(list);
    }
    // Types into the list itself.
    Self& locate(std::string_view list, std::string_view text);
    Self& sort(std::string_view list, int column);
    Self& expand(std::string_view tree, int row, bool expanded = true);
    Self& focus(std::string_view name);
    Self& key(ui::Key key);
    // The close box.
    Self& close();
    Self& post(int code, int parameter = 0);

    // ---- Answers, given beforehand and used in order. A message with one button needs none; any
    // other dialog without one fails the test and is backed out of. A halt goes on by default.
    Self& answer(ui::Answer answer);
    Self& answer_halt(bool go_on);
    Self& answer_file(std::optional<std::string> path);
    Self& answer_calendar(std::optional<Date> date);
    // The item's text.
    Self& answer_popup(std::optional<std::string> item);

    // ---- During a run
    class Run {
    public:
        int passes = 0;  // redraws and passes since the hook was set, this one included
        // What the window last showed; from the second pass on, what it had at the pass before.
        std::string text(std::string_view name) const;
        // None waits or checks: what comes of it is the window's business.
        void press(std::string_view name) const;
        void type(std::string_view name, std::string_view text) const;
        void close() const;

    private:
        friend class ScriptedDesktop;
        const ui::WindowView* view_ = nullptr;
        ui::Inbox* inbox_ = nullptr;
    };
    // `hook` runs on the procedure's thread at each redraw or pass, and must not call the desktop.
    Self& during_run(std::function<void(const Run&)> hook);
    // Presses the close box at that redraw or pass, counted from 1.
    Self& cancel_at_pass(int pass);
    // Window::wait() no longer takes its time.
    Self& skip_waits();
    // From now on every redraw and pass draws, rather than some twenty a second, and shown() keeps
    // what the windows show.
    Self& keep_shown();

    // ---- Readings
    int windows();  // that are open and not hidden
    bool is_open() { return windows() > 0; }
    // Of every window that has appeared, in order, gone or not.
    Texts titles();
    std::string title() { return view().title; }
    std::string status() { return view().status; }
    // Why the last input was refused; empty when it was not.
    std::string notice() { return view().notice; }
    // The control to which the procedure, or a refusal, last sent the focus.
    std::string focused();
    bool has(std::string_view name);
    // What it shows, without blanks around a number: its value, its choice, or else its caption.
    std::string text(std::string_view name);
    std::string prompt(std::string_view name) { return text(std::string(name) + ":PROMPT"); }
    bool hidden(std::string_view name) { return control(name).hidden; }
    bool enabled(std::string_view name) { return !control(name).disabled; }
    bool required(std::string_view name) { return control(name).required; }
    bool ticked(std::string_view name) { return control(name).selected == 1; }
    int selected(std::string_view name) { return control(name).selected; }
    Texts choices(std::string_view name) { return control(name).choices; }
    int row_count(std::string_view list);
    Texts row(std::string_view list, int index);
    // Of a tree, only the rows outside closed branches.
    std::vector<Texts> rows(std::string_view list);
    Texts column(std::string_view list, int column);
    // The use names of the buttons that a list's context menu offers.
    Texts menu(std::string_view list);
    ui::ControlView control(std::string_view name);
    ui::WindowView view();

    // Since the start or forget(). Texts are as the procedure gave them, '|' included.
    Texts messages();
    std::vector<ui::Message> message_boxes();
    Texts halts();
    std::vector<ui::FileRequest> file_requests();
    std::string clipboard();
    // Since keep_shown(), each text that a window has drawn, once: its title, status and notice,
    // and the caption and value of each control.
    Texts shown();
    Self& forget();
    // What message_boxes(), halts() and shown() give, but at once, without waiting for the
    // procedures: for a test that stops the world in the middle of a run.
    struct Told {
        std::vector<ui::Message> messages;
        Texts halts, shown;
    };
    Told told_so_far();

    // ---- ui::Desktop
    void clipboard(std::string_view text) override;
    FakePrintOutput& print_output() override { return print_output_; }
    void thread_starting() override;
    void thread_ended() override;
    std::unique_ptr<ui::Screen> open_screen(std::shared_ptr<ui::Inbox> inbox) override;

private:
    struct State;
    class FakeScreen;

    ui::Answer show_message(const ui::Message& message) override;
    bool show_halt(std::string_view text) override;
    std::optional<std::string> show_file_dialog(const ui::FileRequest& request) override;
    std::optional<Date> show_calendar(Date date) override;
    std::optional<int> show_popup(const Texts& items) override;

    template <class Change>
    Self& script(Change change);
    // Posts to the top window and waits.
    Self& send(ui::Event event);
    // The control's place, once it is known to be usable and of a fitting kind, and has the focus.
    int reach(std::string_view name, bool (*fits)(ui::Kind), std::string_view action);
    void bring_to_front(int index);
    // Calls `visit` for the rows that the user could scroll to, until it returns false.
    void scan(std::string_view list, const std::function<bool(int, const Texts&)>& visit);

    std::unique_ptr<State> state_;
    FakePrintOutput print_output_;
};

}  // namespace rqau::test
