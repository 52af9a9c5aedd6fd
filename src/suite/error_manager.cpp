/*
 * Runs a thread's outermost procedure and then syncs the session, each under its own guard, so
 * that a reported failure in the first still lets the sync run. Failures mark the process as
 * failed and go to its error manager. A ProgramEnded or RunStopped that leaves the first step
 * skips the sync.
 */
#include "suite/error_manager.h"

#include <exception>
#include <string>

#include "platform/ui/desktop.h"
#include "platform/values/failure.h"
#include "suite/context.h"
#include "suite/process.h"
#include "suite/run_log_file.h"

namespace rqau {
namespace {

void attempt(Context& ctx, const std::function<void(Context&)>& work) {
    const auto fail = [&](std::string_view text) {
        ctx.process().note(Outcome::failed);
        ctx.process().GlobalErrors().report(ctx, text);
    };
    try {
        work(ctx);
    } catch (const Failure& failure) {
        // A Failure is shown in its own words; other standard exceptions get a prefix that marks
        // them as internal.
        fail(failure.what());
    } catch (const std::exception& error) {
        fail(std::string("Error interno: ") + error.what());
    }
}

}  // namespace

void ErrorClass::SetProcedureName(Context& ctx, std::string_view key) {
    if (!key.empty()) {
        ctx.GlobalErrorStatus.emplace_back(key);
    } else if (!ctx.GlobalErrorStatus.empty()) {
        // A call without a key drops the latest name, and does nothing when none is left.
        ctx.GlobalErrorStatus.pop_back();
    }
}

void ErrorClass::report(Context& ctx, std::string_view text) {
    if (ctx.unattended()) {
        ctx.RRU().add(text);
    } else if (!ctx.desktop().halt(text)) {
        ctx.process().end_program();
    }
}

void run_guarded(Context& ctx, const std::function<void(Context&)>& procedure) {
    try {
        attempt(ctx, procedure);
        attempt(ctx, [](Context& ended) { ended.session().sync(); });
    } catch (const ProgramEnded&) {
        // Unwinding has rolled back what was open; the host does the rest.
    } catch (const RunStopped&) {
        // Told already, by the failure that stopped it.
    }
}

}  // namespace rqau
