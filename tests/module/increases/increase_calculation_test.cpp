/*
 * Checks how an employee and a set of parameters become a verdict, which is a kind and a salary.
 * The tests build tables of cases from one standard employee and change only what each case is
 * about. A shared helper dates each increase on the same day, runs the calculation and compares
 * both parts of the verdict. Salaries are for a fortnight while references and some amounts are
 * monthly, so many expected figures rest on a factor of two. The helper also returns the logged
 * lines, which the anniversary test reads.
 */
#include "module/increases/increase_calculation.h"

#include <gmock/gmock.h>

#include <vector>

namespace rqau::increases {
namespace {

using enum Verdict::Kind;

const Date kDay = Date::from(2025, 3, 1);
// A period has 15 × 8 = 120 of the month's 240 hours, so a monthly figure is halved for the period
// and a period's salary is doubled for the month.
constexpr PayCycle kFortnight{.HORS_POR_MES = 240, .HORS_POR_DIA = 8, .DIAS_P = 15};

// Earns 1,000,000 a fortnight, 2,000,000 a month, since a year ago.
Candidate veteran() {
    return {.EMPLEADO = "100",
            .F_ANTIGUEDAD = Date::from(2019, 3, 15),
            .has_salary = true,
            .SALARIO = 1'000'000,
            .F_AUMENTO = Date::from(2024, 3, 1),
            .previous_salary = 970'000,
            .cycle = kFortnight};
}

template <class Change>
Candidate veteran(Change change) {
    Candidate employee = veteran();
    change(employee);
    return employee;
}

Candidate hired(int year, int month, int day) {
    // Only the hiring date moves: the last increase stays on 1 March 2024, even for someone hired
    // in 2025.
    return veteran([&](Candidate& e) { e.F_ANTIGUEDAD = Date::from(year, month, day); });
}

struct Case {
    const char* what;
    IncreaseParameters parameters;
    Verdict expected;
    // It stands last so that a case can leave it out and get an unchanged veteran of its own.
    Candidate employee = veteran();
};

// Each case is an increase dated kDay.
std::vector<std::string> check(std::vector<Case> cases) {
    std::vector<std::string> log;
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This replaces any F_D that a case sets, so the date cannot be varied from the tables.
        c.parameters.F_D = kDay;
        const Verdict verdict = IncreaseCalculation(c.parameters, [&](const std::string& line) {
                                    log.push_back(line);
                                }).assess(c.employee);
        EXPECT_EQ(verdict.kind, c.expected.kind);
        // Results such as 1,000,000 × 1.0954 need not be exact in binary, hence the tolerance. The
        // salary is compared for the verdicts that raise nobody too.
        EXPECT_NEAR(verdict.salary, c.expected.salary, 1e-6);
    }
    return log;
}

TEST(IncreaseCalculation, AppliesEachKindOfAmount) {
    // A percentage of no salary gives without_salary, but a value needs no base: 0 + 50,000 is a
    // raise to 50,000.
    const Candidate unpaid = veteran([](Candidate& e) {
        e.has_salary = false;
        e.SALARIO = 0;
    });
    // The monthly amount becomes 3,000,000 × 120 / 240 = 1,500,000 and the 700 is added after
    // that; converting it as well would give 1,500,350.
    check({
        {"percentage", {.AUMENTO = 9.54}, {raised, 1'095'400}},
        {"value", {.TP_AUMENTO = "V", .AUMENTO = 50'000}, {raised, 1'050'000}},
        {"fixed", {.TP_AUMENTO = "F", .AUMENTO = 3'000'000}, {raised, 3'000'000}},
        {"fixed, monthly",
         {.TP_AUMENTO = "F", .AUMENTO = 3'000'000, .SALMES = true},
         {raised, 1'500'000}},
        {"the added value is never converted",
         {.TP_AUMENTO = "F", .AUMENTO = 3'000'000, .SALMES = true, .FIJO = true, .VALORFIJO = 700},
         {raised, 1'500'700}},
        {"no salary, percentage", {.AUMENTO = 10}, {without_salary}, unpaid},
        {"no salary, value", {.TP_AUMENTO = "V", .AUMENTO = 50'000}, {raised, 50'000}, unpaid},
        {"hired that day", {.AUMENTO = 10}, {left}, hired(2025, 3, 1)},
        {"hired that day, without cycles",
         {.variant = Variant::monthly, .AUMENTO = 10},
         {raised, 1'100'000},
         hired(2025, 3, 1)},
    });
}

TEST(IncreaseCalculation, Rounds) {
    const auto fixed = [](double amount, const char* letter, bool monthly = false) {
        return IncreaseParameters{
            .TP_AUMENTO = "F", .AUMENTO = amount, .REDONDEA = letter, .RED_SALMES = monthly};
    };
    // Halves go up, and the letter may be in lower case. "X" drops the cents before it rounds up
    // to the thousand, so 1,100,000.50 stays at 1,100,000. Monthly rounding doubles 1,234,300 to
    // 2,468,600, rounds to 2,469,000 and halves to 1,234,500, where rounding the fortnight itself
    // would give 1,234,000. A salary rounded down to 0 is not_calculated.
    check({
        {"none", fixed(1'234'567.89, "S"), {raised, 1'234'567.89}},
        {"unit", fixed(1'234'567.5, "U"), {raised, 1'234'568}},
        {"ten", fixed(1'234'564.99, "D"), {raised, 1'234'560}},
        {"hundred", fixed(1'234'550, "C"), {raised, 1'234'600}},
        {"thousand", fixed(1'234'499, "m"), {raised, 1'234'000}},
        {"up, exact", fixed(1'100'000, "X"), {raised, 1'100'000}},
        {"up, under a peso", fixed(1'100'000.5, "X"), {raised, 1'100'000}},
        {"up, a peso", fixed(1'100'001, "X"), {raised, 1'101'000}},
        {"2,468,600 a month is 2,469,000", fixed(1'234'300, "M", true), {raised, 1'234'500}},
        {"to nothing", fixed(499, "M"), {not_calculated}},
    });
}

TEST(IncreaseCalculation, ComparesTheMonthlySalaryWithTheReferences) {
    // For these types NDIAS carries a monthly salary, not days, and SALARIO2 is the top of the
    // range.
    const auto by = [](const char* type, double first, double second = 0, bool equal = false) {
        return IncreaseParameters{.ANTIGUEDAD = type,
                                  .AUMENTO = 10,
                                  .NDIAS = first,
                                  .SALARIO2 = second,
                                  .SALARIOIGU = equal};
    };
    const Verdict yes{raised, 1'100'000};
    // The veteran's 1,000,000 counts as 2,000,000 a month. One reference raises those at or below
    // it, or only those equal to it when SALARIOIGU is set; a range includes both its ends.
    check({
        {"at the reference", by("Salario", 2'000'000), yes},
        {"above it", by("Salario", 1'999'999.99), {left}},
        {"equal, whatever the binary noise", by("Salario", 2'000'000, 0, true), yes},
        {"below, not equal", by("Salario", 2'000'001, 0, true), {left}},
        {"both ends of the range", by("Rango", 2'000'000, 2'000'000), yes},
        {"under the range", by("Rango", 2'000'001, 3'000'000), {left}},
        {"over the range", by("Rango", 1'000'000, 1'999'999), {left}},
    });
}

TEST(IncreaseCalculation, CountsSeniority) {
    const auto days = [](double minimum, const char* calendar, bool recent_too = true) {
        return IncreaseParameters{.ANTIGUEDAD = "Antiguedad",
                                  .AUMENTO = 10,
                                  .NDIAS = minimum,
                                  .TPCALENDAR = calendar,
                                  .CONAUMENTO = recent_too};
    };
    // Here the minimum of days comes from DIAS, and SALARIO2 caps the monthly salary. With NDIAS
    // at 1, a refusal at 32 days can only come from DIAS.
    const auto mixed = [](double minimum, double top) {
        return IncreaseParameters{
            .ANTIGUEDAD = "Mixta", .AUMENTO = 10, .NDIAS = 1, .SALARIO2 = top, .DIAS = minimum};
    };
    // From 31 January to 1 March 29 days elapse. The Julian count includes both ends and gives 30,
    // while the commercial one gives 31.
    const Candidate january = hired(2025, 1, 31);
    const Candidate just_raised = veteran([](Candidate& e) { e.F_AUMENTO = kDay - 10; });
    const Verdict yes{raised, 1'100'000};
    check({
        {"31 commercial days", days(31, "C"), yes, january},
        {"not 32", days(32, "C"), {left}, january},
        {"30 Julian days", days(30, "J"), yes, january},
        {"not 31", days(31, "J"), {left}, january},
        {"a recent rise", days(30, "J", false), {left}, just_raised},
        {"a recent rise, allowed", days(30, "J"), yes, just_raised},
        {"mixed", mixed(31, 2'000'000), yes, january},
        {"mixed, too new", mixed(32, 2'000'000), {left}, january},
        {"mixed, earns too much", mixed(31, 1'999'999), {left}, january},
        {"mixed ignores a recent rise", mixed(31, 2'000'000), yes, just_raised},
    });
}

TEST(IncreaseCalculation, RaisesOnTheAnniversaryLessTheJanuaryIncrement) {
    // AUMENTO acts as a percentage although TP_AUMENTO is "V": 10% of 1,000,000 is 100,000, less
    // 40,000 / 2 = 20,000 for January, which leaves 1,080,000. The window is in 2023 and the
    // increase in 2025, so anniversaries are matched against the window's own year.
    const IncreaseParameters march{.ANTIGUEDAD = "Cumpleanos",
                                   .TP_AUMENTO = "V",
                                   .AUMENTO = 10,
                                   .F_ID = Date::from(2023, 3, 1),
                                   .F_FD = Date::from(2023, 3, 31),
                                   .AUMENTOENERO = 40'000};
    const auto with = [&](auto change) {
        IncreaseParameters parameters = march;
        change(parameters);
        return parameters;
    };
    const Verdict yes{raised, 1'080'000};
    // Halving the factor halves the January part to 10,000. Taken from history, that part is the
    // last rise, 1,000,000 - 970,000 = 30,000. A rise equal to January's still counts as raised,
    // with the salary unchanged; a smaller one leaves the employee out.
    const auto log = check({
        {"a percentage, less half of the monthly increment", march, yes},
        {"last day", march, yes, hired(2019, 3, 31)},
        {"29 February falls on 1 March", march, yes, hired(2020, 2, 29)},
        {"the day after", march, {left}, hired(2019, 4, 1)},
        {"hired within the window", march, {left}, hired(2023, 3, 15)},
        {"excluded", march, {left}, veteran([](Candidate& e) { e.excluded = true; })},
        {"by the working day",
         with([](auto& p) { p.january_by_factor = true; }),
         {raised, 1'090'000},
         veteran([](Candidate& e) { e.factor = 0.5; })},
        {"his last rise",
         with([](auto& p) { p.january_from_history = true; }),
         {raised, 1'070'000}},
        {"as much as January", with([](auto& p) { p.AUMENTO = 2; }), {raised, 1'000'000}},
        {"less than January", with([](auto& p) { p.AUMENTO = 1; }), {left}},
    });
    // Only the last case logs: its 1% is 10,000 against January's 20,000.
    EXPECT_THAT(log, testing::ElementsAre(
                         " Incremento de Enero Mayor EMP.EMPLEADO 100 HSL:SALARIO 1000000 "
                         "Aumentoantg$ 1010000 AumentoHOY$ 10000 incrementoener$ 20000 Fact$ 1"));
}

TEST(IncreaseCalculation, APayrollTypeWithoutHoursStopsOnlyWhatNeedsThem) {
    // Without days the period has no hours, so nothing can be converted between month and period.
    // A plain percentage works on the period's own salary and still succeeds. The monthly amount
    // must fail as a whole, not fall back on the added 700.
    const Candidate odd = veteran([](Candidate& e) { e.cycle.DIAS_P = 0; });
    check({
        {"percentage", {.AUMENTO = 10}, {raised, 1'100'000}, odd},
        {"reference", {.ANTIGUEDAD = "Salario", .AUMENTO = 10, .NDIAS = 5}, {not_calculated}, odd},
        {"monthly amount",
         {.TP_AUMENTO = "F", .AUMENTO = 9, .SALMES = true, .FIJO = true, .VALORFIJO = 700},
         {not_calculated},
         odd},
        {"monthly rounding",
         {.AUMENTO = 10, .REDONDEA = "M", .RED_SALMES = true},
         {not_calculated},
         odd},
    });
}

}  // namespace
}  // namespace rqau::increases
