// Loans, savings, dues, garnishments, allowances and time away from work.
#include "suite/demo/subjects.h"

namespace rqau::demo {
namespace {

using namespace concepts;

// Numbered as the counters number them, but in the year before, so that no new number collides.
std::string number_of(const Person& person) {
    // With 2026 as the year, the person of index 4 gets 2025 and then 00000005. The same person
    // has the same number in loans, savings, allowances and absences, which are separate tables.
    return coded(kYear - 1) + coded(person.index + 1, 8);
}

// The share of a monthly amount that falls on one of the person's periods.
double each_period(const Person& person, double monthly) {
    // A person paid every 15 days gets half: 180,000 a month becomes 90,000 a period.
    return monthly * days_a_period(person.emp.TIPO_NOM) / 30;
}

// Writes the loan and then one row for each closed period since it was granted, as if each of
// those instalments had been deducted.
void add_loan(db::Connection& database, const Person& person) {
    auto msp = person.row<dat::MSP>();
    msp.CLASE_PRE = person.one_in(2, 0) ? "CAL" : "EDU";
    msp.N_PRESTAMO = number_of(person);
    msp.F_PRESTAMO = Date::from(kYear, 10, 1);
    msp.AMORTIZACION = msp.PER_I = days_a_period(person.emp.TIPO_NOM);
    msp.CUOTA = each_period(person, 180'000);
    add_rows(database, {msp});

    db::Table<dat::PCD> pcd(database);
    // The assignment fills the whole buffer from the person, so the loan number must be set after
    // it. That number ties the instalments to the loan.
    pcd = person.row<dat::PCD>();
    pcd.N_PRESTAMO = msp.N_PRESTAMO;
    for (const Period& period : calendar(person.emp.TIPO_NOM)) {
        // Periods that began before the loan and those still open have no instalment. For a
        // fortnightly employee that leaves two in October, two in November and the first of
        // December.
        if (period.from < msp.F_PRESTAMO || !period.closed()) continue;
        pcd.ANO_PRO = coded(period.year);
        pcd.MES_PRO = coded(period.month);
        pcd.PERIODO = coded(period.number);
        pcd.add();
    }
}

void add_savings(db::Connection& database, const Person& person) {
    auto ahe = person.row<dat::AHE>();
    ahe.CPTO = kSavings;
    ahe.N_AHORRO = number_of(person);
    ahe.TIPO_CUOTA = "V";
    ahe.VR_CUOTA = each_period(person, 100'000);
    ahe.F_DEPOSITO = Date::from(kYear, 9, 1);
    add_rows(database, {ahe});
}

void add_union_dues(db::Connection& database, const Person& person) {
    auto ase = person.row<dat::ASE>();
    ase.ASOCIACION = "SINDICATO";
    ase.CONCEPTO = kUnionDues;
    ase.VR_FIJO = each_period(person, 24'000);
    add_rows(database, {ase});
}

// The row is numbered by the person's index plus one. That is unique only while a person has at
// most one garnishment.
void add_garnishment(db::Connection& database, const Person& person) {
    auto ebe = person.row<dat::EBE>();
    ebe.CNSEBE = person.index + 1;
    ebe.EMBARGO = "ALIMENTOS";
    ebe.CONCEPTO = kGarnishment;
    ebe.FORMA_D = "V";
    ebe.VALOR = each_period(person, 300'000);
    ebe.F_INI = Date::from(kYear, 9, 1);
    add_rows(database, {ebe});
}

// Half of the amount is already used. The remaining 600,000 lasts three more months at 200,000 a
// month.
void add_allowance(db::Connection& database, const Person& person) {
    auto axe = person.row<dat::AXE>();
    axe.AUXILIO = "EST";
    axe.N_AUXILIO = number_of(person);
    axe.MONTO = 1'200'000;
    axe.ACUMULADO = 600'000;
    axe.CUOTA = each_period(person, 200'000);
    axe.F_INI = Date::from(kYear, 9, 1);
    add_rows(database, {axe});
}

// Gives the person one absence of each kind, at dates that do not overlap. The leave of 8 hours
// falls on the 17th of the open month, after the last closed period. The second row runs from 6 to
// 8 October, three days counting both ends, and the holiday lies wholly in September.
void add_time_away(db::Connection& database, const Person& person) {
    auto ape = person.row<dat::APE>();
    ape.AUSENCIA = "PER";
    ape.N_AUSENCIA = number_of(person);
    ape.F_INI = ape.F_FIN = Date::from(kYear, kMonth, 17);
    ape.HORAS = 8;
    add_rows(database, {ape});

    auto ine = person.row<dat::INE>();
    ine.CNSINE = person.index + 1;
    ine.F_INI = Date::from(kYear, 10, 6);
    ine.F_FIN = ine.F_INI + 2;
    add_rows(database, {ine});

    auto vac = person.row<dat::VAC>();
    vac.ANO = coded(kYear);
    vac.CNS = 1;
    vac.F_SAL_P = vac.F_SAL_R = Date::from(kYear, 9, 7);
    vac.F_REG_R = Date::from(kYear, 9, 28);
    add_rows(database, {vac});
}

}  // namespace

// The catalogue rows come from here, and the functions above write the same codes as literals:
// CAL, EDU, SINDICATO, EST and PER. Change a code in both places.
void add_deductions_and_leave(db::Connection& database, const People& people) {
    add_rows<dat::CMP>(database,
                       {{"CAL", "Calamidad doméstica", kLoan}, {"EDU", "Educación", kLoan}});
    add_rows<dat::ASCP>(database, {{"SINDICATO", kUnionDues}});
    add_rows<dat::AXT>(database, {{"EST", kBonus}});
    add_rows<dat::APT>(database, {{"PER", kSalary}});
    for (const Person& person : people) {
        if (!person.active()) continue;
        // Each test stands on its own, so one person may have several of these or none. Union dues
        // do not follow a share of the people but the relation in the employee's row, so the two
        // always agree.
        if (person.one_in(5, 0)) add_loan(database, person);
        if (person.one_in(6, 1)) add_savings(database, person);
        if (person.emp.REL_SINDICAL == "SI") add_union_dues(database, person);
        if (person.one_in(30, 3)) add_garnishment(database, person);
        if (person.one_in(15, 2)) add_allowance(database, person);
        if (person.one_in(10, 4)) add_time_away(database, person);
    }
}

}  // namespace rqau::demo
