// What has been paid, and the liquidation and novelties of the open period.
#include <cmath>
#include <map>
#include <tuple>

#include "suite/demo/subjects.h"

namespace rqau::demo {
namespace {

using namespace concepts;

// A company of up to this size has a whole year of totals. A larger one has two months, which keeps
// it quick to create.
constexpr std::size_t kLargestWithFullYear = 2000;
constexpr double kTransportAllowance = 249'000;  // a month, for salaries up to the next amount
// Both limits are compared with the monthly salary and include the amount itself. A salary between
// the two has neither transport allowance nor withholding.
constexpr double kTransportCeiling = 3'500'000;
constexpr double kWithholdingFloor = 6'000'000;

// One line of a pay slip, and also a running total. Values are positive for deductions too:
// net_pay decides the sign. In a total the concept stays empty, since the key of the map has it.
struct Line {
    std::string_view concept_code;
    double hours;
    double value;
};

double overtime_pay(const Person& person, int year, double hours) {
    // An hour is the monthly salary over 240, paid with a quarter more. At 2,400,000 a month, 4
    // hours give 10,000 * 4 * 5 / 4 = 50,000. The salary is a double, so no division here drops a
    // fraction.
    return std::round(person.monthly_salary_in(year) / 240 * hours * 5 / 4);
}

// Depends on nothing but the person and the period. The totals, the liquidation and the bank
// transfer each call it and get the same lines, so none has to read what another wrote.
std::vector<Line> pay_slip(const Person& person, const Period& period) {
    const double days = days_a_period(person.emp.TIPO_NOM);
    const double monthly = person.monthly_salary_in(period.year);
    std::vector<Line> lines{{kSalary, days * 8, person.period_salary_in(period.year)}};
    // One plant employee in three has overtime in a given month, and the turn moves with the
    // month. The hours run from 2 to 8.
    if (person.emp.CLASE_NOM == kPlant && (person.index + period.month) % 3 == 0) {
        const double hours = 2 + (person.index + period.number) % 7;
        // The first period of any month before the open one has the old code, so the history mixes
        // both codes and the open period has only the new one.
        const bool old_code = period.from < Date::from(kYear, kMonth, 1) && period.number == 1;
        lines.push_back(
            {old_code ? kOldOvertime : kOvertime, hours, overtime_pay(person, period.year, hours)});
    }
    // Summed before any other line is added, so health, pension and withholding are taken from
    // salary and overtime alone. A base of 900,000 gives 36,000 each for health and pension. The
    // transport allowance must stay out of it.
    double base = 0;
    for (const Line& line : lines) base += line.value;
    lines.push_back({kHealth, 0, std::round(base * 4 / 100)});
    lines.push_back({kPension, 0, std::round(base * 4 / 100)});
    if (monthly <= kTransportCeiling)
        lines.push_back({kTransport, 0, kTransportAllowance * days / 30});
    if (monthly >= kWithholdingFloor)
        lines.push_back({kWithholding, 0, std::round(base * 6 / 100)});
    return lines;
}

// Only whole periods count. Someone hired on the 2nd has no pay for a period that began on the
// 1st, while someone who retires on its last day has.
bool worked(const Person& person, const Period& period) {
    return person.emp.F_INGRESO <= period.from &&
           (person.active() || period.to <= person.emp.F_RETIRO);
}

class PayWriter {
public:
    PayWriter(db::Connection& database, Date history_from)
        : database_(database), history_from_(history_from) {}

    void add(const Person& person) {
        acu_ = person.row<dat::ACU>();
        acu_.PROCESO = "Liquidación periódica";
        // The periods must come in order of date, because the first open one that the person works
        // is liquidated and ends the loop.
        for (const Period& period : calendar(person.emp.TIPO_NOM)) {
            if (period.from < history_from_ || !worked(person, period)) continue;
            if (!period.closed()) {
                add_liquidation(person, period);
                if (person.one_in(4, 0)) add_novelties(person, period);
                break;
            }
            add_totals(person, period);
        }
    }

    // Call it once, after the last person: until then the maps hold only part of the totals.
    void add_cost_centre_totals() {
        add_totals_of<dat::HCC>(by_period_);
        add_totals_of<dat::HCM>(by_month_);
    }

private:
    // Year, month, period (0 for a whole month), cost centre and concept.
    using Totals = std::map<std::tuple<int, int, int, std::string, std::string_view>, Line>;

    // A few totals are wrong on purpose, for the tools that correct them: those of November carry
    // the period as " 1" for some employees, and the other payroll class for some more.
    void add_totals(const Person& person, const Period& period) {
        const bool november = period.year == kYear && period.month == 11;
        set_period(acu_, period);
        // Set again for every period, as the lines below may have changed the buffer for the
        // previous one.
        acu_.CLASE_NOM = person.emp.CLASE_NOM;
        if (november && person.one_in(25, 2)) acu_.PERIODO = pad_left(coded(period.number, 1), 2);
        if (november && person.one_in(25, 3)) {
            acu_.CLASE_NOM = person.emp.CLASE_NOM == kPlant ? kOffice : kPlant;
        }
        acu_.F_P = {period.to};
        for (const Line& line : pay_slip(person, period)) {
            acu_.CONCEPTO = line.concept_code;
            acu_.HORAS = line.hours;
            acu_.VALOR = line.value;
            acu_.add();
            // Counted under the true number of the period, not under what the buffer holds, so the
            // altered rows of November leave the totals by cost centre as they should be.
            count(by_period_, period, period.number, line);
            count(by_month_, period, 0, line);
        }
    }

    void count(Totals& totals, const Period& period, int number, const Line& line) {
        // A key seen for the first time starts with zero hours and value, because the map
        // value-initialises the new line. The cost centre is copied to a string as the buffer
        // changes with each person.
        Line& total =
            totals[{period.year, period.month, number, acu_.CCOSTO.str(), line.concept_code}];
        total.hours += line.hours;
        total.value += line.value;
    }

    template <class Record>
    void add_totals_of(const Totals& totals) {
        db::Table<Record> table(database_);
        for (const auto& [key, total] : totals) {
            const auto& [year, month, number, cost_centre, concept_code] = key;
            set_month(table, year, month);
            // One template serves both tables: the number of the period is set only where the
            // record has such a field.
            if constexpr (requires { table.PERIODO; }) table.PERIODO = coded(number);
            table.CCOSTO = cost_centre;
            table.CONCEPTO = concept_code;
            table.HORAS = total.hours;
            table.VALOR = total.value;
            table.add();
        }
    }

    // Some employees changed their bank account after the liquidation, which still has the old one.
    void add_liquidation(const Person& person, const Period& period) {
        mlq_ = person.row<dat::MLQ>();
        set_period(mlq_, period);
        mlq_.F_LIQ = period.to;
        // The person of index 7 would have 2 followed by 00000000007.
        if (person.one_in(10, 1)) mlq_.CTA_BCO = "2" + coded(person.index, 11);
        for (const Line& line : pay_slip(person, period)) {
            // Runs on through all employees, from 1, so no two lines share a number.
            mlq_.CNSMLQ = ++movements_;
            mlq_.CONCEPTO = line.concept_code;
            mlq_.HORAS = line.hours;
            mlq_.VALOR = line.value;
            mlq_.add();
        }
    }

    // Hours worked for two projects, for the cost distribution by novelties.
    void add_novelties(const Person& person, const Period& period) {
        nvn_ = person.row<dat::NVN>();
        set_period(nvn_, period);
        nvn_.ENVIO = "01";
        nvn_.CONCEPTO = kOvertime;
        nvn_.F_P_LIQ = period.to;
        for (const auto& [project, hours] : {std::pair{"P02", 12.0}, std::pair{"P03", 6.0}}) {
            nvn_.PROYECTO = project;
            nvn_.HORAS = hours;
            nvn_.VALOR = overtime_pay(person, period.year, hours);
            nvn_.add();
        }
    }

    // The table buffers below are built from this member, so it has to be declared before them.
    db::Connection& database_;
    Date history_from_;
    db::Table<dat::ACU> acu_{database_};
    db::Table<dat::MLQ> mlq_{database_};
    db::Table<dat::NVN> nvn_{database_};
    int movements_ = 0;
    Totals by_period_;
    Totals by_month_;
};

}  // namespace

double net_pay(const Person& person, const Period& period) {
    double net = 0;
    for (const Line& line : pay_slip(person, period)) {
        // Codes are compared as text: those that sort before kHealth are added, and kHealth and
        // all after it are subtracted. A new concept on the pay slip needs a code on the right
        // side of that limit.
        net += line.concept_code < kHealth ? line.value : -line.value;
    }
    return net;
}

void add_pay(db::Connection& database, const People& people, int months) {
    // With 120 people, 0 becomes 12 months; with 2001 it becomes 2.
    if (months == 0) months = people.size() <= kLargestWithFullYear ? 12 : 2;
    // Two months back from December start on 1 October. Twelve months pass month 0, which relies
    // on Date::from to carry it into the year before.
    PayWriter writer(database, Date::from(kYear, kMonth - months, 1));
    for (const Person& person : people) writer.add(person);
    writer.add_cost_centre_totals();
}

}  // namespace rqau::demo
