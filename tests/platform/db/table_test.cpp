/*
 * Stores and finds rows through typed records and untyped tables, then checks the result with
 * plain SQL. A record keeps the row as it was read: put compares against it to write the
 * differences, and reports row_gone when that row no longer exists. Several tests therefore change
 * the table through database.connection() between a fetch and a put. Walks and ranges are tested
 * for order, ties and NULLs, also while the table is being written. The two tests at the end work
 * on records in memory and need no database.
 */
#include <cmath>

#include "db_test.h"

namespace rqau::db_test {
namespace {

using TableTest = DbTest;
using namespace std::string_literals;

// Picks values that a conversion on the way would damage: a leading blank, trailing blanks, a
// backslash and a question mark, and 0.1 + 0.2, which differs from 0.3 in its last bits.
TEST_F(TableTest, GivesBackExactlyWhatItStored) {
    emp.EMPLEADO = " 1";
    emp.APELLIDO = "Muñoz €\\{?}";
    emp.NOTA = "ñ  ";
    emp.SALARIO = 0.1 + 0.2;
    emp.CNSHSL = -2'000'000'000;
    emp.add();
    auto& acu = session.table<ACU>();
    const DateTime moment{Date::last(), time_of_day(23, 59, 59, 99)};
    acu.F_P = moment;
    acu.add();
    // Both records are emptied, so what is compared below can come only from the database.
    acu.clear();
    emp.clear();

    ASSERT_TRUE(emp.fetch(emp.EMPLLAVE, " 1  "));
    EXPECT_EQ(emp.APELLIDO, "Muñoz €\\{?}");
    EXPECT_EQ(emp.NOTA.str(), "ñ  ");
    EXPECT_EQ(emp.SALARIO, 0.1 + 0.2);
    EXPECT_EQ(emp.CNSHSL, -2'000'000'000);
    // Fields never set are stored by type: a text as empty, a date as NULL.
    EXPECT_EQ(rows("SELECT ESTADO, F_ULT_SALAR FROM EMP"), ",NULL");
    ASSERT_TRUE(acu.fetch_first());
    EXPECT_EQ(acu.F_P, moment);

    // Not-a-number is refused on writing. The fetch after it finds nothing, since "1" is not " 1",
    // and leaves the record empty, so the next put has no row to write to.
    emp.SALARIO = std::nan("");
    error_of([&] { emp.put(); });
    EXPECT_FALSE(emp.fetch(emp.EMPLLAVE, "1"));
    EXPECT_TRUE(emp.APELLIDO.blank());
    EXPECT_EQ(error_of([&] { emp.put(); }).cause(), Cause::row_gone);
}

// The salary of 99 is written after the fetch and must outlast both puts. A put of the whole
// record would bring back the old salary and turn the NULLs of ESTADO and HIJOS into blanks.
TEST_F(TableTest, PutWritesOnlyWhatChanged) {
    connection.execute(
        "INSERT INTO EMP (EMPLEADO, ESTADO, NOTA, TIPO_NOM, HIJOS) VALUES ('1', NULL, '', NULL, "
        "NULL)");
    ASSERT_TRUE(emp.fetch(emp.EMPLLAVE, "1"));
    database.connection().execute("UPDATE EMP SET SALARIO = 99");
    EXPECT_FALSE(emp.changed());

    emp.EMPLEADO = "2";
    emp.NOTA = " ";
    // The field still equals what was read, so without touch it would be skipped. Touched, it is
    // written as an empty text in place of NULL.
    emp.touch("TIPO_NOM");
    emp.put();
    // The first put changed the key from 1 to 2, so this one succeeds only if the record follows
    // its row to the new key.
    emp.CNSHSL = 5;
    emp.put();
    EXPECT_EQ(rows("SELECT EMPLEADO, ESTADO, NOTA, TIPO_NOM, HIJOS, SALARIO, CNSHSL FROM EMP"),
              "2,NULL, ,,NULL,99,5");

    database.connection().execute("DELETE FROM EMP");
    emp.CNSHSL = 6;
    EXPECT_EQ(error_of([&] { emp.put(); }).cause(), Cause::row_gone);
    // Removing a row that is already gone answers false, where put raises an error.
    EXPECT_FALSE(emp.remove());
}

// The 77 set by the caller is replaced by the number the database gives. The second row gets 2 and
// is removed, and the next gets 3, although 2 is free again.
TEST_F(TableTest, NumbersRowsAndNeverReusesANumber) {
    hsl.CNSHSL = 77;
    hsl.add();
    EXPECT_EQ(hsl.CNSHSL, 1);
    hsl.add();
    EXPECT_TRUE(hsl.remove());
    hsl.add();
    hsl.SALARIO = 3;
    hsl.put();
    EXPECT_EQ(rows("SELECT CNSHSL, SALARIO FROM HSL"), "1,0|3,3");
}

// Each row is renamed from A to B, which moves it behind the rows still to come in the very order
// of the walk. Reading the table live would meet it again.
TEST_F(TableTest, AWalkSurvivesWritesAndReadsOfItsTable) {
    constexpr int kRows = 2'500;  // more than a result keeps in memory
    db::UnitOfWork work(connection);
    for (int i = 0; i < kRows; ++i) hire("A" + pad_left(std::to_string(i), 4, '0'));
    connection.execute("UPDATE EMP SET F_ULT_SALAR = '20250307', SALARIO = 1.5, NOTA = NULL");

    int seen = 0;
    for (auto& row : emp.select(" SELECT * FROM EMP  ORDER BY EMP.EMPLEADO")) {
        ASSERT_EQ(row.EMPLEADO, "A" + pad_left(std::to_string(seen), 4, '0'));
        ASSERT_TRUE(row.F_ULT_SALAR == Date::from(2025, 3, 7) && row.SALARIO == 1.5 &&
                    row.row()["NOTA"].is_null());
        row.EMPLEADO = "B" + std::to_string(seen);
        row.put();
        // Every 500 rows the same table gets a new row and the same record is used for another
        // fetch; neither may disturb the next step.
        if (++seen % 500 != 0) continue;
        hire("C" + std::to_string(seen));
        ASSERT_TRUE(emp.fetch(emp.EMPLLAVE, "B0"));
    }
    EXPECT_EQ(seen, kRows);
    EXPECT_EQ(emp.count({.filter = "EMPLEADO LIKE 'B%'"}), kRows);
}

// Both tables have a SALARIO and a CNSHSL. The record must take those of HSL, 20 and not 999, and
// remove must delete from HSL alone. Just its row number 2 exceeds the 1 in EMP, so the walk has
// one row.
TEST_F(TableTest, ARowOfAJoinBelongsToItsFirstTable) {
    connection.execute("INSERT INTO EMP (EMPLEADO, CNSHSL, SALARIO) VALUES ('1', 1, 999)");
    connection.execute("INSERT INTO HSL (EMPLEADO, SALARIO) VALUES ('1', 10), ('1', 20)");
    hsl.select(
        "SELECT * FROM HSL,EMP  WHERE HSL.EMPLEADO = EMP.EMPLEADO AND HSL.CNSHSL > EMP.CNSHSL");
    ASSERT_TRUE(hsl.next());
    EXPECT_EQ(hsl.SALARIO, 20);
    EXPECT_TRUE(hsl.remove());
    EXPECT_FALSE(hsl.next());
    EXPECT_EQ(rows("SELECT SALARIO FROM HSL"), "10");
}

// Three identical rows, with a NULL that = cannot match, leave no column to tell them apart. Each
// write must still reach exactly one: the first row becomes H and then gets 2, the second is
// removed, and the third stays as G,0.1.
TEST_F(TableTest, ReachesOneOfTwoEqualRowsInATableWithoutKeys) {
    // The second table is as an installation might have it: nothing but its columns.
    connection.execute(
        "CREATE TABLE AJENA (AGRUPACION VARCHAR(4), CONCEPTO VARCHAR(4), PORCENT FLOAT)");
    for (const std::string name : {"CAD", "AJENA"}) {
        connection.execute("INSERT INTO " + name +
                           " (AGRUPACION, CONCEPTO, PORCENT) VALUES ('G', NULL, 0.1), ('G', NULL, "
                           "0.1), ('G', NULL, 0.1)");
        const db::AnyTable table(connection, name);
        std::vector<db::Row> read = table.where("agrupacion", "G").all();
        table.put(read.at(0).set("AGRUPACION", "H"));
        table.put(read.at(0).set("PORCENT", 2));
        EXPECT_TRUE(table.remove(read.at(1)));
        EXPECT_EQ(rows("SELECT AGRUPACION, PORCENT FROM " + name + " ORDER BY 1"), "G,0.1|H,2")
            << name;
    }
    auto& cad = session.table<CAD>();
    cad.add();
    cad.SIGNO = "+";
    cad.put();
    EXPECT_EQ(rows("SELECT AGRUPACION, SIGNO FROM CAD"), "H,|G,|,+");
}

// SQLite can give a new row in an emptied table the rowid of the deleted one, so the position
// alone does not prove that it is the same row. C2 must stay untouched.
TEST_F(TableTest, ARowThatIsGoneIsNotTakenForOneAddedSince) {
    auto& cad = session.table<CAD>();
    connection.execute("INSERT INTO CAD (CONCEPTO) VALUES ('C1')");
    ASSERT_TRUE(cad.fetch_first());
    database.connection().execute("DELETE FROM CAD");
    database.connection().execute("INSERT INTO CAD (CONCEPTO) VALUES ('C2')");

    cad.PORCENT = 5;
    EXPECT_EQ(error_of([&] { cad.put(); }).cause(), Cause::row_gone);
    EXPECT_FALSE(cad.remove());
    EXPECT_EQ(rows("SELECT * FROM CAD"), ",C2,,0");
}

TEST_F(TableTest, AmountsComeBackBitForBit) {
    // The third amount lies above 2^53, where neighbouring doubles are 2 apart; the loop adds
    // quotients that have no short decimal form.
    std::vector<double> amounts{1e-300, -1.7e308, 9'007'199'254'740'994.0, 1e15 + 0.125};
    for (int i = 1; i < 300; ++i) amounts.push_back(1'300'000.0 * i / 7 / 30);
    db::UnitOfWork work(connection);
    for (const double amount : amounts) {
        hsl.SALARIO = amount;
        hsl.add();
        // Equality inside the database must find the amount as well, so the bound value has to
        // arrive with the same bits as the stored one.
        ASSERT_EQ(hsl.count({.filter = "SALARIO = ?", .bound = {amount}}), 1) << amount;
    }
    std::vector<double> read;
    for (const auto& row : hsl.walk()) read.push_back(row.SALARIO);
    EXPECT_EQ(read, amounts);
}

// SELLO and FOTO are columns the record type does not declare, and SOLO_AQUI is missing from the
// second database. A copy carries what both sides have; coming back from there, SOLO_AQUI is NULL.
TEST_F(TableTest, CopiesKeepUnknownColumnsAndNulls) {
    test::TestDatabase file(schemas(), test::TestDatabase::Kind::embedded);
    const std::string blob = test::TestDatabase::server_configured() ? "BYTEA" : "BLOB";
    connection.execute("ALTER TABLE HSL ADD FOTO " + blob);
    file.connection().execute("ALTER TABLE HSL ADD FOTO BLOB");
    for (db::Connection* each : {&connection, &file.connection()}) {
        each->execute("ALTER TABLE HSL ADD SELLO TIMESTAMP");
    }
    connection.execute("ALTER TABLE HSL ADD SOLO_AQUI INT");
    connection.execute(
        "INSERT INTO HSL VALUES ('1', '20250101', 10, NULL, '00FF', '2025-01-02 03:04:05.678', 7)");

    ASSERT_TRUE(hsl.fetch_first({.order = hsl.HSLLLAVE, .prefix = {"1"}, .backwards = true}));
    db::Row kept = hsl.row();
    hsl.clear();
    // Loading the kept row brings back its undeclared columns too, so add_copy writes the 8 along
    // with the new salary, under a number of its own.
    hsl.load(kept.set("SOLO_AQUI", 8));
    hsl.SALARIO = 20;
    hsl.add_copy();

    const db::AnyTable there(file.connection(), "HSL");
    EXPECT_EQ(there.add(hsl.row()), 1);
    for (db::Row& row : there.read()) EXPECT_EQ(hsl.live().add(row.set("EMPLEADO", "2")), 3);
    EXPECT_EQ(upper(rows("SELECT * FROM HSL")),
              "1,1,2025-01-01,10,NULL,00FF,2025-01-02 03:04:05.678,7|"
              "2,1,2025-01-01,20,NULL,00FF,2025-01-02 03:04:05.678,8|"
              "3,2,2025-01-01,20,NULL,00FF,2025-01-02 03:04:05.678,NULL");
}

// The order EMPFECHA puts later dates first and missing dates last, then sorts by surname with
// NULL first. Rows 2 and 3 are equal in both, so the code decides between them; without it a page
// of one row could repeat or skip one.
TEST_F(TableTest, PagesThroughTiesAndNullsInBothDirections) {
    connection.execute(
        "INSERT INTO EMP (EMPLEADO, F_ULT_SALAR, APELLIDO) VALUES ('6', NULL, 'b'), ('5', NULL, "
        "NULL), "
        "('4', '20240101', 'Á'), ('3', '20250101', 'b'), ('2', '20250101', 'b'), ('1', '20250101', "
        "'Á')");
    const auto codes = [&](const db::Range& range) {
        std::string text;
        for (auto& row : emp.walk(range)) text += row.EMPLEADO;
        return text;
    };
    for (const bool backwards : {false, true}) {
        db::Range page{.order = emp.EMPFECHA, .backwards = backwards, .limit = 1};
        std::string all;
        db::Row last;
        // The first page has no after; later ones start behind the last row read, which the walk
        // leaves in emp. The limit of 9 ends the loop if a page keeps coming back.
        for (std::string more; all.size() < 9 && !(more = codes(page)).empty();
             page.after = &last) {
            all += more;
            last = emp.row();
        }
        EXPECT_EQ(all, backwards ? "654321" : "123456");
    }
    const Date day = Date::from(2025, 1, 1);
    // Á sorts before "az", so row 1 is left out. The start alone runs on into the older and
    // missing dates, while a prefix stops at the end of its day.
    EXPECT_EQ(codes({.order = emp.EMPFECHA, .start = {day, "az"}}), "23456");
    EXPECT_EQ(codes({.order = emp.EMPFECHA, .prefix = {day}, .start = {day, "az"}}), "23");
    EXPECT_EQ(codes({.order = emp.EMPFECHA, .prefix = {Date()}}), "56");
    EXPECT_EQ(codes({.start = {"3"}, .filter = "APELLIDO = ? OR 1 = 0", .bound = {"b"}}), "36");
    // By surname descending, 2, 3 and 6 come first with the same b; skipping one leaves 3 and 6.
    EXPECT_EQ(codes({.limit = 2, .skip = 1, .first_by = "APELLIDO DESC"}), "36");
}

// The row hired first belongs to the earlier database, so after the change of owner remove must
// not look for it in the new one. HSL keeps its own owner, hence the count of 0 there.
TEST_F(TableTest, EachTableFollowsItsOwner) {
    test::TestDatabase other(schemas());
    hire("1");
    emp.set_owner(other.owner());
    EXPECT_EQ(error_of([&] { emp.remove(); }).cause(), Cause::row_gone);
    hire("2");
    hsl.add();
    emp.set_owner("");
    EXPECT_EQ(employees(), "1");
    EXPECT_EQ(
        text_of(other.connection().query("SELECT EMPLEADO, (SELECT COUNT(*) FROM HSL) FROM EMP")),
        "2,0");

    // Spells the same database differently: a path /x/y becomes /./x/y. The comparison must see
    // past the spelling.
    db::Connection alias(db::is_server(database.owner()) ? database.owner() + ";"
                                                         : "/." + database.owner());
    EXPECT_TRUE(connection.same_database(alias));
    EXPECT_FALSE(connection.same_database(other.connection()));
}

// The table is opened once while complete, so the later open has to look at the columns again and
// not rely on what it found before.
TEST_F(TableTest, NamesWhatTheDatabaseLacks) {
    emp.open();
    database.connection().execute("ALTER TABLE EMP DROP COLUMN SALARIO");
    database.connection().execute("DROP TABLE HSL");
    EXPECT_THAT(error_of([&] { emp.open(); }).what(), HasSubstr("EMP no tiene la columna SALARIO"));
    EXPECT_THAT(error_of([&] { hsl.add(); }).what(), HasSubstr("No existe la tabla HSL"));
    const db::AnyTable cad(connection, "CAD");
    // The first argument must be the name of a column; a condition in its place is refused as a
    // column the table lacks.
    EXPECT_EQ(error_of([&] { std::ignore = cad.where("1 = 1 OR SIGNO", ""); }).cause(),
              Cause::structure);
}

TEST(RecordTest, ImageHasTheStoredLayout) {
    // Numbers are stored with the low byte first: 258 is 2 + 1 * 256, so \2\1. The ñ takes one
    // byte, F1. The date is day, month and year, with 2025 as E9 07, and the time runs from
    // hundredths up to hours. The s suffix keeps the zero bytes, at the first of which a plain
    // literal would end.
    const IMAGE record{-2, "ñ", 258, "Añ", 1.0, {Date::from(2025, 3, 7), time_of_day(4, 3, 2, 1)}};
    EXPECT_EQ(IMAGE::schema().image(&record),
              "\xFE\xFF\xFF\xFF"
              "\xF1\0\0"
              "\2\1"
              "\0\0"
              "A\xF1  "
              "\0\0\0\0\0\0\xF0\x3F"
              "\7\3\xE9\7"
              "\1\2\3\4"s);
}

// COD_MOTIVO is not among the values given by EMP and must keep its "AU" instead of being cleared.
TEST(RecordTest, AssignsSameNamedFieldsOnly) {
    HSL to{.COD_MOTIVO = "AU"};
    db::assign_same_named(to, EMP{.EMPLEADO = "7", .SALARIO = 5});
    EXPECT_TRUE(to.EMPLEADO == "7" && to.SALARIO == 5 && to.COD_MOTIVO == "AU");
}

}  // namespace
}  // namespace rqau::db_test
