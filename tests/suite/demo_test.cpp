/*
 * Fills databases with demonstration data and questions them with plain SQL: references must find
 * their row, totals must agree, and a list of conditions must each find at least one row. The
 * fixture fills a database before each test, and its two helpers turn a fragment of SQL into a
 * number of rows. The tests that compare databases fill another one beside it, and the last test
 * leaves the database aside and looks at sample files in a temporary folder.
 */
#include "suite/demo/demo.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "platform/os/file.h"
#include "suite/tables/tables.h"
#include "support/rows.h"
#include "support/test_database.h"

namespace rqau {
namespace {

using testing::Each;
using testing::IsEmpty;
using testing::SizeIs;

class DemoTest : public testing::Test {
protected:
    static constexpr int kEmployees = 40;

    DemoTest() { demo::fill_main_company(database.connection(), kEmployees); }

    // The text goes straight after FROM, so it may be a bare table, a table with a WHERE, or
    // several tables with aliases.
    int count(std::string_view from) {
        return database.connection().count(fmt::format("SELECT COUNT(*) FROM {}", from));
    }
    // The rows of `from`, called A, for which `to`, called B, has none that meets the condition.
    int orphans(std::string_view from, std::string_view to, std::string_view condition) {
        // For example, OGR, EMP and "B.EMPLEADO = A.OFICIO" count the rows of OGR whose OFICIO is
        // no employee's code. Zero also results when the first table is empty, so a test that
        // relies on this needs its rows proved elsewhere.
        return count(fmt::format("{} A WHERE NOT EXISTS (SELECT 1 FROM {} B WHERE {})", from, to,
                                 condition));
    }

    test::TestDatabase database;
};

TEST_F(DemoTest, EveryReferenceNamesARow) {
    EXPECT_EQ(count("EMP"), kEmployees);
    // The employee's salary row must agree in number, employee and date together, and hold a
    // salary above zero.
    EXPECT_EQ(orphans("EMP", "HSL",
                      "B.CNSHSL = A.CNSHSL AND B.EMPLEADO = A.EMPLEADO AND "
                      "B.F_AUMENTO = A.F_ULT_SALAR AND B.SALARIO > 0"),
              0);
    // This is the reverse direction: no salary row may be dated after the last raise that its
    // employee records.
    EXPECT_EQ(orphans("HSL", "EMP", "B.EMPLEADO = A.EMPLEADO AND B.F_ULT_SALAR >= A.F_AUMENTO"), 0);
    EXPECT_EQ(orphans("EMP", "DTX", "B.CODIGO = A.CCOSTO AND B.CDGCIA = A.CDGCIA"), 0);
    EXPECT_EQ(orphans("EMP", "ESE", "B.DOCTO_IDENT = A.DOCTO_IDENT AND B.ESTADO = A.ESTADO"), 0);
    EXPECT_EQ(orphans("OGR", "EMP", "B.EMPLEADO = A.OFICIO"), 0);
    EXPECT_EQ(orphans("OFI", "WAD", "B.VALOR = A.CATEGORIA"), 0);

    // Whatever has all the columns of one of these tables' key names one of its rows.
    for (const char* master : {"EMP", "CPT", "NOM", "OFI", "RSI", "TMT", "ESV", "CNV", "CMP"}) {
        // Only the first key of the master table is used, and all of its columns count.
        const auto key = dat::find_schema(master)->keys().front().parts();
        for (const db::Schema* table : dat::all_schemas()) {
            if (table->name() == "OGR") continue;  // its OFICIO is an employee
            std::vector<std::string> matches;
            for (const auto& part : key) {
                if (!table->find(part.column)) continue;
                // A blank column passes as "no reference". The others must all match within the
                // same row of the master, since the conditions are joined with AND.
                matches.push_back(fmt::format("(A.{0} = '' OR B.{0} = A.{0})", part.column));
            }
            // A table that lacks some column of the key cannot name a row by it, so it is skipped.
            // The master itself has all the columns and is compared with itself, which holds
            // trivially.
            if (matches.size() < key.size()) continue;
            EXPECT_EQ(orphans(table->name(), master, join(matches, " AND ")), 0)
                << table->name() << " to " << master;
        }
    }
}

TEST_F(DemoTest, TotalsAreOfClosedPeriodsAndTheLiquidationOfOpenOnes) {
    // Both checks share these four columns. What differs is the rest: ACU must meet a period whose
    // ESTADO is filled, by its closing date, and MLQ one whose ESTADO is blank, by its PERIODO.
    const std::string period =
        "B.TIPO_NOM = A.TIPO_NOM AND B.CLASE_NOM = A.CLASE_NOM AND B.ANO = A.ANO AND B.MES = A.MES";
    EXPECT_EQ(orphans("ACU", "CPR", period + " AND B.F_FIN = A.F_P AND B.ESTADO <> ' '"), 0);
    EXPECT_EQ(orphans("MLQ", "CPR", period + " AND B.PERIODO = A.PERIODO AND B.ESTADO = ' '"), 0);

    // The same money is kept in three tables, so their sums must be equal.
    const Value paid = database.connection().scalar("SELECT SUM(VALOR) FROM ACU");
    EXPECT_EQ(database.connection().scalar("SELECT SUM(VALOR) FROM HCC"), paid);
    EXPECT_EQ(database.connection().scalar("SELECT SUM(VALOR) FROM HCM"), paid);
}

TEST_F(DemoTest, EveryToolHasSomethingToActOn) {
    for (const char* rows :
         {"ACU WHERE PERIODO = ' 1'",
          "ACU WHERE CONCEPTO IN (SELECT CONCEPTO FROM CEQ)",
          "ACU A, EMP E WHERE A.EMPLEADO = E.EMPLEADO AND A.CLASE_NOM <> E.CLASE_NOM",
          "MLQ M, EMP E WHERE M.EMPLEADO = E.EMPLEADO AND M.CTA_BCO <> E.CTA_BCO",
          "CHQT WHERE BANCO_G = '040' AND N_TRANS = '11111215' AND VALOR > 0",
          "EMP WHERE ESTADO = 'R'",
          "EMP WHERE NROCONTRATO = ''",
          "EMP WHERE DIVISION = '03'",
          "EMP WHERE TIPO_NOM = '02'",
          "CPV WHERE ESTADO = ''",
          "AHE",
          "AMA",
          "ASE",
          "AXE",
          "DNH",
          "DTRV",
          "EBE",
          "EMPV",
          "EMR",
          "MCN",
          "MSP",
          "NVN",
          "NVS",
          "OGR",
          "PCD",
          "RQWEB",
          "VAC"}) {
        EXPECT_GT(count(rows), 0) << rows;
    }
}

TEST_F(DemoTest, IsAlwaysTheSame) {
    // A second database filled by the same call with the same number of employees must show no
    // difference, so nothing in the data may depend on the moment or on chance.
    test::TestDatabase again;
    demo::fill_main_company(again.connection(), kEmployees);
    EXPECT_THAT(
        test::Snapshot(again.connection()).changes_since(test::Snapshot(database.connection())),
        IsEmpty());
}

TEST_F(DemoTest, TheSecondCompanyHasOtherPeople) {
    test::TestDatabase second;
    demo::fill_second_company(second.connection(), kEmployees);

    const auto people = test::query(second.connection(), "SELECT EMPLEADO, DOCTO_IDENT FROM EMP");
    // The second company gets a tenth of the number asked for: 40 gives 4.
    EXPECT_THAT(people, SizeIs(kEmployees / 10));
    for (const test::Cells& person : people) {
        // The two cells of each person fill the two placeholders in the order of the SELECT above,
        // so neither the code nor the document may appear in the first company.
        EXPECT_EQ(database.connection().count(
                      "SELECT COUNT(*) FROM EMP WHERE EMPLEADO = ? OR DOCTO_IDENT = ?", person),
                  0);
    }
}

TEST(DemoFilesTest, SamplesHaveTheirLayoutAndNeverReplaceAFile) {
    const os::TemporaryFolder home;
    // This file is put there before the samples are written, and the end of the test checks that
    // its content survived.
    os::write_file(home.file("EQUIVALENCIAS.TXT"), "mine");

    EXPECT_THAT(demo::write_sample_files(home.path(), 3), SizeIs(3));

    const auto increases = os::read_lines(home.file("AUMENTOS.TXT"));
    ASSERT_THAT(increases, SizeIs(3));
    // The whole line has to match: a code filled to 12 characters, 11 fixed digits, 9 digits that
    // may vary and 12 zeros, 44 in all.
    EXPECT_THAT(increases[0], testing::MatchesRegex("100001      20270101000[0-9]{9}0{12}"));
    EXPECT_THAT(os::read_lines(home.file("ASIGNATURAS.TXT")), Each(SizeIs(120)));
    EXPECT_EQ(os::read_file(home.file("EQUIVALENCIAS.TXT")), "mine");
}

}  // namespace
}  // namespace rqau
