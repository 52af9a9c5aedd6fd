// Selection criteria: a queue with one row for each classification of employees, on which the user
// sets a priority and a range of codes. Public: the mass retirement and the change of structure
// values select with it too.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/ui/controls.h"
#include "suite/globals/queues.h"

namespace rqau {

class Context;
namespace shell {
class Procedure;
}

// The forms that edit the row in the buffer of GLO:QCL and of EQCL.
namespace Rqau {
void FrmQCLA(Context& ctx);
void FrmEQCL(Context& ctx);
}  // namespace Rqau

namespace increases {

// ---- The queue

// Fills the queue anew with a row of priority 0 for each classification but the one named.
void CARGAR_CLASIFICACIONES(CriteriaQueue& criteria, std::string_view except = {});

// Sets GLO:FILTRADO to `first_condition`, if any, and the ranges of the rows with a priority, all
// joined by `joiner`; and GLO:ORDEN to the columns of those rows.
void ARMAR_FILTRO_CLASIFICACION(Context& ctx, const CriteriaQueue& criteria,
                                std::string_view joiner, std::string_view first_condition = {});

// The list that shows a queue. A double click on a row presses `button`.
ui::Node criteria_list(shell::Procedure& procedure, std::string_view name,
                       const CriteriaQueue& criteria, std::string_view button);

// Opens `form` on the list's highlighted row, which stays highlighted wherever it then moves.
void edit_criterion(shell::Procedure& procedure, std::string_view list, CriteriaQueue& criteria,
                    const std::function<void(Context&)>& form);

// Raises the upper end of the row's range to its lower end, when it lies below.
void keep_ends_in_order(Criterion& row);

// ---- The codes of a row's classification

// False for a level of the structure that the company has not defined. Of one that it has, the
// row's IND_CIA learns whether its values are held per company.
bool VERIFICAR_ESTRUCTURA(Context& ctx, Criterion& row);

// Opens the classification's lookup, if it has one, and stores the code chosen.
bool choose_code(Context& ctx, const Criterion& row, TextBase& code);

// A typed code that its table lacks opens the lookup; false when nothing was chosen there. A blank
// code passes, and so does any code of an unknown classification. A code whose table could not be
// read does not pass.
bool accept_code(Context& ctx, const Criterion& row, TextBase& code);

// The test alone, for a code that is going to be stored: one that the table's key would cut short
// does not pass.
bool is_whole_code(Context& ctx, const Criterion& row, const TextBase& code);

}  // namespace increases
}  // namespace rqau
