/*
 * Turns one event into changes of the Model: a value is stored through the control's part, then
 * the part's handlers run, and a refusal goes through Model::refuse(), which moves the focus back.
 * Typed and stepped values pass from entered() to accept_entry(), while buttons and rows go
 * through accept(), which makes its checks before any handler runs. The `unaccepted` flag ties the
 * two paths together: accept_entry() leaves it set when something throws, and entries_accepted()
 * holds buttons back while it stands.
 */
#include "platform/ui/input.h"

#include <algorithm>

#include "platform/values/text.h"

namespace rqau::ui {

bool run_handlers(std::vector<Action> handlers) {
    // An empty list gives true, so a control without handlers accepts.
    return std::ranges::all_of(handlers, [](const Action& handler) { return handler(); });
}

bool Input::apply(const Event& event) {
    const int index = event.control;
    Part& part = model_[index];
    const Kind kind = part.view.kind;
    const bool editable = is_entry(kind) && !part.view.read_only;
    switch (event.type) {
        case Event::Type::edit:
            if (editable) entered(index, store_typed(part, event.text));
            break;
        case Event::Type::step:
            if (editable) entered(index, store_step(part, event.number));
            break;
        case Event::Type::accept:
            // An accepted entry, row or plain button still gives false; only an Ok button whose
            // checks and handlers all passed closes the window.
            return accept(index) && kind == Kind::ok;
        case Event::Type::select:
            select(index, event.number);
            break;
        case Event::Type::locate:
            locate(index, event.text);
            break;
        case Event::Type::sort:
            sort(index, event.number);
            break;
        case Event::Type::expand:
        case Event::Type::collapse:
            // A row number at or past the present size is ignored, as the source may have shrunk
            // since the user clicked.
            if (part.rows && event.number < part.rows->size()) {
                part.rows->expand(event.number, event.type == Event::Type::expand);
            }
            break;
        default:
            break;
    }
    return false;
}

int Input::button_for(Key key) const {
    for (int button = 0; button < model_.size(); ++button) {
        if (model_[button].key == key && model_.usable(button)) return button;
    }
    return -1;
}

bool Input::accept(int index) {
    const Part& part = model_[index];
    const Kind kind = part.view.kind;
    if (is_entry(kind)) return accept_entry(index);
    // selected() gives -1 for an empty list, so the handlers can count on a highlighted row.
    if (is_list(kind) && model_.selected(index) < 0) return false;
    // Comes before the check for required entries, so the user first returns to a value that
    // nobody finished checking. A part with `ignores_entries` skips this check, but an Ok button
    // still faces the next one.
    if ((kind == Kind::button || kind == Kind::ok) && !part.ignores_entries &&
        !entries_accepted()) {
        return false;
    }
    if (kind == Kind::ok && !check_required()) return false;
    if (serves_entry(kind)) {
        if (!choose_for_entry(part)) return false;
        // A choice is an accepted value.
        const int entry = part.view.target;
        if (kind == Kind::lookup && entry >= 0) model_[entry].unaccepted = false;
    }
    return run_handlers(part.on_accept);
}

void Input::entered(int index, const Refusal& refusal) {
    if (refusal) return model_.refuse(index, *refusal);
    const Part& entry = model_[index];
    // The target list moves before the entry's own handlers run, so they find the new row
    // highlighted.
    if (entry.view.target >= 0) locate(entry.view.target, entry.variable.get().text());
    accept_entry(index);
}

bool Input::accept_entry(int index) {
    const int focus_moves = model_.frame.focus_moves;
    // Left set when a check, a lookup or a handler throws.
    model_[index].unaccepted = true;
    const bool accepted = passes_lookups(index) && run_handlers(model_[index].on_accept);
    // Cleared after a refusal too, since the user is then sent back to the entry anyway; only an
    // exception skips this line.
    model_[index].unaccepted = false;
    if (accepted) return true;
    // A handler that refuses may have sent the user somewhere else itself.
    model_.refuse(focus_moves == model_.frame.focus_moves ? index : model_.frame.focus, "");
    return false;
}

bool Input::passes_lookups(int entry) {
    // An optional entry left blank need not exist in any lookup; its own handlers still run
    // afterwards.
    if (!model_[entry].view.required && model_[entry].variable.get().blank()) return true;
    for (int index = 0; index < model_.size(); ++index) {
        const Part& lookup = model_[index];
        if (lookup.view.kind != Kind::lookup || lookup.view.target != entry) continue;
        if (lookup.exists()) continue;
        if (!lookup.choose()) return false;
        // The result is not used: a handler that returns false stops those after it, but the entry
        // still passes this lookup.
        run_handlers(lookup.on_accept);
    }
    return true;
}

// A button may act on what the entries hold, and one whose acceptance threw holds a value that
// nobody checked. Accepting it here would run its handlers anew, over what the user entered since;
// so he is sent back to it instead, as a cancelled lookup sends him, to accept it again.
bool Input::entries_accepted() {
    for (int index = 0; index < model_.size(); ++index) {
        // A hidden or disabled entry is passed over, for the user could not go there to accept it
        // again.
        if (model_[index].unaccepted && model_.usable(index)) {
            model_.refuse(index, "No se pudo validar este campo: acéptelo de nuevo");
            return false;
        }
    }
    return true;
}

bool Input::choose_for_entry(const Part& button) {
    // The button's own `choose` takes the place of the dialogs, and works without a desktop or a
    // target.
    if (button.choose) return button.choose();
    const int target = button.view.target;
    if (!desktop_ || target < 0) return false;

    const Value held = model_[target].variable.get();
    Value picked;
    if (button.view.kind == Kind::calendar) {
        if (const std::optional<Date> day = desktop_->calendar(held.date())) picked = *day;
    } else {
        FileRequest request = button.file;
        if (request.start.empty()) request.start = clip(held.view());
        if (const std::optional<std::string> path = desktop_->choose_file(request)) picked = *path;
    }
    // Still null when the user backed out of the dialog; the entry then keeps its value and the
    // button's handlers do not run.
    if (picked.is_null()) return false;
    const Refusal refusal = store_whole(model_[target], picked);
    if (refusal) model_.refuse(target, *refusal);
    return !refusal;
}

void Input::select(int index, int position) {
    const Part& part = model_[index];
    if (!is_list(part.view.kind) && part.view.kind != Kind::tabs) {
        // One click on these is both choice and acceptance, so `on_accept` runs here, when
        // store_choice() returns true.
        if (store_choice(part, position)) run_handlers(part.on_accept);
        return;
    }
    const int before = model_.selected(index);
    model_.select(index, position);
    // Compared after selected() has limited both: in a list of 3 rows standing on row 2, a request
    // for row 7 gives 2 again, and no handler runs.
    const int now = model_.selected(index);
    if (now == before || now < 0) return;
    // The tab's own handlers run before those of the sheet that holds it. `now` counts hidden tabs
    // as well, as children() does.
    if (part.view.kind == Kind::tabs) run_handlers(model_[model_.children(index)[now]].on_select);
    run_handlers(part.on_select);
}

void Input::locate(int list, std::string_view typed) {
    if (!model_[list].rows) return;
    if (const std::optional<int> row = model_[list].rows->locate(typed)) select(list, *row);
}

void Input::sort(int list, int column) {
    Part& part = model_[list];
    // The first click on a column sorts it ascending, the second descending, the third ascending
    // again; a click on another column starts at ascending.
    const bool descending = part.view.sort_column == column && !part.view.sort_descending;
    // The source may keep the highlight on its row by selecting it anew.
    if (!part.rows || !part.rows->sort(column, descending)) return;
    part.view.sort_column = column;
    part.view.sort_descending = descending;
    // The highlight may now stand on a different row even if its position is the same, so the
    // handlers run without comparing positions.
    if (model_.selected(list) >= 0) run_handlers(part.on_select);
}

bool Input::check_required() {
    for (int index = 0; index < model_.size(); ++index) {
        const Part& part = model_[index];
        // `variable` is tested before get(), since a required part may have none bound.
        if (part.view.required && part.variable && model_.usable(index) &&
            part.variable.get().blank()) {
            model_.refuse(index, "Este campo es obligatorio");
            return false;
        }
    }
    return true;
}

bool Input::accept_all() {
    for (int index = 0; index < model_.size(); ++index) {
        const ControlView& view = model_[index].view;
        // Accepts every editable entry in control order, touched or not, so lookups and handlers
        // run again; the first refusal ends the pass with the focus already moved.
        if (is_entry(view.kind) && !view.read_only && model_.usable(index) &&
            !accept_entry(index)) {
            return false;
        }
    }
    return check_required();
}

}  // namespace rqau::ui
