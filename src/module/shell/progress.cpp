/*
 * Turns counts of rows into the percentage in TREG and lets the window in hand redraw and take
 * events between rows. Progress counts for one loop, while pass() is the common point of yielding
 * and of noticing a cancellation.
 */
#include "module/shell/progress.h"

#include "module/shell/messages.h"
#include "module/shell/remembered.h"
#include "platform/ui/window.h"
#include "suite/context.h"
#include "suite/process.h"

namespace rqau::shell {
namespace {

// True once the user has asked to stop the run.
bool pass(Context& ctx) {
    ctx.process().unwind_if_ending();
    return ctx.window() != nullptr && ctx.window()->pass();
}

}  // namespace

// Multiplying before dividing keeps the fraction: 1 of 3 gives 100 / 3 = 33, where 1 / 3 first
// would give 0.
int percentage(long long done, long long total) {
    return total > 0 ? static_cast<int>(done * 100 / total) : 0;
}

void redraw(Context& ctx) {
    if (ui::Window* window = ctx.window()) window->redraw();
}

void CEDER_EVENTOS(Context& ctx) {
    pass(ctx);
}

bool VERIFICAR_CANCELACION(Context& ctx) {
    if (!pass(ctx)) return false;
    message(ctx, "Proceso Cancelado ", "", ui::Icon::stop);
    return true;
}

Progress::Progress(Context& ctx, long long total) : ctx_(ctx), total_(total) {
    ctx_.glo.TREG = 0;
}

void Progress::step() {
    ctx_.glo.TREG = percentage(++done_, total_);
    CEDER_EVENTOS(ctx_);
}

void Progress::advance() {
    ctx_.glo.TREG = percentage(++done_, total_);
    redraw(ctx_);
}

// Sizes are kept by table name, so rows added or removed after the first count do not change the
// answer.
int TableSizes::of(const db::AnyTable& table) {
    return remembered(sizes_, table.name(), [&] { return table.count(); });
}

}  // namespace rqau::shell
