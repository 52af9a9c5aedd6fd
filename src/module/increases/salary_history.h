// The salary history (HSL) of the employee in the EMP buffer, and the write with which every
// increase ends. All of it belongs inside that employee's unit of work.
#pragma once

#include <string>
#include <vector>

#include "module/shell/failure_forms.h"
#include "platform/db/table.h"
#include "suite/tables/tables.h"

namespace rqau {
class Context;
}

namespace rqau::increases {

// Whether a salary is a plain amount, or a vector ("H") whose lines hang from HSL:CNSEMD.
struct SalaryType {
    std::string TPSALARIO = "N";
    std::string CNSEMD;

    // What a new salary inherits from this row: its vector if it is one, else the plain type.
    static SalaryType kept_from(const dat::HSL& row);
};

struct NewSalary {
    Date date;
    double amount = 0;  // by the pay cycle
    std::string motive;
    SalaryType type;
};

// Surname and name, in the 30 characters that reports and progress windows give them.
std::string short_name(const dat::EMP& emp);

// How an employee's unit of work reports a failure that has no text of its own.
shell::FailureForm employee_failure();
// The run log's line for an employee whose unit of work that failure undid. The report never lists
// him: it lists those who were changed.
std::string left_untouched(std::string_view employee);

class SalaryHistory {
public:
    // Reads the employee's rows, once; a failure is reported in `form`.
    SalaryHistory(Context& context, const shell::FailureForm& form);

    // Puts the row of that date into the HSL buffer; false, and the buffer cleared, when there is
    // none. Of several, it is the one that EMP:CNSHSL names, else the lowest number.
    [[nodiscard]] bool UBICAR_HISTORIA_SALARIAL(Date date);
    // The same for the latest row; of several of that date, the highest number.
    [[nodiscard]] bool find_latest();
    // The row that a salary of that date is written over or, when there is none, copied from.
    const dat::HSL& model_for(Date date);
    // The salary of the latest row before that date; 0 when there is none.
    double BUSCAR_SALARIO_PREVIO(Date date) const;

    // Overwrites the row of the salary's date or adds one, with the other columns of the latest
    // row, and makes it the employee's current salary. It stays in the HSL buffer.
    void make_current(const NewSalary& salary);

    // Its two halves. The first takes the row that the last search left in the HSL buffer: it
    // overwrites one of the salary's date, and adds a copy of any other, or of none.
    void write(const NewSalary& salary, const shell::FailureForm& failed_add = {});
    // The row in the HSL buffer becomes the current one, and the EMP buffer is stored.
    void point_employee();

private:
    bool load(const db::Row* row);
    void LLENAR_HISTORIA_SALARIAL(const NewSalary& salary);

    Context& ctx;
    db::Table<dat::EMP>& emp;
    db::Table<dat::HSL>& hsl;
    std::vector<db::Row> rows_;  // by date, then number
};

// Copies the salary in the HSL buffer, and the employee's working terms, into his rows per billing
// agreement (EMPV) that are not retired.
void ACTUALIZAR_EMPV(Context& ctx);

// Those of his rows that are not retired and still show the salary of `reversed` go back to the
// salary and date in the HSL buffer.
void restore_agreements(Context& ctx, Date reversed);

}  // namespace rqau::increases
