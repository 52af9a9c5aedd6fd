// OAUM_CAT: raises each active employee by the level of his oficio, within the limits of its
// category; two generic tables hold both. If asked, it rewrites the salary scale with them.
#include "module/increases/before_and_after_report.h"
#include "module/increases/engines.h"
#include "module/shell/remembered.h"
#include "platform/values/number.h"
#include "platform/values/words.h"
#include "suite/liquidation/parameters.h"
#include "suite/liquidation/sql_text.h"

namespace rqau {
namespace increases {
namespace {

// The cells of an oficio's category and level.
struct CategoryTerms {
    double MINIMO = 0;  // by the month
    double MAXIMO = 0;
    std::string TIPO_AUMENTO;
    double AUMENTO = 0;  // a value is by the day

    // Anything other than these two spellings, a blank included, is handled as a percentage.
    bool is_value() const {
        return same_text(TIPO_AUMENTO, "V") || same_text(TIPO_AUMENTO, "Valor");
    }
    ScaleTerms for_cycle(const PayCycle& cycle) const {
        // A daily value is multiplied by the days of the cycle: 10 a day over 15 days becomes 150.
        // A percentage passes unchanged, and the limits stay monthly.
        return {MINIMO, MAXIMO, is_value(), is_value() ? AUMENTO * cycle.DIAS_P : AUMENTO};
    }
    // The scale reads "V" as a value, so a percentage must never be recorded under it.
    std::string scale_type() const {
        // "Valor" gives "V" and "Porcentaje" gives "P". A word such as "Varios" begins with V but
        // is not a value, so it is recorded as "P".
        const std::string initial = upper(cut(TIPO_AUMENTO, 1));
        return initial == "V" && !is_value() ? "P" : initial;
    }
};

// PROCESAR_EMPLEADO sorts out the employees who cannot be raised or lie outside the categories,
// and raise() calculates and writes for the rest. Problems with one employee become notes on his
// line, so the run goes on to the next.
class CategoryIncrease : public BeforeAndAfterReport {
public:
    explicit CategoryIncrease(Context& context)
        : BeforeAndAfterReport(context,
                               {.key = "Oaum_Cat",
                                .paper = ",PAPER(PAPER:USER,8500,11000)#DETAIL,AT(21,,7594,188)",
                                .reference = "Ref - OAUMCAT -",
                                .area = {563, 1479, 7615, 7552},
                                .left_edges = {42, 917, 3177, 4042, 4917}},
                               Unattended::allowed) {
        uses<dat::TNM, dat::WADV>();
    }

private:
    std::string starting_line() const override {
        return "  iniciandoTns:ogen_nov_SM kev:tmpfile " + kev.TMPFILE;
    }
    bool can_start() override { return require(emp.count() > 0, kNoEmployees); }
    void TakeRecord() override;
    std::optional<Line> PROCESAR_EMPLEADO() override;
    Line raise(SalaryHistory& history, const dat::OFI& oficio, const PayCycle& cycle);
    const CategoryTerms& terms_of(const dat::OFI& oficio);
    void ACTUALIZAR_SALARIO_OFICIO(const dat::OFI& oficio, const PayCycle& cycle);

    std::string lacks_cycle() const { return "Revise ciclos de nomina " + emp.TIPO_NOM; }

    const Adjustment adjustment_ = Adjustment::of(glo.TIPO_AJUSTE, glo.VRF_TOP);
    PayCycles cycles_{ctx};
    // Keyed by category and level, so oficios that share both share one entry.
    std::map<std::pair<std::string, std::string>, CategoryTerms> terms_;
};

void CategoryIncrease::TakeRecord() {
    // Only employees with a blank ESTADO are selected. The category is not part of the query,
    // because it belongs to the oficio; it is tested for each employee later.
    SELECCIONAR_EMPLEADOS(
        words("SELECT * FROM EMP  WHERE  EMP.OFICIO        >= ", FNSQLFMT(glo.OFI_D),
              " AND  EMP.OFICIO       <= ", FNSQLFMT(glo.OFI_H), " AND  EMP.REL_SINDICAL  >= ",
              FNSQLFMT(glo.REL_SND_D), " AND  EMP.REL_SINDICAL <= ", FNSQLFMT(glo.REL_SND_H),
              " AND  EMP.ESTADO         = ", FNSQLFMT(" "),
              " ORDER BY EMP.TIPO_NOM,EMP.CLASE_NOM,EMP.APELLIDO,EMP.EMPLEADO"));
}

auto CategoryIncrease::PROCESAR_EMPLEADO() -> std::optional<Line> {
    // A missing cycle is not reported yet: the history has to be read first, so that the line can
    // show the current salary.
    const std::optional<PayCycle> cycle = cycles_.of(emp.TIPO_NOM.str());
    SalaryHistory history = read_history();
    const std::optional<dat::OFI>& oficio = oficios.of(emp.OFICIO.str());

    // This test comes first because the category is read through oficio further down, which needs
    // a value there.
    if (!oficio) return Line{hsl.SALARIO, 0, "Revise Oficios " + emp.OFICIO};
    if (!has_salary()) return Line{0, 0, words("Revise salarios ", emp.F_ULT_SALAR.number())};
    if (!cycle) return Line{hsl.SALARIO, 0, lacks_cycle()};
    // An employee outside the range keeps his salary and gets a line without a note. With DESDE
    // "B" and HASTA "D", category "E" ends here.
    if (oficio->CATEGORIA < glo.DESDE || oficio->CATEGORIA > glo.HASTA) return Line{hsl.SALARIO};
    return raise(history, *oficio, *cycle);
}

auto CategoryIncrease::raise(SalaryHistory& history, const dat::OFI& oficio, const PayCycle& cycle)
    -> Line {
    const double current = hsl.SALARIO;
    const CategoryTerms& terms = terms_of(oficio);
    const std::optional<double> salary =
        CALCULAR_SALARIO(current, terms.for_cycle(cycle), adjustment_, cycle);
    // With no days in the cycle a daily value would come to 0, and the employee would seem to need
    // no raise; he is reported as lacking a cycle instead.
    if (!salary || (terms.is_value() && cycle.DIAS_P == 0)) return {current, 0, lacks_cycle()};
    if (*salary == 0) return {current, 0, kNotCalculated};
    // An unchanged salary leaves both the history and the scale as they were.
    if (compare_amounts(*salary, current) == 0) return {current, *salary};
    // Tested before write_salary, because the scale needs monthly amounts. Any later, the salary
    // would already be written when the conversion proved impossible.
    if (glo.ACT_OFICIOS && !cycle.convertible()) return {current, 0, lacks_cycle()};

    write_salary(history, *salary);
    if (glo.ACT_OFICIOS) ACTUALIZAR_SALARIO_OFICIO(oficio, cycle);
    return {current, *salary};
}

const CategoryTerms& CategoryIncrease::terms_of(const dat::OFI& oficio) {
    return shell::remembered(terms_, {oficio.CATEGORIA.str(), oficio.NIVEL.str()}, [&] {
        // Cut to the key, as they were when the window checked them.
        const decltype(dat::PLT::TABLA) categories = glo.TBGENCAT, levels = glo.TBGENNIV;
        // The values follow the order of the fields in CategoryTerms. Both limits come from the
        // table of categories, the type and amount from the table of levels.
        return CategoryTerms{to_number(VERTGE(ctx, categories, oficio.CATEGORIA, glo.GENVARMIN)),
                             to_number(VERTGE(ctx, categories, oficio.CATEGORIA, glo.GENVARMAX)),
                             VERTGE(ctx, levels, oficio.NIVEL, glo.GENVARTPPRC),
                             to_number(VERTGE(ctx, levels, oficio.NIVEL, glo.GENVARPRC))};
    });
}

void CategoryIncrease::ACTUALIZAR_SALARIO_OFICIO(const dat::OFI& oficio, const PayCycle& cycle) {
    // The relation comes from the same helper that the increase by oficio uses, so the row written
    // here is the one it will look for.
    const std::string relation = scale_relation(oficio, emp);
    const bool exists = fetch_scale_row(ctx, emp.OFICIO.str(), relation);
    // A found row is already in osa with its keys; a new one needs them filled in, with the salary
    // class of the oficio.
    if (!exists) {
        osa.OFICIO = emp.OFICIO;
        osa.REL_SINDICAL = relation;
        osa.CLASE_SALARIO = oficio.CLASE_SALARIO;
    }
    const CategoryTerms& terms = terms_of(oficio);
    // Each limit is first taken to the pay cycle and then brought back to the month, so the scale
    // holds monthly amounts.
    osa.MINIMO = cycle.monthly(cycle.limit(terms.MINIMO));
    osa.MAXIMO = cycle.monthly(cycle.limit(terms.MAXIMO));
    // The salary of the scale is the middle of the range: limits of 1000 and 2000 give 1500.
    osa.SALARIO = (osa.MINIMO + osa.MAXIMO) / 2;
    osa.TIPO_AUMENTO = terms.scale_type();
    osa.AUMENTO = terms.AUMENTO;
    // This runs for each employee whose salary was written, so the first of an oficio and relation
    // may add the row and the following ones update it.
    exists ? osa.put() : osa.add();
}

}  // namespace
}  // namespace increases

void OAUM_CAT(Context& ctx) {
    increases::CategoryIncrease(ctx).run();
}

}  // namespace rqau
