// OCHGCODI: changes the code of one employee or of all, or purges one.
#include "module/reassign/code_change.h"
#include "module/reassign/counterpart.h"
#include "module/reassign/employee_rows.h"
#include "module/reassign/equivalence_file.h"
#include "platform/values/words.h"
#include "suite/framework/history.h"
#include "suite/tables/employee_name.h"

namespace rqau {
namespace reassign {
namespace {

// What to do when the new code is already another employee's.
enum class Taken { refuse, merge };

class CodeChangeEngine {
public:
    explicit CodeChangeEngine(Context& context) : ctx(context) {}

    void ProcesoCambioCodigo();

private:
    void change_one();
    void change_all();
    void take_turn(std::string_view code);
    void change(std::string_view new_code, Taken taken);
    std::string obstacle(const RowOwner& owner, std::string_view new_code, Taken taken);
    void purge();

    // The employee in the EMP buffer. His code is the stored one, which may differ in case from
    // the one that found him.
    RowOwner in_hand() const {
        return {std::string(clip(emp.EMPLEADO)), std::string(clip(emp.DOCTO_IDENT)), handled_};
    }
    void show_first_step() {
        shell::Progress nothing_to_measure(ctx, 0);
        if (by_sql_) rows_.MuestraProgreso(nothing_to_measure, in_hand(), "");
    }

    Context& ctx;
    Glo& glo = ctx.glo;
    db::Table<dat::EMP>& emp = ctx.table<dat::EMP>();
    shell::RunLog log{ctx};
    const shell::FailureForm emp_failure_ = table_failure("EMP");
    const bool by_sql_ = same_text(read_mode_letter(ctx), "Q");
    const bool from_file_ = glo.CHEMPTAB == 1;
    Counterparts counterparts_{ctx};
    EmployeeRows rows_{ctx};
    Equivalences equivalences_;
    int handled_ = 0;
};

void CodeChangeEngine::ProcesoCambioCodigo() {
    if (from_file_ && !equivalences_.CargaArchivoEquivalencias(ctx, glo.ARCH)) {
        return shell::refuse(ctx, "Archivo ASCII NO CARGADO ", "Proceso NO Realizado");
    }
    if (same_text(glo.MODOCAMBIO, "G")) {
        change_all();
    } else if (same_text(glo.MODOCAMBIO, "I")) {
        handled_ = 1;
        glo.DEPURAR == 1 ? purge() : change_one();
    }
}

// ---- Code change

void CodeChangeEngine::change_one() {
    const bool exists = emp.fetch(emp.EMPLLAVE, glo.E_H);
    if (exists && !shell::confirm(ctx, "Empleado Existe - Continua?", full_name(emp))) {
        return;
    }
    if (!emp.fetch(emp.EMPLLAVE, glo.E_D)) return log.line("Empleado ya no existe " + glo.E_D);
    show_first_step();
    change(clip(glo.E_H), exists ? Taken::merge : Taken::refuse);
}

// The selection is a snapshot, so each employee has one turn, under the code that he had at first.
void CodeChangeEngine::change_all() {
    auto everybody =
        shell::query(ctx, emp.connection(), " SELECT EMP.EMPLEADO FROM EMP  ORDER BY EMP.EMPLEADO",
                     emp_failure_);
    const int total = static_cast<int>(everybody.size());
    int counted = 0;
    for (const db::Row& row : everybody) {
        const std::string code(clip(row[0].text()));
        shell::CEDER_EVENTOS(ctx);
        if (by_sql_) {
            glo.TREG = shell::percentage(++counted, total);
            glo.PROCES = words(code, " Empleado Nro ", counted, " de ", total);
        }
        const int percentage = glo.TREG;
        shell::attempt(ctx, emp_failure_, [&] { take_turn(code); });
        glo.TREG = percentage;
    }
}

void CodeChangeEngine::take_turn(std::string_view code) {
    if (!emp.fetch(emp.EMPLLAVE, code)) return log.line(words("Empleado ya no existe ", code));
    glo.E_D = code;
    glo.E_H = clip(emp.DOCTO_IDENT);
    if (from_file_) {
        const auto paired = equivalences_.BuscaEquivalencia(code);
        if (!paired) return log.line(words("Empleado No Encontrado ", code, " Revise  0"));
        glo.E_H = *paired;
    }
    ++handled_;
    if (from_file_ || glo.E_D != glo.E_H) return change(clip(glo.E_H), Taken::refuse);
    glo.PROCES = words(code, " Tabla EMP Registro ", handled_, " No Actualizado Empleado Igual");
    log.line(glo.PROCES);
    shell::redraw(ctx);
}

void CodeChangeEngine::change(std::string_view new_code, Taken taken) {
    const RowOwner owner = in_hand();
    std::string reason;
    std::vector<std::string> rows_left;
    bool renamed = true;
    const shell::Status changed = shell::unit(ctx, emp_failure_, [&] {
        reason = obstacle(owner, new_code, taken);
        if (!reason.empty()) return false;
        rows_left = by_sql_ ? rows_.recode_by_sql(owner, new_code) : rows_.recode(owner, new_code);
        emp.EMPLEADO = new_code;
        if (taken == Taken::merge) {
            renamed = emp.try_put();
        } else {
            emp.put();
        }
        return true;
    });
    if (changed.fault) reason = words(changed.fault->error, " ", changed.fault->driver);
    if (!changed) return log.line(words("Empleado ", owner.code, " No Actualizado, ", reason));

    if (!same_text(glo.MODOCAMBIO, "G")) {
        for (const std::string& message : rows_left) log.line(message);
    }
    if (!renamed) log.line(words("Empleado ", new_code, " Ya existe"));
    counterparts_.ActualizaTercero(emp);
}

// Why the employee cannot take that code; empty when he can.
std::string CodeChangeEngine::obstacle(const RowOwner& owner, std::string_view new_code,
                                       Taken taken) {
    if (new_code.empty()) return "Codigo Nuevo en Blanco";
    if (taken == Taken::refuse) {
        const Value holder =
            emp.connection().scalar("SELECT EMPLEADO FROM EMP WHERE EMPLEADO = ?", {new_code});
        if (!holder.is_null() && holder != Value(owner.code)) {
            return words("Codigo ", new_code, " Ya existe");
        }
    }
    auto& phe = ctx.table<dat::PHE>();
    if (length(new_code) > phe.EMPLEADO.width() &&
        !phe.live().where("EMPLEADO", owner.code).empty()) {
        return words("Codigo ", new_code, " no cabe en PHE");
    }
    return {};
}

// ---- Purge

void CodeChangeEngine::purge() {
    const RowOwner owner = in_hand();
    HistoryBatch history(ctx, glo.HISTORICO);
    const auto record = [&](std::string_view prefix, const db::TableBase& row) {
        if (!glo.HISTORICO.blank()) log_purged_row(ctx, history, prefix, row);
    };

    show_first_step();
    std::string_view stage = "EMP";  // empty while the other tables are worked
    const std::string history_file = words(clip(glo.HISTORICO), ".HIS");
    const shell::Status purged = shell::unit(ctx, shell::forms::by_caller(), [&] {
        stage = {};
        rows_.purge(owner, Value(glo.DEPURASELEC).number() != 0, record);
        stage = "EMP";
        if (!emp.remove()) throw db::Error(db::Cause::row_gone, "El empleado ya no existe", "EMP");
        record("emp", emp);
        // Before the commit, so that no row is ever lost without its entry.
        stage = history_file;
        history.write();
        stage = "EMP";
    });
    if (purged) return;
    log.line(words("No se pudo depurar ", stage.empty() ? rows_.table() : stage, " del empleado ",
                   owner.code, " ", purged.fault->driver));
}

}  // namespace
}  // namespace reassign

void OCHGCODI(Context& ctx) {
    shell::RunLog log(ctx);
    log.begin("Para el Proceso de Cambios de Codigo - ochgcodi " + log.today());
    shell::last_resort(ctx, [&] { reassign::CodeChangeEngine(ctx).ProcesoCambioCodigo(); });
    log.show();
}

}  // namespace rqau
