/*
 * Routes what a procedure tells its user either to a dialog or, in an unattended run, to the run
 * log. refuse() and ask() build on message(), and confirm() on ask().
 */
#include "module/shell/messages.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "module/shell/run_log.h"
#include "module/shell/statement.h"
#include "suite/context.h"
#include "suite/process.h"

namespace rqau::shell {

void message(Context& ctx, std::string_view text, std::string_view caption, ui::Icon icon,
             std::string_view log_line) {
    const ui::Message box{std::string(text), std::string(caption), icon};
    // Box and line own their text, because the work may run at the end of a unit, when the
    // caller's views could be gone.
    const std::string line(log_line.empty() ? text : log_line);
    outside_units(ctx, [&ctx, box, line] {
        if (ctx.unattended()) return RunLog(ctx).line(line);
        ctx.session().sync();
        ctx.desktop().message(box);
    });
}

void refuse(Context& ctx, std::string_view text, std::string_view caption, ui::Icon icon,
            std::string_view log_line) {
    // Noted at once, even if the message itself has to wait for the unit's end.
    ctx.process().note(Outcome::refused);
    message(ctx, text, caption, icon, log_line);
}

ui::Answer ask(Context& ctx, std::string_view text, std::string_view caption, ui::Icon icon,
               std::vector<ui::Answer> buttons, std::optional<ui::Answer> preset) {
    // An answer is needed now, so a question can't be postponed as a message can.
    if (ctx.session().in_unit()) {
        throw std::logic_error("a question inside a unit of work: " + std::string(text));
    }
    const ui::Message box{std::string(text), std::string(caption), icon, std::move(buttons),
                          preset};
    if (!ctx.unattended()) return ctx.desktop().message(box);
    // Nobody can answer here, so the run counts as refused and the caller gets the box's refusing
    // answer.
    refuse(ctx, text);
    return box.refusal();
}

bool confirm(Context& ctx, std::string_view text, std::string_view caption, ui::Icon icon) {
    return ask(ctx, text, caption, icon, {ui::Answer::ok, ui::Answer::no}) == ui::Answer::ok;
}

}  // namespace rqau::shell
