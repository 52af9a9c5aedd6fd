// What the tests of the code change and of the purge share: an employee with a row in every table.
#pragma once

#include "support/procedure_test.h"

namespace rqau {

class EmployeeFileTest : public test::ProcedureTest {
protected:
    // Written out here, in the order of a purge and as its history names them, so that a table
    // dropped from the module's list is missed.
    const Lines kTables = split(
        "acu nvn mlq ogr ase msp pcd ahe lib vac ces hsl dte fem ine ebe ape axe aje nvp emr phe "
        "pde pue ptu ree dee emv eha sol eev ECS EMD EMM EMMP EMPB EMPC EMPF EMPH EMPM EMPT ama "
        "PTLQ EXV HVA DNOM MCN ECNC LQD LQE MUA CHQ CHQT HAP",
        ' ');

    static std::string code_column(std::string_view table) {
        return table == "ogr"    ? "OFICIO"
               : table == "DNOM" ? "CODIGO"
               : table == "MCN"  ? "IDTERCERO"
                                 : "EMPLEADO";
    }

    // His document is "9" and his code.
    test::Company::Employee hire_with_everything(const std::string& code) {
        auto employee = company.hire(code);
        for (const std::string& table : kTables) {
            test::Fields fields{{code_column(table), code}};
            if (table == "DNOM") fields.emplace_back("CNSDNOM", code);
            employee.has(upper(table), fields);
        }
        return employee.has("ESE").has("NVS").has("EMPV");
    }

    // Those of kTables that have exactly one row under that code.
    Lines tables_holding(const std::string& code) {
        Lines tables;
        for (const std::string& table : kTables) {
            const int rows =
                count(upper(table) + " WHERE " + code_column(table) + " = '" + code + "'");
            EXPECT_LE(rows, 1) << table;
            if (rows > 0) tables.push_back(table);
        }
        return tables;
    }
};

}  // namespace rqau
