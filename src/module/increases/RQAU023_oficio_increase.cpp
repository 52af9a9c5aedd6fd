// OAUM_OFI: raises each employee by the row that his oficio has in the salary scale.
#include "module/increases/before_and_after_report.h"
#include "module/increases/engines.h"
#include "module/shell/remembered.h"
#include "platform/values/number.h"
#include "platform/values/words.h"
#include "suite/liquidation/sql_text.h"

namespace rqau {
namespace increases {
namespace {

// TakeRecord selects the employees, and PROCESAR_EMPLEADO handles the one held in emp. It combines
// his pay cycle, his salary in hsl and his row of the scale, and answers with a report line or
// with nothing.
class OficioIncrease : public BeforeAndAfterReport {
public:
    explicit OficioIncrease(Context& context)
        : BeforeAndAfterReport(context, {.key = "Oaum_ofi",
                                         .paper = ",PAPER(PAPER:LETTER)#DETAIL,AT(21,,7594,188)",
                                         .reference = "Ref - OAUMOFI -",
                                         .area = {427, 1510, 7927, 8615},
                                         .left_edges = {42, 833, 2833, 3698, 4573}}) {
        use<dat::TNM>();
    }

private:
    bool can_start() override {
        return require(emp.count() > 0, kNoEmployees) &&
               require(osa.count() > 0, "No hay Salarios x Oficio Disponibles");
    }
    void TakeRecord() override;
    std::optional<Line> PROCESAR_EMPLEADO() override;
    std::optional<Line> skip_for_lack_of_cycle();
    const std::optional<ScaleTerms>& scale_row();

    const Adjustment adjustment_ = Adjustment::of(glo.TIPO_AJUSTE, glo.VRF_TOP);
    PayCycles cycles_{ctx};
    // Keyed by oficio and union relation, as one oficio may have a row for several relations. An
    // empty optional records that a pair has no row.
    std::map<std::pair<std::string, std::string>, std::optional<ScaleTerms>> scale_;
};

// Retired employees too.
void OficioIncrease::TakeRecord() {
    SELECCIONAR_EMPLEADOS(
        words("SELECT * FROM EMP  WHERE  EMP.Rel_Sindical  >= ", FNSQLFMT(glo.REL_SND_D),
              " AND  EMP.Rel_Sindical <= ", FNSQLFMT(glo.REL_SND_H), " AND  EMP.Oficio        >= ",
              FNSQLFMT(glo.OFI_D), " AND  EMP.Oficio       <= ", FNSQLFMT(glo.OFI_H),
              " ORDER BY EMP.Rel_Sindical,EMP.Oficio,EMP.EMPLEADO"));
}

auto OficioIncrease::PROCESAR_EMPLEADO() -> std::optional<Line> {
    const std::optional<PayCycle> cycle = cycles_.of(emp.TIPO_NOM.str());
    if (!cycle) return skip_for_lack_of_cycle();

    // hsl.SALARIO is read only after read_history(). The copy in current keeps the old salary for
    // the report line, whatever write_salary does to the record.
    SalaryHistory history = read_history();
    const double current = hsl.SALARIO;
    const std::optional<ScaleTerms>& terms = scale_row();
    // A missing row does not stop the run: the employee is reported with a new salary of 0 and a
    // note naming his relation.
    if (!terms) return Line{current, 0, "Revise salarios de Relacion Sindical " + emp.REL_SINDICAL};

    const std::optional<double> salary = CALCULAR_SALARIO(current, *terms, adjustment_, *cycle);
    if (!salary) return skip_for_lack_of_cycle();
    if (*salary == 0) return Line{current, 0, kNotCalculated};
    // An unchanged salary adds nothing to the history but still gets its line: 1500 that stays
    // 1500 is reported as 1500 and 1500.
    if (compare_amounts(*salary, current) != 0) write_salary(history, *salary);
    return Line{current, *salary};
}

auto OficioIncrease::skip_for_lack_of_cycle() -> std::optional<Line> {
    shell::message(ctx, "No existe ciclo de nomina definido");
    return std::nullopt;
}

const std::optional<ScaleTerms>& OficioIncrease::scale_row() {
    const std::string& oficio = emp.OFICIO.str();
    // An oficio that is not in its table is treated as an empty record, so the search of the scale
    // still goes on.
    const std::string relation = scale_relation(oficios.of(oficio).value_or(dat::OFI()), emp);
    return shell::remembered(scale_, {oficio, relation}, [&]() -> std::optional<ScaleTerms> {
        if (!fetch_scale_row(ctx, oficio, relation)) return std::nullopt;
        // fetch_scale_row leaves the row in osa, so the terms are copied out at once, before
        // another fetch replaces it. A type other than "V" counts as a percentage.
        return ScaleTerms{osa.MINIMO, osa.MAXIMO, osa.TIPO_AUMENTO == "V", osa.AUMENTO};
    });
}

}  // namespace
}  // namespace increases

void OAUM_OFI(Context& ctx) {
    increases::OficioIncrease(ctx).run();
}

}  // namespace rqau
