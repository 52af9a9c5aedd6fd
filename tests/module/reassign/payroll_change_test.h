// The fixture of the payroll change.
#pragma once

#include "module/reassign/payroll_change_with_split.h"
#include "module/shell/statement.h"
#include "support/procedure_test.h"

namespace rqau {

using test::Fields;

// Serves to place an employee and, as extra fields of a row, to put that row in another payroll,
// such as X09.
inline Fields payroll(std::string_view type, std::string_view payroll_class) {
    return {{"TIPO_NOM", type}, {"CLASE_NOM", payroll_class}};
}

// Type "M" pays every 30 days and "Q" every 15.
class PayrollChangeTest : public test::ProcedureTest {
protected:
    // Q02 is left without periods on purpose: tests copy a calendar into it or move totals to a
    // payroll that has none. The class LB has to exist in CMP, since a loan whose class is missing
    // there is not changed.
    PayrollChangeTest() {
        company.payroll("M", "01", 30).calendar(2025);
        company.payroll("Q", "01", 15).calendar(2025);
        company.payroll("Q", "02", 15);
        company.add("CMP", {{"CLASE_PRE", "LB"}});
    }

    // With a row in every table that moves.
    test::Company::Employee hire(std::string_view code, std::string_view type, int days) {
        // The amounts divide evenly, so 15/30 gives whole results. The days should be those of the
        // payroll he is hired into, as they fill both AMORTIZACION and PER_I. The builder is
        // returned so that a test can add rows.
        return company.hire(code, payroll(type, "01"))
            .with_salary(1'200'000)
            .accumulated("001", {2025, 3, 1}, 1200, 240, {{"CANTIDAD", 30}})
            .has("EMR")
            .has("PCD")
            .has("NVN")
            .has("MLQ")
            .has("ASE", {{"ASOCIACION", "FIJA"}, {"VR_FIJO", 6000}})
            .has("MSP",
                 {{"CLASE_PRE", "LB"}, {"AMORTIZACION", days}, {"PER_I", days}, {"CUOTA", 90'000}})
            .has("AXE", {{"CUOTA", 3000}})
            .has("AHE", {{"TIPO_CUOTA", "P"}, {"VR_CUOTA", 1500}});
    }

    // The type and the class are a letter and two digits: "M01".
    void prepare(std::string_view mode, std::string_view from, std::string_view to) {
        // Other settings, such as SOLOACU or ACTCPR, are left alone and may be set before or
        // after.
        glo.INDIVI = mode;
        // The code is 100 in the modes for several employees too.
        glo.E_D = "100";
        glo.TIPO_NOM = from.substr(0, 1);
        glo.CLASE_NOM = from.substr(1);
        glo.TIPO_NOM_H = to.substr(0, 1);
        glo.CLASE_NOM_H = to.substr(1);
    }
    // Results have to be read from the tables, the log and the halts.
    void relabel() { run("OCMBNMN_N"); }
    // Calls the engine directly; its options come as arguments, so a test can set them against the
    // globals.
    bool split(std::string_view process_type = "", bool debug = false, bool only_acu = false) {
        // Stays false if the run ends before the engine returns.
        bool done = false;
        run([&](Context& context) {
            shell::TableSizes sizes;
            done =
                reassign::change_payroll_with_split(context, process_type, debug, only_acu, sizes);
        });
        return done;
    }

    // The days belong to the type, so a change for "Q" affects Q01 and Q02 alike.
    void set_days(std::string_view type, double days) {
        company.change("TNM", {{"TIPO_NOM", type}}, {{"DIAS_P", days}});
    }
    Lines payrolls_in(const std::string& table) {
        Lines found;
        // Sorted by employee first, so with one row each the positions follow the codes.
        for (const db::Row& row : database.connection().query("SELECT TIPO_NOM, CLASE_NOM FROM " +
                                                              table + " ORDER BY EMPLEADO, 1, 2")) {
            found.push_back(row[0].text() + row[1].text());
        }
        return found;
    }
    test::RowList amounts() {
        // The tables are joined without a condition. The result is a single row just while each of
        // them holds one; a second employee or loan would multiply the rows.
        return query(
            "SELECT SALARIO, VR_FIJO, MSP.CUOTA, AMORTIZACION, PER_I, AXE.CUOTA, VR_CUOTA "
            "FROM HSL, ASE, MSP, AXE, AHE");
    }
    test::RowList totals() {
        // The year is left out: a total of December 2024 sorts after one of March 2025.
        return query(
            "SELECT CONCEPTO, MES, PERIODO, TIPO_NOM, VALOR FROM ACU "
            "ORDER BY CONCEPTO, MES, PERIODO, TIPO_NOM");
    }
};

}  // namespace rqau
