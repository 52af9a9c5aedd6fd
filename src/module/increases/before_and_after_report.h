// What the increases by oficio, by union relation and by category share: the loop over the selected
// employees, and the report and the file with each one's salary before and after.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "module/increases/salary_history.h"
#include "module/increases/salary_scale.h"
#include "module/shell/report_frame.h"

namespace rqau::increases {

class BeforeAndAfterReport : public shell::ReportProcedure {
protected:
    static constexpr std::string_view kNoEmployees = "No hay Empleados Disponibles";
    static constexpr std::string_view kNotCalculated = " Sin Salario Calculado";

    // Amounts are by the pay cycle.
    struct Line {
        double SAL_ANT = 0;
        double SAL_ACT = 0;
        Text<35> OBSERVACION;
    };

    struct Design {
        std::string key;
        std::string paper;  // see ReportProcedure
        std::string reference;
        print::Box area;
        // Of the code, the name, the two salaries and the observation.
        std::array<int, 5> left_edges;
    };

    BeforeAndAfterReport(Context& context, Design design,
                         Unattended unattended = Unattended::refused);

    // For can_start(): tells the user `otherwise` unless the condition holds.
    bool require(bool condition, std::string_view otherwise);

    // Handles each employee of the statement in a unit of work of his own; one whose unit fails
    // gets no line. False when the statement was refused.
    bool SELECCIONAR_EMPLEADOS(const std::string& sql);
    // Of the employee in the EMP buffer. Nothing for one who gets no line.
    virtual std::optional<Line> PROCESAR_EMPLEADO() = 0;

    // Leaves his current salary in the HSL buffer, which is cleared when he has none.
    SalaryHistory read_history();
    bool has_salary() const { return has_salary_; }
    // Always a plain salary, even over a vector, whose number the row keeps.
    void write_salary(SalaryHistory& history, double amount);

    db::Table<dat::EMP>& emp = use<dat::EMP>();
    db::Table<dat::HSL>& hsl = use<dat::HSL>();
    db::Table<dat::OSA>& osa = use<dat::OSA>();
    Oficios oficios{ctx};

private:
    print::Layout layout() override;
    void GRABAR_LINEA_ARCHIVO(const Line& line);

    Design design_;
    std::string motive_;
    bool has_salary_ = false;
};

}  // namespace rqau::increases
