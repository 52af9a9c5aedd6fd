/*
 * Keeps an employee's salary rows in memory, ordered by date and number, and writes new ones. The
 * employee is the one in the EMP buffer, which must be loaded before a SalaryHistory is built. A
 * search leaves its row in the HSL buffer; writing starts from that buffer, and EMP is then
 * pointed at it. The agreement functions copy from these same buffers, so they come last. The rows
 * in memory are not read again after a write.
 */
#include "module/increases/salary_history.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "module/shell/statement.h"
#include "platform/values/words.h"
#include "suite/context.h"
#include "suite/liquidation/sql_text.h"

namespace rqau::increases {
namespace {

Date date_of(const db::Row& row) {
    return row["F_AUMENTO"].date();
}

long long number_of(const db::Row& row) {
    return row["CNSHSL"].integer();
}

// Calls `change` on each of the employee's agreement rows that is not retired, and stores it.
template <class Change>
void change_agreements(Context& ctx, Change change) {
    const std::string sql =
        " SELECT * FROM EMPV  WHERE  EMPV.EMPLEADO  = " + FNSQLFMT(ctx.table<dat::EMP>().EMPLEADO) +
        " AND  EMPV.ESTADO   <> " + FNSQLFMT("R");
    auto& empv = ctx.table<dat::EMPV>();
    for (auto& row : shell::select(ctx, empv, sql, shell::forms::standard(" EMPV "))) {
        // Repeats the query's condition without regard to case, which the database may treat
        // differently.
        if (same_text(row.ESTADO, "R")) continue;
        change(row);
        row.put();
    }
}

}  // namespace

// Only the type H is carried over, together with its CNSEMD. Any other gives an empty type.
SalaryType SalaryType::kept_from(const dat::HSL& row) {
    if (!same_text(row.TPSALARIO, "H")) return {};
    return {row.TPSALARIO.str(), row.CNSEMD.str()};
}

std::string short_name(const dat::EMP& emp) {
    return std::string(cut(std::string(clip(emp.APELLIDO)) + " " + emp.NOMBRE, 30));
}

// A fault that names no table is reported under HSL.
shell::FailureForm employee_failure() {
    return shell::forms::halt([](const shell::Fault& fault) {
        return fault.error + " " + (fault.table.empty() ? "HSL" : fault.table) + " " + fault.driver;
    });
}

std::string left_untouched(std::string_view employee) {
    return words(" Errores: Empleado ", clip(employee), " no actualizado por un error");
}

SalaryHistory::SalaryHistory(Context& context, const shell::FailureForm& form)
    : ctx(context), emp(context.table<dat::EMP>()), hsl(context.table<dat::HSL>()) {
    const std::string sql = " SELECT * FROM HSL  WHERE  HSL.EMPLEADO = " + FNSQLFMT(emp.EMPLEADO) +
                            " ORDER BY HSL.F_AUMENTO";
    shell::statement(ctx, sql, form, [&] {
        for (db::Row& row : hsl.live().select(sql)) rows_.push_back(row);
    });
    // The query orders by date alone. The number settles the order within a date, so that the last
    // row is the highest number of the latest date.
    std::ranges::sort(rows_, {},
                      [](const db::Row& row) { return std::pair(date_of(row), number_of(row)); });
}

bool SalaryHistory::UBICAR_HISTORIA_SALARIAL(Date date) {
    const db::Row* found = nullptr;
    for (const db::Row& row : rows_) {
        // Among several rows of the date, the one EMP points at wins, else the first. With numbers
        // 4 and 7 and EMP at 7, 4 is found and then replaced; with EMP at 9, 4 stays.
        if (date_of(row) == date && (!found || number_of(row) == emp.CNSHSL)) found = &row;
    }
    return load(found);
}

bool SalaryHistory::find_latest() {
    return load(rows_.empty() ? nullptr : &rows_.back());
}

// The row of that date, else the latest, else a cleared buffer. It supplies the fields that
// LLENAR_HISTORIA_SALARIAL does not set.
const dat::HSL& SalaryHistory::model_for(Date date) {
    if (!UBICAR_HISTORIA_SALARIAL(date)) std::ignore = find_latest();
    return hsl;
}

// The rows ascend, so the last match is the nearest earlier salary. Rows of the date itself do not
// count, and without an earlier one the result is 0.
double SalaryHistory::BUSCAR_SALARIO_PREVIO(Date date) const {
    double salary = 0;
    for (const db::Row& row : rows_) {
        if (date_of(row) < date) salary = row["SALARIO"].number();
    }
    return salary;
}

void SalaryHistory::make_current(const NewSalary& salary) {
    model_for(salary.date);
    write(salary);
    point_employee();
}

void SalaryHistory::write(const NewSalary& salary, const shell::FailureForm& failed_add) {
    // Has to be read before the buffer is filled, which sets F_AUMENTO to the new date and would
    // make every row look like an existing one.
    const bool exists = hsl.F_AUMENTO == salary.date;
    LLENAR_HISTORIA_SALARIAL(salary);
    if (exists) return hsl.put();
    shell::attempt(ctx, failed_add, [this] { hsl.add_copy(); });
}

// Takes date and number from the HSL buffer, so the row must have been written by then.
void SalaryHistory::point_employee() {
    emp.F_ULT_SALAR = hsl.F_AUMENTO;
    emp.CNSHSL = hsl.CNSHSL;
    emp.put();
}

bool SalaryHistory::load(const db::Row* row) {
    if (row) {
        hsl.load(*row);
    } else {
        // Cleared so that a failed search does not leave the row of an earlier one behind.
        hsl.clear();
    }
    return row != nullptr;
}

void SalaryHistory::LLENAR_HISTORIA_SALARIAL(const NewSalary& salary) {
    hsl.EMPLEADO = emp.EMPLEADO;
    hsl.F_AUMENTO = salary.date;
    hsl.SALARIO = salary.amount;
    hsl.COD_MOTIVO = salary.motive;
    hsl.TIPO_NOM = emp.TIPO_NOM;
    hsl.TPSALARIO = salary.type.TPSALARIO;
    hsl.CNSEMD = salary.type.CNSEMD;
}

// Needs EMP already pointed at the new row and that row still in the HSL buffer, since the
// agreements take their date from one and their salary from the other.
void ACTUALIZAR_EMPV(Context& ctx) {
    const dat::EMP& emp = ctx.table<dat::EMP>();
    const dat::HSL& hsl = ctx.table<dat::HSL>();
    change_agreements(ctx, [&](dat::EMPV& empv) {
        empv.FACT_PREST = emp.FACT_PREST;
        empv.JORNADA = emp.JORNADA;
        empv.N_HRS_P = emp.N_HRS_P;
        empv.F_ULT_SALAR = emp.F_ULT_SALAR;
        empv.SALARIO = hsl.SALARIO;
    });
}

void restore_agreements(Context& ctx, Date reversed) {
    const dat::HSL& hsl = ctx.table<dat::HSL>();
    change_agreements(ctx, [&](dat::EMPV& empv) {
        // Agreements that carry another date did not get their salary from the increase being
        // undone, and keep it.
        if (empv.F_ULT_SALAR != reversed) return;
        empv.F_ULT_SALAR = hsl.F_AUMENTO;
        empv.SALARIO = hsl.SALARIO;
    });
}

}  // namespace rqau::increases
