// The engine of the increase by parameters. It is also its own report, of which there are two.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "module/increases/increase_calculation.h"
#include "module/increases/pay_cycle.h"
#include "module/shell/report_frame.h"
#include "suite/tables/tables.h"

namespace rqau {

// They take their parameters from the globals, and the motive from the TMT buffer.
void OAUMESAL(Context& ctx);
void OAUMESAL1(Context& ctx);

namespace increases {

inline constexpr std::string_view kDefaultOrder = "EMP.APELLIDO";

int read_debug_switch(Context& ctx);

// An employee who was raised, as the report and the file show him.
struct RaisedEmployee {
    std::string NOMBRE;
    double SAL_ANT = 0;  // by the pay cycle
    double SAL_ACT = 0;
    double SAL_ANTM = 0;  // by the month
    double SAL_ACTM = 0;
    Date F_SAL_ANT;
};

class IncreaseByParameters : public shell::ReportProcedure {
protected:
    IncreaseByParameters(Context& context, Variant variant, std::string key, std::string paper);

    // The headings of the comma-separated file.
    virtual std::vector<Value> file_headings() const = 0;
    // The report's line for the employee in the EMP buffer.
    virtual std::vector<Value> detail(const RaisedEmployee& employee) = 0;

    // The standard header, with the parameters of the increase; the date's prompt is at `date_x`.
    print::Layout with_parameters(std::string_view reference, int date_x,
                                  print::Layout layout) const;

    db::Table<dat::EMP>& emp = use<dat::EMP>();

private:
    void prepare() override { LEER_VARIABLES_AUMENTO(); }
    void TakeRecord() override;

    void LEER_VARIABLES_AUMENTO();
    void RECORRER_EMPLEADOS();
    void AUMENTAR_EMPLEADO();
    Verdict raise(Candidate& employee);
    Candidate candidate();
    void IMPRIMIR_DETALLE(const Candidate& employee, double salary);
    void IMPRIMIR_OBSERVACION(std::string_view what, bool always_logged = false);

    bool with_cycles() const { return parameters_.variant == Variant::with_cycles; }
    shell::FailureForm sql_errors(shell::FailureForm with_cycles_form) const;

    db::Table<dat::HSL>& hsl = use<dat::HSL>();
    IncreaseParameters parameters_;
    std::string motive_;
    std::optional<IncreaseCalculation> calculation_;
    PayCycles cycles_{ctx};
    std::optional<shell::Progress> progress_;
    std::string FILTRADRO;  // the selection, as the report and the file show it
    int updated_ = 0;
};

}  // namespace increases
}  // namespace rqau
