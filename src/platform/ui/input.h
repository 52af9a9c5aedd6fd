// What the user's input does to a window's controls: it stores values and runs their handlers.
#pragma once

#include <vector>

#include "platform/ui/binding.h"
#include "platform/ui/desktop.h"
#include "platform/ui/model.h"

namespace rqau::ui {

// In order, until one returns false. By value, since a handler may add handlers.
bool run_handlers(std::vector<Action> handlers);

class Input {
public:
    // `desktop` may be null.
    Input(Model& model, Desktop* desktop) : model_(model), desktop_(desktop) {}

    // An event of one usable control. True when it was an Ok button that closes the window.
    bool apply(const Event& event);
    // The usable button that the key presses, or -1.
    int button_for(Key key) const;
    // False when the control's handlers refuse.
    bool accept(int index);
    bool check_required();
    bool accept_all();

private:
    void entered(int index, const Refusal& refusal);
    bool accept_entry(int index);
    bool passes_lookups(int entry);
    bool entries_accepted();
    bool choose_for_entry(const Part& button);
    void select(int index, int position);
    void locate(int list, std::string_view typed);
    void sort(int list, int column);

    Model& model_;
    Desktop* desktop_;
};

}  // namespace rqau::ui
