// RQAU:INIT, RQAU:KILL and what the module undoes when it is unloaded.
//
// The module's own error and settings managers and the queues of its tools belong to the host's
// Process.
#include <string_view>
#include <utility>

#include "module/exports/call.h"
#include "module/procedures.h"
#include "suite/process.h"
#include "suite/siblings.h"
#include "suite/tables/tables.h"

namespace rqau {
namespace {

// Started and stopped in this same order.
constexpr std::string_view kLibraries[] = {"DAT55", "RQNOM", "RQCOMUN", "RQLQ",  "RQCO2",
                                           "RQGEN", "RQC03", "RQPL",    "WOLB0", "HVX",
                                           "KEV55", "PEN01", "WOLB2",   "RQFMT"};

// Lives from loading to unloading.
struct Module {
    bool ModuleInitDone = false;
    bool ModuleKillDone = false;

    // The process must keep nothing whose code is about to leave memory.
    ~Module() {
        if (Process* process = Process::current()) {
            process->use_managers(nullptr, nullptr);
            process->use_procedures({});
            process->free_state();
        }
    }
} loaded;

}  // namespace
}  // namespace rqau

// Either manager may be null, and is passed on to the libraries as it came.
RQAU_EXPORT void RQAU_INIT(rqau::ErrorClass* errors, rqau::os::Settings* settings) {
    rqau::Process& process = rqau::host_process();
    if (std::exchange(rqau::loaded.ModuleInitDone, true)) return;
    process.use_managers(errors, settings);
    process.use_procedures(rqau::procedure_table());
    for (auto table : rqau::dat::bound_names()) {
        process.siblings().SetErrors(table, process.GlobalErrors());
    }
    for (auto library : rqau::kLibraries) process.siblings().INIT(library, errors, settings);
}

RQAU_EXPORT void RQAU_KILL() {
    rqau::Process& process = rqau::host_process();
    if (std::exchange(rqau::loaded.ModuleKillDone, true)) return;
    for (auto library : rqau::kLibraries) process.siblings().KILL(library);
}
