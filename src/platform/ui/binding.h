// Between a control and its variable: what it shows, and what the user's input stores.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/controls.h"

namespace rqau::ui {

// A value as a list or a display shows it, without the blanks that fill its picture.
std::string shown_text(const Value& value, const Picture& picture);
// Sets what never changes in the control's view: widths, limits, alignment, columns.
void measure(Definition& control);
// Sets the view's value, choices and choice from the variable.
void read_variable(const Definition& control, ControlView& view);
// The position of the choice that the variable holds, or -1.
int chosen(const Definition& control);

// These three give the reason for a refusal, and then leave the variable as it was.
using Refusal = std::optional<std::string>;
[[nodiscard]] Refusal store_typed(const Definition& entry, std::string_view typed);
[[nodiscard]] Refusal store_step(const Definition& spin, int steps);
[[nodiscard]] Refusal store_whole(const Definition& entry, const Value& value);

// Of radios or a drop list, the position; of a check box, 1 or 0. False when there is no such one.
[[nodiscard]] bool store_choice(const Definition& control, int choice);

}  // namespace rqau::ui
