/*
 * Turns the choices of a withholding window into an SQL condition on EMP, left in the globals.
 * ARMAR_FILTRO_EMPLEADOS first settles the ranged column, through ranged_column and
 * column_of_structure, and then joins the conditions on payroll and range. A structure's name
 * passes a character check and the catalog before it becomes part of the SQL.
 */
#include "module/withholding/employee_filter.h"

#include <algorithm>
#include <utility>

#include "platform/values/words.h"
#include "suite/context.h"
#include "suite/liquidation/sql_text.h"

namespace rqau::withholding {
namespace {

constexpr int kColumnNameWidth = 20;

// The structures that are not named like their column.
constexpr std::pair<std::string_view, std::string_view> kColumns[] = {
    {"Tercero", ""},
    {"RelacionSindical", "REL_SINDICAL"},
    {"RelacionLaboral", "REL_LABORAL"},
    {"SUCURSAL", "SUC_CIA"},
    {"Producto", ""},
    {"TipoNomina", "TIPO_NOM"},
    {"ClaseNomina", "CLASE_NOM"},
    {"ClaseEmpleado", "CLASE_EMP"},
    {"ContratoTrabajo", "TP_CONTR"},
    {"DEPTO", "DPTO"},
};

bool is_plain_identifier(std::string_view capitals) {
    const auto is_letter = [](char c) { return c >= 'A' && c <= 'Z'; };
    return !capitals.empty() && is_letter(capitals.front()) &&
           std::ranges::all_of(capitals, [&](char c) {
               return is_letter(c) || (c >= '0' && c <= '9') || c == '_';
           });
}

// Blank when the choice sets no range.
std::string ranged_column(Context& ctx, ClassifiedBy classified_by) {
    if (classified_by == ClassifiedBy::nothing) return "";
    if (classified_by == ClassifiedBy::employee) return "EMPLEADO";
    std::string column = column_of_structure(ctx.glo.CLASIFICA);
    if (!column.empty()) ctx.database().catalog().require("EMP", {column});
    return column;
}

}  // namespace

std::string column_of_structure(std::string_view name) {
    for (const auto& [structure, column] : kColumns) {
        // A match ends the search even when its column is blank: "Tercero" answers blank and is
        // not tried as a column of its own name.
        if (same_text(structure, name)) return std::string(column);
    }
    const std::string capitals = upper(clip(name));
    // The result goes into the SQL without quotes, so one odd character makes it blank: "centro
    // costo" is refused for its space, while "cargo" gives CARGO.
    return is_plain_identifier(capitals) ? std::string(cut(capitals, kColumnNameWidth)) : "";
}

void ARMAR_FILTRO_EMPLEADOS(Context& ctx, ClassifiedBy classified_by, FilterFor use) {
    Glo& glo = ctx.glo;
    // Must stay ahead of the first write to a global: a column that the catalog refuses throws
    // here, with nothing changed yet.
    const std::string column = ranged_column(ctx, classified_by);
    const std::string type = FNSQLFMT(glo.TIPO_NOM);
    const std::string payroll_class = FNSQLFMT(glo.CLASE_NOM);

    std::vector<std::string> conditions;
    if (use == FilterFor::taxable_income) {
        conditions = {" EMP.TIPO_NOM = " + type, " EMP.CLASE_NOM = " + payroll_class};
        if (!column.empty()) glo.ORDEN = " EMP." + column;
    }
    if (!column.empty()) {
        conditions.push_back(words(" EMP.", column, " >= ", FNSQLFMT(glo.DESDE)));
        conditions.push_back(words(" EMP.", column, " <= ", FNSQLFMT(glo.HASTA)));
    }
    if (use == FilterFor::semester_by_periods) {
        conditions.push_back("EMP.TIPO_NOM  = " + type);
        conditions.push_back("EMP.CLASE_NOM = " + payroll_class);
    }
    // By dates and without a column no condition was gathered, and the filter becomes blank.
    glo.FILTRADO = join(conditions, " AND ");
}

}  // namespace rqau::withholding
