/*
 * Calls the procedures behind the window directly, in orders that the window itself does not use.
 * They share state kept in the process: the rows read from the origin, the list of tables and the
 * error flag. A test therefore first has to leave rows or a list there, by a run that stops early
 * or by opening the window, before the writer or the reader has something to work with.
 */
#include "module/procedures.h"
#include "module/substitution/carriers.h"
#include "suite/substitution_flag.h"
#include "support/substitution_parameter.h"
#include "two_companies_test.h"

namespace rqau::substitution {
namespace {

class SubstitutionEntriesTest : public TwoCompaniesTest {
protected:
    // Leaves the rows of these employees in the process, and nothing in the destination.
    void read_only(std::string_view first, std::string_view last) {
        // The destination refuses to begin its transaction, so the run stops after the reading.
        // The flag it raises is put back to 0, or the later checks would see this failure instead
        // of the writer's.
        other.database.fail_statement("BEGIN");
        substitute(first, last);
        desktop.forget();
        set_substitution_error_flag(process, 0);
    }
    void write(const std::string& first, const std::string& last) {
        desktop.forget();
        open([=](Context& own) { RQAU::GRBTABSUST(own, first, last); });
    }
    int move(std::string database_name, std::string employee) {
        // Starts at a value that the tests never expect, so a call that did not happen cannot pass
        // for success or refusal.
        int result = -1;
        open([&](Context& own) { result = RQAU::MUEVEREGISTRO(own, database_name, employee); });
        return result;
    }
};

TEST_F(SubstitutionEntriesTest, TheWriterAddsTheRecordsAndLeavesOutTheBenefitPlans) {
    hire_with_everything(company, "100");
    other.company.add("EMSP", {{"EMPLEADO", "100"}, {"F_SUSTITUCION", march(1)}, {"ALACIA", "09"}});
    Lines rows = carried_rows(origin);
    // Drops the last two of the 46 carried rows, which the writer does not copy.
    rows.resize(44);
    read_only("100", "100");

    write("100", "100");
    // Trailing blanks do not change the range. The second writing replaces the first, and as the
    // loan takes a fresh number each time, LIB ends with 202500000002.
    run([](Context& own) { RQAU::GRBTABSUST(own, "100 ", "100 "); });

    EXPECT_THAT(messages(), AllOf(SizeIs(2), Each("Termino de grabar datos del Empleado 100 al 100"
                                                  " en la base de datos destino")));
    EXPECT_EQ(carried_rows(destination), rows);
    // The earlier record has another date, so it stays beside the new one.
    EXPECT_THAT(other.query("SELECT F_SUSTITUCION, ALACIA FROM EMSP"),
                Rows({{march(1), "09"}, {march(7), "02"}}));
    EXPECT_THAT(other.query("SELECT N_PRESTAMO FROM LIB"), Rows({{"202500000002"}}));
    EXPECT_EQ(table<dat::MLQ>().owner(), other.database.owner());
    EXPECT_EQ(count("EMP WHERE ESTADO = 'R'"), 0);
    EXPECT_EQ(SubstitutionErrorFlag(process), 0);
}

TEST_F(SubstitutionEntriesTest, TheWriterClearsOnlyItsRangeAndNeverTheFlag) {
    write("100", "200");  // no run came before
    EXPECT_EQ(SubstitutionErrorFlag(process), 1);
    EXPECT_THAT(messages(), IsEmpty());

    company.hire("100");
    company.hire("200");
    other.company.hire("200");
    read_only("100", "200");
    // The process still holds the rows of 100 and 200, but only 100 is cleared, so inserting 200
    // hits the row that is already there and nothing is kept.
    write("100", "100");
    EXPECT_THAT(messages(), ElementsAre(HasSubstr("tabla EMP :|Llave duplicada"), kNotFinished));

    other.database.fail_statement("DELETE FROM EMP");
    write("100", "200");
    EXPECT_THAT(halts(), ElementsAre(HasSubstr("  ERROR BORRANDO EN DESTINO 100 fallo provocado")));
    EXPECT_THAT(other.query("SELECT EMPLEADO FROM EMP"), Rows({{"200"}}));

    write("100", "200");
    EXPECT_THAT(other.query("SELECT EMPLEADO FROM EMP"), Rows({{"100"}, {"200"}}));
    // The last writing succeeded, yet the flag raised by the earlier failures stays: the writer
    // sets it and leaves clearing it to others.
    EXPECT_EQ(SubstitutionErrorFlag(process), 1);
}

TEST_F(SubstitutionEntriesTest, RowsThatWereReadInPartAreNeverWritten) {
    company.hire("100").has("MLQ");
    // The reading breaks off at MLQ, with the employee's row possibly read before it; the writer
    // must refuse such a partial set.
    database.fail_statement("FROM MLQ");
    substitute("100", "100");
    halts();
    write("100", "100");
    EXPECT_THAT(messages(),
                ElementsAre(HasSubstr("La lectura del origen no terminó"), kNotFinished));
    EXPECT_THAT(carried_rows(destination), IsEmpty());
}

TEST_F(SubstitutionEntriesTest, TheReaderNeedsAListAnEmployeeAndAnotherDatabase) {
    company.hire("100");
    EXPECT_EQ(move("empresa-02", "100"), 1);
    EXPECT_THAT(
        log(),
        Contains(StartsWith(" Error al buscar QTABLAS 0 EMPLEADO 100 BASE DE DATOS empresa-02")));

    // Opening the window builds the list of tables, and closing it at once leaves that list in the
    // process.
    open("Rqau:WinSustPtr").press("?Close");
    EXPECT_EQ(move("EMPRESA-02", "100"), 0);
    EXPECT_EQ(move("empresa-02", "999"), 1);
    EXPECT_EQ(move("empresa-01", "100"), 1);
    EXPECT_EQ(move("ninguna; DROP TABLE EMP", "100"), 1);
    // Two companies now share one database name, so it no longer identifies a destination.
    company.add("CIA", {{"CODIGO", "03"}, {"BASEDATOS", "empresa-02"}});
    EXPECT_EQ(move("empresa-02", "100"), 1);
    EXPECT_THAT(messages(), AllOf(SizeIs(5), Each(StartsWith("Se Presentaron Errores"))));
}

TEST_F(SubstitutionEntriesTest, AListedTableWithoutAQueueGoesStraightToTheDestination) {
    company.hire("100").has("NVN").has("RFP");
    enrol(company, "9100", "EPS");
    // The names match despite lower case and a trailing blank. The reader writes only NVN itself;
    // ESE and RFP arrive when the table window runs.
    keep(process, {{"nvn ", "EMPLEADO"}, {"ese", "DOCTO_IDENT"}, {"RFP", "EMPLEADO"}});
    const auto before = other.snapshot();
    EXPECT_EQ(move("empresa-02", "100"), 0);
    EXPECT_THAT(other.snapshot().tables_changed_since(before), ElementsAre("NVN"));

    open("Rqau:WinTabSust",
         test::substitution_parameter("100", "100", database.owner(), other.database.owner(),
                                      march(7), march(6)));
    EXPECT_THAT(other.snapshot().tables_changed_since(before), ElementsAre("ESE", "NVN", "RFP"));
    EXPECT_EQ(count("EMP WHERE ESTADO = 'R'"), 0);  // his own row was not copied
}

TEST_F(SubstitutionEntriesTest, TheRecordOfTheLastEmployeeCanBeAddedOnce) {
    const auto add = [&] {
        open([&](Context& own) { RQAU::CREAREMPS(own, other.database.owner()); });
        return SubstitutionErrorFlag(process);
    };
    EXPECT_EQ(add(), 1);  // no employee yet

    company.hire("100", {{"CCOSTO", "C1"}, {"NROCONTRATO", "K1"}, {"AREA", "A1"}});
    substitute("100", "100");
    desktop.forget();
    EXPECT_EQ(add(), 0);
    EXPECT_EQ(add(), 1);
    const char* sql =
        "SELECT EMPLEADO, F_SUSTITUCION, DELACIA, ALACIA, AREA, CCOSTO, NROCONTRATO FROM EMSP";
    EXPECT_THAT(other.query(sql), Rows({{"100", march(7), "01", "02", "A1", "C1", "K1"}}));
    // The origin's record has no cost centre or contract; the one added in the destination takes
    // them from the employee.
    EXPECT_THAT(query(sql), Rows({{"100", march(7), "01", "02", "A1", "", ""}}));
    EXPECT_THAT(messages(), IsEmpty());
}

}  // namespace
}  // namespace rqau::substitution
