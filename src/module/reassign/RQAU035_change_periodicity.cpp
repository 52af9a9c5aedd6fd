// Pau091: changes the days that a period of one payroll type pays, and restates for the new period
// every amount that its employees have by the period.
#include "module/reassign/days_ratio.h"
#include "module/shell/procedure_frame.h"
#include "platform/values/number.h"
#include "platform/values/words.h"
#include "suite/liquidation/sql_text.h"
#include "suite/lookups/lookups.h"
#include "suite/tables/tables.h"

namespace rqau {
namespace reassign {
namespace {

// Restates the per-period amounts of every employee of a payroll type when the days of its period
// change. The accept button runs CAMBIAR_PERIODICIDAD as one unit: it checks the input, walks the
// employees, lets the REAJUSTAR methods treat each one's rows through restate, and finally stores
// the new days. Those methods take the employee from the emp buffer, the old days from the tnm
// buffer and the new ones from DIAS_P, so none of these may be reloaded or changed midway.
// kMostDays limits both the entry field and the days proposed in it.
constexpr int kMostDays = 255;

// Controls reached from more than one place, spelt as their rights are stored.
constexpr std::string_view kDivisor = "?LOC:DIVISOR";

class ChangePeriodicity : public shell::Procedure {
public:
    explicit ChangePeriodicity(Context& context) : Procedure(context, "Pau091") {}

private:
    ui::Window definition() override;
    ui::Node parameters();
    void prepare() override;
    void take_payroll_type();
    void HABILITAR_DIVISOR() { window().field(kDivisor).enable(MNJDIVISOR); }

    bool CAMBIAR_PERIODICIDAD();
    std::string_view reason_to_refuse();
    void REAJUSTAR_AUXILIOS();
    void REAJUSTAR_AHORROS();
    void REAJUSTAR_ASOCIACIONES();
    void REAJUSTAR_EMBARGOS();
    void REAJUSTAR_SALARIOS();
    void REAJUSTAR_PRESTAMOS();

    // Calls `change` on each row that the walk reads into its buffer, and writes what it changed.
    template <class Walk, class Item>
    void restate(Walk&& rows, std::string_view label, const Item& item, const ui::Action& change) {
        // The item is a reference into the table's buffer, so the text built in the loop names the
        // row just read and not the one present at the call. Each row is written back, including
        // those that the change left alone.
        shell::Progress progress(ctx, sizes_.of(rows.row()));
        for (auto& row : rows) {
            describe(words(label, item));
            progress.advance();
            change();
            row.put();
        }
    }
    void describe(std::string_view what) {
        DSCPRC = words(clip(emp.APELLIDO), " ", emp.NOMBRE, what);
    }

    // The TNM buffer keeps the old days until the last employee is done.
    void by_days(double& amount) const { amount = days_ratio(amount, tnm.DIAS_P, DIAS_P); }
    // A divisor replaces the ratio of days altogether: with DIVISOR 2, a quota of 100 becomes 50
    // whatever the two periods are. It must be above zero, which reason_to_refuse has checked by
    // then.
    void by_divisor_or_days(double& amount) const {
        if (!MNJDIVISOR) return by_days(amount);
        amount /= DIVISOR;
    }

    int DIAS_P = 0;
    bool MNJDIVISOR = false;
    double DIVISOR = 0;
    VarText<50> DSCPRC;
    shell::TableSizes sizes_;
    db::Table<dat::AHE>& ahe = use<dat::AHE>();
    db::Table<dat::ASE>& ase = use<dat::ASE>();
    db::Table<dat::AXE>& axe = use<dat::AXE>();
    db::Table<dat::EBE>& ebe = use<dat::EBE>();
    db::Table<dat::EMP>& emp = use<dat::EMP>();
    db::Table<dat::HSL>& hsl = use<dat::HSL>();
    db::Table<dat::MSP>& msp = use<dat::MSP>();
    db::Table<dat::NOM>& nom = use<dat::NOM>();
    db::Table<dat::TNM>& tnm = use<dat::TNM>();
};

// ---- The window

ui::Window ChangePeriodicity::definition() {
    using namespace ui;
    // The unit's result is not looked at here, so FINALIZAR_PROCESO also follows a refused run.
    const auto accept = [this] {
        shell::unit(ctx, shell::forms::error_code(), [this] { return CAMBIAR_PERIODICIDAD(); });
        FINALIZAR_PROCESO();
    };
    return {"Cambio de Periodicidad a Nóminas", Tabs{"?Sheet", parameters()},
            Display{"?LOC:DSCPRC", DSCPRC, "@s50"}, Progress{"?GLO:TREG", glo.TREG},
            Buttons{Button{"?OkButton", "Aceptar", accept}.configurable(),
                    Cancel{"?Close", "Cancelar"}.configurable()}};
}

ui::Node ChangePeriodicity::parameters() {
    using namespace ui;
    // Both outcomes of the entry reload the type, so the days and the class shown are fetched
    // again even after a cancelled lookup.
    return Tab{
        "?Tab",
        "Parámetros",
        coded_entry(*this, "Nómina :", {"?GLO:TIPO_NOM", glo.TIPO_NOM, "@s2"}, "?CallLookup",
                    {nom, nom.NOMLLAVE, NOM::SLCNOM, "TIPO_NOM"})
            .with(Entry{"?GLO:CLASE_NOM", glo.CLASE_NOM, "@s2"}.configurable())
            .then([this] { take_payroll_type(); })
            .if_cancelled([this] { take_payroll_type(); })
            .configurable(),
        Group{"Periodicidad", Field{"Anterior", Display{"?TNM:DIAS_P", tnm.DIAS_P, "@n2"}},
              Field{"Actual", Spin{"?LOC:DIAS_P", DIAS_P, "@n3"}
                                  .range(0, kMostDays)
                                  .tip("Periodicidad Actual para realizar el Cambio")}},
        Check{"?LOC:MNJDIVISOR", MNJDIVISOR, "Maneja Divisor ?"}
            .tip("Aplica para asociaciones , Prestamos..\n"
                 "Divide las cuotas por el Divisor Indicado")
            .on_accept([this] { HABILITAR_DIVISOR(); }),
        Field{"Divisor: :", Entry{kDivisor, DIVISOR, "@n10.2"}.configurable().tip("Divisor")}};
}

// Emptying TNM keeps the days of an earlier type from being shown as the previous periodicity.
void ChangePeriodicity::prepare() {
    glo.TIPO_NOM.clear();
    glo.CLASE_NOM.clear();
    tnm.clear();
    HABILITAR_DIVISOR();
}

void ChangePeriodicity::take_payroll_type() {
    if (!tnm.fetch(tnm.TNMLLAVE, glo.TIPO_NOM)) return shell::refuse(ctx, "Tipo de Nomina ");
    // Days that the field cannot hold are not proposed: another number would be taken for a change.
    const int days = to_long(tnm.DIAS_P);
    // A type with 30 days proposes 30, which is refused as unchanged until the user alters it. One
    // with 300 proposes 0, which is refused as zero.
    DIAS_P = days >= 0 && days <= kMostDays ? days : 0;
    glo.CLASE_NOM = nom.CLASE_NOM;
}

// ---- The run: one unit of work, so that no amount is ever restated twice

bool ChangePeriodicity::CAMBIAR_PERIODICIDAD() {
    // Tested before any row is written, so a refusal leaves all the tables as they were.
    if (const std::string_view reason = reason_to_refuse(); !reason.empty()) {
        shell::refuse(ctx, reason, "Revise ");
        return false;
    }

    shell::Progress progress(ctx, sizes_.of(emp));
    // Selects by type alone, so employees of every class in it are restated, whatever CLASE_NOM
    // shows.
    for (auto& employee :
         emp.walk({.order = emp.EMPLLAVE, .filter = "TIPO_NOM = ?", .bound = {tnm.TIPO_NOM}})) {
        describe(", Empleados ");
        progress.advance();
        REAJUSTAR_AUXILIOS();
        REAJUSTAR_AHORROS();
        REAJUSTAR_ASOCIACIONES();
        REAJUSTAR_EMBARGOS();
        REAJUSTAR_SALARIOS();
        REAJUSTAR_PRESTAMOS();
        // Only for a JORNADA of "P" do the hours of the period change, so other employees' own
        // rows are not written.
        if (employee.JORNADA != "P") continue;

        // The REAJUSTAR methods have overwritten the text and run progress displays of their own,
        // so the employee's text and percentage are put back.
        describe(", Empleados ");
        glo.TREG = shell::percentage(progress.done(), sizes_.of(emp));
        shell::redraw(ctx);
        by_days(employee.N_HRS_P);
        employee.put();
    }
    // Stored last because by_days reads the old days from this buffer for each employee. As the
    // days are saved in the same unit as the amounts, a second run with the same number is refused
    // as unchanged.
    tnm.DIAS_P = DIAS_P;
    tnm.put();
    return true;
}

// Empty when there is none. It reads the payroll type afresh.
std::string_view ChangePeriodicity::reason_to_refuse() {
    // The stored days, not those on the screen, are the base of the ratio. The tests below also
    // keep zero out of it: the old days must be positive and the new ones not zero.
    if (!tnm.fetch(tnm.TNMLLAVE, glo.TIPO_NOM)) return "Tipo de Nomina ";
    if (compare_amounts(tnm.DIAS_P, DIAS_P) == 0) return "Dias no cambiados ";
    if (DIAS_P == 0 || tnm.DIAS_P <= 0) return "Periodicidad en zero revise ";
    if (MNJDIVISOR && DIVISOR <= 0) return "Indique Divisor ";
    return {};
}

void ChangePeriodicity::REAJUSTAR_AUXILIOS() {
    restate(axe.walk(axe.AXELLAVE, emp.EMPLEADO), ", Auxilio ", axe.AUXILIO, [this] {
        // An aid whose ACUMULADO has reached its MONTO keeps its quota, for example 500 of 500.
        // The divisor does not apply to aids.
        if (compare_amounts(axe.MONTO, axe.ACUMULADO) > 0) by_days(axe.CUOTA);
    });
}

void ChangePeriodicity::REAJUSTAR_AHORROS() {
    restate(ahe.walk(ahe.AHELLAVE, emp.EMPLEADO), ", Ahorros ", ahe.N_AHORRO, [this] {
        if (ahe.TIPO_CUOTA == "P") by_divisor_or_days(ahe.VR_CUOTA);
    });
}

void ChangePeriodicity::REAJUSTAR_ASOCIACIONES() {
    restate(ase.walk(ase.ASELLAVE, emp.EMPLEADO), ", Asociaciones ", ase.ASOCIACION, [this] {
        // A negative VR_FIJO is left as it is.
        if (ase.VR_FIJO >= 0) by_divisor_or_days(ase.VR_FIJO);
    });
}

void ChangePeriodicity::REAJUSTAR_EMBARGOS() {
    restate(ebe.walk(ebe.EBELLAVE, emp.EMPLEADO), ", Embargos ", ebe.EMBARGO, [this] {
        if (ebe.FORMA_D == "V") by_divisor_or_days(ebe.VALOR);
    });
}

// Takes only the salary rows in the payroll type being changed, since those in another type are
// not paid by its days. Salaries follow the days even when a divisor is in use.
void ChangePeriodicity::REAJUSTAR_SALARIOS() {
    const std::string sql =
        words(" SELECT * FROM HSL  WHERE  HSL.Empleado = ", FNSQLFMT(emp.EMPLEADO),
              " AND  HSL.TIPO_NOM = ", FNSQLFMT(tnm.TIPO_NOM));
    restate(shell::select(ctx, hsl, sql), ", Salarios ", hsl.F_AUMENTO,
            [this] { by_days(hsl.SALARIO); });
}

void ChangePeriodicity::REAJUSTAR_PRESTAMOS() {
    restate(msp.walk(msp.MSPLLAVE1, emp.EMPLEADO), ", Préstamos ", msp.N_PRESTAMO, [this] {
        // Leaves the loan's day fields alone as well, not just its quota.
        if (msp.CUOTA <= 0) return;
        by_divisor_or_days(msp.CUOTA);
        for (int* days : {&msp.PER_I, &msp.AMORTIZACION}) {
            // Only a value equal to the old days follows the change. Going from 15 to 30, an
            // AMORTIZACION of 15 becomes 30, while one of 45 stays.
            if (compare_amounts(*days, tnm.DIAS_P) == 0) *days = DIAS_P;
        }
    });
}

}  // namespace
}  // namespace reassign

void Pau091(Context& ctx) {
    reassign::ChangePeriodicity(ctx).run();
}

}  // namespace rqau
