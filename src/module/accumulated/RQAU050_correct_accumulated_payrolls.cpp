// Tnau:WinAcuNom: puts every accumulated total under the payroll that its employee is in now.
#include <map>

#include "module/accumulated/totals_correction.h"
#include "module/shell/procedure_frame.h"
#include "module/shell/remembered.h"
#include "platform/values/words.h"
#include "suite/tables/employee_name.h"

namespace rqau {
namespace accumulated {
namespace {

// Whether a table has a key, asked of the database once for each.
class KnownKeys {
public:
    // Both arguments are fixed for the object's life, so one instance answers for one table and
    // one key.
    KnownKeys(db::TableBase& table, db::Key key) : table_(table), key_(key) {}

    template <class... Parts>
    bool has(const Parts&... parts) {
        // The parts as text, in order, form the cache key, and the table is asked only when that
        // combination is new. A negative answer is kept as well, so a missing concept shared by
        // many totals costs one read.
        return shell::remembered(known_, {parts.str()...},
                                 [&] { return table_.exists(key_, parts...); });
    }

private:
    db::TableBase& table_;
    db::Key key_;
    std::map<std::vector<std::string>, bool> known_;
};

// Walks the employees and, for each, moves the totals whose payroll differs from the employee's
// own. The walks leave the current employee in `emp` and the current total in `acu`, and
// must_move() and warn() read them there, so both make sense only inside those loops.
class CorrectPayrolls : public shell::Procedure {
public:
    explicit CorrectPayrolls(Context& context) : Procedure(context, "tnau:WinAcuNom") {
        uses<dat::NOM>();
    }

private:
    ui::Window definition() override;
    void accept();
    void CORREGIR_NOMINAS_ACU();
    void CORREGIR_ACU_EMPLEADO();
    bool must_move();

    // The text, followed by the employee in hand.
    void warn(std::string_view text) {
        shell::message(ctx, words(text, emp.EMPLEADO, " ", full_name(emp)), "",
                       ui::Icon::exclamation);
    }

    bool VALIDA_CPT = false;
    bool VALIDA_CPR = false;
    bool MESSAGE = false;
    VarText<60> PROC;
    db::Table<dat::ACU>& acu = use<dat::ACU>();
    db::Table<dat::EMP>& emp = use<dat::EMP>();
    // Kept as members so that the answers last from one employee to the next.
    KnownKeys concepts_{use<dat::CPT>(), dat::CPT::CPTLLAVE};
    KnownKeys periods_{use<dat::CPR>(), dat::CPR::CPRLLAVE};
};

ui::Window CorrectPayrolls::definition() {
    using namespace ui;
    return {"Correcion de Nominas en Acumulados",
            Check{"?LOC:VALIDA_CPT", VALIDA_CPT, "Validar Conceptos ?"},
            Check{"?LOC:VALIDA_CPR", VALIDA_CPR, "Validar Periodos ?"}.tip("Valida Periodos ?"),
            Check{"?LOC:MESSAGE", MESSAGE, "Mensaje de Empleados sin Acumulados ?"},
            Display{"?GLO:PROC", PROC, "@s60"},
            Progress{"?GLO:TREG", glo.TREG},
            Buttons{Button{"?Button4", "Aceptar", [this] { accept(); }}.configurable(),
                    Cancel{"?Close", "Salir"}.configurable()}};
}

void CorrectPayrolls::accept() {
    if (!require_totals(ctx)) return;
    CORREGIR_NOMINAS_ACU();
    FINALIZAR_PROCESO();
}

void CorrectPayrolls::CORREGIR_NOMINAS_ACU() {
    auto employees = emp.walk(emp.EMPLLAVE);
    shell::Progress progress(ctx, employees.size());
    while (employees.next()) {
        PROC = words("Cambiando ", full_name(emp), " ", clip(emp.EMPLEADO));
        progress.advance();
        CORREGIR_ACU_EMPLEADO();
        // Looked at only between employees: the one in hand is finished first, and accept() still
        // goes on to FINALIZAR_PROCESO().
        if (shell::VERIFICAR_CANCELACION(ctx)) return;
    }
}

// One unit of work. A row that would land on another stays where it is, and the rest move.
void CorrectPayrolls::CORREGIR_ACU_EMPLEADO() {
    // Filled inside the unit but reported after it, and only if the unit was carried out.
    std::vector<std::string> blocked;
    const auto form = shell::forms::plain(words(" ACU Empleado ", clip(emp.EMPLEADO), " "));
    const bool done = shell::unit(ctx, form, [&] {
        auto rows = acu.walk(acu.ACULLAVE, emp.EMPLEADO);
        if (MESSAGE && rows.empty()) warn("Empleado sin acumulados ");
        for (auto& row : rows) {
            if (!must_move()) continue;
            row.TIPO_NOM = emp.TIPO_NOM;
            row.CLASE_NOM = emp.CLASE_NOM;
            // For example, a total in payroll 01 01 whose employee is now in 01 02 is refused if
            // 01 02 already has that total.
            if (!row.try_put()) blocked.push_back(describe_total(row));
        }
    });
    if (!done) return;
    for (const std::string& row : blocked) {
        shell::halt(ctx, words("No se cambió", row, "porque ya existe en la nómina ", emp.TIPO_NOM,
                               " ", emp.CLASE_NOM));
    }
}

// Of the row in hand. One that fails a check is reported, and stays.
bool CorrectPayrolls::must_move() {
    // Comes before the payroll comparison, so an unknown concept is reported even for a total that
    // is already in the right payroll.
    if (VALIDA_CPT && !concepts_.has(acu.CONCEPTO)) {
        warn(words("Concepto no encontrado ", acu.CONCEPTO, " del Empleado "));
        return false;
    }
    if (compare_text(acu.TIPO_NOM + acu.CLASE_NOM, emp.TIPO_NOM + emp.CLASE_NOM) == 0) return false;
    // Looks for the row's year, month and period in the employee's payroll, the destination, not
    // in the one the row would leave.
    if (VALIDA_CPR && !periods_.has(emp.TIPO_NOM, emp.CLASE_NOM, acu.ANO, acu.MES, acu.PERIODO)) {
        warn(words("Periodo no encontrado ", acu.ANO, acu.MES, acu.PERIODO, " del Empleado "));
        return false;
    }
    return true;
}

}  // namespace
}  // namespace accumulated

namespace Tnau {
void WinAcuNom(Context& ctx) {
    accumulated::CorrectPayrolls(ctx).run();
}
}  // namespace Tnau
}  // namespace rqau
