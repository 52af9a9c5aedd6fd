/*
 * Runs a simple window with the failures of its work sent to the error manager, and holds the
 * messages about a taken key and a removal that such windows share.
 */
#include "suite/framework/plain_window.h"

#include "suite/context.h"
#include "suite/error_manager.h"
#include "suite/process.h"

namespace rqau {

bool run_plain_window(Context& ctx, ui::Window& window) {
    const Context::WindowInHand in_hand(ctx, window);
    // Set before run(), whose work it wraps. A Failure is reported and ends there; any other
    // exception passes through.
    window.guard([&ctx](const std::function<void()>& work) {
        try {
            work();
        } catch (const Failure& failure) {
            ctx.process().GlobalErrors().report(ctx, failure.what());
        }
    });
    return window.run(ctx.desktop());
}

bool save_row(Context& ctx, db::TableBase& table, bool is_new) {
    if (is_new ? table.try_add() : table.try_put()) return true;
    ctx.desktop().message("Ya existe un registro con esa llave", "Revise", ui::Icon::stop);
    return false;
}

bool confirm_removal(Context& ctx) {
    using ui::Answer;
    return ctx.desktop().message("¿Está seguro de borrar el registro?", "Confirme el borrado",
                                 ui::Icon::question, {Answer::yes, Answer::no},
                                 Answer::no) == Answer::yes;
}

}  // namespace rqau
