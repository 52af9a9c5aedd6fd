// Tnau:FrmACUEMP, the form of one accumulated total. A row saved here always takes the employee's
// present payroll and, if that payroll's calendar has the row's period, the period's last day.
#include <optional>

#include "module/accumulated/called_windows.h"
#include "module/shell/form_frame.h"
#include "suite/liquidation/structure.h"
#include "suite/lookups/lookups.h"
#include "suite/tables/tables.h"

namespace rqau {
namespace accumulated {
namespace {

// Edits one accumulated total in a window of two tabs, taking the payroll, the displayed names and
// the structure codes from the employee in the emp buffer, which has to be filled before the form
// runs. PrimeFields copies the employee's data into the row, prepare sets its payroll and date,
// and before_save checks a changed concept or year again and then dates the row once more. Year,
// month and period hang together through period_, the calendar record that the year entry, the
// lookup button and the dating all read or replace.
constexpr const char* kKey = "Tnau:FrmACUEMP";

// Controls reached from more than one place, spelt as their rights are stored.
constexpr const char* kConcept = "?ACU:CONCEPTO";
constexpr const char* kYear = "?ACU:ANO";

class AccumulatedTotalForm : public shell::UpdateForm {
public:
    explicit AccumulatedTotalForm(Context& context)
        : UpdateForm(context, kKey, context.table<dat::ACU>()) {}

private:
    ui::Window definition() override {
        using namespace ui;
        return {"Registro de Acumulados por Empleado",
                Row{Display{"?EMP:EMPLEADO", emp.EMPLEADO, "@s12"}.strong(),
                    Display{"?EMP:APELLIDO", emp.APELLIDO, "@s25"}.strong(),
                    Display{"?EMP:NOMBRE", emp.NOMBRE, "@s25"}.strong()},
                Tabs{"?CurrentTab", general_tab(), structure_tab()}, buttons()};
    }

    // Payroll and liquidation date are displays, not entries, because the form sets them itself.
    // The lookup button beside the period fills year, month and period in one go.
    ui::Node general_tab() {
        using namespace ui;
        return Tab{
            "?Tab:1",
            "General",
            coded_entry(*this, "Concepto :", {kConcept, acu.CONCEPTO, "@s4"}, "?CallLookup",
                        {cpt, cpt.CPTLLAVE, CO2::SLCCPT})
                .then([this] { accepted_concept_ = acu.CONCEPTO; })
                .configurable(),
            Field{
                "Ano :", Entry{kYear, acu.ANO, "@s4"}.configurable().on_accept([this] {
                    return accept_year();
                }),
                Field{"Mes", Entry{"?ACU:MES", acu.MES, "@s2"}.configurable()},
                Field{"Periodo", Entry{"?ACU:PERIODO", acu.PERIODO, "@s2"}.configurable()},
                Lookup{"?CallLookup:2", [this] { look_up_period(); }}.configurable().serves(kYear)},
            Field{"Horas :", Entry{"?ACU:HORAS", acu.HORAS, "@n-9.2"}.configurable()},
            Field{"Valor :", Entry{"?ACU:VALOR", acu.VALOR, "@n-16.2"}.configurable()},
            Field{"Nómina :", Display{"?ACU:TIPO_NOM", acu.TIPO_NOM, "@s2"},
                  Display{"?ACU:CLASE_NOM", acu.CLASE_NOM, "@s2"}},
            Field{"Fecha Liquidación :", Display{"?ACU:F_P_DATE", acu.F_P.date, "@d6."}},
            Field{"Horas en Moneda Pais :",
                  Entry{"?ACU:HORASMND", acu.HORASMND, "@n-9.2"}.configurable().tip(
                      "Horas en Otra Moneda")},
            Field{"Valor en Moneda Pais :",
                  Entry{"?ACU:VALORMND", acu.VALORMND, "@n-16.2"}.configurable().tip(
                      "Valor en Otra Moneda")}};
    }

    ui::Node structure_tab() {
        using namespace ui;
        return Tab{
            "?Tab:2", "Estructura",
            Field{"Centro de Costo :", Entry{"?ACU:CCOSTO", acu.CCOSTO, "@s20"}.configurable()},
            Field{"Division :", Entry{"?ACU:DIVISION", acu.DIVISION, "@s20"}.configurable()},
            Field{"Sucursal AMA :",
                  Entry{"?ACU:SUCURSALAMA", acu.SUCURSALAMA, "@s20"}.configurable().tip(
                      "Para vialmonte es el contratista")}};
    }

    void PrimeFields() override {
        acu.EMPLEADO = clip(emp.EMPLEADO);
        acu.NROCONTRATO = clip(emp.NROCONTRATO);
        // Columns are copied by name, so each name that structure_columns gives has to exist in
        // both EMP and ACU.
        for (const std::string_view column : structure_columns()) {
            acu.field(column).set(clip(emp.field(column).get().text()));
        }
        acu.USUARIO = clip(glo.USUARIO);
        acu.PROCESO = kKey;
    }

    void prepare() override {
        // Checked before the row is touched: if the employee's payroll is not defined, the form is
        // cancelled with the row's payroll still as it was.
        if (!nom.fetch(nom.NOMLLAVE, emp.TIPO_NOM, emp.CLASE_NOM)) {
            shell::message(ctx, "Nomina no definida " + emp.TIPO_NOM + emp.CLASE_NOM, "",
                           ui::Icon::stop);
            return cancel();
        }
        acu.TIPO_NOM = emp.TIPO_NOM;
        acu.CLASE_NOM = emp.CLASE_NOM;
        accepted_concept_ = acu.CONCEPTO;
        accepted_year_ = acu.ANO;
        // Besides dating the row, a hit leaves its calendar record in period_, so that a year
        // typed later has a month and period to start from.
        date_by_calendar();
    }

    // A concept or year that was refused is still in its entry; one that was never touched is not
    // checked, since accepting the year would overwrite the month and the period.
    bool before_save() override {
        if (acu.CONCEPTO != accepted_concept_ && !control(kConcept).accept()) return false;
        if (acu.ANO != accepted_year_ && !control(kYear).accept()) return false;
        // Month and period have no accept handler of their own, so a change in them reaches the
        // date only through this second look at the calendar.
        date_by_calendar();
        return true;
    }

    // A period that the calendar lacks leaves the date as it is.
    void date_by_calendar() {
        // Reading period_ here relies on find_period filling it whenever it returns true.
        if (find_period(acu.MES, acu.PERIODO)) acu.F_P.date = period_->F_FIN;
    }

    // Tries to keep the month and period when the year changes. With month 03, period 01 of 2023
    // in period_ and 2024 typed, it looks for 2024, 03, 01; only if the calendar lacks that does
    // the selection window open, and leaving it without a choice refuses the year.
    bool accept_year() {
        if (!acu.ANO.blank() || control(kYear).required()) {
            const bool found = period_ && find_period(period_->MES, period_->PERIODO);
            if (!found && !choose_period()) return false;
        }
        take_period();
        // Read after the choice, because choose_period may have put another year in the row.
        accepted_year_ = acu.ANO;
        return true;
    }

    void look_up_period() {
        choose_period();
        take_period();
    }

    // In the employee's calendar and the row's year.
    bool find_period(std::string_view month, std::string_view period) {
        if (!cpr.fetch(cpr.CPRLLAVE, emp.TIPO_NOM, emp.CLASE_NOM, acu.ANO, month, period)) {
            return false;
        }
        // Kept apart from the cpr buffer, which choose_period overwrites before it opens the
        // window. A miss returns earlier and leaves the last period in place.
        period_ = cpr.record();
        return true;
    }

    bool choose_period() {
        // The buffer starts from the last known period, or an empty record, with the row's year
        // put over it.
        cpr = period_.value_or(dat::CPR{});
        cpr.ANO = acu.ANO;
        if (!call(NOM::SLCCPRN)) return false;
        period_ = cpr.record();
        // The user may pick a period of another year than the one typed, so the row follows the
        // choice. Recording it as accepted keeps before_save from running accept_year again.
        accepted_year_ = acu.ANO = cpr.ANO;
        return true;
    }

    void take_period() {
        if (!period_) return;
        acu.MES = period_->MES;
        acu.PERIODO = period_->PERIODO;
        acu.F_P.date = period_->F_FIN;
    }

    db::Table<dat::ACU>& acu = use<dat::ACU>();
    db::Table<dat::CPT>& cpt = use<dat::CPT>();
    db::Table<dat::CPR>& cpr = use<dat::CPR>();
    db::Table<dat::EMP>& emp = use<dat::EMP>();
    db::Table<dat::NOM>& nom = use<dat::NOM>();

    std::optional<dat::CPR> period_;  // the last one found or chosen
    VarText<4> accepted_concept_;
    VarText<4> accepted_year_;
};

}  // namespace
}  // namespace accumulated

namespace Tnau {

void FrmACUEMP(Context& ctx) {
    accumulated::AccumulatedTotalForm(ctx).run();
}

}  // namespace Tnau
}  // namespace rqau
