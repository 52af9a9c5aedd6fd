/*
 * Exercises the substitution window from end to end: rows are put into the origin through company
 * and into the destination through other.company, the window is run, and both databases are read
 * back. Snapshots are taken after the set-up and before the run, so that the set-up does not count
 * as a change. The cases cover what is carried, renumbered, retired, skipped or refused, and what
 * the user and the log are told. The last fixture repeats the move in both directions with the
 * second company held in a file.
 */
#include "suite/framework/cipher.h"
#include "two_companies_test.h"

namespace rqau::substitution {
namespace {

class SubstitutionTest : public TwoCompaniesTest {};

TEST_F(SubstitutionTest, AnEmployeeArrivesWholeAndIsRetiredInTheOrigin) {
    // Both sides get the extra column, because a destination that lacks a column of the origin
    // stops the run. The values written to it below must arrive although the program's own table
    // definitions need not know it.
    for (db::Connection* in : {&origin, &destination}) {
        for (const char* table : {"EMP", "MLQ", "GRF"}) {
            in->execute("ALTER TABLE " + std::string(table) + " ADD EXTRA VARCHAR(10)");
        }
    }
    hire_with_everything(company, "100");
    // A null must not turn into an empty text, and the apostrophe would end an SQL literal early
    // if the name were pasted in without escaping.
    company.employee("100").has("NVN").with({{"TELEFONO", kNull}, {"APELLIDO", "D'Muñoz"}});
    execute("UPDATE EMP SET EXTRA = 'añadida'");
    execute("UPDATE MLQ SET EXTRA = 'otra', VALOR = NULL");
    const Lines rows = carried_rows(origin);
    // Fixes the size of the sample, so that the later comparison of both sides cannot pass with
    // two empty lists.
    ASSERT_THAT(rows, SizeIs(46));
    const auto before = snapshot();
    const auto other_before = other.snapshot();

    substitute("100", "100");

    EXPECT_THAT(
        messages(),
        ElementsAre("Termino de grabar datos del Empleado 100 al 100 en la base de datos destino",
                    "CALENDARIO DE de Seguridad Social NO ENCONTRADO ",
                    "Diligencie Parámetros de Seguridad Social",
                    "Proceso de sustitucio Finalizado 100 al 100"));
    EXPECT_THAT(desktop.titles(),
                ElementsAre("Sustitucion Patronal", "Copiar tablas de sustitucion a Destino",
                            "Complementa Sustitucion"));
    EXPECT_FALSE(desktop.is_open());
    EXPECT_EQ(carried_rows(destination), rows);
    EXPECT_THAT(other.snapshot().tables_changed_since(other_before), SizeIs(47));  // and CNS
    // The origin keeps the employee's rows; it only marks him and his enrolment and gains the
    // record of the substitution.
    EXPECT_THAT(tables_changed_since(before), ElementsAre("EMP", "EMSP", "ESE"));
    // The retirement falls on the day before the substitution: 6 March for a start on 7 March.
    EXPECT_THAT(query("SELECT ESTADO, F_RETIRO FROM EMP"), Rows({{"R", march(6)}}));
    EXPECT_THAT(query("SELECT EMPLEADO, F_SUSTITUCION, DELACIA, ALACIA, NOMBRE FROM EMSP"),
                Rows({{"100", march(7), "01", "02", "Nombre100"}}));

    EXPECT_TRUE(log_shown());
    EXPECT_EQ(log().at(0),
              "Para El Proceso de Sustitucion Patronal - Rqau:WinSustPtr 07.03.2025 Depuracion? 0");
    // NOLINTBEGIN(bugprone-suspicious-missing-comma): the first line is too long for one literal
    EXPECT_THAT(log(), testing::IsSupersetOf<std::string>(
                           {" ****IR A MOVER REGISTRO DEL EMPLEADO 100 BASE DE DATOS empresa-02 DE "
                            "LA TABLA ESE CAMPO 9100",
                            " SELECT * FROM EMPB  WHERE EMPLEADO = '100'",
                            " GRABANDO LIB N_PRESTAMOS P100 DEL EMPLEADO 100",
                            " BORRANDO DESTINO  DELETE FROM ORD WHERE OFICIO = '100'",
                            " MODIFICANDO EL ESTADO DEL EMPLEADO 100 FECHA RETIRO 06.03.2025"}));
    // NOLINTEND(bugprone-suspicious-missing-comma)
}

TEST_F(SubstitutionTest, TheDestinationsOwnPeopleAreUntouched) {
    hire_with_everything(company, "100");
    hire_with_everything(company, "300");
    hire_with_everything(other.company, "200");
    other.company.add("NVS", {{"DOCTO_IDENT", "200"}});
    // The first of the moved ones already works there too, under another code.
    other.company.hire("777", {{"DOCTO_IDENT", "9100"}});
    // The enrolment has the same document as the one that employee 100 brings but another entity,
    // so both must end up side by side.
    enrol(other.company, "9100", "PROPIA");
    set_up_social_security();
    const auto before = other.snapshot();

    substitute_with_novelties("100", "300");

    // A line without the plus would mean that a row of the destination was removed or altered.
    EXPECT_THAT(other.snapshot().changes_since(before), Each(StartsWith("+")));
    EXPECT_THAT(other.query("SELECT EMPLEADO FROM MLQ ORDER BY EMPLEADO"),
                Rows({{"100"}, {"200"}, {"300"}}));
}

TEST_F(SubstitutionTest, LoansGetNewNumbersThatTheirRowsFollow) {
    // The counter continues from the destination's own row: 36 is the last number used, so the
    // first loan gets the year 2025 followed by 37 in eight digits, 202500000037.
    other.company.add("CNS", {{"MODULO_", "TNP"}, {"CONSECUTIVO", 36}});
    auto employee = company.hire("100");
    // CLASE_PRE repeats the old number, and the month or concept differs per loan, so the rows can
    // still be told apart once N_PRESTAMO has changed.
    for (const auto& [number, month] : {std::pair{"A", "01"}, {"B", "02"}}) {
        employee.has("MSP", {{"N_PRESTAMO", number}, {"CLASE_PRE", number}})
            .has("PCD", {{"N_PRESTAMO", number}, {"MES_PRO", month}})
            .has("LIB", {{"N_PRESTAMO", number}, {"CONCEPTO", month}});
    }
    // SUELTA belongs to no loan in MSP, so that row is not carried, as the two rows expected from
    // LIB show. The number in MLQ is not treated as a reference to a loan and stays A.
    employee.has("LIB", {{"N_PRESTAMO", "SUELTA"}}).has("MLQ", {{"N_PRESTAMO", "A"}});
    employee.has("APE").has("AXE").has("NVP");

    substitute("100", "100");

    EXPECT_THAT(other.query("SELECT CLASE_PRE, N_PRESTAMO FROM MSP ORDER BY CLASE_PRE"),
                Rows({{"A", "202500000037"}, {"B", "202500000038"}}));
    for (const char* sql : {"SELECT MES_PRO, N_PRESTAMO FROM PCD ORDER BY MES_PRO",
                            "SELECT CONCEPTO, N_PRESTAMO FROM LIB ORDER BY CONCEPTO"}) {
        EXPECT_THAT(other.query(sql), Rows({{"01", "202500000037"}, {"02", "202500000038"}}));
    }
    // The join has no condition, so a single result row also proves that each of the four tables
    // holds exactly one row.
    EXPECT_THAT(
        other.query("SELECT MLQ.N_PRESTAMO, N_AUSENCIA, N_AUXILIO, NUMERO FROM MLQ, APE, AXE, NVP"),
        Rows({{"A", "202500000001", "202500000001", "202500000001"}}));
    // Counters that were not there yet are created in the destination, starting at 1; the origin's
    // CNS is not used for the new numbers.
    EXPECT_THAT(other.query("SELECT MODULO_ FROM CNS ORDER BY MODULO_"),
                Rows({{"TNAP"}, {"TNAX"}, {"TNNP"}, {"TNP"}}));
    EXPECT_EQ(count("CNS"), 0);
}

TEST_F(SubstitutionTest, LoansThatShareANumberKeepTheirOwnRows) {
    for (const char* code : {"100", "200"}) company.hire(code).has("MSP", {{"N_PRESTAMO", "A"}});
    company.hire("300");  // has no loan of his own, and pays the first one's
    for (const char* code : {"100", "200", "300"}) {
        company.employee(code).has("LIB", {{"N_PRESTAMO", "A"}}).has("PCD", {{"N_PRESTAMO", "A"}});
    }

    substitute("100", "300");

    for (const std::string table : {"LIB", "PCD"}) {
        // An employee's own loan wins over another with the same old number: 100 and 200 get
        // different new numbers. Employee 300 has no loan A of his own, so his rows follow the
        // first one, that of 100.
        EXPECT_THAT(
            other.query("SELECT EMPLEADO, N_PRESTAMO FROM " + table + " ORDER BY EMPLEADO"),
            Rows({{"100", "202500000001"}, {"200", "202500000002"}, {"300", "202500000001"}}));
    }
}

TEST_F(SubstitutionTest, APersonIsMovedOnceHoweverHisDocumentIsSpelt) {
    if (test::TestDatabase::server_configured()) GTEST_SKIP();
    for (const char* table : {"EMP", "ESE", "ESR"}) {
        // With these columns ignoring case, pa1, Pa1 and PA1 are one key to the database, so a
        // program that compared them exactly would try to insert the person again.
        database.ignore_case_in(table);
        other.database.ignore_case_in(table);
    }
    set_up_social_security();
    company.hire("100", {{"DOCTO_IDENT", "pa1"}});
    company.hire("200", {{"DOCTO_IDENT", "Pa1"}});
    other.company.hire("777", {{"DOCTO_IDENT", "PA1"}});
    for (test::Company* in : {&company, &other.company}) {
        enrol(*in, "PA1", "EPS");
        in->add("ESR", {{"DOCTO_IDENT", "PA1"}});
    }

    substitute_with_novelties("100", "200");

    // The unconditional join yields one row only if ESE, ESR and NVS hold one each; a second
    // enrolment or novelty for the same person would multiply it.
    EXPECT_THAT(other.query("SELECT ESE.EMP_SS, COD_NOVEDAD FROM ESE, ESR, NVS"),
                Rows({{"EPS", "ING"}}));
}

TEST_F(SubstitutionTest, EachEmployeeKeepsHisCurrentSalary) {
    // Salary rows that are already in the destination make its row numbers differ from the
    // origin's, so a CNSHSL copied as it stands would not lead to the moved row.
    other.company.hire("1").with_salary(1).with_salary(2).with_salary(3);
    // The current row is neither the first of its date nor the last one.
    company.hire("100").with_salary(10, march(1)).with_salary(20, march(1));
    company.add("HSL", {{"EMPLEADO", "100"}, {"F_AUMENTO", march(1)}, {"SALARIO", 30.0}});
    // A stale pointer: the first row of the date counts.
    company.hire("200")
        .with_salary(40)
        .with_salary(50, march(2))
        .with_salary(60, march(2))
        .with({{"CNSHSL", 999}});
    // Neither the pointer nor the date leads to a salary row here. The pointer is then carried as
    // it is, 888, and the employee is missing from the list of current salaries.
    company.hire("300").with_salary(70).with({{"CNSHSL", 888}, {"F_ULT_SALAR", march(3)}});

    substitute("100", "300");

    EXPECT_THAT(other.query(kCurrentSalaries), Rows({{"1", 3}, {"100", 20}, {"200", 50}}));
    EXPECT_THAT(other.query("SELECT CNSHSL FROM EMP WHERE EMPLEADO = '300'"), Rows({{888}}));
}

TEST_F(SubstitutionTest, NoveltiesAreWrittenOnceForEveryEnrolmentOfAPerson) {
    set_up_social_security();
    company.hire("100", {{"CCOSTO", "C1"}, {"NROCONTRATO", "K1"}, {"SUCURSAL", "banco"}});
    // Employees 100 and 101 are one person with one document, so the novelties are written once
    // and take the cost centre of the first, C1.
    company.hire("101", {{"DOCTO_IDENT", "9100"}, {"CCOSTO", "C2"}});
    // His start within the month shortens the days worked in the origin: from 11 to 20 March is 10
    // days, where the others count 20 from the first of the month.
    company.hire("200", {{"F_ANTIGUEDAD", march(11)}});
    enrol(company, "9100", "EPS", {{"SAL_FIJO", 1}});
    // An enrolment that is already retired still gets its novelties, and it arrives in the
    // destination still retired.
    enrol(company, "9100", "AFP", {{"ESTADO", "R"}, {"SUCURSAL", "07"}});
    enrol(company, "9200", "EPS");

    substitution("100", "200")
        .type("?LOC:FECHASUSTITUCION", "21.03.2025")
        .type("?LOC:FECHARETIRO", "20.03.2025")
        .tick("?LOC:GENNVS")
        .press("?Button4");

    const char* sql =
        "SELECT DOCTO_IDENT, EMP_SS, SUCURSAL, COD_NOVEDAD, F_INI, DIAS, CCOSTO, NROCONTRATO,"
        " SAL_FIJO FROM NVS ORDER BY DOCTO_IDENT, EMP_SS";
    // The days run to the 30th with both ends counted: 21 to 30 March is 10. The branch comes from
    // the enrolment, 07 or the default 01, and not from the employee's own SUCURSAL. The contract
    // and the fixed salary mark appear only in the origin's rows.
    EXPECT_THAT(other.query(sql), Rows({{"9100", "AFP", "07", "ING", march(21), 10, "C1", "", 0},
                                        {"9100", "EPS", "01", "ING", march(21), 10, "C1", "", 0},
                                        {"9200", "EPS", "01", "ING", march(21), 10, "", "", 0}}));
    EXPECT_THAT(query(sql), Rows({{"9100", "AFP", "07", "RET", march(20), 20, "C1", "K1", 0},
                                  {"9100", "EPS", "01", "RET", march(20), 20, "C1", "K1", 1},
                                  {"9200", "EPS", "01", "RET", march(20), 10, "", "", 0}}));
    // DISTINCT leaves one row only if the three novelties agree in these columns; the employee
    // code stays blank because the novelty belongs to the person.
    EXPECT_THAT(query("SELECT DISTINCT ANO, MES, CNSCAT, TIPO_PLANILLA, SALARIO, VALOR, USUARIO,"
                      " EMPLEADO FROM NVS"),
                Rows({{"2025", "03", 3, "I", 1000, 1000, "ana", ""}}));
    EXPECT_EQ(count("ESE WHERE ESTADO = 'R'"), 3);
    EXPECT_THAT(other.query("SELECT ESTADO FROM ESE ORDER BY DOCTO_IDENT, EMP_SS"),
                Rows({{"R"}, {""}, {""}}));
}

TEST_F(SubstitutionTest, A31stCountsAsThe30thInTheNoveltiesOnly) {
    set_up_social_security();
    company.hire("100");
    enrol(company, "9100", "EPS");
    substitution("100", "100")
        .type("?LOC:FECHASUSTITUCION", "31.03.2025")
        .type("?LOC:FECHARETIRO", "31.03.2025")
        .tick("?LOC:GENNVS")
        .press("?Button4");
    // The new employer's novelty keeps the real date, 31 March, but its days count from the 30th:
    // 30 - 30 + 1 = 1.
    EXPECT_THAT(other.query("SELECT F_INI, DIAS FROM NVS"), Rows({{march(31), 1}}));
    // The old employer's novelty is dated the 30th and counts 30 days, while the employee's own
    // F_RETIRO keeps the 31st.
    EXPECT_THAT(query("SELECT F_INI, DIAS, F_RETIRO FROM NVS, EMP"),
                Rows({{march(30), 30, march(31)}}));
}

TEST_F(SubstitutionTest, RetiredEmployeesMoveOnRequestButNeverTwice) {
    company.hire("100");
    company.hire("200").retired(Date::from(2024, 5, 1));
    substitute("100", "200");
    EXPECT_THAT(other.query("SELECT EMPLEADO FROM EMP"), Rows({{"100"}}));

    // The second run covers the same range: 100 is recognised as already moved, and 200 comes
    // along only because the check for retired employees is ticked.
    substitution("100", "200").tick("?LOC:RETIRADOS").press("?Button4");
    EXPECT_THAT(log(), Contains(" Empleado 100 ya sustituido - No se copia"));
    EXPECT_THAT(other.query("SELECT EMPLEADO, ESTADO FROM EMP"), Rows({{"100", ""}, {"200", "R"}}));
    // Joining with EMSP shows that both have a substitution record. Whoever was retired beforehand
    // keeps his old date instead of getting 6 March.
    EXPECT_THAT(query("SELECT F_RETIRO FROM EMP, EMSP WHERE EMP.EMPLEADO = EMSP.EMPLEADO ORDER BY "
                      "EMP.EMPLEADO"),
                Rows({{march(6)}, {Date::from(2024, 5, 1)}}));

    // Nobody is left to move, which goes to the log and brings up no message.
    substitution("100", "200").tick("?LOC:RETIRADOS").press("?Button4");
    EXPECT_THAT(messages(), IsEmpty());
    EXPECT_THAT(log().back(), EndsWith("  no existen empleados proceso no continuado"));
}

TEST_F(SubstitutionTest, OnlyAccumulatedAddsThemBesideTheDestinations) {
    company.hire("100").with_salary(5).accumulated("001", {2025, 1}, 700);
    // The destination already knows this employee and has another month for him, so the copy must
    // add January without touching February.
    other.company.hire("100").accumulated("001", {2025, 2}, 800);
    const auto before = snapshot();
    const auto other_before = other.snapshot();
    glo.SOLACU = 1;  // the window opens with the list that the check shows

    substitute("100", "100");
    EXPECT_THAT(messages(), Contains("Proceso de copiad de Acumulados Terminado"));
    // One added line proves that the salary row and the employee himself stayed behind; in this
    // mode the origin is not retired either.
    EXPECT_THAT(other.snapshot().changes_since(other_before), ElementsAre(StartsWith("+ACU")));
    EXPECT_THAT(changes_since(before), IsEmpty());

    // Repeating the copy meets the key that the first run wrote. The accumulated rows are not
    // replaced here, so the run ends with the duplicate and both values remain as they were.
    substitute("100", "100");
    EXPECT_THAT(messages(),
                ElementsAre(HasSubstr("de la tabla ACU :|Llave duplicada"), kNotFinished));
    EXPECT_THAT(other.query("SELECT VALOR FROM ACU ORDER BY MES"), Rows({{700}, {800}}));
}

TEST_F(SubstitutionTest, OnlyAccumulatedAfterALookupRefusedInTheWindowSaysNoFinish) {
    company.hire("100").accumulated("001", {2025, 1}, 700);
    glo.SOLACU = 1;
    // Makes one lookup of the company fail while the window checks its fields.
    database.fail_statement("SELECT TOP 1 * FROM CIA WHERE CODIGO");
    substitute("100", "100");
    EXPECT_THAT(desktop.focused(), testing::StrCaseEq("?LOC:CIADESDE"));  // names match in any case
    EXPECT_THAT(other.query("SELECT VALOR FROM ACU"), IsEmpty());
    // The lookup works on the second attempt and the rows are copied, but the earlier failure
    // still shows as a halt and suppresses the closing message.
    desktop.press("?LOC:CIADESDE").press("?Button4");
    EXPECT_THAT(halts(), SizeIs(1));
    EXPECT_THAT(messages(), IsEmpty());
    EXPECT_THAT(other.query("SELECT VALOR FROM ACU"), Rows({{700}}));
}

TEST_F(SubstitutionTest, TheWindowProposesDatesAndFollowsItsChecks) {
    other.company.hire("500");
    open("Rqau:WinSustPtr");
    EXPECT_EQ(desktop.text("?LOC:CIADESDE"), "01");
    EXPECT_TRUE(desktop.hidden("?GLO:FRETIRO"));

    // Typing the date leaves the proposed retirement alone, whereas picking it from the calendar
    // sets the retirement to the day before: 1 March 2025 gives 28 February.
    desktop.type("?LOC:FECHASUSTITUCION", "20.03.2025");
    EXPECT_EQ(desktop.text("?LOC:FECHARETIRO"), "06.03.2025");
    desktop.answer_calendar(march(1)).press("?Button7");
    EXPECT_EQ(desktop.text("?LOC:FECHARETIRO"), "28.02.2025");

    // Employee 500 exists only in company 02, so finding him in the lookup proves that the list
    // follows the origin that was just typed.
    desktop.type("?LOC:CIADESDE", "02").press("?CallLookup:6").pick("?Browse:1", "500");
    EXPECT_EQ(desktop.text("?LOC:BASEDATOSD"), "empresa-02");
    EXPECT_EQ(desktop.text("?GLO:E_H"), "500");
    // An emptied first employee is filled in again from the company's employees.
    EXPECT_EQ(desktop.type("?GLO:E_D", "").text("?GLO:E_D"), "500");

    desktop.press("?Button4");
    EXPECT_EQ(desktop.focused(), "?GLO:E_D");
    // Ticking this check changes the inputs: the retirement date field appears and the employee
    // range is disabled. The run is still refused until the screen is complete.
    desktop.type("?LOC:CIAHASTA", "01").tick("?GLO:INDDEPURA").press("?Button4");
    EXPECT_FALSE(desktop.hidden("?GLO:FRETIRO"));
    EXPECT_FALSE(desktop.enabled("?GLO:E_D"));
    EXPECT_THAT(messages(), AllOf(SizeIs(2), Each("Diligencie Campos de la Pantalla")));
}

TEST_F(SubstitutionTest, ACompanyThatCannotBeUsedIsRefusedAndItsPasswordNeverShows) {
    company.hire("100");
    set_variable("Rqau:WinSustPtrDebug", "1");
    const auto stored = [&](const std::string& owner) { return O_ENCRIPTA(ctx, owner, kEncipher); };
    const std::string wrong = "Error de Configuracion de Cia HASTA ";
    const std::string equal = "Los OWNER de las bases de Datos son Iguales Desde ";
    const std::string own = database.owner();
    // A database that opens normally but holds only CNS, to tell a missing table apart from a
    // failed connection.
    const test::TestDatabase stranger({&dat::CNS::schema()});
    const struct {
        std::string name, owner, message;
    } cases[] = {
        {"otra", "", wrong},
        {"otra", "no es un cifrado", wrong + "|"},
        {"otra", stored("DSN=x;PWD=secreto;X=" + std::string(250, 'x')), wrong},
        {"otra", stored(home.file("no existe.db")), wrong + "|No se encuentra"},
        {"otra", stored("DSN=ninguno;UID=ana;PWD=secreto"), wrong + "|"},
        {"otra", stored(stranger.owner()), wrong + "|Falta una tabla"},
        {"otra", stored(own), equal},
        {"otra", stored(test::TestDatabase::server_configured() ? own + ";ReadOnly=0" : "/." + own),
         equal},
        {"EMPRESA-01", stored(other.database.owner()),
         "Las bases de Datos son Iguales Desde empresa-01"},
    };
    for (const auto& [name, owner, message] : cases) {
        company.change("CIA", {{"CODIGO", "02"}}, {{"BASEDATOS", name}, {"OWNER", owner}});
        // Taken inside the loop, after the CIA row has been changed, so that only the effect of
        // the run is compared.
        const auto before = snapshot();
        EXPECT_THAT(substitution("100", "100").text("?LOC:OWNERH"), Not(HasSubstr("secreto")));
        desktop.press("?Button4");
        EXPECT_THAT(messages(), ElementsAre(AllOf(StartsWith(message), Not(HasSubstr("secreto")))));
        EXPECT_THAT(log(), Each(Not(HasSubstr("secreto"))));
        EXPECT_THAT(changes_since(before), IsEmpty());
        EXPECT_FALSE(desktop.is_open());
    }
    EXPECT_THAT(other.query("SELECT EMPLEADO FROM EMP"), IsEmpty());

    // The origin's own entry is checked too, and its message says DESDE instead of HASTA.
    company.change("CIA", {{"CODIGO", "01"}}, {{"OWNER", ""}});
    substitution("100", "100").forget().press("?Button4");
    EXPECT_THAT(messages(), ElementsAre("Error de Configuracion de Cia DESDE "));
}

class EmbeddedAndConfiguredTest : public TwoCompaniesTest {
protected:
    EmbeddedAndConfiguredTest() : TwoCompaniesTest(Kind::embedded) {}
};

// Company "02" is always a file; the working one is on the server when one is configured.
TEST_F(EmbeddedAndConfiguredTest, AnEmployeeGoesThereAndBackUnchanged) {
    // The employee starts in company 02 here, so the first move runs from 02 to 01 and the second
    // brings him back.
    hire_with_everything(other.company, "100");
    other.company.employee("100").with({{"NOMBRE", "Íñigo"}, {"TELEFONO", kNull}});
    const Lines rows = carried_rows(destination);

    substitution("100", "100", "02", "01").press("?Button4");
    EXPECT_EQ(carried_rows(origin), rows);
    EXPECT_THAT(other.query("SELECT ESTADO FROM EMP"), Rows({{"R"}}));

    // The way back meets the retired rows that the first move left in company 02; they must be
    // replaced by the returning ones, not duplicated.
    substitute("100", "100");
    EXPECT_EQ(carried_rows(destination), rows);
    EXPECT_THAT(other.query(kCurrentSalaries), Rows({{"100", 1'500'000.25}}));
    EXPECT_THAT(query("SELECT ESTADO FROM EMP"), Rows({{"R"}}));
}

}  // namespace
}  // namespace rqau::substitution
