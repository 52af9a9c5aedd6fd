// The engine that changes employees' codes or purges one employee, and what its windows share.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "module/shell/procedure_frame.h"

namespace rqau {

// With GLO:MODOCAMBIO "I", gives the employee GLO:E_D the code GLO:E_H or, under GLO:DEPURAR,
// purges the employee in the EMP buffer as GLO:DEPURASELEC and GLO:HISTORICO say. With "G", gives
// every employee his identity document for a code or, under GLO:CHEMPTAB, the one that the file
// GLO:ARCH pairs with his own. Each employee is one unit of work, and a failure counts in
// shell::failures(). It keeps a run log, and shows it.
void OCHGCODI(Context& ctx);

namespace reassign {

// The user variable that says how rows are recoded: "Q" by SQL, anything else one by one.
std::string read_mode_letter(Context& ctx);

// A window that runs the engine.
class CodeChangeWindow : public shell::Procedure {
protected:
    enum class Job { change_one, change_all, purge };

    // Declares the engine's tables.
    CodeChangeWindow(Context& context, std::string key, Job job);

    // Sets the engine's switches, with no equivalence file.
    void prepare() override;

private:
    Job job_;
};

}  // namespace reassign
}  // namespace rqau
