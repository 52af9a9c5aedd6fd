// The payroll change: its window, what both engines share, and OCMBNMN_N.
#include "payroll_change_test.h"

namespace rqau {
namespace {

// ---- The window

TEST_F(PayrollChangeTest, TheWindowMovesOneEmployeeFrom30To15Days) {
    // The code is twenty characters long, so the move must find the employee in every table by the
    // whole of it.
    const std::string code = "12345678901234567890";
    hire(code, "M", 30);
    open("Pau090").type("?GLO:E_D", code);
    EXPECT_EQ(desktop.text("?GLO:TIPO_NOM"), "M");
    // Typing the new type is enough here: no new class is entered, and the employee still ends in
    // class 01 of it.
    desktop.type("?GLO:TIPO_NOM_H", "Q").press("?Button4");

    // Amounts follow the days, 15/30: 1'200'000 becomes 600'000, the quota of 90'000 becomes
    // 45'000 and the saving of 1500 becomes 750. AMORTIZACION and PER_I are not scaled quantities
    // but the new payroll's own 15 days.
    EXPECT_THAT(amounts(), Rows({{600'000, 3000, 45'000, 15, 15, 1500, 750}}));
    // The total keeps its 1200 and its period 01; this engine changes the label of the row and
    // does not divide it, unlike split().
    EXPECT_THAT(totals(), Rows({{"001", "03", "01", "Q", 1200}}));
    for (const char* table : {"EMP", "EMR", "PCD", "NVN", "MLQ"}) {
        EXPECT_THAT(payrolls_in(table), ElementsAre("Q01")) << table;
    }
    EXPECT_EQ(scalar("SELECT TIPO_NOM FROM HSL"), "Q");
    EXPECT_FALSE(desktop.is_open());
    EXPECT_FALSE(log_shown());
}

// The three modes share one window, so the test walks through them without reopening it and a
// field left visible or enabled by the mode before would show up.
TEST_F(PayrollChangeTest, EachModeShowsAndRequiresItsOwnFields) {
    hire("100", "M", 30);
    company.employee_grouping("RUTA", "SUR", {"100"});
    open("Pau090").type("?GLO:E_D", "100");
    EXPECT_EQ(desktop.text("?GLO:NMBEMP"), "Apellido100 Nombre100");
    EXPECT_TRUE(desktop.hidden("?CallLookup:3") && desktop.hidden("?GLO:AGRUPA"));
    EXPECT_FALSE(desktop.choose("?GLO:USAAGRUPCPT", "Incluidos").hidden("?GLO:AGRUPA"));

    desktop.choose("?GLO:INDIVI", "Global");
    EXPECT_EQ(desktop.text("?GLO:TIPO_NOM"), "M");
    // The type M stays from the employee typed before, but in this mode it can be changed through
    // the lookup and not by hand.
    EXPECT_FALSE(desktop.enabled("?GLO:TIPO_NOM"));
    // Class 02 exists for Q alone, so picking that cell identifies one payroll.
    desktop.press("?CallLookup:3").pick("?Browse:1", "02");
    EXPECT_EQ(desktop.text("?GLO:CLASE_NOM"), "02");

    desktop.choose("?GLO:INDIVI", "Colectivo").press("?CallLookup").pick("?Browse:1", "02");
    EXPECT_TRUE(desktop.hidden("?GLO:E_D") && desktop.hidden("?GLO:TIPO_NOM"));
    // With the name typed by hand the button still asks for missing fields; after the pick below
    // the same button runs the change.
    desktop.type("?GLO:AGRUPA_TRA", "RUTA").press("?Button4");
    EXPECT_THAT(messages(), ElementsAre("Diligencie Campos de la Pantalla"));

    desktop.press("?CallLookup:7").pick("?Browse:1", "RUTA").press("?Button4");
    EXPECT_THAT(payrolls_in("EMP"), ElementsAre("Q02"));
}

// The globals are prepared with Q01 as the old payroll while the employee is in M01. The window
// has to go by his record, and the calendar it copies shows which one it used.
TEST_F(PayrollChangeTest, OneEmployeeLeavesHisOwnPayrollWhateverEarlierWorkLeftOnTheScreen) {
    hire("100", "M", 30);
    prepare("I", "Q01", "Q02");
    glo.ACTCPR = "1";
    open("Pau090").press("?Button4");

    EXPECT_THAT(payrolls_in("EMP"), ElementsAre("Q02"));
    // Twelve periods are the monthly calendar of M01. A copy of Q01, the payroll left in the
    // globals, would have brought two periods a month.
    EXPECT_EQ(count("CPR WHERE CLASE_NOM = '02'"), 12);
    EXPECT_EQ(log().at(0), "Proceso de Cambio de Nomina PAU090 - Cambio de Nomina I 07.03.2025");
    EXPECT_TRUE(log_shown());
}

TEST_F(PayrollChangeTest, ACancelledSelectorLeavesTheEmployeeAndHisPayroll) {
    hire("100", "M", 30);
    hire("200", "Q", 15);
    open("Pau090").type("?GLO:E_D", "100");
    // Row 200 is highlighted and the selector closed without taking it, so neither the name nor
    // the type of that row may reach the window.
    desktop.press("?CallLookup:6").select("?Browse:1", "200").close();
    // A further event in the window gives it an occasion to show the wrong row, which the checks
    // below would catch.
    desktop.choose("?GLO:USAAGRUPCPT", "Incluidos");
    EXPECT_EQ(desktop.text("?GLO:NMBEMP"), "Apellido100 Nombre100");
    EXPECT_EQ(desktop.text("?GLO:TIPO_NOM"), "M");
}

// "ME" is the beginning of "MEXT". If the picked type were cut short before the search, employee
// 100 would move in place of 200.
TEST_F(PayrollChangeTest, AnOldTypeLongerThanItsEntryIsNotTakenForAnother) {
    company.payroll("MEXT", "01", 30);
    company.payroll("ME", "01", 30);
    hire("100", "ME", 30);
    hire("200", "MEXT", 30);
    prepare("G", "M01", "Q01");
    open("Pau090").choose("?GLO:INDIVI", "Global").press("?CallLookup:3").pick("?Browse:1", "MEXT");
    desktop.press("?Button4");
    EXPECT_THAT(payrolls_in("EMP"), ElementsAre("ME01", "Q01"));
}

// ---- What both engines share

TEST_F(PayrollChangeTest, TheNewTypeIsWrittenAsStoredWhereTheDatabaseIgnoresCase) {
    if (database.server_configured()) GTEST_SKIP();
    // The types are entered after this call, both with their days, because the run looks them up
    // in TNM.
    database.ignore_case_in("TNM");
    company.add("TNM", {{"TIPO_NOM", "M"}, {"DIAS_P", 30}});
    company.add("TNM", {{"TIPO_NOM", "Q"}, {"DIAS_P", 15}});
    hire("100", "M", 30);
    // The new type is given as "q" and matches the stored "Q". The employee and his salary must
    // receive the stored spelling, or a later comparison that respects case would miss them.
    prepare("I", "M01", "q01");
    relabel();
    EXPECT_THAT(query("SELECT EMP.TIPO_NOM, HSL.TIPO_NOM, SALARIO FROM EMP, HSL"),
                Rows({{"Q", "Q", 600'000}}));
}

// Zero days normally stop a run, since amounts are scaled by them. With SOLOACU set no amount is
// scaled, so the days are not needed and the total moves.
TEST_F(PayrollChangeTest, TheTotalsAloneMoveBetweenTypesWithoutDays) {
    hire("100", "M", 30);
    set_days("M", 0);
    set_days("Q", 0);
    prepare("I", "M01", "Q01");
    glo.SOLOACU = 1;
    relabel();
    EXPECT_THAT(totals(), Rows({{"001", "03", "01", "Q", 1200}}));
}

// The tables are emptied one after another and stay empty, so the messages also fix the order of
// the checks: TNM before CPR, CPR before EMP, and EMP before the days, which are still 0.5 when
// the employees are deleted.
TEST_F(PayrollChangeTest, ARunThatCannotStartSaysWhy) {
    hire("100", "M", 30);
    prepare("I", "M01", "X01");
    relabel();
    prepare("I", "M01", "Q01");
    // The fraction of the new days is dropped, so 0.5 counts as 0 and the run is refused.
    set_days("Q", 0.5);
    relabel();
    EXPECT_THAT(payrolls_in("ACU"), ElementsAre("M01"));
    for (const std::string table : {"EMP", "CPR", "TNM"}) {
        execute("DELETE FROM " + table);
        relabel();
    }
    EXPECT_THAT(messages(),
                ElementsAre("Tipo Nómina Nuevo No Existe ", "Periodicidad en zero revise ",
                            "NO hay Empleados Disponibles", "NO hay Calendario de Procesos",
                            "NO hay Nominas Definidas"));
}

// In this mode each member leaves the payroll he is in, not the M01 that was prepared: 400 comes
// from M and 500 from Q, and both reach Q02. Member 450 has no employee and is passed over without
// a log line, while 600 belongs to no value and stays.
TEST_F(PayrollChangeTest, AGroupingMovesEveryValuesMembersAndPassesOverThoseWithoutDays) {
    // Z exists but has zero days, whereas X is never defined; the log tells the two cases apart.
    company.payroll("Z", "01", 0);
    hire("100", "X", 30);
    hire("200", "X", 30);
    hire("300", "Z", 30);
    hire("400", "M", 30);
    hire("500", "Q", 15);
    hire("600", "M", 30);
    company.employee_grouping("RUTA", "SUR", {"100", "200", "300", "400", "450"});
    company.employee_grouping("RUTA", "NORTE", {"400", "500"});
    prepare("C", "M01", "Q02");
    glo.AGRUPA_TRA = "RUTA";
    relabel();

    EXPECT_THAT(payrolls_in("EMP"), ElementsAre("X01", "X01", "Z01", "Q02", "Q02", "M01"));
    // Employee 400 is listed under both SUR and NORTE, yet his salary is halved once, to 600'000
    // and not to 300'000. Employee 500 stays within Q, so his is untouched.
    EXPECT_THAT(query("SELECT EMPLEADO, SALARIO FROM HSL WHERE SALARIO <> 1200000"),
                Rows({{"400", 600'000}}));
    EXPECT_THAT(log(), ElementsAre("Nómina X no Existe", "Corrija los message del empleado 100",
                                   "Nómina X no Existe", "Corrija los message del empleado 200",
                                   "Corrija los message del empleado 300"));
}

// Each row given here breaks one condition of its table's update, or shows that the table has
// none. The days go from 15 to 30, so whatever does move is doubled.
TEST_F(PayrollChangeTest, RowsOutsideEachTablesRuleStayAsTheyAre) {
    const Fields other = payroll("X", "09");
    company.hire("100", payroll("Q", "01"))
        .with_salary(700, {}, {{"TIPO_NOM", "X"}})
        .with_salary(100, Date::from(2024, 1, 1))
        .accumulated("001", {2025, 1, 1}, 5, 0, other)
        .has("EMR", other)
        .has("NVN", other)
        .has("PCD", other)
        .has("MLQ", other)
        .has("ASE", {{"PORCENT", 2}, {"VR_FIJO", 10}})
        .has("AHE", {{"TIPO_CUOTA", "M"}, {"VR_CUOTA", 20}})
        .has("MSP", {{"CLASE_PRE", "LB"}, {"AMORTIZACION", 7}, {"PER_I", 10}, {"CUOTA", 1}})
        .has("MSP", {{"CLASE_PRE", "NO"}, {"AMORTIZACION", 30}, {"CUOTA", 3}})
        .has("MSP", {{"CLASE_PRE", "NO"}, {"AMORTIZACION", 15}, {"CUOTA", 4}});
    prepare("G", "Q01", "M01");
    relabel();

    // The salary dated 2024 is scaled as well, 100 to 200; the one labelled X keeps both its type
    // and its 700.
    EXPECT_THAT(query("SELECT TIPO_NOM, SALARIO FROM HSL"), Rows({{"X", 700}, {"M", 200}}));
    // The percentage association and the saving of kind "M" keep their 10 and 20; hire() uses
    // "FIJA" and "P" for rows that are scaled.
    EXPECT_THAT(query("SELECT VR_FIJO, VR_CUOTA FROM ASE, AHE"), Rows({{10, 20}}));
    // The LB loan gets a doubled quota and the new 30 days in place of its 7, but its PER_I of 10,
    // which was not the old payroll's 15, is kept. The two NO loans have no class in CMP and stay
    // whole.
    EXPECT_THAT(query("SELECT CUOTA, AMORTIZACION, PER_I FROM MSP ORDER BY CUOTA"),
                Rows({{2, 30, 10}, {3, 30, 0}, {4, 15, 0}}));
    EXPECT_THAT(log(), ElementsAre("Clase de Prestamo  - no existeNO"));
    for (const char* table : {"ACU", "EMR", "NVN"}) {
        EXPECT_THAT(payrolls_in(table), ElementsAre("X09")) << table;
    }
    // PCD and MLQ follow the employee whatever payroll their rows named, here X09.
    for (const char* table : {"PCD", "MLQ"}) {
        EXPECT_THAT(payrolls_in(table), ElementsAre("M01")) << table;
    }
}

// The days before the change keep their fraction and the days after it lose theirs. Between two
// payrolls of the same type no amount is scaled, otherwise 15 over 15.5 would shave the salary at
// each move.
TEST_F(PayrollChangeTest, AFractionOfADayCutsNothingWithinOneTypeAndIsDroppedBetweenTwo) {
    set_days("Q", 15.5);
    hire("100", "Q", 30);
    prepare("I", "Q01", "Q02");
    relabel();
    // The amounts stand still, but AMORTIZACION is written again from the new days and 15.5 is
    // stored as 15.
    EXPECT_THAT(amounts(), Rows({{1'200'000, 6000, 90'000, 15, 30, 3000, 1500}}));
    prepare("I", "Q02", "Q01");
    split();
    EXPECT_THAT(totals(), Rows({{"001", "03", "01", "Q", 1200}}));

    execute("UPDATE HSL SET SALARIO = 1550");
    prepare("I", "Q01", "M01");
    relabel();
    // 1550 * 30 / 15.5 is 3000; with the old days cut to 15 it would have been 3100.
    EXPECT_EQ(scalar("SELECT SALARIO FROM HSL"), 3000);
    prepare("I", "M01", "Q01");
    relabel();
    // On the way back 15.5 counts as 15, so 3000 * 15 / 30 gives 1500 and not the 1550 it began
    // with.
    EXPECT_EQ(scalar("SELECT SALARIO FROM HSL"), 1500);
}

// Each round makes a later write fail and compares the database with the snapshot. The round in
// which no write fails ends the loop and really moves the employee, so the second engine starts
// from Q01, where the first one left him.
TEST_F(PayrollChangeTest, WhicheverWriteFailsTheEmployeeStaysAsHeWas) {
    hire("100", "M", 30);
    for (const bool splits : {false, true}) {
        splits ? prepare("I", "Q01", "M01") : prepare("I", "M01", "Q01");
        const auto before = snapshot();
        int nth = 1;
        for (;; ++nth) {
            // Halts of the round before are dropped, so that exactly one can be expected below.
            desktop.forget();
            database.fail_write(nth);
            // relabel() returns nothing, so for that engine the value is the database's own flag
            // and the next check says something about split() alone.
            const bool reported_done = splits ? split() : (relabel(), !database.failed());
            EXPECT_EQ(reported_done, !database.failed());
            if (!database.failed()) break;
            EXPECT_THAT(halts(), ElementsAre(HasSubstr("fallo provocado")));
            EXPECT_THAT(changes_since(before), IsEmpty()) << nth;
        }
        database.stop_failing();
        // Guards against a loop that ended early because hardly anything was written.
        EXPECT_GT(nth, 10);
    }
    EXPECT_THAT(log(), AllOf(Not(IsEmpty()), Each("Empleado 100 No Actualizado")));
}

// The injected failure hits one statement and is then spent: employee 100 is undone and 200, who
// also has a row in MLQ, is moved.
TEST_F(PayrollChangeTest, TheRunGoesOnAfterAnEmployeeWhoFailed) {
    hire("100", "M", 30);
    hire("200", "M", 30);
    prepare("G", "M01", "Q01");
    database.fail_statement("UPDATE MLQ");
    relabel();

    // The halt ends with the failing statement, and the same text is left on the clipboard.
    EXPECT_THAT(halts(), ElementsAre(EndsWith(desktop.clipboard())));
    EXPECT_THAT(desktop.clipboard(), StartsWith(" UPDATE MLQ  SET MLQ.TIPO_NOM  = 'Q',"));
    EXPECT_THAT(payrolls_in("ACU"), ElementsAre("M01", "Q01"));
}

TEST_F(PayrollChangeTest, AGroupingGoesOnAfterAMemberWhoCouldNotBeRead) {
    hire("100", "M", 30);
    hire("200", "M", 30);
    company.employee_grouping("RUTA", "SUR", {"100", "200"});
    prepare("C", "M01", "Q01");
    glo.AGRUPA_TRA = "RUTA";
    // This breaks the reading of the first member rather than a write, so there is nothing to undo
    // and the run must still reach the second.
    database.fail_statement("FROM EMP WHERE EMPLEADO");
    relabel();

    EXPECT_THAT(halts(), ElementsAre(HasSubstr("fallo provocado")));
    EXPECT_THAT(log(), ElementsAre("Empleado 100 No Actualizado"));
    EXPECT_THAT(payrolls_in("EMP"), ElementsAre("M01", "Q01"));
}

// ---- OCMBNMN_N

TEST_F(PayrollChangeTest, AConceptGroupingLimitsTheTotalsThatMove) {
    hire("100", "M", 30).accumulated("002", {2025, 3, 1}, 50);
    company.concept_grouping("BASE", {"001"});
    const auto before = snapshot();
    glo.SOLOACU = 1;
    glo.AGRUPA = "BASE";
    // Written in lower case on purpose, against "Excluidos" below: the case of the word does not
    // matter.
    glo.USAAGRUPCPT = "incluidos";
    prepare("I", "M01", "Q01");
    relabel();
    EXPECT_THAT(query("SELECT CONCEPTO FROM ACU WHERE TIPO_NOM = 'Q'"), Rows({{"001"}}));

    // Puts the moved row back, so that the second run starts from the same two concepts. With
    // SOLOACU set nothing else has moved and ACU is all there is to restore.
    execute("UPDATE ACU SET TIPO_NOM = 'M'");
    glo.USAAGRUPCPT = "Excluidos";
    relabel();
    EXPECT_THAT(query("SELECT CONCEPTO FROM ACU WHERE TIPO_NOM = 'Q'"), Rows({{"002"}}));
    EXPECT_THAT(tables_changed_since(before), ElementsAre("ACU"));
}

// M01 is left with January and February, and M02 has a January of its own. The copy must keep that
// row with its message and add February with message and state.
TEST_F(PayrollChangeTest, TheCalendarCopyAddsOnlyTheMissingPeriodsWhole) {
    // prepare() names employee 100, who does not exist here. Somebody must be on file, or the run
    // would stop before the calendar; the copy is made although the employee is then not found.
    hire("200", "Q", 15);
    company.payroll("M", "02").period({2025, 1, 1}, {}, {}, {{"MENSAJE", "propio"}});
    execute("DELETE FROM CPR WHERE MES > '02'");
    execute("UPDATE CPR SET MENSAJE = 'feliz', ESTADO = '1' WHERE CLASE_NOM = '01'");
    prepare("I", "M01", "M02");
    glo.ACTCPR = "1";
    relabel();

    EXPECT_THAT(query("SELECT MES, MENSAJE, ESTADO FROM CPR WHERE CLASE_NOM = '02'"),
                Rows({{"01", "propio", ""}, {"02", "feliz", "1"}}));
    EXPECT_THAT(
        log(),
        ElementsAre(
            "Empleado no existe 100",
            StartsWith(" CPR para 2025 MES 01 PERIODO 01 Nomina M02 EXISTE"),
            " Creando CPR para 2025 MES 02 PERIODO 01 Nomina M02 del 01.02.2025 al 28.02.2025"));
}

TEST_F(PayrollChangeTest, AFailedCalendarCopyHaltsNamingItsTableApartFromTheEmployees) {
    hire("200", "Q", 15);
    company.payroll("M", "02").period({2025, 1, 1}, {}, {}, {});
    execute("DELETE FROM CPR WHERE MES > '02'");
    prepare("I", "M01", "M02");
    glo.ACTCPR = "1";
    // Taken after the deletions above, so it holds what the failed copy has to leave behind.
    const auto before = query("SELECT * FROM CPR");
    database.fail_statement("INSERT INTO CPR");
    relabel();

    EXPECT_THAT(halts(), ElementsAre(StartsWith("Error de la base de datos CPR fallo provocado")));
    EXPECT_EQ(query("SELECT * FROM CPR"), before);
}

}  // namespace
}  // namespace rqau
