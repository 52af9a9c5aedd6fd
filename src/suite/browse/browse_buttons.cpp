// The select and update buttons of a browse, with their keys, menu and rights.
#include <algorithm>
#include <array>

#include "suite/browse/browse.h"

namespace rqau::browse {

ui::Node Browse::buttons() {
    ui::Buttons row{};
    const auto add = [this, &row](ui::Node button) {
        // With rights given, the select button and the three update buttons share this one place.
        if (setup_.rights) button.configurable(setup_.rights->buttons);
        row.add(button);
    };
    if (!setup_.select.empty()) {
        add(ui::Button{setup_.select, "&Seleccionar", [this] { choose(); }}.is_default());
    }
    if (const Updates& updates = setup_.updates; updates.form) {
        add(ui::Button{updates.insert, "&Insertar", [this] { update(Request::add); }});
        add(ui::Button{updates.change, "&Cambiar", [this] { update(Request::change); }});
        add(ui::Button{updates.remove, "&Borrar", [this] { update(Request::remove); }});
    }
    return row;
}

// Needs window_ set already. Accepting a row and the two keys go through press(), so they take the
// same path as the buttons instead of calling choose() or update() themselves.
void Browse::attach_buttons(Request request) {
    ui::Window& window = *window_;
    const Updates& updates = setup_.updates;
    const bool selecting = request == Request::select && !setup_.select.empty();
    // A browse opened for another request keeps no room for it.
    if (window.has(setup_.select) && !selecting) window[setup_.select].lock_hidden();
    control().on_accept(
        [this, selecting] { press(selecting ? setup_.select : setup_.updates.change); });
    if (!updates.form) return;

    const Kev& kev = ctx_.kev;
    // A user with A_ADI 1 and the rest 0 loses Change and Delete; one with only A_VERONLY loses
    // all three; one with four zeros loses none.
    const bool some_right = kev.A_ADI + kev.A_MOD + kev.A_BOR + kev.A_VERONLY > 0;
    const std::vector<std::string> names{updates.insert, updates.change, updates.remove};
    const auto rights =
        updates.by_rights ? std::array{kev.A_ADI, kev.A_MOD, kev.A_BOR} : std::array{1, 1, 1};
    for (std::size_t at = 0; at < names.size(); ++at) {
        if (some_right && rights[at] == 0) window[names[at]].lock_hidden();
        if (request == Request::view) window[names[at]].lock_disabled();
    }

    // The keys belong to the whole window, so without this test Delete typed in a locator's entry
    // would act on the highlighted row.
    const auto in_list = [this] { return same_text(window_->focused(), setup_.list); };
    window.on_key(ui::Key::insert, [this, in_list] {
        if (in_list()) press(setup_.updates.insert);
    });
    window.on_key(ui::Key::remove, [this, in_list] {
        if (in_list()) press(setup_.updates.remove);
    });

    // The rights of single controls are applied after this, so the menu waits for the opening.
    if (std::ranges::count(rights, 0) > 0) return;
    window.on_open([this, names] {
        const auto hidden = [this](const std::string& name) { return (*window_)[name].hidden(); };
        if (std::ranges::none_of(names, hidden)) control().menu(names);
    });
}

void Browse::enable_buttons() {
    for (const std::string* name :
         {&setup_.select, &setup_.updates.change, &setup_.updates.remove}) {
        if (!name->empty() && window_->has(*name)) (*window_)[*name].enable(size() > 0);
    }
    // An add needs no highlighted row, so an empty list leaves it enabled. It does need the
    // parent's row, if there is one to follow, for the values that tie the new row to it.
    if (setup_.updates.form) (*window_)[setup_.updates.insert].enable(!orphan_);
}

void Browse::press(const std::string& button) {
    if (!button.empty() && window_->has(button)) (*window_)[button].press();
}

// When the row has gone, the window stays open so that another can be chosen.
void Browse::choose() {
    if (fetch()) window_->close();
}

void Browse::update(Request request) {
    // Kept before the buffer is cleared or the form changes it: this is the place to return to
    // when nothing was written or the row was removed.
    const auto before = current();
    if (request == Request::add) {
        table_.clear();
        const auto parts = order().key.parts();
        // The limit's values stand for the leading columns of the key, in its order: with two
        // values, the first two parts are filled and the rest stay cleared.
        for (std::size_t at = 0; at < limit_.size(); ++at) {
            table_.field(parts[at].column).set(limit_[at]);
        }
    } else if (!fetch()) {
        return;
    }
    // After an add or a change the buffer holds the row as saved, whose key may differ from the
    // one highlighted before.
    const bool written = setup_.updates.form(request) && request != Request::remove;
    read_around(written ? std::optional(table_.row()) : before);
}

}  // namespace rqau::browse
