// Rqau:WinTabSust: the second stage of a substitution. It writes the destination and, once that is
// on disk and the user has been told, starts the completion in the origin.
#include <system_error>

#include "module/substitution/destination_writer.h"
#include "module/substitution/stage_window.h"

namespace rqau {
namespace substitution {
namespace {

// Either started by the program with the carriers handed to it, or called from outside with those
// kept in the process; `own_run_` tells the two apart and decides whether the range selects the
// rows.
class DestinationWrite : public StageWindow {
public:
    DestinationWrite(Context& context, Parameters parameters, std::shared_ptr<Carriers> carriers,
                     bool own_run, bool after_failure)
        : StageWindow(context, "Rqau:WinTabSust", "Copiar tablas de sustitucion a Destino",
                      after_failure),
          VEC(std::move(parameters)),
          carriers_(std::move(carriers)),
          own_run_(own_run) {}

private:
    bool work() override {
        const Writing writing{.owner = VEC.OWNERH.str(),
                              .first = std::string(clip(VEC.E_D)),
                              .last = std::string(clip(VEC.E_H)),
                              .selected_by_range = own_run_,
                              .adds_to_accumulated = VEC.SOLACU != 0,
                              .show_progress = [this](std::string_view text) { show(text); }};
        // These codes are the only employees the completion may retire, so they are collected
        // before the writer works on the carriers.
        Codes copied = queued_employees();
        const Written written = GRABAR_TABLAS_DESTINO(ctx, *carriers_, writing);
        // With nothing written there is nothing to repeat. A partial write, or a completion that
        // did not start, leaves employees in both places and asks for it.
        if (written == Written::nothing) return false;
        if (written == Written::all && hand_over(writing, std::move(copied))) return true;
        if (VEC.full()) ask_to_repeat(ctx);
        return false;
    }

    Codes queued_employees() {
        // The carriers are shared, so the queue is read under their mutex, which is released on
        // return, before the writer starts.
        const std::scoped_lock lock(carriers_->mutex);
        Codes codes;
        carriers_->queue("EMP").each(
            [&](db::Row& row) { codes.emplace(clip(row["EMPLEADO"].text())); });
        return codes;
    }

    bool hand_over(const Writing& writing, Codes copied) {
        // If the program dies from here on, this line is all that can tell the user what to do.
        if (VEC.full()) {
            log.line(
                " Destino grabado - Si el proceso se interrumpe antes de retirar a los "
                "empleados en el origen, repítalo con los mismos datos");
        }
        // Read once, so the decision to tell the user and the value passed to the next stage
        // agree.
        const bool told_of_failure = !may_tell_success();
        if (!told_of_failure) tell_written(ctx, writing);
        try {
            start_origin_completion(ctx, VEC, std::move(copied), told_of_failure);
            return true;
        } catch (const std::system_error&) {
            // Thrown when a thread cannot be started; false makes `work` ask for the repetition.
            return false;
        }
    }

    const Parameters VEC;
    const std::shared_ptr<Carriers> carriers_;
    const bool own_run_;
};

}  // namespace

void start_destination_write(Context& ctx, const Parameters& VEC, std::shared_ptr<Carriers> rows,
                             bool after_failure) {
    // The lambda keeps a share of the carriers, so they live as long as the stage needs them.
    ctx.start([VEC, rows = std::move(rows), after_failure](Context& own) {
        DestinationWrite(own, VEC, rows, true, after_failure).run();
    });
}

}  // namespace substitution

namespace Rqau {

void WinTabSust(Context& ctx, std::string_view record) {
    using namespace substitution;
    DestinationWrite(ctx, Parameters::unpack(record), kept_carriers(ctx.process()), false, false)
        .run();
}

}  // namespace Rqau
}  // namespace rqau
