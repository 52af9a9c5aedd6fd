// A row of the module's table of procedures by name (module/procedures.def), through which the menu
// and the host start a procedure: Process::find_procedure.
#pragma once

#include <string>
#include <string_view>

namespace rqau {

class Context;
struct UnattendedUsage;

struct ProcedureEntry {
    std::string name;           // "Pau0603", "Rqau:WinSustPtr"
    std::string_view exported;  // "PAU0603", "RQAU_WINSUSTPTR"

    // Runs it on the calling thread. The parameter goes to a procedure that takes one string. Null
    // for the few entries that take more, which only code can call.
    void (*call)(Context& ctx, std::string_view parameter) = nullptr;

    // Set for a procedure that can run unattended (suite/unattended_usage.h).
    UnattendedUsage (*usage)() = nullptr;
};

}  // namespace rqau
