// The progress of a batch run: the bar's percentage in GLO:TREG, and keeping the window in hand
// alive. An engine needs only its Context; with no window, as in an unattended run, nothing is
// drawn. Drawing is throttled by time, so every row may ask for it.
//
//     shell::Progress progress(ctx, acu.count());
//     for (auto& row : acu.walk()) {
//         progress.step();
//         correct(row);
//         if (shell::VERIFICAR_CANCELACION(ctx)) break;  // only in a run that can be cancelled
//     }
#pragma once

#include <map>
#include <string>

#include "platform/db/table.h"

namespace rqau {
class Context;
}

namespace rqau::shell {

// Truncated; 0 for a total of 0. It may pass 100, where the bar stops.
int percentage(long long done, long long total);

// Redraws the window from its variables.
void redraw(Context& ctx);
// The same, and takes the events that wait, running none of the window's handlers.
void CEDER_EVENTOS(Context& ctx);
// CEDER_EVENTOS; then, if the user has pressed "Salir" or the close box at any time in this run,
// tells him "Proceso Cancelado " and answers true. Call it when the item in hand is finished.
[[nodiscard]] bool VERIFICAR_CANCELACION(Context& ctx);

// One loop. Set the window's status texts before each step.
class Progress {
public:
    // The bar goes to 0.
    Progress(Context& ctx, long long total);

    // One more row, and CEDER_EVENTOS.
    void step();
    // One more row, and only a redraw.
    void advance();

    int done() const { return done_; }

private:
    Context& ctx_;
    long long total_;
    int done_ = 0;
};

// The sizes of whole tables, for bars that measure against them: each is counted once in the life
// of this object, which is one run.
class TableSizes {
public:
    int of(db::TableBase& table) { return of(table.live()); }
    int of(const db::AnyTable& table);

private:
    std::map<std::string, int> sizes_;
};

}  // namespace rqau::shell
