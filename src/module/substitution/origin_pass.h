// The first stage of a substitution: it checks the two companies, reads the employees from the
// origin (a purge moves them there and then) and starts the thread that writes the destination.
#pragma once

#include <functional>
#include <string_view>

#include "module/substitution/carriers.h"
#include "suite/liquidation/sql_text.h"

namespace rqau::substitution {

struct OriginPass {
    // The owners and database names are left to the pass, which reads them from CIA.
    Parameters VEC;
    Date FRETIRO;  // of a purge
    DateLiteral date_literal;
    TableList QTB;
    bool debug = false;
    std::function<void(std::string_view)> show_status;
};

// Begins the run log, and shows it unless the pass took its error exit.
void EJECUTAR_SUSTITUCION(Context& ctx, OriginPass pass);

}  // namespace rqau::substitution
