// What a procedure tells and asks its user. In a text, '|' breaks a line. An unattended run opens
// no dialog: the text becomes a line of the run log.
//
//     if (glo.E_D.blank()) return shell::refuse(ctx, shell::kFillTheFields, "Revise");
//     if (!shell::confirm(ctx, "Empleado Existe - Continua?", name)) return;
//     shell::message(ctx, "Proceso Finalizado", "Ok", ui::Icon::information);
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/ui/desktop.h"

namespace rqau {
class Context;
}

namespace rqau::shell {

inline constexpr std::string_view kFillTheFields = "Diligencie Campos de la Pantalla";

// A message with the OK button. What was committed is on disk before it is shown, and while a unit
// of work is open it waits for that unit's end. An unattended run logs `log_line`, or the text.
void message(Context& ctx, std::string_view text, std::string_view caption = {},
             ui::Icon icon = ui::Icon::none, std::string_view log_line = {});

// The message with which a run declines its inputs: an unattended run then counts as refused.
void refuse(Context& ctx, std::string_view text, std::string_view caption = {},
            ui::Icon icon = ui::Icon::stop, std::string_view log_line = {});

// A question; `preset` is the default button, otherwise the first. An unattended run logs it and
// declines. Ask before a unit of work: asking inside one throws std::logic_error.
[[nodiscard]] ui::Answer ask(Context& ctx, std::string_view text, std::string_view caption,
                             ui::Icon icon, std::vector<ui::Answer> buttons,
                             std::optional<ui::Answer> preset = {});

// The question with the buttons OK, the default, and No. True for OK.
[[nodiscard]] bool confirm(Context& ctx, std::string_view text, std::string_view caption = {},
                           ui::Icon icon = ui::Icon::question);

}  // namespace rqau::shell
