// A window: controls found by use name and bound to variables, with an event loop. It belongs to
// the thread that built it; a Desktop shows it. Including this header is enough to write one:
//
//   ui::Window Increase::definition() {
//       using namespace ui;
//       return {"Aumento Salarial",
//               Field{"Aumento por :", Drop{"?GLO:TIPO", glo.TIPO, "Porcentaje|#P|Valor|#V"}
//                                          .on_accept([this] { adjust_fields(); })},
//               Field{"Fecha :", Spin{"?GLO:F_D", glo.F_D, "@d6."}, Calendar{"?Button7"}},
//               Field{"Motivo :", Entry{"?LOC:MOTIVO", motive, "@s2"}.required(),
//                     Lookup{"?CallLookup", [this] { return choose_motive(); }}
//                         .checks([this] { return tmt.fetch(tmt.TMTLLAVE, motive); }),
//                     Display{tmt.MOTIVO, "@s30"}},
//               Group{"Oficios", Row{Field{"Desde :", Entry{"?GLO:OFI_D", glo.OFI_D, "@s10"}},
//                                    Field{"Hasta :", Entry{"?GLO:OFI_H", glo.OFI_H, "@s10"}}}},
//               List{"?List", criteria, [](const Criterion& c) { return Cells{c.rank, c.name}; },
//                    {{"Prioridad", "@n3"}, {"Clasificacion", "@s60"}}},
//               Progress{"?GLO:TREG", glo.TREG},
//               Buttons{Button{"?Button4", "Confirma ", [this] { run(); }},
//                       Cancel{"?Close", "Salir"}}};
//   }
//
// Variables and screen keep in step by themselves: what the user enters is in its variable before
// any handler runs, and the screen is redrawn from the variables after every handler. An entry that
// the user did not edit never writes to its variable.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/desktop.h"

namespace rqau::ui {

class EventLoop;
struct Part;

// A control of a window, as `window["?GLO:E_D"]` gives it. Valid as long as its window.
class Control {
public:
    // A prompt is hidden once every control of its Field is; Window::field() hides them all at
    // once.
    Control& show(bool shown = true);
    Control& hide() { return show(false); }
    Control& enable(bool enabled = true);
    Control& disable() { return enable(false); }
    // The user's rights, or what a window settles once as it opens. They last until the window
    // closes, whatever is shown or enabled later; a control locked hidden takes no room, and the
    // prompt before it stays as it is.
    Control& lock_hidden();
    Control& lock_disabled();
    Control& require(bool required = true);
    // The text of the prompt before it.
    Control& prompt(std::string_view text);
    // Its own text: that of a button, check box, label, group or tab.
    Control& text(std::string_view text);
    Control& choices(Choices choices);
    // Of a FileButton: what its dialog asks for from now on.
    Control& request(FileRequest request);
    // Also brings its tab, or the tab that it is, to the front.
    Control& focus();

    // Both count the locks and the groups and tabs that hold it.
    bool hidden() const;
    bool enabled() const;
    bool required() const;
    // The use name as the definition spells it, and the variable.
    const std::string& name() const;
    ValueRef variable() const;
    // What the user knows it by: the prompt before it and its own text, or else its tip.
    std::string caption() const;

    // Of a list, the highlighted row; of Tabs, the tab in front; of Radios or a Drop, the choice.
    // From 0, and -1 for none. A list that has rows always has one highlighted.
    int selected() const;
    // For a list or Tabs. Brings the row into view, opening its branch, and runs no handler.
    Control& select(int index);
    // Runs its handlers as if the user had accepted it. False when they refused.
    bool accept();
    // accept(), unless it is hidden or disabled: a key or a double click does no more than the
    // button could.
    void press();

    // Of a list: a context menu of these buttons, as far as they can be pressed.
    Control& menu(const std::vector<std::string>& buttons);
    // For what is attached after the definition, such as a browse. See Node for both.
    Control& on_accept(Action handler);
    Control& on_select(Action handler);

private:
    friend class Window;
    Control(EventLoop& loop, int index) : loop_(&loop), index_(index) {}
    Part& part() const;

    EventLoop* loop_;
    int index_;
};

// Reaches a window from any thread. It may outlive the window, and then does nothing.
class Mailbox {
public:
    Mailbox() = default;
    explicit Mailbox(std::shared_ptr<Inbox> inbox) : inbox_(std::move(inbox)) {}
    // For the window's on_event handler, once the window is idle.
    void post(int code, int parameter = 0) const;
    // As Window::close().
    void close() const;

private:
    std::shared_ptr<Inbox> inbox_;
};

class Window {
public:
    // The parts stand one below the other, as in a Form. Two controls may not share a name.
    template <class... Parts>
    Window(std::string_view title, const Parts&... parts) : Window(Form{parts...}, title) {}
    Window(Window&&) noexcept;
    Window& operator=(Window&&) noexcept;
    ~Window();

    // Names match in any case; an unknown one throws std::logic_error. The prompt of "?X" is
    // "?X:PROMPT".
    Control operator[](std::string_view name) const;
    // The whole Field that holds a control: prompt, entries, buttons and description.
    Control field(std::string_view name) const;
    bool has(std::string_view name) const;
    // The controls that Node::configurable() marked, under the spelling that it gave.
    std::vector<std::string> configurable() const;
    // The use name of the control that has the focus; empty for none.
    std::string focused() const;

    void title(std::string_view text);
    // The text of the status bar.
    void status(std::string_view text);
    // In pixels: before it appears, the size with which it will; afterwards, the size that the
    // user gave it. 0 for the size that its contents ask for.
    void size(int width, int height);
    int width() const;
    int height() const;
    void show(bool shown = true);
    void hide() { show(false); }
    bool hidden() const;

    // Gives the window its desktop. It appears at the first display(), redraw(), pass() or run(),
    // over the window that its thread showed last, which takes no input until this one is gone.
    // Until it has a desktop, as in an unattended run, those calls draw nothing.
    void open(Desktop& desktop);
    // The event loop; the window is gone when it returns. True when close() ended it, false when
    // the user cancelled. Without a desktop, or on one without a display, it returns false after
    // the on_open handlers unless they closed it.
    bool run();
    bool run(Desktop& desktop);
    // Closes the window once the handler in hand has returned; before run(), run() ends at once.
    void close();
    // The same, as if the user had cancelled.
    void cancel();
    Mailbox mailbox() const;
    // From any thread, while the window exists.
    void post(int code, int parameter = 0) const { mailbox().post(code, parameter); }

    // Draws now, lists included.
    void display();
    // For loops: draws this window and those under it, lists aside, unless they were drawn a moment
    // ago. It never waits for the screen, and the last state is shown before any message.
    void redraw();
    // redraw(), and discards what the user did meanwhile, running no handler. True once he has
    // pressed the Cancel button or the close box since the handler in hand began.
    bool pass();
    // Lets time go by in passes. False as soon as pass() is true.
    bool wait(int milliseconds);

    // Accepts every entry that can be used, in order. False, with the focus on it, at one that is
    // refused or is required and blank.
    bool accept_all();

    // Handlers add up, and run in the order given.
    // When run() has drawn the window, before any input: for a window that works by itself.
    void on_open(Action handler);
    // Whenever the window is about to wait for the user.
    void on_idle(Action handler);
    void on_key(Key key, Action handler);
    void on_event(std::function<void(int code, int parameter)> handler);
    // Wraps all the work of each event, to catch what it throws. With none, run() throws it.
    void guard(std::function<void(const std::function<void()>& work)> guard);

private:
    Window(const Form& root, std::string_view title);

    std::unique_ptr<EventLoop> loop_;
};

}  // namespace rqau::ui
