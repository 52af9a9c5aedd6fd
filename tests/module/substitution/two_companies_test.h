// The fixture of the substitution between databases: the working company "01" and a second one,
// "02", each in its own database. Today is 7 March 2025.
#pragma once

#include <algorithm>

#include "module/substitution/carried_tables.h"
#include "support/procedure_test.h"

namespace rqau::substitution {

class TwoCompaniesTest : public test::ProcedureTest {
protected:
    using Kind = test::TestDatabase::Kind;

    explicit TwoCompaniesTest(Kind kind = Kind::as_configured)
        : other(add_company("02", "Destino", kind)) {}

    static Date march(int day) { return Date::from(2025, 3, day); }

    // The window, filled in. Press "?Button4" to run it.
    test::ScriptedDesktop& substitution(std::string_view first, std::string_view last,
                                        std::string_view from = "01", std::string_view to = "02") {
        return desktop.forget(), open("Rqau:WinSustPtr")
                                     .type("?LOC:CIADESDE", from)
                                     .type("?LOC:CIAHASTA", to)
                                     .type("?GLO:E_D", first)
                                     .type("?GLO:E_H", last);
    }
    void substitute(std::string_view first, std::string_view last) {
        substitution(first, last).press("?Button4");
    }
    void substitute_with_novelties(std::string_view first, std::string_view last) {
        substitution(first, last).tick("?LOC:GENNVS").press("?Button4");
    }
    // Of those retired up to the end of 2024.
    void purge() {
        desktop.forget();
        open("Rqau:WinSustPtr")
            .tick("?GLO:INDDEPURA")
            .type("?GLO:FRETIRO", "31.12.2024")
            .type("?LOC:CIAHASTA", "02")
            .press("?Button4");
    }

    // March 2025 is calendar 3.
    void set_up_social_security() {
        company.add("PSS", {{"NOV_INGRESO", "ING"}, {"NOV_RETIRO", "RET"}});
        for (const auto& [number, type] : {std::pair{2, "X"}, {3, "I"}}) {
            company.add("CAT", {{"CNSCAT", number},
                                {"ANO", "2025"},
                                {"MES", "03"},
                                {"TIPO", type},
                                {"F_INI", march(1)},
                                {"F_FIN", march(30)}});
        }
    }
    static void enrol(test::Company& in, std::string_view document, std::string_view entity,
                      test::Fields more = {}) {
        more.insert(more.begin(), {{"DOCTO_IDENT", document},
                                   {"EMP_SS", entity},
                                   {"SUCURSAL", "01"},
                                   {"SERVICIO", "01"},
                                   {"SAL_REP", 1000.0}});
        in.add("ESE", more);
    }

    // An employee with a salary and one row in every other table that can be carried.
    static void hire_with_everything(test::Company& in, const std::string& code) {
        auto employee = in.hire(code).with_salary(1'500'000.25);
        for (const CarriedTable& table : carried_tables()) {
            if (table.name == "EMP" || table.name == "HSL") continue;
            test::Fields fields;
            if (!kept_by_person(table.name)) fields.emplace_back(table.column, code);
            if (table.copy == Copy::of_loan) fields.emplace_back("N_PRESTAMO", "P" + code);
            if (!table.number.empty()) fields.emplace_back(table.number, "P" + code);
            if (table.name == "ACU")
                fields.emplace_back("F_P", DateTime{march(1), time_of_day(9, 5)});
            employee.has(table.name, fields);
        }
    }

    // The rows of a table as text, in order, without what is numbered anew on the way.
    static Lines unnumbered(db::Connection& in, std::string_view table) {
        const CarriedTable* carried = find_carried(table);
        const db::ColumnInfo* serial = in.catalog().get(table)->numbered();
        Lines lines;
        for (const db::Row& row : in.query("SELECT * FROM " + std::string(table))) {
            std::string& line = lines.emplace_back();
            for (const std::string& name : *row.names()) {
                const bool renumbered =
                    (serial && serial->name == name) || (table == "EMP" && name == "CNSHSL") ||
                    (carried && (name == carried->number ||
                                 (carried->copy == Copy::of_loan && name == "N_PRESTAMO")));
                if (renumbered) continue;
                line += name + "=" + (row[name].is_null() ? "NULL" : row[name].text()) + ";";
            }
        }
        std::ranges::sort(lines);
        return lines;
    }
    // The same for all the tables of the standard list.
    static Lines carried_rows(db::Connection& in) {
        Lines all;
        for (const ListedTable& table : CARGAR_QTB_TABLAS()) {
            for (const std::string& line : unnumbered(in, table.TABLA)) {
                all.push_back(table.TABLA + ": " + line);
            }
        }
        return all;
    }

    static constexpr std::string_view kCurrentSalaries =
        "SELECT EMP.EMPLEADO, HSL.SALARIO FROM EMP, HSL WHERE HSL.CNSHSL = EMP.CNSHSL"
        " AND HSL.EMPLEADO = EMP.EMPLEADO ORDER BY EMP.EMPLEADO";
    static constexpr std::string_view kRepeat =
        "Los empleados ya están en el destino y siguen activos en el origen."
        "|Repita el proceso con los mismos datos.";
    static constexpr std::string_view kNotFinished =
        "Termino de grabacion en destino no terminado ";

    test::OtherCompany& other;
    db::Connection& origin = database.connection();
    db::Connection& destination = other.database.connection();
};

}  // namespace rqau::substitution
