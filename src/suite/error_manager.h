// The error manager: the last resort for a failure that no procedure reported itself. A host may
// hand RQAU:INIT one of its own.
#pragma once

#include <functional>
#include <string_view>

namespace rqau {

class Context;

class ErrorClass {
public:
    virtual ~ErrorClass() = default;

    // A window procedure gives its key when it starts, and no key when it ends. The names are kept
    // in the thread's GlobalErrorStatus.
    virtual void SetProcedureName(Context& ctx, std::string_view key = {});

    // Tells the user, on the failing thread: in a message, or in the run log when unattended.
    virtual void report(Context& ctx, std::string_view text);
};

// Runs the outermost procedure of a thread or of an exported call. Nothing escapes: a failure is
// noted and goes to the process's error manager, and ProgramEnded ends here.
void run_guarded(Context& ctx, const std::function<void(Context&)>& procedure);

}  // namespace rqau
