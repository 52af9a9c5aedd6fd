// Declares every procedure of procedures.def, and the table of them by name.
#pragma once

#include <span>

#include "module/shapes.h"
#include "suite/procedure_entry.h"

#define PROCEDURE(exported, scope, function, kind) \
    namespace scope {                              \
    ::rqau::shape::kind function;                  \
    }
#define UNATTENDED(exported, scope, function, kind) \
    PROCEDURE(exported, scope, function, kind)      \
    namespace scope {                               \
    ::rqau::UnattendedUsage function##_usage();     \
    }
#include "module/procedures.def"
#undef PROCEDURE
#undef UNATTENDED

namespace rqau {

std::span<const ProcedureEntry> procedure_table();

}  // namespace rqau
