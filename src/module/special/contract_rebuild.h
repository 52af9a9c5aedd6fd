// Writes into the rows of each employee's history the number of the contract in which they lie.
#pragma once

#include <string>
#include <vector>

#include "module/special/contract_rules.h"
#include "module/special/employee_range_window.h"

namespace rqau::special {

// The tables that carry a contract number and can be rewritten, in name order. None when the
// catalog cannot be read.
std::vector<std::string> LISTAR_TABLAS_CONTRATO(Context& ctx, bool debug);

struct RebuildInputs {
    int CHGALL = 0;          // 0: the employees from GLO:E_D to GLO:E_H; otherwise all
    bool RETIRADOS = false;  // of a range: employees of any state get a current contract
    SqlStyle style;
    std::vector<std::string> QTB;
};

// First the current contracts (EMP), then the earlier ones (EMR), which so win an overlap. Each
// contract is one unit of work; one that fails is told in the log, and the next follows.
void RECONSTRUIR_CONTRATOS(Context& ctx, const RebuildInputs& in, shell::RunLog& log,
                           RunStatus& status);

}  // namespace rqau::special
