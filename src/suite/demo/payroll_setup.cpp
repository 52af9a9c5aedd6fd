// Payrolls, calendars, concepts and parameters.
#include <fmt/format.h>

#include "suite/demo/subjects.h"

namespace rqau::demo {
namespace {

using namespace concepts;

// Colombia's public holidays of kYear, as month and day.
constexpr std::pair<int, int> kHolidays[] = {
    {1, 1},  {1, 12}, {3, 23}, {4, 2},  {4, 3},   {5, 1},  {5, 18},  {6, 8},  {6, 15},
    {6, 29}, {7, 20}, {8, 7},  {8, 17}, {10, 12}, {11, 2}, {11, 16}, {12, 8}, {12, 25}};

// Lists three years in date order: 36 monthly periods, or 72 half-months numbered 1 and 2 within
// their month. A type other than kMonthly is taken as fortnightly, not refused.
std::vector<Period> periods_of(std::string_view payroll_type) {
    std::vector<Period> periods;
    for (int year = kYear - 1; year <= kYear + 1; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const Date first = Date::from(year, month, 1);
            // Day 0 of the next month stands for the last day of this one, so Date::from has to
            // accept month 13 when the loop reaches December.
            const Date last = Date::from(year, month + 1, 0);
            if (payroll_type == kMonthly) {
                periods.push_back({year, month, 1, first, last});
            } else {
                // The first half ends on the 15th (1 + 14) and the second takes the rest, from 13
                // days in a February of 28 to 16 in a month of 31.
                periods.push_back({year, month, 1, first, first + 14});
                periods.push_back({year, month, 2, first + 15, last});
            }
        }
    }
    return periods;
}

std::string month_and_year(const Period& period) {
    return fmt::format("{} de {}", month_name(period.month), period.year);
}

// Writes one NOM row, then a CPR row for each period in the calendar of its type: 72 for a
// fortnightly payroll, 36 for a monthly one.
void add_payroll(db::Connection& database, std::string_view type, std::string_view payroll_class,
                 std::string_view name) {
    add_rows<dat::NOM>(database, {{type, payroll_class, name}});
    db::Table<dat::CPR> cpr(database);
    // Set once for the whole loop: the record keeps its values from one add() to the next.
    cpr.TIPO_NOM = type;
    cpr.CLASE_NOM = payroll_class;
    for (const Period& period : calendar(type)) {
        set_period(cpr, period);
        // Windows show the first fifteen characters.
        cpr.DESCRIPCION = fmt::format("{} {}", cut(month_and_year(period), 3), period.year);
        // With a three-letter month this fills the fifteen characters exactly: 3 for the month, 1
        // space, 4 for the year and 7 for the suffix.
        if (type == kFortnightly) cpr.DESCRIPCION += fmt::format(", {}ª q.", period.number);
        cpr.F_INI = cpr.FCH_INI_TUR = period.from;
        cpr.F_FIN = cpr.FCH_FIN_TUR = period.to;
        // The last pay day is 15 December of kYear, so the first half of that December is closed,
        // while its second half and the monthly December are still open.
        cpr.ESTADO = cpr.ESTADO_TUR = period.closed() ? "1" : "";
        // Open periods need the blank date written too, as the reused record would otherwise carry
        // the closing date of the period before.
        cpr.F_CIERRE = period.closed() ? period.to : Date{};
        cpr.add();
    }
}

void add_payrolls(db::Connection& database) {
    for (const std::string_view type : {kFortnightly, kMonthly}) {
        // The hours agree with the days: 30 days of 8 hours make the 240 of a month. N_HRS_P in
        // people.cpp rests on the same 8 hours, so change them together.
        add_rows<dat::TNM>(database, {{.TIPO_NOM = type,
                                       .DESCRIPCION = type == kMonthly ? "Mensual" : "Quincenal",
                                       .DIAS_P = static_cast<double>(days_a_period(type)),
                                       .HORS_POR_MES = 240,
                                       .HORS_POR_DIA = 8}});
    }
    add_rows<dat::CNM>(database, {{kPlant, "Planta"}, {kOffice, "Administración"}});
    add_payroll(database, kFortnightly, kPlant, "Planta quincenal");
    add_payroll(database, kFortnightly, kOffice, "Administración quincenal");
    add_payroll(database, kMonthly, kOffice, "Administración mensual");
    // Nobody is in this one: the plant can change its periodicity to it.
    add_payroll(database, kMonthly, kPlant, "Planta mensual");

    // Only the plant has its holidays: they can be copied to the other class.
    for (const auto& [month, day] : kHolidays) {
        // The holiday list holds for kYear alone, since several of these days move from year to
        // year. Changing kYear means replacing the list; the calendar's other two years get no
        // holidays.
        add_rows<dat::DNH>(database, {{kPlant, Date::from(kYear, month, day)}});
    }
}

// Covers kYear and the year after it: 24 CPC rows, one a month, and 48 CPV rows, one for each
// agreement and month. The agreements must be named the same in CNV and in the inner loop.
void add_agreements(db::Connection& database, const Identity& company) {
    const Date first = Date::from(kYear, 1, 1);
    const Date last = Date::from(kYear + 1, 12, 31);
    add_rows<dat::CNV>(database, {{"CV01", "Maquila de uniformes escolares", first, last},
                                  {"CV02", "Tintura para terceros", first, last}});
    db::Table<dat::CPC> cpc(database);
    db::Table<dat::CPV> cpv(database);
    cpc.CDGCIA = company.code;
    for (const Period& period : calendar(kMonthly)) {
        // The calendar starts a year before the agreements do, so its first twelve months are
        // passed over.
        if (period.year < kYear) continue;
        set_month(cpc, period.year, period.month);
        cpc.DESCRIPCION = month_and_year(period);
        cpc.add();
        for (const std::string_view agreement : {"CV01", "CV02"}) {
            set_period(cpv, period);
            cpv.CONVENIO = agreement;
            cpv.ESTADO = period.closed() ? "1" : "";
            cpv.add();
        }
    }
}

// A grouping is one AGC row plus a CAD row for each member, whose sign tells added from
// subtracted. The last list may be left out when nothing is subtracted.
void add_grouping(db::Connection& database, std::string_view code, std::string_view name,
                  std::initializer_list<std::string_view> added,
                  std::initializer_list<std::string_view> subtracted = {}) {
    add_rows<dat::AGC>(database, {{code, name}});
    for (const auto member : added) add_rows<dat::CAD>(database, {{code, member, "+", 100}});
    for (const auto member : subtracted) add_rows<dat::CAD>(database, {{code, member, "-", 100}});
}

void add_concepts(db::Connection& database) {
    // The third value is 1 for codes below kHealth and 2 from kHealth on, in step with the rule
    // that deductions start there. A new concept needs both its code and this value on the same
    // side.
    add_rows<dat::CPT>(database, {{kSalary, "Sueldo básico", "1"},
                                  {kTransport, "Auxilio de transporte", "1"},
                                  {kOvertime, "Horas extras diurnas", "1"},
                                  {kBonus, "Bonificación", "1"},
                                  {kOldOvertime, "Horas extras (código anterior)", "1"},
                                  {kHealth, "Aporte a salud", "2"},
                                  {kPension, "Aporte a pensión", "2"},
                                  {kWithholding, "Retención en la fuente", "2", "SRFPE"},
                                  {"511", "Retención sin períodos", "2", "SRFHD"},
                                  {kLoan, "Cuota de préstamo", "2"},
                                  {kSavings, "Ahorro voluntario", "2"},
                                  {kUnionDues, "Cuota sindical", "2"},
                                  {kGarnishment, "Embargo judicial", "2"}});
    add_rows<dat::CEQ>(database, {{kOldOvertime, kOvertime}});
    add_rows<dat::CHE>(database, {{kOldOvertime}});
    add_rows<dat::CCC>(database, {{kSalary, "110", "720506"}, {kOldOvertime, "110", "720515"}});

    // The old overtime code stands beside the new one, here and in GRAV, so that overtime under
    // either code belongs to the grouping.
    add_grouping(database, "PROM", "Base del salario promedio",
                 {kSalary, kOvertime, kOldOvertime, kBonus});
    add_grouping(database, "HORA", "Horas ordinarias", {kSalary});
    // Takes the same earnings as PROM but subtracts the health and pension contributions. The
    // variable Rqau:Agrupacion in add_parameters names this grouping by its code, so rename both
    // together.
    add_grouping(database, "GRAV", "Ingresos gravables", {kSalary, kOvertime, kOldOvertime, kBonus},
                 {kHealth, kPension});
}

void add_parameters(db::Connection& database, const Identity& company) {
    constexpr double kMinimumSalary = 1'750'905;
    // The same constant feeds VSY and the kYear row of ESSO, which keeps the two tables in
    // agreement when the minimum salary changes.
    add_rows<dat::VSY>(database, {{kMinimumSalary, kSalary, kTransport}});
    add_rows<dat::ESSO>(database, {{coded(kYear - 1), "SALARIOS", 1'423'500},
                                   {coded(kYear), "SALARIOS", kMinimumSalary}});
    add_rows<dat::CTI>(database, {{"01", "Procedimiento 1"}, {"02", "Procedimiento 2"}});
    add_rows<dat::PRF>(database, {{.CNSPRF = 1,
                                   .CLASE_TIMP = "02",
                                   .N_VAR_TRAB = 1,
                                   .PRC_DED = 25,
                                   .PRC_OBL = 30,
                                   .PRC_EXN = 15,
                                   .VRB_SLD = 2,
                                   .FECHA_1 = Date::from(1990, 12, 31),
                                   .EXN_SEM = 25}});
    add_rows<dat::ENV>(database, {{"01", "Novedades de planta"}, {"02", "Novedades de oficina"}});
    // The values are codes of rows written elsewhere in this setup: GRAV by add_concepts, and 01
    // by the ENV rows just above.
    add_variables(database,
                  {{"Rqau:Agrupacion", "GRAV", "Agrupacion"},
                   {"NOM:CODENVIO", "01", "Envío de novedades"},
                   {"Liq:DistriDNOM_CPR", "Proyecto", "Nivel por el que se distribuye la nómina"}});
    add_rows<dat::RQWEB>(database, {{.CNSRQWEB = 1,
                                     .PROCESO = "1",
                                     .NOMBREPROCESO = "Liquidación de diciembre",
                                     .CDGCIA = company.code}});
}

}  // namespace

// Both lists are built on the first call that reaches them and live until the program ends, so
// callers may keep the reference. C++ makes this initialisation happen once even with several
// threads.
const std::vector<Period>& calendar(std::string_view payroll_type) {
    static const std::vector<Period> fortnights = periods_of(kFortnightly);
    static const std::vector<Period> months = periods_of(kMonthly);
    return payroll_type == kMonthly ? months : fortnights;
}

// Nominal days, not those of the calendar: the second half of February counts as 15 although it
// has 13 or 14. This keeps two fortnights equal to one month of 30.
int days_a_period(std::string_view payroll_type) {
    return payroll_type == kMonthly ? 30 : 15;
}

// add_parameters comes after add_concepts because its rows name concepts and a grouping that the
// latter writes.
void add_payroll_setup(db::Connection& database, const Identity& company) {
    add_payrolls(database);
    add_agreements(database, company);
    add_concepts(database);
    add_parameters(database, company);
}

}  // namespace rqau::demo
