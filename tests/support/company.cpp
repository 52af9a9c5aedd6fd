/*
 * Turns short calls into rows, written through db::AnyTable by table and column name. Each write
 * ends in Company::add or Company::change, and both pass through assign, which rejects an unknown
 * column before anything is stored. Employee and Payroll are handles that keep a reference to the
 * Company and a code or key, but no row, so the Company must outlive them. They read the database
 * again when they need it, so the order of chained calls matters: a row copies what EMP holds at
 * that moment.
 */
#include "support/company.h"

#include <fmt/format.h>

#include <stdexcept>

namespace rqau::test {
namespace {

// Joins without removing repeated columns. As the last value counts when a row is filled, the
// right side overrides the left, so callers put the test's own fields at the end.
Fields operator+(Fields first, const Fields& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

void assign(db::Row& row, const db::AnyTable& table, const Fields& fields) {
    for (const auto& [column, value] : fields) {
        if (!table.has(column)) {
            throw std::invalid_argument(fmt::format("{} has no column {}", table.name(), column));
        }
        row.set(column, value);
    }
}

// Fills text columns with blanks and numeric ones with 0; columns of other types are left unset. A
// table without a declared schema gives an empty row, which then holds only the columns the test
// names.
db::Row blank_row(std::string_view table) {
    db::Row row;
    if (const db::Schema* schema = dat::find_schema(table)) {
        for (const db::Column& column : schema->columns()) {
            if (db::is_text(column.type)) row.set(column.name, "");
            if (db::is_number(column.type)) row.set(column.name, 0);
        }
    }
    return row;
}

// Two fields give "TIPO_NOM = ? AND CLASE_NOM = ?", with the values bound in the same order. A
// NULL value matches no row, since SQL's = is not true for NULL.
db::Range matching(const Fields& which) {
    db::Range range;
    for (const auto& [column, value] : which) {
        range.filter += fmt::format("{}{} = ?", range.filter.empty() ? "" : " AND ", column);
        range.bound.push_back(value);
    }
    return range;
}

Fields described(std::string_view kind, std::string_view code, std::string_view description = {}) {
    if (!description.empty()) return {{"DESCRIPCION", description}};
    return {{"DESCRIPCION", fmt::format("{} {}", kind, code)}};
}

// Day 0 of the next month is the last day of this one: February 2025 asks for 0 March and gets the
// 28th. For December this relies on Date::from accepting month 13.
Date last_of_month(int year, int month) {
    return Date::from(year, month + 1, 0);
}

}  // namespace

// PERIODO has to stay last, because closed_through drops it with pop_back to reach the whole
// month.
Fields PayPeriod::fields() const {
    return {{"ANO", fmt::format("{:04}", year)},
            {"MES", fmt::format("{:02}", month)},
            {"PERIODO", fmt::format("{:02}", number)}};
}

int Company::add(std::string_view table, const Fields& fields) {
    const db::AnyTable target(session_.connection(), table);
    db::Row row = blank_row(table);
    // After the blanks, so that the given values replace them.
    assign(row, target, fields);
    return target.add(row);
}

void Company::change(std::string_view table, const Fields& which, const Fields& fields) {
    // Called only for its exception: without it, a change that matches no row would pass unnoticed
    // and the test would go on with the wrong data.
    find(table, which);
    const db::AnyTable target(session_.connection(), table);
    for (db::Row& row : target.read(matching(which))) {
        assign(row, target, fields);
        target.put(row);
    }
}

// Looks at the key alone. A row that already exists keeps its values, and `rest` is ignored even
// where it differs.
void Company::ensure(std::string_view table, const Fields& key, const Fields& rest) {
    if (db::AnyTable(session_.connection(), table).count(matching(key)) == 0)
        add(table, key + rest);
}

// Gives the first match if there are several; the loop never reaches a second row.
db::Row Company::find(std::string_view table, const Fields& which) {
    const db::AnyTable source(session_.connection(), table);
    for (const db::Row& row : source.read(matching(which))) return row;
    throw std::invalid_argument(fmt::format("{} has no such row", table));
}

Company::Employee Company::hire(std::string_view code, const Fields& fields) {
    add("EMP", Fields{{"EMPLEADO", code},
                      {"APELLIDO", fmt::format("Apellido{}", code)},
                      {"NOMBRE", fmt::format("Nombre{}", code)},
                      {"DOCTO_IDENT", cut(fmt::format("9{}", code), 20)},
                      {"TIPO_NOM", "01"},
                      {"CLASE_NOM", "01"},
                      {"CDGCIA", "01"},
                      {"F_INGRESO", hiring_date()},
                      {"F_ANTIGUEDAD", hiring_date()}} +
                   fields);
    return employee(code);
}

// Does not check that the employee exists; a wrong code throws later, when the handle first reads
// or changes EMP.
Company::Employee Company::employee(std::string_view code) {
    return {*this, code};
}

Company::Payroll Company::payroll(std::string_view type, std::string_view payroll_class,
                                  int days_a_period) {
    const Fields key{{"TIPO_NOM", type}, {"CLASE_NOM", payroll_class}};
    ensure("TNM", {{"TIPO_NOM", type}},
           described("Tipo", type) +
               Fields{{"DIAS_P", days_a_period}, {"HORS_POR_MES", 240}, {"HORS_POR_DIA", 8}});
    ensure("CNM", {{"CLASE", payroll_class}}, described("Clase", payroll_class));
    ensure("NOM", key, described("Nómina", fmt::format("{} {}", type, payroll_class)));
    // Read back instead of using days_a_period, because an existing type keeps its own DIAS_P. If
    // type 01 was made with 15 days, asking for 30 still gives a calendar of two periods a month.
    return {*this, key, static_cast<int>(find("TNM", {{"TIPO_NOM", type}})["DIAS_P"].integer())};
}

void Company::earning(std::string_view code, std::string_view description) {
    add("CPT",
        described("Concepto", code, description) + Fields{{"CONCEPTO", code}, {"TIPO", "1"}});
}

void Company::deduction(std::string_view code, std::string_view description) {
    earning(code, description);
    // The concept was added as an earning, with TIPO 1; this turns it into a deduction.
    change("CPT", {{"CONCEPTO", code}}, {{"TIPO", "2"}});
}

void Company::concept_grouping(std::string_view code, const std::vector<std::string>& concepts) {
    ensure("AGC", {{"AGRUPACION", code}}, described("Agrupación", code));
    for (const std::string& member : concepts) {
        add("CAD", {{"AGRUPACION", code}, {"CONCEPTO", member}, {"SIGNO", "+"}, {"PORCENT", 100}});
    }
}

void Company::employee_grouping(std::string_view code, std::string_view value,
                                const std::vector<std::string>& employees) {
    const Fields key{{"AGRUPACION", code}, {"DATO", value}};
    ensure("AGR", {{"AGRUPACION", code}}, described("Agrupación", code));
    ensure("AGD", key, described("Dato", value));
    for (const std::string& member : employees) {
        // The employee's code goes in OFICIO, in a row of TIPO E.
        add("OGR", key + Fields{{"OFICIO", member}, {"TIPO", "E"}});
    }
}

void Company::level(std::string_view name, const std::vector<std::string>& values) {
    ensure("DTR", {{"INDICE", name}}, {{"DESCRIPCION", name}});
    // Only company 01 gets the level, the one in which hire puts employees by default.
    ensure("TRC", {{"CDGCIA", "01"}, {"INDICE", name}}, {{"DESCRIPCION", name}});
    for (const std::string& value : values) {
        ensure("DTS", {{"INDICE", name}, {"CODIGO", value}}, described(name, value));
    }
}

db::Row Company::Employee::row() const {
    return company_.find("EMP", {{"EMPLEADO", code_}});
}

// Copies from EMP each column that the target table also has, then lets `fields` override. EMP is
// read at this moment, so a cost centre set with with() before the call reaches the new row, and
// one set afterwards does not.
int Company::Employee::add_own(std::string_view table, const Fields& fields) {
    const db::AnyTable target(company_.session_.connection(), table);
    const db::Row employee = row();
    Fields shared;
    for (const std::string& column : *employee.names()) {
        if (target.has(column)) shared.emplace_back(column, employee[column]);
    }
    return company_.add(table, shared + fields);
}

Company::Employee& Company::Employee::with(const Fields& fields) {
    company_.change("EMP", {{"EMPLEADO", code_}}, fields);
    return *this;
}

Company::Employee& Company::Employee::named(std::string_view surname, std::string_view name) {
    return with({{"APELLIDO", surname}, {"NOMBRE", name}});
}

Company::Employee& Company::Employee::in_payroll(std::string_view type,
                                                 std::string_view payroll_class) {
    return with({{"TIPO_NOM", type}, {"CLASE_NOM", payroll_class}});
}

Company::Employee& Company::Employee::with_salary(double salary, Date since, const Fields& fields) {
    // The hiring date comes from the row and not from hiring_date(), as the test may have given
    // another F_INGRESO.
    if (since.blank()) since = row()["F_INGRESO"].date();
    const int number = add_own("HSL", Fields{{"SALARIO", salary}, {"F_AUMENTO", since}} + fields);
    // The number that the database gave the new HSL row makes it the current salary. The latest
    // call wins, not the latest date.
    return with({{"CNSHSL", number}, {"F_ULT_SALAR", since}});
}

Company::Employee& Company::Employee::retired(Date date) {
    // EMP is changed first, so that the EMR row copies the retired state and date wherever it has
    // those columns.
    return with({{"ESTADO", "R"}, {"F_RETIRO", date}}).has("EMR");
}

Company::Employee& Company::Employee::has(std::string_view table, const Fields& fields) {
    add_own(table, fields);
    return *this;
}

Company::Employee& Company::Employee::accumulated(std::string_view concept_code, PayPeriod period,
                                                  double value, double hours,
                                                  const Fields& fields) {
    const Date paid = period.number == 1 ? Date::from(period.year, period.month, 15)
                                         : last_of_month(period.year, period.month);
    const Fields total{
        {"CONCEPTO", concept_code}, {"VALOR", value}, {"HORAS", hours}, {"F_P", paid}};
    // The test's fields come last, so they can replace even the payment date worked out above.
    return has("ACU", period.fields() + total + fields);
}

Company::Payroll& Company::Payroll::period(PayPeriod period, Date from, Date to,
                                           const Fields& fields) {
    company_.add("CPR", key_ + period.fields() + Fields{{"F_INI", from}, {"F_FIN", to}} + fields);
    return *this;
}

Company::Payroll& Company::Payroll::calendar(int year) {
    // Kept for closed_through, which takes only a month.
    year_ = year;
    for (int month = 1; month <= 12; ++month) {
        const Date first = Date::from(year, month, 1);
        const Date last = last_of_month(year, month);
        if (days_ == 30) {
            period({year, month, 1}, first, last);
        } else {
            // Days 1 to 15 and then 16 to the month's end, so the second period varies in length:
            // in February 2025 it runs from the 16th to the 28th.
            period({year, month, 1}, first, first + 14).period({year, month, 2}, first + 15, last);
        }
    }
    return *this;
}

// Needs calendar() first: until then the year is 0, and change throws because it finds no such
// period.
Company::Payroll& Company::Payroll::closed_through(int month) {
    for (int closing = 1; closing <= month; ++closing) {
        Fields which = PayPeriod{year_, closing}.fields();
        // Drops PERIODO and leaves ANO and MES, so one change closes every period of the month, be
        // it one or two.
        which.pop_back();
        company_.change("CPR", key_ + which, {{"ESTADO", "1"}});
    }
    return *this;
}

}  // namespace rqau::test
