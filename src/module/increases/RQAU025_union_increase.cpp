// OAUMRELS: gives one percentage or value to the active employees of a range of payrolls, union
// relations and oficios and, if asked, to the salary scale.
#include "module/increases/before_and_after_report.h"
#include "module/increases/engines.h"
#include "platform/values/number.h"
#include "platform/values/words.h"
#include "suite/liquidation/sql_text.h"

namespace rqau {
namespace increases {
namespace {

class UnionIncrease : public BeforeAndAfterReport {
public:
    explicit UnionIncrease(Context& context)
        : BeforeAndAfterReport(context, {.key = "oaumrels",
                                         .paper = ",PAPER(PAPER:LETTER)#DETAIL,AT(21,,6667,188)",
                                         .reference = "Ref - OAUMRELS -",
                                         .area = {365, 1656, 7979, 8396},
                                         .left_edges = {42, 833, 2833, 3698, 4573}}) {}

private:
    bool can_start() override;
    void TakeRecord() override;
    std::string filter() const;
    std::optional<Line> PROCESAR_EMPLEADO() override;
    void ACTUALIZAR_OFICIOS();
    void raise_scale_row();

    bool by_percentage() const { return glo.TP_AUMENTO == "P"; }
};

bool UnionIncrease::can_start() {
    return require(!glo.REL_SND_D.blank() || !glo.REL_SND_H.blank(), "Indique alguna Condición") &&
           require(emp.count() > 0, "No Hay Empleados disponibles") &&
           require(!by_percentage() || hsl.count() > 0, "NO HAY Historia SalariaL / REVISE ");
}

void UnionIncrease::TakeRecord() {
    glo.FILTRADO = filter();
    const bool selected = SELECCIONAR_EMPLEADOS("SELECT * FROM EMP  WHERE " + glo.FILTRADO +
                                                " ORDER BY EMP.APELLIDO");
    // A run that raised nobody will be repeated, and the scale must not then rise twice.
    if (selected && glo.ACT_OFICIOS == 1) {
        // The last of the run: its halt may name no table, so the run log tells what it undid.
        const bool raised = shell::unit(ctx, employee_failure(), [this] { ACTUALIZAR_OFICIOS(); });
        if (!raised) log.line("Escala salarial no actualizada por un error");
    }
}

std::string UnionIncrease::filter() const {
    const std::string payroll = words("EMP.TIPO_NOM ", clip(glo.DRIVERPEGAR), "EMP.CLASE_NOM ");
    return join({payroll + " >= " + FNSQLFMT(glo.TIPO_NOM + glo.CLASE_NOM),
                 payroll + "<= " + FNSQLFMT(glo.TIPO_NOM_H + glo.CLASE_NOM_H),
                 "EMP.REL_SINDICAL              >= " + FNSQLFMT(glo.REL_SND_D),
                 "EMP.REL_SINDICAL             <= " + FNSQLFMT(glo.REL_SND_H),
                 "EMP.OFICIO                    >= " + FNSQLFMT(glo.OFI_D),
                 "EMP.OFICIO                   <= " + FNSQLFMT(glo.OFI_H),
                 "EMP.ESTADO                   <= " + FNSQLFMT(" ")},
                " And ");
}

// A value is added to the salary of one pay cycle as it was typed. An unchanged salary is written.
auto UnionIncrease::PROCESAR_EMPLEADO() -> std::optional<Line> {
    SalaryHistory history = read_history();
    const double current = hsl.SALARIO;
    const double salary =
        round_to(current + (by_percentage() ? current * glo.AUMENTO / 100 : glo.AUMENTO));
    if (salary <= 0) {
        shell::message(ctx, words("Empleado ", emp.EMPLEADO, " sin salario definido"));
        return std::nullopt;
    }
    write_salary(history, salary);
    return Line{current, salary};
}

// The salary class of the first oficio decides for the whole range.
void UnionIncrease::ACTUALIZAR_OFICIOS() {
    shell::Progress progress(ctx, osa.count());
    if (!paid_by_union_relation(oficios.of(glo.OFI_D.str()).value_or(dat::OFI()))) return;

    // The database compares, as it did for the employees: it may ignore case.
    auto rows = osa.select(
        "SELECT * FROM OSA WHERE OFICIO >= ? AND OFICIO <= ?"
        " AND COALESCE(REL_SINDICAL, '') >= ? AND COALESCE(REL_SINDICAL, '') <= ?",
        {glo.OFI_D, glo.OFI_H, glo.REL_SND_D, glo.REL_SND_H});
    while (rows.next()) {
        progress.advance();
        raise_scale_row();
    }
}

void UnionIncrease::raise_scale_row() {
    for (double* amount : {&osa.SALARIO, &osa.MINIMO, &osa.MAXIMO}) {
        *amount = by_percentage() ? (glo.AUMENTO / 100 + 1) * *amount : *amount + glo.AUMENTO;
    }
    osa.AUMENTO = glo.AUMENTO;
    // Under its old type, the next increase by oficio would take a value for a percentage.
    const bool was_percentage = osa.TIPO_AUMENTO != "V";
    if (was_percentage != by_percentage()) osa.TIPO_AUMENTO = by_percentage() ? "P" : "V";
    osa.put();
}

}  // namespace
}  // namespace increases

void OAUMRELS(Context& ctx) {
    increases::UnionIncrease(ctx).run();
}

}  // namespace rqau
