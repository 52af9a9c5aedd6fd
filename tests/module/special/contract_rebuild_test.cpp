/*
 * Runs the window that writes contract numbers into an employee's rows and compares the tables
 * afterwards. A number is the first day of a contract as yyyymmdd, taken from EMP for the current
 * contract and from EMR for the earlier ones. Rows start with x in NROCONTRATO, so an x that is
 * left marks a row the run did not number. The tests add rows around the contract limits, start
 * the run through the window or unattended, and then read the numbers, the log and the halts.
 */
#include "support/procedure_test.h"

namespace rqau {
namespace {

// The parse result is dereferenced unchecked, so the argument has to be a real calendar date.
Date day(int yyyymmdd) {
    return *Date::from_iso(std::to_string(yyyymmdd));
}

// Year and remainder also go into ANO and CONCEPTO, so rows of different dates differ there too:
// 20100109 gives 2010 and 109, without a leading zero.
test::Fields paid_on(int yyyymmdd) {
    return {{"F_P", day(yyyymmdd)},
            {"ANO", std::to_string(yyyymmdd / 10000)},
            {"CONCEPTO", std::to_string(yyyymmdd % 10000)}};
}

// Employee 100 has had three contracts: 10.01.2010 to 30.06.2012, 29.02.2016 to 15.03.2018, and
// the current one, since 01.07.2020.
class ContractRebuildTest : public test::ProcedureTest {
protected:
    ContractRebuildTest() {
        hire("100", 20200701);
        earlier_contract("100", day(20100110), day(20120630));
        earlier_contract("100", day(20160229), day(20180315));
    }

    // With one accumulated row on the first day.
    test::Company::Employee hire(std::string_view code, int since, const test::Fields& more = {}) {
        test::Fields fields{{"F_ANTIGUEDAD", day(since)}, {"NROCONTRATO", "x"}};
        // The extra fields come after the defaults, so a test can give a field a second time and
        // replace it, as the blank F_ANTIGUEDAD of employee 200 does further down.
        fields.insert(fields.end(), more.begin(), more.end());
        return company.hire(code, fields).has("ACU", paid_on(since));
    }
    void earlier_contract(std::string_view code, Date from, Date to) {
        company.add(
            "EMR",
            {{"EMPLEADO", code}, {"F_ANTIGUEDAD", from}, {"F_RETIRO", to}, {"NROCONTRATO", "x"}});
    }
    void rebuild(std::string_view first, std::string_view last) {
        open("Rqau:WinRContratos").type("?GLO:E_D", first).type("?GLO:E_H", last).press("?Button4");
    }
    Outcome rebuild_all() { return run_unattended("Rqau:WinRContratos", "1"); }
    // The contract numbers of a table's rows.
    std::string numbers(const std::string& table, const std::string& order = "EMPLEADO") {
        Lines found;
        // The table name is pasted in before ORDER BY, so a caller may add a WHERE clause to it,
        // as the test of the retired employee does.
        const std::string sql = "SELECT NROCONTRATO FROM " + table + " ORDER BY " + order;
        for (db::Row& row : database.connection().query(sql)) {
            found.push_back(row[0].text());
        }
        return join(found, " ");
    }
    Lines after_header() {
        const Lines lines = log();
        // A log shorter than the three header lines gives an empty list instead of an iterator
        // past the end.
        return {lines.begin() + std::min<std::size_t>(3, lines.size()), lines.end()};
    }
};

TEST_F(ContractRebuildTest, GivesEachRowTheNumberOfItsContractByEveryKindOfRule) {
    auto employee = company.employee("100");
    hire("200", 20100110);
    for (const int date : {20100109, 20100110, 20120629, 20120630, 20170101, 20200630}) {
        employee.has("ACU", paid_on(date));
    }
    for (const std::string month : {"201001", "201205", "201206", "201802", "202007"}) {
        employee.has(
            "AJE",
            {{"CONCEPTO", month.substr(2)}, {"ANO", month.substr(0, 4)}, {"MES", month.substr(4)}});
        employee.has("MUA", {{"PER_APO", month}});
    }
    for (const int date : {20110109, 20130629, 20170228, 20170301, 20210630, 20210701}) {
        // The remainder gives the six rows different ANO values, which the year would not:
        // 20170228 becomes 4822 and 20170301 becomes 4895.
        employee.has("VAC", {{"F_SAL_P", day(date)}, {"ANO", std::to_string(date % 9973)}});
    }
    for (const char* entity : {"CNV", "EMP"}) {
        employee.has("DTRV",
                     {{"CNSDTRV", entity}, {"ENTIDAD", entity}, {"FCAMBIO", day(20110101)}});
    }
    employee.has("ESE", {{"F_VIGENCIA", day(20170101)}}).has("EMPT").has("ASE").has("PTU");
    employee.has("ECNC", {{"F_INICIO_CONTR", day(20110101)}});

    auto& window = open("Rqau:WinRContratos").type("?GLO:E_D", "100");
    EXPECT_EQ(window.text("?GLO:E_H"), "100");
    window.press("?Button4");

    // A contract includes its first day and excludes its last: 20120629 is numbered and 20120630
    // is not. The last x belongs to employee 200, whose date would fit but who is outside the
    // range.
    EXPECT_EQ(numbers("ACU", "EMPLEADO, F_P"), "x 20100110 20100110 x 20160229 x 20200701 x");
    // Tables with a year and month compare whole months, so January 2010 belongs to the contract
    // that began on the 10th, and June 2012, the month it ended, belongs to none.
    EXPECT_EQ(numbers("AJE", "ANO, MES"), "20100110 20100110 x 20160229 20200701");
    EXPECT_EQ(numbers("MUA", "PER_APO"), "20100110 20100110 x 20160229 20200701");
    // Here the contract's limits count one year later. The one of 10.01.2010 takes rows from
    // 10.01.2011, and the one of 29.02.2016 from 01.03.2017, since 2017 has no 29 February.
    EXPECT_EQ(numbers("VAC", "F_SAL_P"), "x 20100110 x 20160229 x 20200701");
    // Only the transfer whose ENTIDAD is EMP is numbered, although both rows have the same date.
    EXPECT_EQ(numbers("DTRV", "ENTIDAD"), "x 20100110");
    EXPECT_EQ(numbers("ESE", "DOCTO_IDENT"), "20160229");
    // EMPT and ASE rows have no date here and take the current contract. PTU is left alone because
    // the run has no rule for it.
    EXPECT_EQ(numbers("EMPT") + " " + numbers("ASE") + " " + numbers("PTU"), "20200701 20200701 x");
    // In ECNC the number goes into NROCONTRATOEMP, and the table's own NROCONTRATO has to survive.
    EXPECT_THAT(query("SELECT NROCONTRATO, NROCONTRATOEMP FROM ECNC"), Rows({{"x", "20100110"}}));
    EXPECT_EQ(numbers("EMP"), "20200701 x");
    // EMR supplies the earlier contracts and is not renumbered itself.
    EXPECT_EQ(numbers("EMR"), "x x");
    EXPECT_FALSE(window.is_open());
    EXPECT_FALSE(log_shown());
}

TEST_F(ContractRebuildTest, ListsOnlyTheSuitesOwnHistoryTables) {
    // This table has both columns a rule would need, so it is its name that keeps it off the list.
    // ZZZ is listed but has no EMPLEADO, and the log must not show it as processed.
    execute("CREATE TABLE ACU_2 (EMPLEADO VARCHAR(20), NROCONTRATO VARCHAR(20))");
    execute("CREATE TABLE ZZZ (NROCONTRATO VARCHAR(20))");
    const Lines listed = open("Rqau:WinRContratos").column("?List", 0);
    EXPECT_THAT(listed, AllOf(Contains("ACU"), Contains("ZZZ")));
    for (const char* other : {"ACU_2", "EMP", "EMR", "CNV"}) {
        EXPECT_THAT(listed, Not(Contains(other)));
    }
    desktop.tick("?LOC:CHGALL").tick("?LOC:DEBUG");
    EXPECT_FALSE(desktop.enabled("?GLO:E_D"));
    desktop.press("?Button4");
    EXPECT_TRUE(log_shown());
    EXPECT_THAT(log(), Not(Contains(HasSubstr("TABLA ZZZ"))));
    for (const char* line :
         {"        Parametros LOC:CHGALL 1 glo:e_d  glo:e_H  records(QTABLAS) {n} Procesa "
          "Retirados 0",
          " FILTRADO EMP SELECT * FROM EMP  WHERE  EMP.ESTADO     = '' ORDER BY EMP.EMPLEADO",
          " para EL EMPLEADO 100 DE LA TABLA PTU tabla no existe en CASE",
          " ACTUALIZANDO  UPDATE dbo.AJE SET NROCONTRATO = '20200701' WHERE  EMPLEADO = '100' AND  "
          "AJE.ANO +AJE.MES >= '202007' AND  AJE.ANO +AJE.MES < '999912'"}) {
        // The number of listed tables depends on the schema, so it is filled in from the list read
        // above.
        EXPECT_THAT(log(), Contains(replace_all(line, "{n}", std::to_string(listed.size()))));
    }
}

TEST_F(ContractRebuildTest, ARetiredEmployeeGetsACurrentContractOnlyInARangeThatIncludesHim) {
    hire("200", 20150301, {{"ESTADO", "R"}}).has("ACU", paid_on(20190101));
    earlier_contract("200", day(20140101), day(20160101));
    const std::string his = "ACU WHERE EMPLEADO = '200'";

    rebuild("200", "200");
    EXPECT_THAT(after_header(),
                ElementsAre(AllOf(StartsWith(" Para la seleccion SELECT * FROM EMP"),
                                  EndsWith("proceso no continuado"))));
    // An empty selection ends the run before the earlier contracts are looked at, so even the row
    // of 2015 keeps its x.
    EXPECT_EQ(numbers(his, "F_P"), "x x");
    rebuild_all();
    // With all employees selected the pass over EMR does reach him. 01.03.2015 lies in his
    // contract of 2014 to 2016, while 01.01.2019 needs the current contract, which a retired
    // employee gets only with the box ticked.
    EXPECT_EQ(numbers(his, "F_P"), "20140101 x");
    open("Rqau:WinRContratos").type("?GLO:E_D", "200").tick("?LOC:RETIRADOS").press("?Button4");
    EXPECT_EQ(numbers(his, "F_P"), "20140101 20150301") << "the earlier contract wins the overlap";
}

TEST_F(ContractRebuildTest, BlankDatesAndDocumentsNumberNothing) {
    hire("200", 20150301, {{"F_ANTIGUEDAD", Value()}});
    hire("300", 20150301, {{"DOCTO_IDENT", ""}}).has("ESE", {{"F_VIGENCIA", day(20170101)}});
    earlier_contract("300", Date(), day(20160101));
    earlier_contract("300", day(20100101), Date());
    earlier_contract("999", day(20100101), day(20110101));

    // Rows that cannot be used are logged and passed over, and the run still counts as done.
    EXPECT_EQ(rebuild_all(), Outcome::done);
    // Employee 300 gets his current number although both of his earlier contracts lack a date.
    EXPECT_EQ(numbers("EMP"), "20200701 x 20150301");
    EXPECT_EQ(numbers("ACU"), "20200701 x 20150301");
    EXPECT_EQ(numbers("ESE", "DOCTO_IDENT"), "x");
    EXPECT_THAT(after_header(),
                ElementsAre(" Empleado 200 No Actualizado - Revise errores",
                            " Empleado 300 No Actualizado - Revise errores",
                            " Error LEYENDO EMP 999 EN EMR 0 No Actualizado - Revise errores"));
}

TEST_F(ContractRebuildTest, AFailedUpdateUndoesItsContractAndTheRetirementPassStillRuns) {
    company.employee("100").has("ACU", paid_on(20110101));
    hire("200", 20150301);
    // The first such update is for employee 100's current contract and the second for employee
    // 200's. That order holds because current contracts are handled before the pass over EMR.
    database.fail_statement("UPDATE dbo.HSL", 2);
    rebuild("100", "200");

    const std::string update =
        "UPDATE dbo.HSL SET NROCONTRATO = '20150301' WHERE  EMPLEADO = '200' AND  HSL.F_AUMENTO "
        ">= '20150301' AND  HSL.F_AUMENTO < '99991231'";
    EXPECT_THAT(halts(), ElementsAre(EndsWith("fallo provocado  " + update)));
    EXPECT_THAT(after_header(),
                ElementsAre(" Error en tabla HSL EMPLEADO  " + update,
                            " Error despues de mueve registro Empleado 200 x# 0 No Actualizado - "
                            "Revise errores",
                            " Empleado 200 No Actualizado - Revise errores"));
    EXPECT_EQ(numbers("EMP"), "20200701 x");
    // The row of 2011 was numbered after the failure, by the pass over EMR. The x shows that
    // nothing of employee 200's contract stayed.
    EXPECT_EQ(numbers("ACU", "EMPLEADO, F_P"), "20100110 20200701 x");
}

// What it changed is committed, but the word of success waits until it is on disk.
TEST_F(ContractRebuildTest, AFailedSyncIsToldAndNotCalledFinished) {
    desktop.keep_shown();
    database.fail_statement("SYNC");
    rebuild("100", "100");
    EXPECT_THAT(halts(), ElementsAre(HasSubstr(database.kInjected)));
    EXPECT_THAT(desktop.shown(), Not(Contains(HasSubstr("fin proceso"))));
}

TEST_F(ContractRebuildTest, AFailedReadChangesNothing) {
    // One snapshot serves the three runs, so a change made by an earlier one would still be found
    // at the end.
    const auto before = snapshot();
    for (const char* read : {"SO.NAME = 'ACU'", "SELECT COUNT(1) FROM EMP", "SELECT * FROM EMP"}) {
        database.fail_statement(read);
        EXPECT_EQ(rebuild_all(), Outcome::failed);
        EXPECT_THAT(log().back(), AllOf(StartsWith(" error "), HasSubstr(read)));
    }
    EXPECT_THAT(changes_since(before), IsEmpty());
}

TEST_F(ContractRebuildTest, RejectsAnIncompleteRange) {
    open("Rqau:WinRContratos").type("?GLO:E_H", "100").press("?Button4");
    EXPECT_THAT(messages(),
                ElementsAre(StartsWith(" LOC:CHGALL 0 glo:e_d  glo:e_H 100 records(QTABLAS) "),
                            "Diligencie Campos de la Pantalla"));
    EXPECT_EQ(desktop.focused(), "?LOC:CHGALL");
    desktop.close();

    // The unattended run gets a first employee but no last one, and is refused in the same way as
    // the window.
    EXPECT_EQ(run_unattended("Rqau:WinRContratos", "S100"), Outcome::refused);
    EXPECT_THAT(log(), ElementsAre(StartsWith(" REVISE PARAMETROS LOC:CHGALL 0 glo:e_d 100 glo")));
    EXPECT_EQ(numbers("EMP"), "x");
}

}  // namespace
}  // namespace rqau
