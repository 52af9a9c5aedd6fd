// The employees' own rows and their history.
#include <algorithm>

#include "suite/demo/subjects.h"

namespace rqau::demo {
namespace {

// The starting salary, and the January increases of the last two years.
void add_salaries(db::Table<dat::HSL>& hsl, Person& person) {
    // A reference, not a copy: the date and number of the latest salary are written back to the
    // person, and the employee's row is stored from there afterwards.
    dat::EMP& emp = person.emp;
    hsl = person.row<dat::HSL>();
    hsl.TPSALARIO = "N";
    hsl.HRS_DIA = 8;
    // Each call overwrites the date and the number in the employee, so after the last one they are
    // those of the newest salary. The calls must therefore run from the oldest date to the newest.
    const auto add = [&](Date date, std::string_view motive) {
        hsl.F_AUMENTO = emp.F_ULT_SALAR = date;
        hsl.SALARIO = person.period_salary_in(date.year());
        hsl.COD_MOTIVO = motive;
        hsl.add();
        emp.CNSHSL = hsl.CNSHSL;
    };
    add(emp.F_INGRESO, "01");
    const int last_year = person.active() ? kYear : emp.F_RETIRO.year();
    // Someone hired in 2020 has increases in 2025 and 2026, someone hired in 2025 only in 2026,
    // and someone hired in 2026 none. For a retired person the increases stop with the year of
    // retirement.
    for (int year = std::max(kYear - 1, emp.F_INGRESO.year() + 1); year <= last_year; ++year) {
        add(Date::from(year, 1, 1), "02");
    }
}

void add_retirement(db::Connection& database, const Person& person) {
    auto emr = person.row<dat::EMR>();
    emr.NOMBRE = person.emp.APELLIDO + " " + person.emp.NOMBRE;
    // The salary is that of the year of retirement, not the current one.
    emr.SALARIO = person.period_salary_in(emr.F_RETIRO.year());
    add_rows(database, {emr});
    add_rows(database, {person.row<dat::LQE>()});
}

// A change of project within the open period, for the cost distribution by history.
void add_transfer(db::Connection& database, const Person& person) {
    auto dtrv = person.row<dat::DTRV>();
    dtrv.CNSDTRV = "T" + person.emp.EMPLEADO;
    dtrv.ENTIDAD = "EMP";
    dtrv.CODIGOENTIDAD = person.emp.EMPLEADO;
    dtrv.INDICE = "Proyecto";
    dtrv.DATOINDICEA = "P02";
    dtrv.DATOINDICE = person.emp.PROYECTO;
    dtrv.FCAMBIO = person.emp.F_INGRESO;
    // The 21st lies inside the open period, so that period is split between the old project and
    // P02.
    dtrv.FVIGENCIA = Date::from(kYear, kMonth, 21);
    add_rows(database, {dtrv});
}

// Writes the same terms to two tables. The second record is filled by field name from the first,
// so a value set in one reaches the other wherever both have the field.
void add_agreement_terms(db::Connection& database, const Person& person) {
    auto empv = person.row<dat::EMPV>();
    empv.CONVENIO = "CV01";
    empv.CNSEMPZ = person.index + 1;
    empv.SALARIO = person.period_salary_in(kYear);
    dat::EMPZ empz;
    db::assign_same_named(empz, empv);
    add_rows(database, {empv});
    add_rows(database, {empz});
}

}  // namespace

void add_employees(db::Connection& database, People& people) {
    db::Table<dat::EMP> emp(database);
    db::Table<dat::HSL> hsl(database);
    db::Table<dat::OGR> ogr(database);
    // These two values stay in the buffer for every row that is added below.
    ogr.AGRUPACION = "RUTA";
    ogr.TIPO = "E";
    for (Person& person : people) {
        // Must come before the employee's row is stored, since it fills in the latest salary's
        // date and number.
        add_salaries(hsl, person);
        (emp = person.emp).add();
        // A retired person gets the rows of the retirement and none of those that follow.
        if (!person.active()) {
            add_retirement(database, person);
            continue;
        }
        if (emp.CLASE_NOM == kPlant) {
            const bool north = person.one_in(2, 0);
            ogr.OFICIO = emp.EMPLEADO;
            // NORTE and SUR must be values that add_organisation gives to the grouping RUTA.
            ogr.DATO = north ? "NORTE" : "SUR";
            ogr.DESCRIPCION = north ? "Zona norte" : "Zona sur";
            ogr.add();
        }
        if (person.one_in(7, 1)) add_transfer(database, person);
        if (person.one_in(11, 3)) add_agreement_terms(database, person);
    }
}

}  // namespace rqau::demo
