// Statements as the procedures write them, on rows that give a wrong translation away.
#include "db_test.h"
#include "platform/db/channel.h"
#include "platform/db/sql/lexer.h"

namespace rqau::db_test {
namespace {

// The expected text is written as rows() gives it: commas between columns, bars between rows, NULL
// spelled out, and nothing at all for an empty text.
struct Case {
    std::string_view sql;
    std::string_view expected;
};

// Fills the tables before each test, so a test may change rows without harm to the next. The
// expected texts below depend on these exact values: a new row here can alter many of them.
class StatementsTest : public DbTest {
protected:
    void SetUp() override {
        // The rows differ where a comparison could go wrong: a code with a blank before it and one
        // with a blank after, '1' beside '01' and '10', and a state that is blank in one row,
        // empty in none but NULL in another. Dates come in two spellings, and the empty date of
        // '20' is stored as NULL.
        connection.execute(
            "INSERT INTO EMP (EMPLEADO, APELLIDO, TIPO_NOM, CLASE_NOM, ESTADO, F_ULT_SALAR, "
            "CNSHSL) VALUES "
            "('100', 'Ñañez', '01', '02', 'A', '20250301', 2), "
            "('1000', 'álvarez', '02', '01', ' ', '2025/02/01', 0), "
            "('20', 'Nuñez', '1', '01', NULL, '', 0), "
            "('300 ', 'O''Neil 50%', '10', '1', 'R', '99991231', 0), "
            "(' 9', 'Zea', '', '', 'A', '20250301', 0)");
        connection.execute(
            "INSERT INTO HSL VALUES ('100', '20250301', 10, 'AU'), ('100', '20250301', 20, 'AU'), "
            "('20', '20240101', 30, 'AU')");
        // Year, month and period join into one text that is compared as a whole, so the rows
        // include a period with a leading blank, a row with three empty parts and one whose month
        // is NULL.
        connection.execute(
            "INSERT INTO ACU VALUES ('100', 'C1', '2025', '01', '02', 1000.5, '2025-01-31 "
            "18:30:00'), "
            "('100', 'C2', '2025', '02', ' 1', 200, '20250131'), "
            "('100', 'C1', '2024', '12', '02', 7, NULL), ('20', 'C3', '', '', '', 1, NULL), "
            "('20', 'C4', '2025', NULL, '01', 2, NULL)");
        connection.execute("INSERT INTO CAD VALUES ('G', 'C2', '-', 25), ('G', 'C1', '+', 50)");
    }

    // Catches the error of each statement separately, so one that is refused is reported with its
    // SQL and the remaining cases still run.
    void expect(std::initializer_list<Case> cases) {
        for (const Case& c : cases) {
            try {
                EXPECT_EQ(rows(c.sql), c.expected) << c.sql;
            } catch (const db::Error& error) {
                ADD_FAILURE() << c.sql << "\n" << error.what();
            }
        }
    }
};

// Codes are ordered as text: between '100' and '300' lie '1000' and '20', while ' 9' sorts before
// them. Trailing blanks do not count but leading ones do, so '9' does not find ' 9'. Equality also
// keeps case apart: 'a' does not find 'A'.
TEST_F(StatementsTest, ComparesCodesAsTextWithoutTrailingBlanks) {
    // A number on one side turns the comparison into one of numbers: TIPO_NOM = 1 finds both '01'
    // and '1'. With <> a NULL state is left out, as in SQL generally, so '20' is missing from both
    // of those results.
    expect({
        {" SELECT EMPLEADO FROM EMP  WHERE  EMP.EMPLEADO >= '100  ' AND EMP.Empleado <= '300'",
         "100|1000|20|300"},
        {"SELECT EMPLEADO FROM EMP WHERE EMPLEADO = '9' OR EMPLEADO IN ('20 ', '7')", "20"},
        {"SELECT EMPLEADO FROM EMP WHERE ESTADO <> 'R'", " 9|100|1000"},
        {"SELECT EMPLEADO FROM EMP WHERE ESTADO <> ' '", " 9|100|300"},
        {"SELECT EMPLEADO FROM EMP WHERE ESTADO <= ' ' AND ESTADO = ''", "1000"},
        {"SELECT EMPLEADO FROM EMP WHERE ESTADO = 'a'", ""},
        {"SELECT EMPLEADO FROM EMP WHERE UPPER(APELLIDO) = 'ÑAÑEZ  '", "100"},
        {"SELECT EMPLEADO FROM EMP WHERE APELLIDO = 'O''Neil 50%'", "300"},
        {"SELECT EMPLEADO FROM EMP WHERE APELLIDO = 'x''; DELETE FROM EMP --'", ""},
        {"SELECT EMPLEADO FROM EMP WHERE TIPO_NOM = 1", "100|20"},
        {"SELECT COUNT(1) FROM ACU WHERE VALOR >= '200' AND VALOR < 1000.6", "2"},
        {"SELECT COUNT(1) FROM EMP WHERE CNSHSL > 1.5", "1"},
    });
}

// The note 'C2  ' has to meet the concept 'C2' in each form of join and subquery, not just beside
// a literal.
TEST_F(StatementsTest, JoinsTablesByColumnsThatDifferInTrailingBlanks) {
    connection.execute("UPDATE EMP SET NOTA = 'C2  ' WHERE EMPLEADO = '20'");
    // C1 has no matching note, so the left join leaves one row with NULL, and NOT IN gives its 50.
    // That last result needs the other notes to be empty and not NULL: one NULL in the list would
    // leave NOT IN without any row.
    expect({
        {"SELECT EMPLEADO, PORCENT FROM EMP, CAD WHERE NOTA = CONCEPTO", "20,25"},
        {"SELECT COUNT(*) FROM EMP, CAD WHERE NOTA = CONCEPTO", "1"},
        {"SELECT COUNT(*) FROM CAD LEFT JOIN EMP ON NOTA = CONCEPTO WHERE NOTA IS NULL", "1"},
        {"SELECT PORCENT FROM CAD WHERE CONCEPTO NOT IN (SELECT NOTA FROM EMP)", "50"},
        {"SELECT PORCENT FROM CAD WHERE EXISTS (SELECT 1 FROM EMP WHERE NOTA = CONCEPTO)", "25"},
    });
}

// The text ' -5' counts as -5, so twice it is -10. An empty text counts as 0, which is why the
// four other notes satisfy NOTA = 0.
TEST_F(StatementsTest, ReadsATextBesideANumberAsOneOrFails) {
    connection.execute("UPDATE EMP SET NOTA = ' -5' WHERE EMPLEADO = '20'");
    expect({{"SELECT NOTA * 2 FROM EMP WHERE NOTA < 0", "-10"},
            {"SELECT EMPLEADO FROM EMP WHERE TIPO_NOM IN (1, 7)", "100|20"},
            {"SELECT COUNT(*) FROM EMP WHERE NOTA = 0", "4"}});
    // A surname is no number, and the statement must fail instead of taking it for 0, which would
    // match rows without a word.
    error_of([&] { rows("SELECT EMPLEADO FROM EMP WHERE APELLIDO = 0"); });
}

// The same + joins when both sides are texts and adds when one is a number: '01' + '02' is 0102,
// but '1' + 2 is 3. The translation must therefore know the types of the columns.
TEST_F(StatementsTest, JoinsTextsAndAddsNumbers) {
    connection.execute("UPDATE EMP SET NOTA = 'a ' WHERE EMPLEADO = '20'");
    // A short code is joined at the full width of its column: '1' and '01' give '1 01', not '101'.
    // The period ' 1' gives '202502 1', which is below '20250201' because a blank sorts before a
    // digit. In the long sum, C1 adds 1000.5 * 50 / 100 = 500.25 and C2 takes away 200 * 25 / 100
    // = 50, which leaves 450.25; the row of 2024 falls outside the range.
    expect({
        {"SELECT EMPLEADO FROM EMP WHERE NOTA + NOTA = 'a a' AND NOTA = 'a'", "20"},
        {"SELECT COUNT(*) FROM EMP WHERE CASE WHEN CNSHSL = 0 THEN NOTA END = 'a'", "1"},
        {"SELECT '01' + '02', 1 + 2, '1' + 2", "0102,3,3"},
        {"SELECT EMPLEADO FROM EMP WHERE EMP.TIPO_NOM +EMP.CLASE_NOM  = '0102'", "100"},
        {"SELECT EMPLEADO FROM EMP WHERE TIPO_NOM + CLASE_NOM = '1 01'", "20"},
        {"SELECT EMPLEADO FROM EMP WHERE (TIPO_NOM + CLASE_NOM) = '101 '", "300"},
        {"SELECT EMPLEADO FROM EMP WHERE TIPO_NOM + ' ' + CLASE_NOM = '01 02'", "100"},
        {"SELECT CONCEPTO FROM ACU WHERE ANO + MES + PERIODO = '' OR ANO + MES + PERIODO IS NULL",
         "C3|C4"},
        {"SELECT VALOR FROM ACU WHERE ANO + MES + PERIODO >= '20250102' AND ANO + MES + PERIODO < "
         "'20250201'",
         "1000.5|200"},
        {" SELECT SUM(CASE CAD.SIGNO WHEN '+' THEN ACU.VALOR * CAD.PORCENT / 100 ELSE "
         " (ACU.VALOR * CAD.PORCENT / 100) * -1 END)  FROM ACU,CAD  WHERE  ACU.CONCEPTO = "
         "CAD.CONCEPTO AND "
         " ACU.ANO + ACU.MES + ACU.PERIODO >= '20250101' AND  ACU.EMPLEADO = '100' AND  "
         "CAD.AGRUPACION = 'G'",
         "450.25"},
        {"SELECT SUM(VALOR + VALOR), ISNULL(MAX(MES), 'no'), COUNT(*) FROM ACU WHERE ANO = '1999'",
         "NULL,no,0"},
    });
}

// The module writes none of these yet; a filter that a user writes may.
TEST_F(StatementsTest, MeasuresAndCutsTextsAsSqlServerDoes) {
    connection.execute("UPDATE EMP SET NOTA = 'a ' WHERE EMPLEADO = '20'");
    // LEN leaves out trailing blanks but counts leading ones: 'a ' measures 1, ' 9' measures 2 and
    // ' ' measures 0. Characters are counted, not bytes, so 'Nuñez' is 5 long and a cut of 'Ñañez'
    // from its second letter starts at the a.
    expect({
        {"SELECT LEN(NOTA), LEN(EMPLEADO), LEN(APELLIDO), LEN(ESTADO) FROM EMP WHERE EMPLEADO = "
         "'20'",
         "1,2,5,NULL"},
        {"SELECT LEN(EMPLEADO), LEN(ESTADO) FROM EMP WHERE APELLIDO IN ('Zea', 'álvarez') "
         "ORDER BY APELLIDO",
         "4,0|2,1"},
        {"SELECT SUBSTRING(APELLIDO, 2, 3), LEN(SUBSTRING(APELLIDO, 2, 3)) FROM EMP WHERE "
         "EMPLEADO = '100'",
         "añe,3"},
        {"SELECT COALESCE(ESTADO, TIPO_NOM), ISNULL(ESTADO, 'x') FROM EMP WHERE EMPLEADO = '20'",
         "1,x"},
    });
}

// Beside a date column, '2025/03/01' and '20250301' name the same day, whichever side of the
// operator the literal is on. A row without a date satisfies none of the comparisons, not even NOT
// IN.
TEST_F(StatementsTest, ReadsDateLiteralsOnlyBesideDates) {
    // A blank literal stands below every stored date, so >= counts the four rows that have one. A
    // day alone means its midnight: C2 is not later than '20250131', but C1, at 18:30 on that day,
    // is.
    expect({
        {"SELECT EMPLEADO FROM EMP WHERE F_ULT_SALAR = '2025/03/01'", " 9|100"},
        {"SELECT EMPLEADO FROM EMP WHERE F_ULT_SALAR <= '20250228'", "1000"},
        {"SELECT EMPLEADO FROM EMP WHERE '20250302' < F_ULT_SALAR", "300"},
        {"SELECT EMPLEADO FROM EMP WHERE F_ULT_SALAR BETWEEN '20250101' AND '20250201'", "1000"},
        {"SELECT EMPLEADO FROM EMP WHERE F_ULT_SALAR NOT IN ('20250301', '99991231')", "1000"},
        {"SELECT COUNT(1) FROM EMP WHERE F_ULT_SALAR >= '        '", "4"},
        {"SELECT EMPLEADO FROM EMP WHERE F_ULT_SALAR IS NULL", "20"},
        {"SELECT CONCEPTO FROM ACU WHERE F_P <= '20250131'", "C2"},
        {"SELECT CONCEPTO FROM ACU WHERE F_P > '20250131' AND F_P < '20250201'", "C1"},
    });
    // The smallest date must come back as a Date, so the type of the column has to survive the
    // aggregate.
    EXPECT_EQ(connection.scalar("SELECT MIN(F_ULT_SALAR) FROM EMP"), Value(Date::from(2025, 2, 1)));
}

// Sorting follows the alphabet and not the bytes: á goes with a, ñ falls between n and o, and case
// does not part them. That gives álvarez, Nuñez, Ñañez, O'Neil, Zea. LIKE still tells case apart,
// so 'zea' finds nobody.
TEST_F(StatementsTest, OrdersSelectsAndMatches) {
    // NULL dates come first when ascending. In a pattern [%] and !% with its ESCAPE mean a percent
    // sign itself, and a dot is an ordinary character, so 'Z.a' does not match Zea. NOT LIKE
    // '[1-2]%' drops 100, 1000 and 20, and the escaped pattern drops 300 for its final percent
    // sign, leaving ' 9'.
    expect({
        {"SELECT EMPLEADO FROM EMP  ORDER BY EMP.APELLIDO", "1000|20|100|300| 9"},
        {"SELECT EMPLEADO FROM EMP ORDER BY (SELECT MIN(E.APELLIDO) FROM EMP E WHERE E.EMPLEADO = "
         "EMP.EMPLEADO) DESC",
         " 9|300|100|20|1000"},
        {"SELECT EMPLEADO FROM EMP WHERE APELLIDO >= 'b' AND APELLIDO < 'o'", "100|20"},
        {"SELECT EMPLEADO FROM EMP WHERE ((1 = 1) AND (EMPLEADO IN (SELECT EMPLEADO FROM EMP "
         "WHERE (APELLIDO BETWEEN 'b' AND 'o'))))",
         "100|20"},
        {"SELECT MAX(APELLIDO) FROM EMP WHERE EMPLEADO = '300'", "O'Neil 50%"},
        {"SELECT EMPLEADO FROM EMP  ORDER BY EMP.F_ULT_SALAR", "20|1000| 9|100|300"},
        {" SELECT TOP 2 EMPLEADO FROM EMP ORDER BY F_ULT_SALAR DESC, EMPLEADO DESC", "300|100"},
        {" SELECT TOP 1 * FROM CAD WHERE  CAD.AGRUPACION  = 'G'", "G,C2,-,25"},
        {" SELECT EMPLEADO FROM EMP  WHERE  EMP.APELLIDO LIKE ('%ñez')", "100|20"},
        {"SELECT EMPLEADO FROM EMP WHERE EMPLEADO LIKE '_0' OR APELLIDO LIKE '%[%]'", "20|300"},
        {"SELECT EMPLEADO FROM EMP WHERE EMPLEADO NOT LIKE '[1-2]%' AND APELLIDO NOT LIKE '%!%' "
         "ESCAPE '!'",
         " 9"},
        {"SELECT EMPLEADO FROM EMP WHERE APELLIDO LIKE 'Z.a' OR APELLIDO LIKE 'zea'", ""},
        {" SELECT DISTINCT A.CONCEPTO FROM ACU AS A  WHERE  A.CONCEPTO  NOT IN(SELECT B.CONCEPTO "
         "FROM CAD AS B  "
         " WHERE AGRUPACION = 'G') ORDER BY A.CONCEPTO",
         "C3|C4"},
        {"SELECT EMPLEADO, COUNT(*) AS N FROM ACU GROUP BY EMPLEADO ORDER BY N", "20,2|100,3"},
        {"SELECT COUNT(*) FROM (SELECT DISTINCT EMPLEADO FROM ACU) X", "2"},
    });
}

// Queries on SQL Server's system tables must be answered from the real schema, a table created a
// moment ago included. Names come back in capitals and uncut, however they were written at
// creation.
TEST_F(StatementsTest, AnswersForTheCatalog) {
    connection.execute("CREATE TABLE Una_Tabla_De_Nombre_Mas_Largo_Que_32 (Signo VARCHAR(3))");
    expect({
        {"SELECT DISTINCT SO.NAME  FROM SYSCOLUMNS SC, SYSTYPES ST , SYSOBJECTS SO WHERE  ST.XTYPE "
         "= SC.XTYPE AND "
         " SC.ID    = SO.ID    AND  SO.XTYPE = 'U' AND  SC.NAME = 'SIGNO' ORDER BY SO.NAME ",
         "CAD|UNA_TABLA_DE_NOMBRE_MAS_LARGO_QUE_32"},
        {"SELECT COUNT(*)   FROM SYSCOLUMNS SC, SYSOBJECTS SO  WHERE  SC.ID    = SO.ID    AND  "
         "SO.NAME = 'cad  '",
         "4"},
        {"SELECT SO.NAME,SC.NAME FROM sys.identity_columns SC,sys.SYSOBJECTS SO WHERE  SO.ID = "
         "SC.OBJECT_ID AND "
         " SC.user_type_id = 56 ORDER BY SO.NAME",
         "HSL,CNSHSL"},
    });
    db::Catalog& catalog = connection.catalog();
    EXPECT_THAT(catalog.tables(),
                testing::ElementsAre("ACU", "CAD", "EMP", "HSL", testing::StartsWith("UNA")));
    // A lookup ignores case and trailing blanks in the name of a table, and case in that of a
    // column.
    EXPECT_EQ(catalog.get("emp ")->find("Nota")->width, 6);
    EXPECT_THAT(catalog.get("EMP")->unique_keys,
                testing::ElementsAre(testing::ElementsAre("EMPLEADO")));
    // The argument is compared as one whole name, so SQL appended to a real name makes it the name
    // of no table.
    EXPECT_FALSE(catalog.has_table("EMP; DROP TABLE EMP"));
}

// The count returned is that of the rows written, also for an INSERT fed by a SELECT, where only
// '300' has the state 'R'.
TEST_F(StatementsTest, WritesAndTellsHowManyRows) {
    EXPECT_EQ(connection.execute(
                  " UPDATE dbo.HSL SET HSL.EMPLEADO = '7  ', HSL.F_AUMENTO = '2026/01/02', "
                  "SALARIO = SALARIO + 1 WHERE  HSL.EMPLEADO = '100' AND F_AUMENTO = '20250301'"),
              2);
    EXPECT_EQ(connection.execute("INSERT INTO HSL (EMPLEADO, F_AUMENTO) SELECT EMPLEADO, "
                                 "'20270101' FROM EMP WHERE ESTADO = 'R'"),
              1);
    // The inserted row names neither salary nor reason and gets 0 and an empty text, not NULL. Its
    // number, 4, follows the three of SetUp.
    EXPECT_EQ(
        rows("SELECT * FROM HSL"),
        "1,7,2026-01-02,11,AU|2,7,2026-01-02,21,AU|3,20,2024-01-01,30,AU|4,300,2027-01-01,0,");
    // Bound values keep their order and type through the translation, the date included. No row
    // has the code 'x', so 0 is a valid answer and not an error.
    EXPECT_EQ(
        connection.execute("UPDATE HSL SET SALARIO = ? WHERE EMPLEADO = 'x' AND F_AUMENTO < ?",
                           {1, Date(90'000)}),
        0);
    EXPECT_EQ(connection.execute("Delete from ACU"), 5);
}

TEST_F(StatementsTest, RefusesWhatWouldOverrunTheTranslator) {
    // The condition inside the 50,000 pairs of parentheses is valid, so the depth alone must be
    // the reason to refuse it. A translator that descends into each pair without a limit would run
    // out of stack.
    const std::string conditions[] = {
        std::string(50'000, '(') + "1 = 1" + std::string(50'000, ')'),
        "APELLIDO LIKE 'a' ESCAPE '\1\1'",
        "1 = 1 ORDER BY EMPLEADO OFFSET 'x' ROWS FETCH NEXT 'y' ROWS ONLY"};
    for (const std::string& condition : conditions) {
        EXPECT_EQ(error_of([&] { rows("SELECT * FROM EMP WHERE " + condition); }).cause(),
                  Cause::refused);
    }
}

// The table is compared before and after the whole list, so a statement that fails after changing
// some rows would show up too.
TEST_F(StatementsTest, RefusesWithoutChangingAnything) {
    const std::string before = rows("SELECT * FROM EMP");
    // Setting EMPLEADO to '1' in five rows breaks its unique key after the first of them. The note
    // of seven ñ is one character over the width of 6. In "1 = 1) AND (1 = 0" the parentheses
    // would balance if the condition were merely wrapped in another pair, so it must be checked on
    // its own.
    for (const char* sql :
         {"UPDATE EMP SET ESTADO = 'AB'", "UPDATE EMP SET NOTA = 'ñññññññ'",
          "UPDATE EMP SET HIJOS = 256", "UPDATE EMP SET F_ULT_SALAR = '20250230'",
          "UPDATE EMP SET SALARIO = 'mucho'", "UPDATE EMP SET ESTADO = \"X\"",
          "UPDATE EMP SET EMPLEADO = '1'", "UPDATE EMP SET ESTADO = 'X",
          "UPDATE EMP SET ESTADO = ?", "UPDATE EMP SET ESTADO = 'X'; DELETE FROM EMP",
          "DELETE FROM EMP WHERE", "DELETE FROM EMP WHERE (1 = 1",
          "DELETE FROM EMP WHERE 1 = 1) AND (1 = 0", "DELETE TOP (1) FROM EMP",
          "SELECT * FROM EMP ORDER BY", "SELECT * FROM NADA", "",
          "DELETE FROM EMP WHERE CAST(F_ULT_SALAR AS DATE) < '20250101'",
          "EXECUTE CAMBIA_CODIGO '100','200'"}) {
        SCOPED_TRACE(sql);
        const db::Error error = error_of([&] { connection.execute(sql); });
        // The error carries the statement as the caller wrote it, not its translation, and has a
        // text even when the statement was never run.
        EXPECT_EQ(error.statement(), sql);
        EXPECT_NE(error.driver_text(), "");
    }
    EXPECT_EQ(rows("SELECT * FROM EMP"), before);
}

// Uses an embedded database whatever the other tests run on, since EXPLAIN QUERY PLAN belongs to
// SQLite.
TEST(QueryPlanTest, CodesAreFoundThroughIndexes) {
    test::TestDatabase database(schemas(), test::TestDatabase::Kind::embedded);
    db::Channel& channel = database.connection().channel();
    for (const char* sql :
         {"SELECT * FROM EMP WHERE EMP.EMPLEADO >= '1' AND EMP.EMPLEADO <= '2'",
          "SELECT * FROM HSL WHERE HSL.EMPLEADO >= '1' AND HSL.EMPLEADO <= '2'",
          "SELECT * FROM HSL WHERE HSL.Empleado = '1' ORDER BY F_AUMENTO",
          "SELECT * FROM ACU WHERE CONCEPTO = 'C1'",
          "UPDATE ACU SET VALOR = 0 WHERE EMPLEADO = '1' AND ANO + MES >= '202501'"}) {
        db::Values values;
        // Translates by hand and asks the channel directly, so that EXPLAIN can be put before the
        // finished SQL. SQLite describes a plan without running it, so the UPDATE changes nothing.
        const auto translation =
            db::sql::translate(db::sql::lift_literals(sql, values), channel.catalog(),
                               *channel.dialect().phrases(), true);
        // SQLite says SEARCH when it goes to a part of a table through a key or index, and SCAN
        // when it reads the whole. A translation that wraps the column in a function no index
        // covers would turn one into the other.
        EXPECT_THAT(text_of(channel.ask("EXPLAIN QUERY PLAN " + translation.sql)),
                    HasSubstr("SEARCH"))
            << sql;
    }
}

}  // namespace
}  // namespace rqau::db_test
