// Entities, enrolments, novelties and contributions. An entity's branch is the code of the company
// that pays it.
#include "suite/demo/subjects.h"

namespace rqau::demo {
namespace {

struct Entity {
    std::string_view code, name, service;
};

// The order matters: add_social_security picks the first two by an even or odd index, and the
// pension and risk entities by their positions 2 and 3.
constexpr Entity kEntities[] = {
    {"EPS901", "Salud del Valle Alto", "01"},
    {"EPS902", "Vida Plena E.P.S.", "01"},
    {"AFP901", "Pensiones Cordillera", "02"},
    {"ARL901", "Riesgos La Ceiba", "03"},
};

void add_entities(db::Connection& database) {
    add_rows<dat::PSS>(database, {{"ING", "RET"}});
    add_rows<dat::SER>(database, {{"01", "Salud"}, {"02", "Pensión"}, {"03", "Riesgos laborales"}});
    for (const auto& [code, name, service] : kEntities) {
        add_rows<dat::ESS>(database, {{code, name}});
        // The sister company is included because an enrolment's branch is the employee's DIVISION,
        // which may be hers.
        for (const Identity& company : {kMainCompany, kSecondCompany, kSisterCompany}) {
            add_rows<dat::ESV>(database, {{code, company.code, service, name}});
        }
    }
}

// Numbers the months from January of the year before kYear: that one is 1, December of kYear is
// 24, and the last is 36. CAT and NVS both take their number from here, so a novelty finds its
// month.
int calendar_number(int year, int month) {
    return (year - (kYear - 1)) * 12 + month;
}

void add_calendar(db::Connection& database) {
    db::Table<dat::CAT> cat(database);
    cat.TIPO = "I";
    for (const Period& month : calendar(kMonthly)) {
        cat.CNSCAT = calendar_number(month.year, month.month);
        set_month(cat, month.year, month.month);
        cat.F_INI = month.from;
        cat.F_FIN = month.to;
        cat.add();
    }
}

// Later assignments win: the enrolment's columns replace those from EMP, and the novelty's own
// month, date and salary come last. Someone who left in the year before kYear gets that year's
// salary.
void add_novelty(db::Connection& database, const Person& person, const dat::ESE& enrolment,
                 std::string_view code, Date date) {
    auto nvs = person.row<dat::NVS>();
    db::assign_same_named(nvs, enrolment);
    set_month(nvs, date.year(), date.month());
    nvs.COD_NOVEDAD = code;
    nvs.F_INI = date;
    nvs.SALARIO = person.monthly_salary_in(date.year());
    nvs.CNSCAT = calendar_number(date.year(), date.month());
    add_rows(database, {nvs});
}

}  // namespace

void add_social_security(db::Connection& database, const People& people) {
    add_entities(database);
    add_calendar(database);
    db::Table<dat::ESE> ese(database);
    db::Table<dat::AMA> ama(database);
    for (const Person& person : people) {
        const dat::EMP& emp = person.emp;
        // Replaces the whole record, so nothing of the previous person stays in it.
        ese = person.row<dat::ESE>();
        ese.SUCURSAL = emp.DIVISION;
        ese.F_VIGENCIA = emp.F_INGRESO;
        ese.SAL_REP = person.monthly_salary;
        ese.SAL_FIJO = 1;
        ama.EMPLEADO = emp.EMPLEADO;
        // Contributions are for November of kYear, the month before the current one.
        set_month(ama, kYear, kMonth - 1);
        for (const Entity& entity : {kEntities[person.index % 2], kEntities[2], kEntities[3]}) {
            ese.EMP_SS = entity.code;
            ese.SERVICIO = entity.service;
            ese.add();
            if (emp.F_INGRESO.year() == kYear)
                add_novelty(database, person, ese, "ING", emp.F_INGRESO);
            // Active people get a contribution to each entity; those who left get a leaving
            // novelty instead, dated before that November.
            if (person.active()) {
                db::assign_same_named(ama, ese);
                ama.add();
            } else {
                add_novelty(database, person, ese, "RET", emp.F_RETIRO);
            }
        }
    }
}

}  // namespace rqau::demo
