// Invents the employees.
#include <fmt/format.h>

#include <cmath>
#include <cstdint>

#include "suite/demo/subjects.h"

namespace rqau::demo {
namespace {

// The position of an entry decides who gets it, as pick() takes a roll modulo the size of the
// list. Adding, removing or moving one renames people already invented, but leaves their other
// data alone, since a pick costs one roll whatever the size.
constexpr std::string_view kSurnames[] = {
    "Acosta",   "Álvarez", "Arango",   "Barrera", "Beltrán", "Cárdenas", "Castaño", "Chaparro",
    "Correa",   "Díaz",    "Duarte",   "Escobar", "Fajardo", "Gallego",  "Giraldo", "Henao",
    "Ibáñez",   "Jaimes",  "Londoño",  "Lozano",  "Mejía",   "Montoya",  "Muñoz",   "Naranjo",
    "Núñez",    "Ñáñez",   "Ocampo",   "Ospina",  "Patiño",  "Peña",     "Pineda",  "Quintero",
    "Restrepo", "Rincón",  "Saavedra", "Tabares", "Urrego",  "Valencia", "Yepes",   "Zuluaga"};
constexpr std::string_view kNames[] = {
    "Adriana",     "Álvaro",     "Ana María",  "Andrés Felipe", "Beatriz Elena", "Camilo",
    "Carolina",    "César",      "Diana",      "Édgar",         "Fabiola",       "Germán",
    "Gloria Inés", "Hernán",     "Iván Darío", "Jhon Jairo",    "Juliana",       "Leidy",
    "Luis Carlos", "Luz Marina", "Mónica",     "Nelson",        "Óscar",         "Paola Andrea",
    "Ramiro",      "Rocío",      "Sebastián",  "Viviana",       "Wilson",        "Yolanda"};
// The repeated code doubles its chance: two rolls in four, against one for each of the others.
constexpr std::string_view kCities[] = {"05001", "05001", "05360", "11001"};

// The same numbers on every machine, which the distributions of <random> do not promise.
class Dice {
public:
    explicit Dice(int seed) : state_(seed) {}

    // From 0 to sides - 1 (SplitMix64).
    int roll(int sides) {
        // Unsigned arithmetic wraps around by definition, so the overflow here is harmless and the
        // same everywhere. Each roll moves the state one step, which makes the order of the calls
        // part of the result.
        std::uint64_t bits = state_ += 0x9E3779B97F4A7C15;
        bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9;
        bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EB;
        // The sides must be above zero, since the remainder by zero is undefined.
        return static_cast<int>((bits ^ (bits >> 31)) % sides);
    }
    std::string_view pick(std::span<const std::string_view> choices) {
        return choices[roll(static_cast<int>(choices.size()))];
    }
    // Both years are included. The offset is 0 to 364 days, so 31 December of a leap year never
    // comes up.
    Date date(int first_year, int last_year) {
        const int year = first_year + roll(last_year - first_year + 1);
        return Date::from(year, 1, 1) + roll(365);
    }

private:
    std::uint64_t state_;
};

// Steps through the shares by a number prime to 100, so that even ten people hold several jobs.
const Job& job_of(int index) {
    // Indexes 0, 1, 2 and 3 land on places 0, 37, 74 and 11, and a hundred people in a row cover
    // each place once.
    int place = index % 100 * 37 % 100;
    for (const Job& job : jobs()) {
        // Each job takes as many places as its share. With shares of 40 and 30 first, place 45
        // drops to 5, then to -25, and gets the second job.
        if ((place -= job.share) < 0) return job;
    }
    // Reached only if the shares add up to less than 100. The list of jobs must not be empty.
    return jobs().back();
}

// Each statement rolls at most once, because C++ leaves open the order in which function arguments
// are evaluated. A roll added in the middle changes everything rolled after it, the contract dates
// included.
void describe(dat::EMP& emp, int code, Dice& dice) {
    emp.EMPLEADO = std::to_string(code);
    emp.APELLIDO = dice.pick(kSurnames);
    emp.APELLIDO += fmt::format(" {}", dice.pick(kSurnames));
    emp.NOMBRE = dice.pick(kNames);
    // Each code owns a block of 97 numbers, so no two people share one: code 100001 gets
    // 1009700097 to 1009700193, and the next code starts at 1009700194.
    emp.DOCTO_IDENT = std::to_string(1'000'000'000 + code * 97LL + dice.roll(97));
    emp.CLASE_DOCTO = "CC";
    emp.F_NACE = dice.date(1966, 1994);
    emp.DIRECCION = fmt::format("Calle {} # ", 1 + dice.roll(120));
    emp.DIRECCION += fmt::format("{}-{}", 1 + code % 89, 1 + dice.roll(99));
    emp.CIUDAD = dice.pick(kCities);
    emp.TELEFONO = "604555" + coded(dice.roll(10'000), 4);
    emp.E_MAIL = fmt::format("empleado{}@example.com", code);
    emp.BANCO = dice.roll(3) == 0 ? "052" : "040";
    emp.SUCURSAL = dice.roll(2) == 0 ? "01" : "02";
    emp.CTA_BCO = "4" + coded(code, 7) + coded(dice.roll(10'000), 4);
    emp.TIPO_CTA = "2";
}

// Uses no dice: everything follows from the job, the company and the person's index, which must be
// set before the call.
void place(Person& person, const Job& job, const Identity& company) {
    dat::EMP& emp = person.emp;
    const bool plant = job.in_plant();
    emp.TIPO_NOM = plant || job.area == "COM" ? kFortnightly : kMonthly;
    emp.CLASE_NOM = plant ? kPlant : kOffice;
    emp.CDGCIA = company.code;
    emp.DIVISION = person.one_in(8, 7) ? kSisterCompany.code : company.code;
    emp.OFICIO = job.code;
    emp.NIVEL = job.level;
    emp.AREA = emp.DPTO = job.area;
    emp.CCOSTO = job.cost_centre;
    emp.UBICACION = plant ? "PLANTA" : "OFICINA";
    emp.GRUPO = plant ? "DIR" : "IND";
    emp.TURNO = emp.HORARIO = plant ? "02" : "01";
    emp.REL_SINDICAL = plant && person.one_in(3, 0) ? "SI" : "NS";
    emp.REL_LABORAL = emp.TP_CONTR = "01";
    emp.SUBGRUPO = emp.SECCION = emp.SUC_CIA = emp.CLASE_EMP = emp.SUBDIVISION = "01";
    emp.PRODUCTO = emp.CDG_CCF = emp.TIPO_COTIZANTE = "01";
    emp.PROYECTO = "P01";
    emp.JORNADA = "C";
    // Needs TIPO_NOM from above: 15 days give 120 hours, 30 give 240.
    emp.N_HRS_P = days_a_period(emp.TIPO_NOM) * 8;
}

void date_contract(Person& person, Dice& dice) {
    dat::EMP& emp = person.emp;
    // One person in ten joined on the first of a month from February to August of kYear. The rest
    // joined at least two years earlier, before either leaving date below.
    emp.F_INGRESO = person.one_in(10, 6) ? Date::from(kYear, 2 + dice.roll(7), 1)
                                         : dice.date(kYear - 12, kYear - 2);
    emp.F_ANTIGUEDAD = emp.F_INGRESO;
    // Some contracts have no number yet, for the tool that rebuilds them.
    if (!person.one_in(9, 4)) emp.NROCONTRATO = emp.F_INGRESO.digits();

    // Indexes ending in 9 or 8 are never the recent hires, whose index ends in 6, so nobody leaves
    // before joining.
    if (person.one_in(20, 9)) emp.F_RETIRO = Date::from(kYear - 1, 12, 31);
    if (person.one_in(20, 18)) emp.F_RETIRO = Date::from(kYear, 10, 31);
    if (!person.active()) emp.ESTADO = "R";
}

}  // namespace

// Goes back a year at a time, taking off a 9% rise and rounding to thousands: 2,000,000 in kYear
// gives 1,835,000 the year before and 1,683,000 before that. For kYear and later years the salary
// is returned unchanged.
double Person::monthly_salary_in(int year) const {
    double salary = monthly_salary;
    for (; year < kYear; ++year) salary = std::round(salary * 100 / 109 / 1000) * 1000;
    return salary;
}

double Person::period_salary_in(int year) const {
    return monthly_salary_in(year) * days_a_period(emp.TIPO_NOM) / 30;
}

People invent_people(const Identity& company, int count) {
    // Far enough apart for either company's people to move to the other.
    const int first_code = company.code == kMainCompany.code ? 100'001 : 9'000'001;
    People people;
    for (int index = 0; index < count; ++index) {
        // Seeding by code gives each person a separate run of numbers, so one person's rolls
        // cannot shift another's.
        Dice dice(first_code + index);
        const Job& job = job_of(index);
        // The first roll goes to the salary, 0 to 19% above that of the job. The index is set here
        // because place() and date_contract() choose by it.
        Person person{.index = index,
                      .monthly_salary = job.salary + job.salary / 100 * dice.roll(20)};
        describe(person.emp, first_code + index, dice);
        place(person, job, company);
        date_contract(person, dice);
        people.push_back(std::move(person));
    }
    return people;
}

}  // namespace rqau::demo
