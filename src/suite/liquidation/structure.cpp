/*
 * Maps structure levels to columns and reads their values and descriptions. The column functions
 * and O_CREARQCL run on kClassifications alone, while the lookups form a chain through shared
 * buffers: VERDTR leaves the level's row in DTR, its IND_CIA decides between DTS and DTX, and the
 * code that O_TRAEDST_DTX returns tells structure_description which of the two to read.
 */
#include "suite/liquidation/structure.h"

#include <tuple>
#include <utility>

#include "suite/context.h"
#include "suite/tables/tables.h"

namespace rqau {
namespace {

// Each classification's name, and its column in the movement tables.
constexpr std::pair<const char*, const char*> kClassifications[] = {
    {"Ccosto", "CCOSTO"},
    {"Depto", "DPTO"},
    {"Area", "AREA"},
    {"Turno", "TURNO"},
    {"Horario", "HORARIO"},
    {"Oficio", "OFICIO"},
    {"Grupo", "GRUPO"},
    {"Subgrupo", "SUBGRUPO"},
    {"Ubicacion", "UBICACION"},
    {"Nivel", "NIVEL"},
    {"Seccion", "SECCION"},
    {"Sucursal", "SUC_CIA"},
    {"Division", "DIVISION"},
    {"SubDivision", "SUBDIVISION"},
    {"Proyecto", "PROYECTO"},
    {"ClaseEmpleado", "CLASE_EMP"},
    {"Relacion Laboral", "REL_LABORAL"},
    {"Relacion Sindical", "REL_SINDICAL"},
    {"Tipo Contrato", "TP_CONTR"},
    {"Producto", "PRODUCTO"},
    {"Caja", "CDG_CCF"},
};

}  // namespace

std::string_view structure_column(std::string_view level) {
    for (const auto& [name, column] : kClassifications) {
        // The view points into a string literal of the table, so it stays valid for the whole run.
        if (same_text(name, level)) return column;
    }
    return {};
}

std::vector<std::string_view> structure_columns() {
    std::vector<std::string_view> columns;
    for (const auto& [name, column] : kClassifications) columns.emplace_back(column);
    return columns;
}

std::string VERDTR(Context& ctx, std::string_view level) {
    auto& dtr = ctx.table<dat::DTR>();
    // Both sides are put in upper case, so the match does not depend on the database's collation.
    const bool known = dtr.fetch_first({.filter = "UPPER(INDICE) = UPPER(?)", .bound = {level}});
    return known ? dtr.INDICE.str() : "";
}

int O_TRAEDST_DTX(Context& ctx, std::string_view /*table*/, std::string_view value,
                  std::string_view level) {
    const std::string stored = VERDTR(ctx, level);
    // The stored spelling serves as the key below. `level` then views `stored`, which must
    // therefore outlive both fetches; an unknown level keeps the caller's spelling.
    if (!stored.empty()) level = stored;
    // Found or not, the buffer tells the caller: a fetch that finds nothing clears it.
    if (ctx.table<dat::DTR>().IND_CIA == 0) {
        std::ignore = ctx.table<dat::DTS>().fetch(dat::DTS::DTSLLAVE, level, value);
        return 1;
    }
    std::ignore = ctx.table<dat::DTX>().fetch(dat::DTX::DTXLLAVE, level, value, ctx.glo.CIAUSR);
    return 0;
}

std::string structure_description(Context& ctx, std::string_view level, std::string_view value) {
    // This call has to come first, as it fills the buffer that the next statement reads.
    const bool common = O_TRAEDST_DTX(ctx, "EMP", value, level) == 1;
    return std::string(
        clip(common ? ctx.table<dat::DTS>().DESCRIPCION : ctx.table<dat::DTX>().DESCRIPCION));
}

void O_CREARQCL(Context& ctx, std::string_view table) {
    for (const auto& [name, column] : kClassifications) {
        // add() sorts by priority and name, so these rows end up in the order of their names, not
        // of the table above, and ahead of rows with a higher CNS. Nothing is cleared, so a second
        // call adds them again. For "MLQ" and "Depto", CAMPO is "MLQ.DPTO".
        ctx.glo.QCL.add({.CLASIFICA = name, .CAMPO = std::string(clip(table)) + '.' + column});
    }
}

}  // namespace rqau
