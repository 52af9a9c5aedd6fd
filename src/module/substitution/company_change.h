// The change of company within one database, where each row names its company in DIVISION: the run
// of Rqau:WinSustPtrTRC, once its window has checked the values.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "module/substitution/social_security.h"

namespace rqau::substitution {

struct CompanyChange {
    VarText<2> from;
    VarText<2> to;
    VarText<20> first;  // the range of employees
    VarText<20> last;
    Date date;
    std::vector<std::string> QTB;           // the tables whose rows follow the employee
    std::optional<NoveltySetup> novelties;  // without it, enrolments stay in their branch
    bool changes_payroll = false;           // to GLO:TIPO_NOM_H, GLO:CLASE_NOM_H
    bool only_accumulated = false;
    bool debug = false;
    std::function<void(std::string_view status, int percent)> show;
};

// Each employee changes whole or not at all, and the first that fails ends the run: the answer is
// then false, and the user has been told and shown the run log.
[[nodiscard]] bool PROCESAR_EMPLEADOS_TRC(Context& ctx, const CompanyChange& change);

}  // namespace rqau::substitution
