// The change of company within one database. Today is 7 March 2025.
#include "platform/values/words.h"
#include "support/procedure_test.h"

namespace rqau {
namespace {

Date march(int day) {
    return Date::from(2025, 3, day);
}

// A test hires people in company "01", fills in the window, presses "?Button4" and then reads the
// tables. Three companies exist so that rows of "03" can show what a move from "01" to "02" must
// leave alone.
class CompanyChangeTest : public test::ProcedureTest {
protected:
    CompanyChangeTest() {
        execute("DELETE FROM EPR");
        for (const std::string code : {"01", "02", "03"}) {
            company.add("EPR", {{"CDGCIA", code}, {"DESCRIPCION", "Compañía " + code}});
        }
    }

    test::Company::Employee hire(std::string_view code, test::Fields fields = {}) {
        // The default goes to the front so that a DIVISION given by the test comes later and wins,
        // as for employee 150 in "03".
        fields.insert(fields.begin(), {"DIVISION", "01"});
        return company.hire(code, fields);
    }

    // The window, filled in for a move from "01" to "02".
    test::ScriptedDesktop& window(std::string_view first, std::string_view last,
                                  std::string_view date = "16.03.2025") {
        // Forgetting first keeps the messages of an earlier run out of the next one's. The first
        // employee must be typed before the last, because accepting him proposes him as the last
        // too and would overwrite it.
        desktop.forget();
        return open("Rqau:WinSustPtrTRC")
            .type("?LOC:CIAHASTA", "02")
            .type("?GLO:E_D", first)
            .type("?GLO:E_H", last)
            .type("?LOC:FECHASUSTITUCION", date);
    }
    // Needs set_up_social_security beforehand; without those tables the window refuses to run with
    // novelties.
    void move_with_novelties(std::string_view first, std::string_view last,
                             std::string_view date = "16.03.2025") {
        window(first, last, date).tick("?LOC:GENNVS").press("?Button4");
    }
    // Works on the window already open, so it comes after window(), and the caller still has to
    // press "?Button4".
    test::ScriptedDesktop& to_monthly_payroll() {
        return desktop.tick("?LOC:CHGNOMINA").press("?CallLookup:4").pick("?Browse:1", "02");
    }

    void set_up_payrolls() {
        // Both payrolls need their calendar, or the change of payroll is refused while the change
        // of company goes on.
        company.payroll("01", "01").calendar(2025);
        company.payroll("02", "01", 30).calendar(2025);
    }
    // February and March have calendars 2 and 3; both companies have the entity "EPS".
    void set_up_social_security() {
        company.add("PSS", {{"NOV_INGRESO", "ING"}, {"NOV_RETIRO", "RET"}});
        for (const int month : {2, 3}) {
            // Day 0 of the following month gives the last day of this one, 28 February or 31
            // March.
            company.add("CAT", {{"CNSCAT", month},
                                {"TIPO", "I"},
                                {"ANO", "2025"},
                                {"MES", "0" + std::to_string(month)},
                                {"F_INI", Date::from(2025, month, 1)},
                                {"F_FIN", Date::from(2025, month + 1, 0)}});
        }
        // An enrolment moves from branch "01" to "02" only if its entity is offered there, which
        // makes "EPS" movable and an entity without these rows not.
        offer("EPS", "01");
        offer("EPS", "02");
    }
    void offer(std::string_view entity, std::string_view branch, std::string_view service = "01") {
        company.add("ESV", {{"EMP_SS", entity}, {"SUCURSAL", branch}, {"SERVICIO", service}});
    }
    // The employee must be hired first. The state "R" marks a retired enrolment; the default
    // leaves it active.
    void enrol(std::string_view employee, std::string_view branch = "01", double salary = 1000,
               std::string_view state = "", std::string_view entity = "EPS") {
        company.employee(employee).has("ESE", {{"EMP_SS", entity},
                                               {"SUCURSAL", branch},
                                               {"SERVICIO", "01"},
                                               {"SAL_REP", salary},
                                               {"ESTADO", state}});
    }
    // The rows come sorted by company and not by employee, so a result of "01" and "02" does not
    // tell who moved.
    test::RowList companies_in(const std::string& table) {
        return query("SELECT DIVISION FROM " + table + " ORDER BY DIVISION");
    }
};

TEST_F(CompanyChangeTest, MovesTheEmployeesOfTheOriginAndRecordsIt) {
    company.level("Ccosto", {"10"});
    company.change("DTS", {{"CODIGO", "10"}}, {{"DESCRIPCION", "Tejeduría"}});
    // Of the two accumulated values only the one in "01" moves; the other already belongs to "03"
    // and stays there, although its employee changes company.
    hire("100", {{"CCOSTO", "10"}, {"CDG_CCF", "C1"}})
        .with_salary(750'000)
        .accumulated("001", {2025, 1, 1}, 10)
        .accumulated("001", {2025, 1, 2}, 20, 0, {{"DIVISION", "03"}});
    // Inside the range but in another company, so he stays. The next one is retired and moves all
    // the same, and 300 lies beyond the end of the range.
    hire("150", {{"DIVISION", "03"}});
    hire("200", {{"ESTADO", "R"}});
    hire("300").accumulated("001", {2025, 1, 1}, 30);

    window("100", "200").press("?Button4");

    EXPECT_THAT(query("SELECT DIVISION FROM EMP ORDER BY EMPLEADO"),
                Rows({{"02"}, {"03"}, {"02"}, {"01"}}));
    EXPECT_THAT(query("SELECT DIVISION FROM ACU ORDER BY VALOR"), Rows({{"02"}, {"03"}, {"01"}}));
    // 10:30 is hundredth 3,780,001, and the clock stands still.
    const Date hired = test::Company::hiring_date();
    // The key is the date followed by the hundredth of the day. With the clock standing still the
    // second record would repeat the first key, so it takes the next number, 3780002. Without
    // earlier history the change counts from the hiring date.
    EXPECT_THAT(query("SELECT CNSDTRV, CODIGOENTIDAD, DATOINDICEA, DATOINDICE, FCAMBIO, FVIGENCIA "
                      "FROM DTRV WHERE ENTIDAD = 'EMP' AND INDICE = 'Division' ORDER BY CNSDTRV"),
                Rows({{"202503073780001", "100", "01", "02", hired, march(16)},
                      {"202503073780002", "200", "01", "02", hired, march(16)}}));
    // EMSP keeps the CDG_CCF but neither cost centre nor salary; EMR, checked next, has it the
    // other way round, with the salary and the description of the cost centre as its name.
    EXPECT_THAT(query("SELECT F_SUSTITUCION, DELACIA, ALACIA, DIVISION, CCOSTO, CDG_CCF, SALARIO "
                      "FROM EMSP WHERE EMPLEADO = '100'"),
                Rows({{march(16), "01", "02", "02", "", "C1", 0}}));
    EXPECT_THAT(query("SELECT NOMBRE, SALARIO, DIVISION, CDG_CCF FROM EMR ORDER BY EMPLEADO"),
                Rows({{"Tejeduría", 750'000, "02", ""}, {"", 0, "02", ""}}));
    EXPECT_THAT(messages(), IsEmpty());
    EXPECT_FALSE(log_shown());
    EXPECT_FALSE(desktop.is_open());
}

TEST_F(CompanyChangeTest, FindsEachTablesRowsByItsOwnKey) {
    const std::string long_name = "HISTORIA_DE_LOS_ACUMULADOS_DEL_ANO_2024";
    // The first two names test length and quoting: 39 characters, and a blank that needs quotes or
    // brackets. "AJENA" has a DIVISION and the value 100, but in a column that is no employee key,
    // so it must not be touched.
    const std::pair<std::string, std::string> own_tables[] = {
        {long_name, "EMPLEADO"}, {"\"ACU COPIA\"", "EMPLEADO"}, {"AJENA", "CODIGO"}};
    for (const auto& [table, column] : own_tables) {
        execute(words("CREATE TABLE ", table, " (", column, " VARCHAR(20), DIVISION VARCHAR(2))"));
        execute(words("INSERT INTO ", table, " VALUES ('100', '01')"));
    }
    // The AMA row carries a foreign employee code and can only be found by the person's document,
    // 9100, as the logged UPDATE shows.
    hire("100").has("AMA", {{"EMPLEADO", "otro"}}).has("NAN").has("NVS").has("ACT");
    company.employee("100").has("EMR");

    // The debug tick is what puts the UPDATE statements into the log that the end of this test
    // reads.
    window("100", "100").tick("?LOC:DEBUG").press("?Button4");

    // The braces need elements of one type for the loop to deduce it, hence c_str() beside the
    // literals.
    for (const std::string table : {long_name.c_str(), "[ACU COPIA]", "AMA", "NAN"}) {
        EXPECT_THAT(companies_in(table), Rows({{"02"}})) << table;
    }
    for (const std::string table : {"AJENA", "NVS", "ACT"}) {
        EXPECT_THAT(companies_in(table), Rows({{"01"}})) << table;
    }
    // The run adds a row of its own for the destination and leaves the older one in the origin.
    EXPECT_THAT(companies_in("EMR"), Rows({{"01"}, {"02"}}));
    EXPECT_THAT(log(), Contains(" ACTUALIZANDO  UPDATE dbo.AMA SET DIVISION = '02' WHERE  DIVISION "
                                "= '01' AND  DOCTO_IDENT = '9100'"));
}

TEST_F(CompanyChangeTest, OnlyAccumulatedLeavesTheOtherTables) {
    hire("100").accumulated("001", {2025, 1, 1}, 10).has("MLQ");
    window("100", "100").tick("?GLO:SOLACU").press("?Button4");
    // The tables are joined without a condition, which gives a single row only while each of them
    // holds exactly one.
    EXPECT_THAT(query("SELECT E.DIVISION, A.DIVISION, M.DIVISION FROM EMP E, ACU A, MLQ M"),
                Rows({{"02", "02", "01"}}));
}

TEST_F(CompanyChangeTest, ChainsTheHistoryAndStopsAtADateThatIsNotLater) {
    // The history of 100 starts a day before the substitution of 16 March and can be continued;
    // that of 200 starts on the same day, which is not later, and is refused.
    for (const auto& [code, since] : {std::pair{"100", march(15)}, {"200", march(16)}}) {
        hire(code);
        company.add("DTRV", {{"CNSDTRV", code},
                             {"ENTIDAD", "EMP"},
                             {"INDICE", "Division"},
                             {"CODIGOENTIDAD", code},
                             {"DATOINDICE", "03"},
                             {"FVIGENCIA", since},
                             {"CODIGO", "XY"}});
    }
    hire("300");

    window("100", "300").press("?Button4");

    // The refusal ends the run, so 300 is never reached, while 100, already done, keeps its new
    // company.
    EXPECT_THAT(query("SELECT DIVISION FROM EMP ORDER BY EMPLEADO"),
                Rows({{"02"}, {"01"}, {"01"}}));
    // The old value is "03", taken from the last history record and not from the employee, who was
    // in "01". The date of change and CODIGO come from that record too.
    EXPECT_THAT(query("SELECT DATOINDICEA, FCAMBIO, CODIGO FROM DTRV WHERE DATOINDICE = '02'"),
                Rows({{"03", march(15), "XY"}}));
    const std::string line = " Empleado 200 No Actualizado - Revise errores";
    EXPECT_THAT(messages(), ElementsAre("Fecha Invalida  - Menor Que Vigencia Anterior ",
                                        "Errores al Hacer la sustitucion:|||" + line));
    EXPECT_EQ(desktop.clipboard(), line);
    EXPECT_TRUE(log_shown());
    EXPECT_FALSE(desktop.is_open());
}

TEST_F(CompanyChangeTest, CountsTheDaysOfBothNovelties) {
    set_up_social_security();
    const struct {
        const char* code;
        const char* date;
        Date seniority;
        // Months count 30 days and the day of the move counts in both novelties: for the 16th, 16
        // days of retirement and 30 - 16 + 1 = 15 of ingress. Seniority from 10 March leaves 16 -
        // 10 + 1 = 7, day 31 counts as 30, and 10 February gives 10 and 21 although that month has
        // 28 days.
        int retirement, ingress;
    } cases[] = {{"1", "16.03.2025", Date::from(2020, 1, 1), 16, 15},
                 {"2", "16.03.2025", march(10), 7, 15},
                 {"3", "31.03.2025", Date::from(2020, 1, 1), 30, 1},
                 {"4", "10.02.2025", Date::from(2020, 1, 1), 10, 21}};
    for (const auto& [code, date, seniority, retirement, ingress] : cases) {
        hire(code, {{"F_ANTIGUEDAD", seniority}});
        enrol(code);
        move_with_novelties(code, code, date);
        EXPECT_THAT(query("SELECT COD_NOVEDAD, SUCURSAL, DIAS FROM NVS WHERE DOCTO_IDENT = '9" +
                          std::string(code) + "' ORDER BY CNSNVS"),
                    Rows({{"RET", "01", retirement}, {"ING", "02", ingress}}))
            << code;
    }
}

TEST_F(CompanyChangeTest, MovesAPersonsEnrolmentsOnceAndOnlyWhereTheBranchExists) {
    set_up_social_security();
    hire("100");
    // Two codes with the same document are one person. Enrolments hang on the document, so the
    // second code must not move or report them again.
    hire("200", {{"DOCTO_IDENT", "9100"}});
    enrol("100");
    enrol("100", "01", 1000, "", "OTRA");

    move_with_novelties("100", "200");

    // "OTRA" is not offered in branch "02", so it stays in "01" as retired and has no ingress
    // below. The company changes in both rows.
    EXPECT_THAT(query("SELECT EMP_SS, SUCURSAL, ESTADO, F_VIGENCIA, DIVISION FROM ESE ORDER BY 1"),
                Rows({{"EPS", "02", "", march(16), "02"}, {"OTRA", "01", "R", kNull, "02"}}));
    EXPECT_THAT(query("SELECT COD_NOVEDAD, EMP_SS, SUCURSAL FROM NVS ORDER BY CNSNVS"),
                Rows({{"RET", "EPS", "01"}, {"RET", "OTRA", "01"}, {"ING", "EPS", "02"}}));
}

TEST_F(CompanyChangeTest, ARepeatAfterAFailureBetweenTwoCodesReportsThePersonOnce) {
    set_up_social_security();
    hire("100");
    hire("200", {{"DOCTO_IDENT", "9100"}});
    enrol("100");
    // The second insert belongs to code 200, so the run breaks off after 100 is committed and the
    // enrolment already moved.
    database.fail_statement("INSERT INTO EMSP", 2);
    move_with_novelties("100", "200");
    ASSERT_THAT(companies_in("EMP"), Rows({{"01"}, {"02"}}));

    move_with_novelties("100", "200");

    // The repeat has only 200 left to move and finds the person's enrolment in the destination, so
    // the novelties remain one retirement and one ingress.
    EXPECT_THAT(companies_in("EMP"), Rows({{"02"}, {"02"}}));
    EXPECT_THAT(query("SELECT COD_NOVEDAD, SUCURSAL FROM NVS ORDER BY CNSNVS"),
                Rows({{"RET", "01"}, {"ING", "02"}}));
}

TEST_F(CompanyChangeTest, MakesOneEnrolmentOfThoseInSeveralBranches) {
    set_up_social_security();
    // A column that exists only in this test shows that the values are copied by the columns the
    // table really has. It is filled with the branch below, so each result tells which row it came
    // from.
    execute("ALTER TABLE ESE ADD CARNE VARCHAR(10)");
    for (const char* code : {"1", "2", "3"}) hire(code);
    // The active one gives its values to the row that the destination has.
    enrol("1", "01", 11, "R");
    enrol("1", "02", 12, "R");
    enrol("1", "03", 13);
    // Of two active ones, the origin's moves.
    enrol("2", "01", 21);
    enrol("2", "03", 23);
    // With none active and none in the origin, the last.
    enrol("3", "03", 33, "R");
    enrol("3", "04", 34, "R");
    execute("UPDATE ESE SET CARNE = SUCURSAL");

    move_with_novelties("1", "3");

    // Person 1 keeps the row of branch "02", but its 12 gives way to 13 and card "03" from the
    // active one. Person 2 moves 21 from the origin, and person 3 takes 34, the last.
    EXPECT_THAT(query("SELECT SUCURSAL, SAL_REP, CARNE, DIVISION FROM ESE WHERE ESTADO = '' "
                      "ORDER BY DOCTO_IDENT"),
                Rows({{"02", 13, "03", "02"}, {"02", 21, "01", "02"}, {"02", 34, "04", "02"}}));
    // The 21 and the 34 are missing because those rows themselves moved; the 13 remains because it
    // was copied into a row that existed.
    EXPECT_THAT(query("SELECT SAL_REP FROM ESE WHERE ESTADO = 'R' ORDER BY SAL_REP"),
                Rows({{11}, {13}, {23}, {33}}));
    EXPECT_THAT(query("SELECT SALARIO FROM NVS WHERE COD_NOVEDAD = 'ING' ORDER BY SALARIO"),
                Rows({{13}, {21}, {34}}));
}

TEST_F(CompanyChangeTest, ChangesThePayrollBetweenTheTwoNovelties) {
    set_up_payrolls();
    set_up_social_security();
    for (const char* code : {"100", "200"}) {
        hire(code)
            .with_salary(500)
            .accumulated("001", {2025, 1, 1}, 300)
            .accumulated("001", {2025, 1, 2}, 400);
    }
    enrol("200");

    window("100", "200").tick("?LOC:GENNVS");
    to_monthly_payroll().press("?Button4");

    // The salary of 500 doubles in the monthly payroll, and 300 and 400 merge into one value of
    // 700. Had they stayed apart, the join would give two rows for each employee.
    EXPECT_THAT(query("SELECT E.TIPO_NOM, H.SALARIO, A.VALOR, A.DIVISION FROM EMP E, HSL H, ACU A "
                      "WHERE H.EMPLEADO = E.EMPLEADO AND A.EMPLEADO = E.EMPLEADO"),
                Rows({{"02", 1000, 700, "02"}, {"02", 1000, 700, "02"}}));
    // The order is the point: retirement is written under payroll "01", then the payroll changes,
    // then ingress is written under "02". Only 200 is enrolled, so there is a single pair.
    EXPECT_THAT(query("SELECT COD_NOVEDAD, TIPO_NOM, DIVISION FROM NVS ORDER BY CNSNVS"),
                Rows({{"RET", "01", "02"}, {"ING", "02", "02"}}));
    EXPECT_THAT(query("SELECT DISTINCT TIPO_NOM FROM EMSP"), Rows({{"01"}}));
}

TEST_F(CompanyChangeTest, ARefusedPayrollChangeDoesNotStopIt) {
    // Neither payroll gets a calendar here, which is what makes the change refused.
    company.payroll("01", "01");
    company.payroll("02", "01", 30);
    hire("100");
    window("100", "100");
    to_monthly_payroll().press("?Button4");
    EXPECT_THAT(messages(), ElementsAre("NO hay Calendario de Procesos"));
    EXPECT_THAT(query("SELECT DIVISION, TIPO_NOM FROM EMP"), Rows({{"02", "01"}}));
}

// A refused lookup in the window is told, and the code is accepted again before the run; the run
// speaks of no success, but it is no failure of its own, so each employee still changes company and
// payroll.
TEST_F(CompanyChangeTest, AfterALookupRefusedInTheWindowItChangesEveryoneButSaysNoFinish) {
    set_up_payrolls();
    set_up_social_security();
    hire("100").with_salary(500);
    hire("200").with_salary(500);
    // Must be on before the run, since the check below looks for a text among all those shown and
    // not only the final one.
    desktop.keep_shown();
    // Set before the window opens, so that it hits the lookup made when the employee is typed; the
    // assertion below makes sure that it did.
    database.fail_statement("SELECT TOP 1 * FROM EMP WHERE EMPLEADO");
    window("100", "200").tick("?LOC:GENNVS");
    ASSERT_TRUE(database.failed());
    // The first press only sends the focus back to the refused field, and nobody has moved yet.
    EXPECT_EQ(to_monthly_payroll().press("?Button4").focused(), "?GLO:E_D");
    EXPECT_THAT(query("SELECT DIVISION FROM EMP"), Rows({{"01"}, {"01"}}));
    // Accepted, the first employee proposes himself as the last.
    desktop.press("?GLO:E_D").type("?GLO:E_H", "200").press("?Button4");

    EXPECT_THAT(halts(), SizeIs(1));
    EXPECT_THAT(messages(), IsEmpty());
    EXPECT_THAT(query("SELECT DIVISION, TIPO_NOM FROM EMP"), Rows({{"02", "02"}, {"02", "02"}}));
    EXPECT_THAT(desktop.shown(), Not(Contains(HasSubstr("fin proceso"))));

    // The next run answers for itself alone.
    hire("300").with_salary(500);
    window("300", "300");
    to_monthly_payroll().press("?Button4");
    EXPECT_THAT(desktop.shown(), Contains(HasSubstr("fin proceso")));
}

// What it changed is committed, but the word of success waits until it is on disk.
TEST_F(CompanyChangeTest, AFailedSyncIsToldAndNotCalledFinished) {
    hire("100");
    desktop.keep_shown();
    database.fail_statement("SYNC");
    window("100", "100").press("?Button4");
    EXPECT_THAT(halts(), ElementsAre(HasSubstr(database.kInjected)));
    EXPECT_THAT(companies_in("EMP"), Rows({{"02"}}));
    EXPECT_THAT(desktop.shown(), Not(Contains(HasSubstr("fin proceso"))));
}

TEST_F(CompanyChangeTest, AFailedWriteLeavesTheEmployeeAsHeWas) {
    set_up_payrolls();
    set_up_social_security();
    hire("100").with_salary(500).accumulated("001", {2025, 1, 1}, 300);
    enrol("100");
    const auto before = snapshot();

    // Each round lets a later write fail, until a run needs fewer than nth writes and succeeds,
    // which ends the loop. A failed round leaves the data as it was, so the next one repeats the
    // same writes and no position is skipped.
    for (int nth = 1;; ++nth) {
        window("100", "100").tick("?LOC:GENNVS");
        to_monthly_payroll();
        // Armed only after the window is filled in, so that the count begins with the writes of
        // the run.
        database.fail_write(nth);
        desktop.press("?Button4");
        if (!database.failed()) break;
        halts();
        ASSERT_THAT(changes_since(before), IsEmpty()) << nth;
        ASSERT_THAT(messages(), ElementsAre(AllOf(StartsWith("Errores al Hacer la sustitucion:|"),
                                                  HasSubstr(database.kInjected))));
    }
    EXPECT_THAT(query("SELECT DIVISION, TIPO_NOM FROM EMP"), Rows({{"02", "02"}}));
}

TEST_F(CompanyChangeTest, EachFailureTakesTheErrorExitWithItsOwnLine) {
    set_up_social_security();
    hire("100");
    enrol("100");
    const auto before = snapshot();
    // Each case names a piece of the statement, which of its occurrences fails, the start of the
    // line reported and how many halts are told besides the final message.
    const struct {
        const char* statement;
        int nth;
        const char* line;
        int halts;
    } cases[] = {{"SELECT COUNT(1)", 1, "", 1},
                 {"ORDER BY EMP.EMPLEADO", 1, "", 1},
                 {"DTRV.ENTIDAD", 1, " Empleado 100 No Actualizado", 1},
                 {"SYSCOLUMNS SC, SYSOBJECTS", 1, " Empleado 100 No Actualizado", 1},
                 {"ORDER BY ESE.EMP_SS", 1, " ERROR ABRIENDO ESE DEL EMPLEADO 100 ", 0},
                 {"INSERT INTO EMSP", 1, "ERROR CREANDO EMSP EN DESTINO EMPLEADO 100", 0},
                 {"UPDATE dbo.MLQ", 1, " Error en tabla MLQ EMPLEADO  UPDATE dbo.MLQ SET", 0},
                 {"AND ESE.SERVICIO", 1, " ERROR VERIFICANDO ESE DEL EMPLEADO 100 ", 0},
                 {"UPDATE ESE SET", 2, " ERROR REGRABANDO ESE DEL EMPLEADO 100 ", 0}};
    for (const auto& failure : cases) {
        SCOPED_TRACE(failure.statement);
        window("100", "100").tick("?LOC:GENNVS");
        // Set after the window is open, so that the failure hits the run and not a similar
        // statement of the opening.
        database.fail_statement(failure.statement, failure.nth);
        desktop.press("?Button4");
        EXPECT_THAT(halts(), SizeIs(failure.halts));
        EXPECT_THAT(messages(),
                    ElementsAre(HasSubstr(std::string(database.kInjected) + "|" + failure.line)));
        EXPECT_THAT(log().back(), StartsWith("Se Presentaron Errores al Hacer la sustitucion:|"));
        ASSERT_THAT(changes_since(before), IsEmpty());
    }
}

TEST_F(CompanyChangeTest, DoesNotRunWithoutItsTableList) {
    hire("100").has("MLQ");
    // The list of tables is read on opening and, if that failed, again at the button, so the
    // failure is set twice and two halts follow. Without the list even EMP stays, for a move would
    // leave tables such as MLQ behind.
    database.fail_statement("SYSTYPES ST");
    window("100", "100");
    database.fail_statement("SYSTYPES ST");
    desktop.press("?Button4");
    EXPECT_THAT(halts(), SizeIs(2));
    EXPECT_THAT(companies_in("EMP"), Rows({{"01"}}));

    // Nothing fails now: the same window reads the list at last and runs.
    desktop.press("?Button4");
    EXPECT_THAT(companies_in("MLQ"), Rows({{"02"}}));
}

TEST_F(CompanyChangeTest, RefusesWhatIsMissingAndStaysOpen) {
    hire("100");
    offer("EPS", "01");
    // A row for branch "02" does exist, but of another entity and service, so it does not satisfy
    // the check of ESV.
    offer("AFP", "02", "02");
    const auto before = snapshot();

    move_with_novelties("100", "100");
    Lines captions;
    for (const auto& box : desktop.message_boxes()) captions.push_back(box.caption);
    // One press tells all that is missing, not just the first thing.
    EXPECT_THAT(captions, ElementsAre("Revise CAT", "Revise PSS", "Revise TABLA ESV", "Revise"));

    // Without novelties their tables no longer matter. Two refusals remain: a payroll change with
    // no payroll chosen, and then "99", which is none of the three companies.
    desktop.forget().tick("?LOC:GENNVS", false).tick("?LOC:CHGNOMINA").press("?Button4");
    desktop.tick("?LOC:CHGNOMINA", false).type("?LOC:CIAHASTA", "99").press("?Close");
    desktop.press("?Button4");
    EXPECT_THAT(messages(), AllOf(SizeIs(2), Each("Diligencie Campos de la Pantalla")));
    EXPECT_THAT(changes_since(before), IsEmpty());

    // The refusals left the window usable, so correcting the one field is enough.
    desktop.type("?LOC:CIAHASTA", "02").press("?Button4");
    EXPECT_THAT(companies_in("EMP"), Rows({{"02"}}));
}

TEST_F(CompanyChangeTest, OffersTheOriginsEmployeesAndSaysWhenTheRangeHasNone) {
    hire("100");
    hire("200", {{"DIVISION", "03"}});

    open("Rqau:WinSustPtrTRC").type("?LOC:CIAHASTA", "02").press("?CallLookup:6");
    // Only 100 is offered, since 200 belongs to "03".
    EXPECT_EQ(desktop.row_count("?Browse:1"), 1);
    desktop.pick("?Browse:1", "100");
    EXPECT_EQ(desktop.text("?GLO:E_H"), "100");
    EXPECT_EQ(desktop.text("?LOC:DESCIAH"), "Compañía 02");
    EXPECT_FALSE(desktop.enabled("?GLO:TIPO_NOM_H"));
    EXPECT_TRUE(published_glo().CLASIFICAEMP.blank());

    // No employee of the origin is in the range now, so the run stops after writing its parameters
    // and the reason to the log, which is then shown.
    desktop.type("?GLO:E_D", "200").press("?Button4");
    EXPECT_THAT(
        log(),
        ElementsAre(
            "Para El Proceso de Sustitucion Patronal - Rqau:WinSustPtrTRC 07.03.2025 Depuracion? 0",
            HasSubstr("El Usuario"), "        Parametros LOC:CHGNOMINA 0 LOC:GENNVS 0 GLO:SOLACU 0",
            EndsWith("'01' ORDER BY EMP.EMPLEADO  no existen empleados proceso no continuado")));
    EXPECT_TRUE(log_shown());
}

}  // namespace
}  // namespace rqau
