// The test's side of the scripted desktop: what a user does and sees.
#include <fmt/core.h>

#include <algorithm>

#include "platform/values/text.h"
#include "support/scripted_desktop_state.h"

namespace rqau::test {

using ui::Event;
using ui::Kind;
using Type = ui::Event::Type;
using Self = ScriptedDesktop;
using Texts = ScriptedDesktop::Texts;

namespace {

template <Kind... Kinds>
bool is(Kind kind) {
    return ((kind == Kinds) || ...);
}

bool can_be_pressed(Kind kind) {
    return ui::is_button(kind) || ui::is_entry(kind) || ui::is_list(kind);
}

// The place of a tab among those of its sheet.
int tab_position(const ui::WindowView& window, int tab) {
    // Counts the controls before the tab that share its parent, so positions start at 0: with tabs
    // at 4, 9 and 12 under the sheet at 3, tab 9 gets 1. This holds while a sheet's direct
    // children are its tabs.
    const auto first = window.controls.begin();
    return static_cast<int>(std::ranges::count(first, first + tab, window.controls[tab].parent,
                                               &ui::ControlView::parent));
}

// The exact caption is tried first, then the caption without its accelerator and outer blanks.
// Only the caption loses its accelerator, so the text must be given exactly or without one.
bool reads(const std::string& caption, std::string_view text) {
    return caption == text || trim(ui::without_accelerator(caption)) == trim(text);
}

}  // namespace

int find_control(const ui::WindowView& window, std::string_view name) {
    Texts known;
    for (int index = 0; index < std::ssize(window.controls); ++index) {
        const ui::ControlView& control = window.controls[index];
        if (control.name.empty()) continue;
        if (same_text(control.name, name)) return index;
        // Prompts can be found by name, but the error does not list them.
        if (control.kind != Kind::prompt) known.push_back(control.name);
    }
    throw DriveError(
        fmt::format("\"{}\" has no control {}; it has {}", window.title, name, join(known, " ")));
}

std::string text_of(const ui::ControlView& control) {
    return control.text.empty() ? control.value : control.text;
}

// ---- Actions

Self& Self::send(Event event) {
    {
        // The lock is kept from the check to the post, so the window cannot change in between; the
        // braces release it before settle().
        const auto lock = state_->at_rest();
        State::Shown& window = state_->top();
        // A busy window, or one that has not yet caught up with the last post, refuses the event.
        if (!window.waits()) {
            throw DriveError(fmt::format("\"{}\" takes no input", window.view.title));
        }
        event.epoch = window.view.epoch;
        window.inbox->post(std::move(event));
    }
    return settle();
}

// Finds the control, refuses one that a user could not work with, opens the tabs around it and
// focuses it if it takes input. The index is looked up before those events, so callers rely on the
// window keeping its controls in place.
int Self::reach(std::string_view name, bool (*fits)(Kind), std::string_view action) {
    const ui::WindowView window = view();
    const int index = find_control(window, name);
    const ui::ControlView& control = window.controls[index];
    const char* obstacle = !fits(control.kind) ? "not that kind of control"
                           : control.hidden    ? "hidden"
                           : control.disabled  ? "disabled"
                                               : nullptr;
    if (obstacle) {
        throw DriveError(
            fmt::format("Cannot {} {} in \"{}\": it is {}", action, name, window.title, obstacle));
    }
    bring_to_front(index);
    if (ui::takes_input(control.kind)) send({.type = Type::focus, .control = index});
    return index;
}

// Climbs from the control through its parents and selects each tab on the way that is not yet
// selected, the innermost first. The start counts too, so a tab passed in opens itself. The climb
// ends at control 0 or a negative parent.
void Self::bring_to_front(int index) {
    const ui::WindowView window = view();
    for (; index > 0; index = window.controls[index].parent) {
        if (window.controls[index].kind != Kind::tab) continue;
        const int sheet = window.controls[index].parent;
        const int position = tab_position(window, index);
        if (window.controls[sheet].selected == position) continue;
        send({.type = Type::select, .control = sheet, .number = position});
    }
}

Self& Self::type(std::string_view name, std::string_view text) {
    const int index = reach(name, ui::is_entry, "type into");
    // Read after reach(), so that whatever the focus event changed in the entry counts.
    const ui::ControlView entry = control(name);
    if (entry.read_only) throw DriveError(fmt::format("Cannot type into {}: read-only", name));
    if (entry.limit > 0) text = cut(text, entry.limit);
    return send({.type = Type::edit, .control = index, .text = std::string(text)});
}

Self& Self::press(std::string_view name) {
    return send({.type = Type::accept, .control = reach(name, can_be_pressed, "press")});
}

Self& Self::choose(std::string_view name, std::string_view text) {
    const int index = reach(name, is<Kind::radios, Kind::drop, Kind::tabs>, "choose in");
    const ui::WindowView window = view();
    const Texts& choices = window.controls[index].choices;
    for (int position = 0; position < std::ssize(choices); ++position) {
        if (!reads(choices[position], text)) continue;
        return send({.type = Type::select, .control = index, .number = position});
    }
    // No choice matched, so the text is sought among the captions of the sheet's own tabs, without
    // the hidden and disabled ones. Tabs are expected to come after their sheet.
    for (int tab = index + 1; tab < std::ssize(window.controls); ++tab) {
        const ui::ControlView& page = window.controls[tab];
        if (page.parent != index || page.hidden || page.disabled || !reads(page.text, text))
            continue;
        bring_to_front(tab);
        return *this;
    }
    throw DriveError(fmt::format("{} offers no \"{}\" among [{}]", name, text, join(choices, "|")));
}

Self& Self::tick(std::string_view name, bool ticked) {
    const int index = reach(name, is<Kind::check>, "tick");
    // A box already in the wanted state gets no select event.
    if (this->ticked(name) == ticked) return *this;
    return send({.type = Type::select, .control = index, .number = ticked ? 1 : 0});
}

Self& Self::step(std::string_view name, int steps) {
    return send({Type::step, reach(name, is<Kind::spin>, "step"), steps});
}

Self& Self::tab(std::string_view name) {
    // The climb in bring_to_front() starts at the tab itself, so reach() has already opened it.
    reach(name, is<Kind::tab>, "go to");
    return *this;
}

Self& Self::select(std::string_view list, int row) {
    const int index = reach(list, ui::is_list, "select in");
    // The count includes rows beyond the current page. With 3 rows, 0 to 2 pass; an empty list
    // refuses any row.
    if (row < 0 || row >= row_count(list)) {
        throw DriveError(fmt::format("{} has no row {}; it has {}", list, row, row_count(list)));
    }
    return send({Type::select, index, row});
}

Self& Self::select(std::string_view list, std::string_view cell) {
    reach(list, ui::is_list, "select in");
    int found = -1;
    // Stops at the first row with a cell equal to the whole text. Rows inside closed branches are
    // passed over by scan(), so they are not found.
    scan(list, [&](int row, const Texts& cells) {
        if (std::ranges::count(cells, cell) > 0) found = row;
        return found < 0;
    });
    if (found < 0) throw DriveError(fmt::format("{} shows no row with \"{}\"", list, cell));
    return select(list, found);
}

Self& Self::locate(std::string_view list, std::string_view text) {
    return send({Type::locate, reach(list, ui::is_list, "type into"), 0, std::string(text)});
}

Self& Self::sort(std::string_view list, int column) {
    return send({Type::sort, reach(list, is<Kind::list>, "sort"), column});
}

Self& Self::expand(std::string_view tree, int row, bool expanded) {
    const int index = reach(tree, is<Kind::tree>, "expand");
    return send({expanded ? Type::expand : Type::collapse, index, row});
}

Self& Self::focus(std::string_view name) {
    reach(name, ui::takes_input, "go to");
    return *this;
}

Self& Self::key(ui::Key key) {
    return send({.type = Type::key, .number = static_cast<int>(key)});
}

Self& Self::close() {
    return send({.type = Type::cancel});
}

// Unlike send(), this neither checks that the window waits nor gives the event an epoch.
Self& Self::post(int code, int parameter) {
    {
        // A hidden window takes posts too.
        const auto lock = state_->at_rest();
        // If windows are open but all hidden, the post goes to the one opened last. With none
        // open, top() is asked, as back() of an empty list is undefined.
        const bool any_visible = std::ranges::any_of(state_->windows, &State::Shown::is_visible);
        State::Shown& window =
            any_visible || state_->windows.empty() ? state_->top() : state_->windows.back();
        window.inbox->post({.type = Type::posted, .number = code, .parameter = parameter});
    }
    return settle();
}

// ---- The script

template <class Change>
Self& Self::script(Change change) {
    // Takes the mutex itself and not through at_rest(), so the script can change while procedures
    // run. The change must not lock the mutex again.
    const std::lock_guard lock(state_->mutex);
    change(*state_);
    return *this;
}

Self& Self::time_limit(int milliseconds) {
    return script([&](State& state) { state.time_limit = milliseconds; });
}
// The answer methods append to a queue of their own kind, so repeated calls add answers and do not
// replace earlier ones.
Self& Self::answer(ui::Answer answer) {
    return script([&](State& state) { state.answers.push_back(answer); });
}
Self& Self::answer_halt(bool go_on) {
    return script([&](State& state) { state.halt_answers.push_back(go_on); });
}
Self& Self::answer_file(std::optional<std::string> path) {
    return script([&](State& state) { state.files.push_back(path); });
}
Self& Self::answer_calendar(std::optional<Date> date) {
    return script([&](State& state) { state.dates.push_back(date); });
}
Self& Self::answer_popup(std::optional<std::string> item) {
    return script([&](State& state) { state.popups.push_back(item); });
}
Self& Self::skip_waits() {
    return script([](State& state) { state.skip_waits = true; });
}
Self& Self::keep_shown() {
    return script([](State& state) { state.keeps_shown = true; });
}

Self& Self::during_run(std::function<void(const Run&)> hook) {
    return script([&](State& state) {
        state.hook = std::move(hook);
        // The pass count starts again together with the new hook.
        state.passes = 0;
    });
}

// There is one hook, so this replaces one set by during_run(), and the other way round. The pass
// is captured by value because the hook outlives this call.
Self& Self::cancel_at_pass(int pass) {
    return during_run([pass](const Run& run) {
        if (run.passes == pass) run.close();
    });
}

// Settles first, so that what running work still reports is cleared too. Titles, unread halts,
// queued answers and the hook stay.
Self& Self::forget() {
    return settle().script([](State& state) {
        state.messages.clear();
        state.halts.clear();
        state.file_requests.clear();
        state.clipboard.clear();
        state.shown.clear();
    });
}

std::string Self::Run::text(std::string_view name) const {
    return text_of(view_->controls[find_control(*view_, name)]);
}

// Posts straight to the run's inbox with the epoch of the run's view. Unlike the desktop's own
// press(), it does not check the kind or whether the control is hidden or disabled, sends no focus
// and does not settle.
void Self::Run::press(std::string_view name) const {
    inbox_->post(
        {.type = Type::accept, .control = find_control(*view_, name), .epoch = view_->epoch});
}

void Self::Run::type(std::string_view name, std::string_view text) const {
    inbox_->post({.type = Type::edit,
                  .control = find_control(*view_, name),
                  .text = std::string(text),
                  .epoch = view_->epoch});
}

void Self::Run::close() const {
    inbox_->post({.type = Type::cancel, .epoch = view_->epoch});
}

// ---- Readings

ui::WindowView Self::view() {
    // The view is copied under the lock, so the caller can go on reading it after the window has
    // changed.
    const auto lock = state_->at_rest();
    return state_->top().view;
}

ui::ControlView Self::control(std::string_view name) {
    const ui::WindowView window = view();
    return window.controls[find_control(window, name)];
}

int Self::windows() {
    const auto lock = state_->at_rest();
    return static_cast<int>(std::ranges::count_if(state_->windows, &State::Shown::is_visible));
}

std::string Self::focused() {
    const ui::WindowView window = view();
    return window.focus < 0 ? std::string() : window.controls[window.focus].name;
}

bool Self::has(std::string_view name) {
    return std::ranges::any_of(view().controls, [&](const ui::ControlView& control) {
        return same_text(control.name, name);
    });
}

std::string Self::text(std::string_view name) {
    return text_of(control(name));
}

// Includes rows off the page and in closed branches, so it can exceed the number that rows()
// returns. A control without a page counts as empty.
int Self::row_count(std::string_view list) {
    const auto page = control(list).page;
    return page ? page->total : 0;
}

Texts Self::row(std::string_view list, int index) {
    // The page may lack the row; then a scroll event aims half a page beyond it. If kRows were 40,
    // row 100 would ask for 120. A row already on the page needs no event.
    if (const auto page = control(list).page; page && !page->find(index)) {
        send({Type::scroll, find_control(view(), list), index + ui::PageView::kRows / 2});
    }
    const auto page = control(list).page;
    if (!page || !page->find(index)) throw DriveError(fmt::format("{} has no row {}", list, index));
    return page->find(index)->cells;
}

// Visits the rows in order until the visitor returns false, scrolling the list as needed. The
// cells belong to the page, so a visitor that keeps them must copy them.
void Self::scan(std::string_view list, const std::function<bool(int, const Texts&)>& visit) {
    auto page = control(list).page;
    int closed_level = 0;  // of the closed branch being skipped
    for (int index = 0; page && index < page->total; ++index) {
        if (!page->find(index)) {
            // Called only to scroll there; it throws if the row cannot be had. The page must then
            // be fetched again, as the old one still lacks the row.
            row(list, index);
            page = control(list).page;
        }
        const ui::RowView& shown = *page->find(index);
        // A negative level marks a closed branch at that depth. With levels 1, -2, 3, 3, 2, the
        // second row sets closed_level to 2, both rows of level 3 are skipped, and the last is
        // visited and sets it back to 0.
        if (closed_level > 0 && std::abs(shown.level) > closed_level) continue;
        closed_level = std::max(-shown.level, 0);
        if (!visit(index, shown.cells)) return;
    }
}

std::vector<Texts> Self::rows(std::string_view list) {
    std::vector<Texts> rows;
    scan(list, [&](int, const Texts& cells) { return rows.push_back(cells), true; });
    return rows;
}

Texts Self::column(std::string_view list, int column) {
    Texts texts;
    // A row with too few cells makes at() throw. Since closed branches are left out, places in the
    // result need not be row numbers.
    for (const Texts& cells : rows(list)) texts.push_back(cells.at(column));
    return texts;
}

Texts Self::menu(std::string_view list) {
    const ui::WindowView window = view();
    Texts names;
    for (const int button : control(list).menu) names.push_back(window.controls[button].name);
    return names;
}

Texts Self::titles() {
    const auto lock = state_->at_rest();
    return state_->titles;
}

std::vector<ui::Message> Self::message_boxes() {
    const auto lock = state_->at_rest();
    return state_->messages;
}

Texts Self::messages() {
    Texts texts;
    for (const ui::Message& message : message_boxes()) texts.push_back(message.text);
    return texts;
}

Texts Self::halts() {
    const auto lock = state_->at_rest();
    // Asking for the halts marks them as read; the halts themselves stay until forget().
    state_->unread_halts.clear();
    return state_->halts;
}

std::vector<ui::FileRequest> Self::file_requests() {
    const auto lock = state_->at_rest();
    return state_->file_requests;
}

std::string Self::clipboard() {
    const auto lock = state_->at_rest();
    return state_->clipboard;
}

Texts Self::shown() {
    const auto lock = state_->at_rest();
    return {state_->shown.begin(), state_->shown.end()};
}

ScriptedDesktop::Told Self::told_so_far() {
    // Does not wait for rest, so it can be called in the middle of a run, and it leaves the halts
    // unread.
    const std::lock_guard lock(state_->mutex);
    return {state_->messages, state_->halts, {state_->shown.begin(), state_->shown.end()}};
}

}  // namespace rqau::test
