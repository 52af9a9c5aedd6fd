/*
 * Takes one employee through a chain of tests and, if he passes, works out his new salary. assess
 * is the way in: it first turns away those whom a missing salary or the seniority date rules out,
 * then applies the test of the increase type, then calculates. Whether the pay cycle can convert
 * is asked just before the step that depends on it. Salary limits are compared by the month, while
 * the result is by the pay cycle. The months kept for the birthday traces are the one thing that
 * passes from one employee to the next.
 */
#include "module/increases/increase_calculation.h"

#include <cmath>
#include <optional>
#include <utility>

#include "platform/values/number.h"
#include "platform/values/picture.h"
#include "platform/values/words.h"

namespace rqau::increases {
namespace {

// `lift` is added before rounding to the unit, which turns rounding to the nearest into rounding
// up: with X, 1,000,300 + 499 = 1,000,799 gives 1,001,000, while an exact 1,000,000 stays as it
// is.
struct Rounding {
    std::string_view letter;
    double unit;
    double lift = 0;
};

constexpr Rounding kRoundings[] = {{"U", 1}, {"D", 10}, {"C", 100}, {"M", 1000}, {"X", 1000, 499}};

// A letter outside the table, such as the default S, gives nothing, and the callers take that as
// no rounding.
std::optional<Rounding> rounding_of(std::string_view letter) {
    for (const Rounding& rounding : kRoundings) {
        if (same_text(letter, rounding.letter)) return rounding;
    }
    return std::nullopt;
}

// Equal amounts are not below one another, so the limits tested with it are inclusive.
bool below(double a, double b) {
    return compare_amounts(a, b) < 0;
}

// The month has two digits so that the texts compare in calendar order: 202403 comes before
// 202411.
std::string year_and_month(Date date) {
    return plain(date.year()) + format(date.month(), "@n02");
}

std::string months_text(std::string_view seniority, std::string_view from, std::string_view to) {
    return words(" loc:anomesantg ", pad(seniority, 6), " loc:anomesd ", pad(from, 6),
                 " loc:anomesh ", pad(to, 6));
}

}  // namespace

IncreaseType increase_type(std::string_view name) {
    if (same_text(name, "Normal")) return IncreaseType::normal;
    if (same_text(name, "Antiguedad")) return IncreaseType::seniority;
    if (same_text(name, "Rango")) return IncreaseType::range;
    if (same_text(name, "Cumpleaños") || same_text(name, "Cumpleanos")) {
        return IncreaseType::birthday;
    }
    if (same_text(name, "Mixta")) return IncreaseType::mixed;
    return IncreaseType::salary;
}

// The type is read from p_, since `parameters` has already been moved from. This relies on p_
// being declared before type_.
IncreaseCalculation::IncreaseCalculation(IncreaseParameters parameters, Writer log, Writer trace)
    : p_(std::move(parameters)),
      type_(increase_type(p_.ANTIGUEDAD)),
      log_(std::move(log)),
      trace_(std::move(trace)),
      months_traced_(months_text("", "", "")) {}

template <class... Pieces>
void IncreaseCalculation::trace(const Pieces&... pieces) const {
    // The pieces are joined only when there is a writer, but the caller has evaluated them by
    // then. Costly ones need a test of trace_ of their own, as in VERANTG.
    if (trace_) trace_(words(pieces...));
}

Verdict IncreaseCalculation::assess(const Candidate& employee) {
    using enum Verdict::Kind;
    // Only a percentage needs a salary to start from. The other kinds go on without one.
    if (!employee.has_salary && same_text(p_.TP_AUMENTO, "P")) return {without_salary};
    // With pay cycles, whoever has a seniority date on or after the date of the increase is left
    // out. The monthly report has no such test.
    if (with_cycles() && employee.F_ANTIGUEDAD >= p_.F_D) return {left};

    const bool convertible = employee.cycle.convertible();
    // Asked in two steps, so that an employee to whom the type does not apply is reported as left,
    // and not as one who could not be calculated.
    if (!convertible && needs_conversion_to_test()) return {not_calculated};
    if (!applies_to(employee)) return {left};
    if (!convertible && needs_conversion_to_calculate()) return {not_calculated};
    return calculate(employee);
}

// These types compare the monthly salary. Without a conversion it would be 0, and VER_SALARIO
// would accept that as lying under its reference.
bool IncreaseCalculation::needs_conversion_to_test() const {
    using enum IncreaseType;
    return type_ == salary || type_ == range || type_ == mixed;
}

// A conversion is needed to round by the month, to bring the January amount to the cycle, or to
// bring a fixed monthly salary to the cycle. Percentages and added values work on the cycle's
// salary directly.
bool IncreaseCalculation::needs_conversion_to_calculate() const {
    if (p_.RED_SALMES && rounding_of(p_.REDONDEA)) return true;
    if (type_ == IncreaseType::birthday) return !p_.january_from_history;
    return p_.SALMES && !same_text(p_.TP_AUMENTO, "P") && !same_text(p_.TP_AUMENTO, "V");
}

// ---- Whom the type applies to

bool IncreaseCalculation::applies_to(const Candidate& employee) {
    switch (type_) {
        case IncreaseType::normal:
            return true;
        case IncreaseType::seniority:
            return VERANTG(employee);
        case IncreaseType::salary:
            return VER_SALARIO(employee);
        case IncreaseType::range:
            return VER_RANGO(employee, true);
        case IncreaseType::birthday:
            return VER_CUMPLEANOS(employee);
        case IncreaseType::mixed:
            // VER_RANGO runs even when the seniority test has failed, so that its trace is
            // written. The references are checked only for those who pass both tests.
            return VER_RANGO(employee, VERANTG(employee)) && mixed_references_given();
    }
    return false;
}

// Both ends count. The commercial count has months of 30 days and no rule for a month's end.
int IncreaseCalculation::days_since(Date date) const {
    // From 29 February to 1 March 2024 the calendar count gives 1 + 1 = 2 days, and the commercial
    // one 30 - 28 + 1 = 3.
    if (p_.TPCALENDAR != "C") return p_.F_D - date + 1;
    return (p_.F_D.year() - date.year()) * 360 + (p_.F_D.month() - date.month()) * 30 +
           (p_.F_D.day() - date.day()) + 1;
}

bool IncreaseCalculation::VERANTG(const Candidate& employee) const {
    const int seniority = days_since(employee.F_ANTIGUEDAD);
    const int since_last_rise = days_since(employee.F_AUMENTO);
    if (with_cycles() && trace_) {
        const auto run = words(" glo:f_d ", p_.F_D, " glo:antiguedad ", pad(p_.ANTIGUEDAD, 12));
        const auto limits = words(" GLO:NDIAS ", p_.NDIAS, " GLO:DIAS ", p_.DIAS);
        trace(" VERANTG EMPLEADDO ", employee.EMPLEADO, " glo:tpCalendar ", pad(p_.TPCALENDAR, 1),
              " GLO:NDIAS ", p_.NDIAS);
        trace(" DiasANTG$ ", seniority, run, " EMP:F_ANTIGUEDAD", employee.F_ANTIGUEDAD, limits);
        trace(" Dias_CH1$ ", since_last_rise, run, " HSL:F_Aumento", employee.F_AUMENTO, limits);
    }

    // Without a date of the last rise he is left out, whatever his seniority and even if
    // CONAUMENTO is set.
    if (employee.F_AUMENTO.blank()) return false;
    // For the mixed type NDIAS holds a salary, so the days come from DIAS, and the time since the
    // last rise is not tested.
    if (type_ == IncreaseType::mixed) return !below(seniority, p_.DIAS);
    return !below(seniority, p_.NDIAS) && (p_.CONAUMENTO || !below(since_last_rise, p_.NDIAS));
}

// NDIAS is the lower salary here and SALARIO2 the upper one, both included. The range can turn
// `stays` to false but not back to true.
bool IncreaseCalculation::VER_RANGO(const Candidate& employee, bool stays) const {
    const double monthly = employee.cycle.monthly(employee.SALARIO);
    if (below(monthly, p_.NDIAS) || below(p_.SALARIO2, monthly)) stays = false;
    trace(" EMPLEADO ", employee.EMPLEADO, " SALARIO MENSUAL ACTUAL ", monthly, " REFERENCIA 1 ",
          p_.NDIAS, " REFERENCIA 2 ", p_.SALARIO2, " ERROR# ", !stays, " HSL:SALARIO ",
          employee.SALARIO, " TNM:HORS_POR_MES ", employee.cycle.HORS_POR_MES);
    return stays;
}

// Keeps those at or below the reference, or, with SALARIOIGU, only those exactly at it.
bool IncreaseCalculation::VER_SALARIO(const Candidate& employee) const {
    const double monthly = employee.cycle.monthly(employee.SALARIO);
    const int order = compare_amounts(monthly, p_.NDIAS);
    const bool stays = p_.SALARIOIGU ? order == 0 : order <= 0;
    trace(" EMPLEADDO ", employee.EMPLEADO, " SAL_ANTM$ ", monthly, " REFE ", p_.NDIAS, " ERROR# ",
          !stays, " HSL:SALARIO ", employee.SALARIO, " TNM:HORS_POR_MES ",
          employee.cycle.HORS_POR_MES);
    return stays;
}

// The "birthday" is the anniversary of the seniority date, in the year in which the window ends.
bool IncreaseCalculation::VER_CUMPLEANOS(const Candidate& employee) {
    const Date hired = employee.F_ANTIGUEDAD;
    const Date anniversary =
        hired.blank() ? Date() : Date::from(p_.F_FD.year(), hired.month(), hired.day());
    trace(" Ver Cumpleaños EMPLEADO ", employee.EMPLEADO, " fecantiguedad$ ", anniversary,
          months_traced_, " glo:f_id ", p_.F_ID, " glo:f_fd ", p_.F_FD);

    const std::string month = year_and_month(hired);
    const std::string first_month = year_and_month(p_.F_ID);
    const std::string last_month = year_and_month(p_.F_FD);
    // This assignment is why the method, and assess with it, cannot be const.
    months_traced_ = months_text(month, first_month, last_month);

    // Leaves out those hired within the months of the window itself. For a window of March 2024,
    // someone hired on 10 March 2024 has his anniversary inside it, but his 202403 falls in the
    // range; hired in March 2020, he stays.
    const bool just_hired = first_month <= month && month <= last_month;
    if (anniversary < p_.F_ID || anniversary > p_.F_FD || just_hired) {
        if (with_cycles()) {
            trace(" Excluido por anoMes EMPLEADO ", employee.EMPLEADO, months_traced_);
        }
        return false;
    }
    if (employee.excluded) {
        trace(" excluido EMPLEADO ", employee.EMPLEADO, p_.exclusion);
        return false;
    }
    trace(" Despues de Exclusion EMPLEADO ", employee.EMPLEADO, months_traced_,
          with_cycles() ? "" : " ERROR# 0", " HSL:SALARIO ", employee.SALARIO, " TNM:HORS_POR_MES ",
          employee.cycle.HORS_POR_MES);
    return true;
}

// The mixed type needs all three references above 0. The log names the first one that is not,
// again for each employee who gets this far.
bool IncreaseCalculation::mixed_references_given() const {
    const std::pair<double, std::string_view> references[] = {{p_.NDIAS, "Salario 1 Referencia"},
                                                              {p_.SALARIO2, "Salario 2 Referencia"},
                                                              {p_.DIAS, "dIAS"}};
    for (const auto& [value, name] : references) {
        if (value > 0) continue;
        log_(words("Diligencie ", name, " Indique Parametros"));
        return false;
    }
    return true;
}

// ---- The new salary

Verdict IncreaseCalculation::calculate(const Candidate& employee) const {
    double salary = 0;
    double january = 0;
    double increased = 0;
    if (type_ == IncreaseType::birthday) {
        // Always a percentage, less what he was given in January.
        january = CALCULAR_INCREMENTO_ENERO(employee);
        const double rise = employee.SALARIO * p_.AUMENTO / 100;
        increased = employee.SALARIO + rise;
        // With a salary of 1000, 10 percent and 30 from January: 1100 - 30 = 1070. Had January
        // been 120, the test below would find 1100 under 1000 + 120 and leave him out, since his
        // salary would go down.
        salary = increased - january;
        // Compared as salaries: a difference of two salaries has lost digits that a rise still has.
        if (below(increased, employee.SALARIO + january)) {
            log_(words(" Incremento de Enero Mayor EMP.EMPLEADO ", clip(employee.EMPLEADO),
                       " HSL:SALARIO ", employee.SALARIO, " Aumentoantg$ ", increased,
                       " AumentoHOY$ ", rise, " incrementoener$ ", january, " Fact$ ",
                       employee.factor));
            return {Verdict::Kind::left};
        }
    } else {
        salary = raised(employee);
    }
    // Added as an amount of the pay cycle, without conversion, and before rounding, so that the
    // rounding covers the total. It applies to every type.
    if (p_.FIJO) salary += p_.VALORFIJO;

    trace(" EMPLEADO ", employee.EMPLEADO, " SALARIO ", salary, " glo:aumento ", p_.AUMENTO,
          " GLO:SALMES ", p_.SALMES, " GLO:FIJO ", p_.FIJO, " HSL:SALARIO anterior ",
          employee.SALARIO, " TNM:HORS_POR_MES ", employee.cycle.HORS_POR_MES, " incrementoener$ ",
          january, " Aumentoantg$ ", increased, " Fact$ ", employee.factor);

    // Rounding can take a small salary to 0.
    if (salary > 0) salary = REDONDEAR_SALARIO(employee, salary);
    // An infinite result passes the test for more than 0, hence isfinite. Zero and negative
    // results end as not calculated.
    if (salary > 0 && std::isfinite(salary)) return {Verdict::Kind::raised, salary};
    return {Verdict::Kind::not_calculated};
}

// With a salary of 1000 and an AUMENTO of 50, P gives 1500 and V gives 1050. Any other letter
// makes 50 the new salary, converted from the month if SALMES is set.
double IncreaseCalculation::raised(const Candidate& employee) const {
    const double salary = employee.SALARIO;
    if (same_text(p_.TP_AUMENTO, "P")) return salary + salary * p_.AUMENTO / 100;
    if (same_text(p_.TP_AUMENTO, "V")) return salary + p_.AUMENTO;
    return p_.SALMES ? employee.cycle.cycle(p_.AUMENTO) : p_.AUMENTO;
}

// From history, a salary of 1000 after one of 950 gives 50, and the factor plays no part.
// Otherwise the monthly amount is brought to the cycle first.
double IncreaseCalculation::CALCULAR_INCREMENTO_ENERO(const Candidate& employee) const {
    if (p_.january_from_history) return employee.SALARIO - employee.previous_salary;
    const double increment = employee.cycle.cycle(p_.AUMENTOENERO);
    return p_.january_by_factor ? increment * employee.factor : increment;
}

// With RED_SALMES it is the monthly figure that comes out round. At 240 hours a month and 120 a
// cycle, 617 is 1234 a month; C makes it 1200, which goes back as 600.
double IncreaseCalculation::REDONDEAR_SALARIO(const Candidate& employee, double salary) const {
    double amount = p_.RED_SALMES ? employee.cycle.monthly(salary) : salary;
    if (with_cycles()) {
        trace(" inicia redondeo EMPLEADO ", employee.EMPLEADO, " SALARIO ", salary,
              " LOC:SALARIORD ", amount, " GLO:REDONDEA ", p_.REDONDEA, " GLO:RED_SALMES ",
              p_.RED_SALMES);
    }
    // Without a rounding letter the salary is returned untouched, and not taken to the month and
    // back, which could change its last digits.
    if (const auto rounding = rounding_of(p_.REDONDEA)) {
        amount = round_to(amount + rounding->lift, rounding->unit);
        salary = p_.RED_SALMES ? employee.cycle.cycle(amount) : amount;
    }
    trace(with_cycles() ? " fin redondeo" : "", " EMPLEADO ", employee.EMPLEADO, " SALARIO ",
          salary, " LOC:SALARIORD ", amount, " GLO:REDONDEA ", p_.REDONDEA);
    return salary;
}

}  // namespace rqau::increases
