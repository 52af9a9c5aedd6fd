#include "module/substitution/carried_tables.h"

#include <algorithm>

#include "platform/values/words.h"

namespace rqau::substitution {
namespace {

constexpr std::string_view kCode = "EMPLEADO";
constexpr std::string_view kDocument = "DOCTO_IDENT";

constexpr CarriedTable kTables[] = {
    {"EMP", kCode, "EMPLEADO", "EMPLEADO", "", Copy::master},
    {"ASE", kCode, "ASOCIACION DEL EMPLEADO", "ASOCIACIONES DEL EMPLEADO", "Asociaciones"},
    {"MSP", kCode, "N_PRESTAMOS {N_PRESTAMO} DEL EMPLEADO {EMPLEADO}",
     "PRESTAMOS DESDE QMSP {N_PRESTAMO} DEL EMPLEADO {EMPLEADO}", "", Copy::loan, "TNP",
     "N_PRESTAMO"},
    {"PCD", kCode,
     "PCD N_PRESTAMOS {N_PRESTAMO} DEL EMPLEADO {EMPLEADO} PERIODO {ANO_PRO}{MES_PRO}{PERIODO}",
     "PCD DESDE QPCD {N_PRESTAMO} DEL EMPLEADO {EMPLEADO} PERIODO {ANO_PRO}{MES_PRO}{PERIODO}", "",
     Copy::of_loan},
    {"AHE", kCode, "AHORROS DEL EMPLEADO", "AHORROS DEL EMPLEADO", "Ahorro"},
    {"LIB", kCode, "LIB N_PRESTAMOS {N_PRESTAMO} DEL EMPLEADO {EMPLEADO}",
     "LIB DESDE QLIB {N_PRESTAMO} DEL EMPLEADO {EMPLEADO}", "", Copy::of_loan},
    {"VAC", kCode, "VACACIONES DEL EMPLEADO", "VACACIONES DEL EMPLEADO", "Vacaciones"},
    {"CES", kCode, "CESANTIAS EMPLEADO", "CESANTIAS DEL EMPLEADO", "Cesantias"},
    {"ACU", kCode, "ACUMULADOS EMPLEADO", "ACUMULADOS DEL EMPLEADO", "Acumulados"},
    {"HSL", kCode, "HISTORIA SALARIAL EMPLEADO", "HISTORIA SALARIAL DEL EMPLEADO",
     "Historia Salarial", Copy::salary},
    {"DTE", kCode, "DOTACION EMPLEADO", "DOTACION EMPLEADO", "Dotaciones"},
    {"FEM", kCode, "FEM EMPLEADO", "FEM EMPLEADO", "Fondo Cesantias"},
    {"INE", kCode, "INCAPACIDADES EMPLEADO", "INCAPACIDADES EMPLEADO", "Incapacidades"},
    {"EBE", kCode, "EMBARGOS EMPLEADO", "EMBARGOS EMPLEADO", "Embargos"},
    {"APE", kCode, "N_AUSENICA {N_AUSENCIA} DEL EMPLEADO {EMPLEADO}",
     "AUSENCIA DESDE QAPE {N_AUSENCIA} DEL EMPLEADO {EMPLEADO}", "Ausencias", Copy::numbered,
     "TNAP", "N_AUSENCIA"},
    {"AXE", kCode, "N_AUXILIO {N_AUXILIO} DEL EMPLEADO {EMPLEADO}",
     "AUXILIOS DESDE QAXE {N_AUXILIO} DEL EMPLEADO {EMPLEADO}", "Auxilios", Copy::numbered, "TNAX",
     "N_AUXILIO"},
    {"AJE", kCode, "AJE EMPLEADO", "AJUSTES EMPLEADO", "Ajustes"},
    {"NVP", kCode, "NUMERO {NUMERO} DEL EMPLEADO {EMPLEADO}",
     "NOVEDADES PENDIENTES DESDE QNVP {NUMERO} DEL EMPLEADO {EMPLEADO}", "Novedades Pendientes",
     Copy::numbered, "TNNP", "NUMERO"},
    {"EMR", kCode, "EMR EMPLEADO", "MULTIPLES RETIROS EMPLEADO", "Multiples retiros"},
    {"PHE", kCode, "PHE EMPLEADO", "PHE EMPLEADO"},
    {"PDE", kCode, "PDE EMPLEADO", "PDE EMPLEADO"},
    {"PUE", kCode, "PUE EMPLEADO", "PUE EMPLEADO"},
    {"PTU", kCode, "PTU EMPLEADO", "TURNOS EMPLEADO"},
    {"REE", kCode, "REE EMPLEADO", "REE EMPLEADO"},
    {"EMV", kCode, "EMV EMPLEADO", "EMV EMPLEADO"},
    {"EHA", kCode, "EHA EMPLEADO", "EHA EMPLEADO"},
    {"DEE", kCode, "DEE EMPLEADO", "DEE EMPLEADO"},
    {"SOL", kCode, "SOL EMPLEADO", "SOL EMPLEADO"},
    {"EEV", kCode, "EEV EMPLEADO", "EEV EMPLEADO"},
    {"ESE", kDocument, "ESE EMPLEADO", "ESE EMPLEADO"},
    {"ESR", kDocument, "ESR DEL EMPLEADO", "ESR EMPLEADO"},
    {"EHC", kDocument, "EHC DEL EMPLEADO {EMPLEADO}", "EHC EMPLEADO {EMPLEADO}"},
    {"EXL", kDocument, "EXL DEL EMPLEADO", "EXL EMPLEADO"},
    {"RFP", kCode, "RFP DEL EMPLEADO", "RFP EMPLEADO"},
    {"GRF", kCode, "GRF DEL EMPLEADO", "GRF EMPLEADO", "Grupo Familiar"},
    {"HLB", kCode, "HLB DEL EMPLEADO", "HLB EMPLEADO"},
    {"ORD", "OFICIO", "ORD DEL EMPLEADO", "ORD EMPLEADO"},
    {"OID", "OFICIO", "OID DEL EMPLEADO", "OID EMPLEADO"},
    {"ECS", kCode, "ECS DEL EMPLEADO", "ECS EMPLEADO", "Consolidado"},
    {"MLQ", kCode, "MLQ DEL EMPLEADO", "MLQ EMPLEADO", "Movimiento liquidado"},
    {"MLC", kCode, "MLC DEL EMPLEADO", "MLC EMPLEADO"},
    {"EMPV", kCode, "EMPV DEL EMPLEADO", "EMPV EMPLEADO"},
    {"EMPZ", kCode, "EMPZ DEL EMPLEADO", "EMPZ EMPLEADO"},
    {"LQE", kCode, "LQE DEL EMPLEADO", "LQE EMPLEADO"},
    {"LQD", kCode, "LQD DEL EMPLEADO", "LQD EMPLEADO"},
    {"EMPC", kCode, "QEMPC DEL EMPLEADO", "EMPLEADO", "", Copy::benefit},
    {"EMPB", kCode, "QEMPB DEL EMPLEADO", "EMPLEADO", "", Copy::benefit},
};

std::string about(const db::Row& row, std::string_view text, std::string_view column) {
    return contains(text, "{") ? fill_in(text, row) : words(text, " ", clip(row[column].text()));
}

}  // namespace

std::string CarriedTable::read_line(const db::Row& row) const {
    return " GRABANDO " + about(row, read_text, column);
}

std::string CarriedTable::failure_line(const db::Row& row) const {
    return " ERROR GRABANDO " + about(row, failure_text, column);
}

std::span<const CarriedTable> carried_tables() {
    return kTables;
}

const CarriedTable* find_carried(std::string_view name) {
    const std::string sought = upper(clip(name));
    const auto* found = std::ranges::find(kTables, std::string_view(sought), &CarriedTable::name);
    return found == std::end(kTables) ? nullptr : found;
}

bool kept_by_person(std::string_view table) {
    return same_text(table, "ESE") || same_text(table, "ESR");
}

std::string fill_in(std::string_view text, const db::Row& row) {
    std::string filled;
    for (std::size_t open; (open = text.find('{')) != text.npos;) {
        const std::size_t close = text.find('}', open);
        const Value& value = row[text.substr(open + 1, close - open - 1)];
        filled.append(text.substr(0, open)).append(clip(words(value)));
        text.remove_prefix(close + 1);
    }
    return filled.append(text);
}

TableList CARGAR_QTB_TABLAS() {
    TableList list;
    for (const CarriedTable& table : kTables) {
        // The references can be carried, but only by a list that names them.
        if (table.name != "RFP")
            list.push_back({std::string(table.name), std::string(table.column)});
    }
    return list;
}

TableList CARGAR_QTB_ACUMULADOS() {
    return {{"ACU", "EMPLEADO"}};
}

}  // namespace rqau::substitution
