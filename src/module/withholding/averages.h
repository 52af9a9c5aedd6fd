// Average salaries: the engine and the browse that the window Pau010 leads to.
#pragma once

#include "suite/globals/globals.h"

namespace rqau {

class Context;

// Replaces the rows of SPRE with the averages that the globals of Pau010 ask for. An individual run
// is that of the employee in the EMP buffer.
void OCALPROM(Context& ctx);

// Shows SPRE.
void Pau011(Context& ctx);

namespace withholding {

inline bool is_individual(const Glo& glo) {
    return glo.INDIVI == "I";
}

// The window says "Si", and the parameter record "S".
inline bool stores_averages(const Glo& glo) {
    return same_text(glo.GRBVTR, "Si") || same_text(glo.GRBVTR, "S");
}

}  // namespace withholding
}  // namespace rqau
