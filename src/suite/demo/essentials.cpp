// The rows that every company needs.
#include "suite/demo/subjects.h"

namespace rqau::demo {
namespace {

// When per_company is set, the values of the level belong to one company, as the cost centres do.
// The others are shared.
struct Level {
    std::string_view name, description;
    bool per_company = false;
};

// The names are keys: the values of each level in organisation.cpp repeat them letter for letter,
// as does the change of project in employees.cpp.
constexpr Level kLevels[] = {
    {"Area", "Área"},
    {"Depto", "Departamento"},
    {"Ccosto", "Centro de costo", true},
    {"Ubicacion", "Ubicación"},
    {"Grupo", "Grupo"},
    {"Subgrupo", "Subgrupo"},
    {"Nivel", "Nivel"},
    {"ClaseEmpleado", "Clase de empleado"},
    {"Division", "División"},
    {"SubDivision", "Subdivisión"},
    {"Proyecto", "Proyecto"},
    {"Producto", "Producto"},
    {"Sucursal", "Sucursal"},
    {"Seccion", "Sección"},
};

}  // namespace

// Every value is stored as text with the same type, numbers included. The other parts of the
// set-up also add their variables through this function.
void add_variables(db::Connection& database, std::initializer_list<Variable> variables) {
    for (const Variable& variable : variables) {
        add_rows<dat::VSV>(database, {{.IDVARIABLE = variable.name,
                                       .DESCRIPCION = variable.description,
                                       .TP_VARIABLE = "Alfanumerica",
                                       .DATO = variable.value}});
    }
}

// Commits nothing itself: the caller holds the unit of work.
void add_essentials(db::Connection& database, const Identity& company) {
    add_rows<dat::EPR>(database, {{.CDGCIA = company.code, .DESCRIPCION = company.name}});
    add_variables(database, {{"Rpt:Logo", "", "Logo de los reportes"}});
    // Only the name of each counter is set; its other fields keep the defaults of the record.
    for (const std::string_view counter : {"TNP", "TNAP", "TNAX", "TNNP", "TNEPEMPH"}) {
        add_rows<dat::CNS>(database, {{.MODULO_ = counter}});
    }
    // Each level is written twice: its definition, and its description for this company.
    for (const auto& [name, description, per_company] : kLevels) {
        add_rows<dat::DTR>(database,
                           {{.INDICE = name, .DESCRIPCION = description, .IND_CIA = per_company}});
        add_rows<dat::TRC>(database,
                           {{.CDGCIA = company.code, .INDICE = name, .DESCRIPCION = description}});
    }
}

}  // namespace rqau::demo
