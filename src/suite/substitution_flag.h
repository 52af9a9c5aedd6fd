// The module error flag. RQAU:GRBTABSUST and RQAU:CREAREMPS answer nothing, so a host learns their
// outcome here: 1 after a failure. The first never clears it; clear it before the call.
#pragma once

namespace rqau {

class Process;

// Any thread may call them. Unloading the module clears the flag.
int SubstitutionErrorFlag(Process& process);
void set_substitution_error_flag(Process& process, int flag);

}  // namespace rqau
