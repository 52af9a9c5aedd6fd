// From the choice "Clasificado por" of a withholding window to the SQL condition over EMP.
#pragma once

#include <string>
#include <string_view>

namespace rqau {
class Context;
}

namespace rqau::withholding {

enum class ClassifiedBy { employee, structure, nothing };

// The column of EMP that a structure stands for. Blank for a structure without one, and for a name
// that is no plain identifier.
std::string column_of_structure(std::string_view name);

// The semester engine is handed the text itself, so each window keeps its own order and spacing.
enum class FilterFor { semester_by_periods, semester_by_dates, taxable_income };

// Sets GLO:FILTRADO from the payroll and from GLO:CLASIFICA, GLO:DESDE and GLO:HASTA; for the
// taxable income, a range sets GLO:ORDEN too. Throws db::Error, with both as they were, when EMP
// lacks the structure's column.
void ARMAR_FILTRO_EMPLEADOS(Context& ctx, ClassifiedBy classified_by, FilterFor use);

}  // namespace rqau::withholding
