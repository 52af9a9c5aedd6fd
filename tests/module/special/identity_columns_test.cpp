/*
 * Checks the verification of numbered columns: the window lists tables with their column, runs
 * over the marked ones and logs what it finds. The first two tests go through the window or an
 * unattended run, and the last calls O_VERIF_IDENT directly on a table of its own.
 */
#include "suite/liquidation/identity.h"
#include "suite/run_log_file.h"
#include "support/procedure_test.h"

namespace rqau {
namespace {

class IdentityColumnsTest : public test::ProcedureTest {};

TEST_F(IdentityColumnsTest, VerifiesOnlyWhatIsMarked) {
    auto& window = open("Rqau:VerificaIdentity");
    EXPECT_THAT(window.rows("?List"), Contains(Lines{"", "HSL", "CNSHSL"}));
    const Lines header{
        "Para El Proceso Verificacion de Identity  - Rqau:VerificaIdentity 07.03.2025",
        "        El Usuario ana De la Empresa Empresa de Prueba"};

    window.press("?Button5").press("?OkButton");
    EXPECT_THAT(window.column("?List", 0), Each("1"));
    // All tables are marked here, yet nothing is logged until ?LOC:DEBUG is ticked.
    EXPECT_THAT(log(), IsEmpty());
    EXPECT_FALSE(log_shown());
    EXPECT_EQ(trim(window.text("?LOC:NMBEMP")), "fin proceso");

    window.press("?Button4").tick("?LOC:DEBUG").press("?OkButton");
    EXPECT_THAT(log(), ElementsAre(header[0], header[1],
                                   "No se proceso ninguno para la Verificacion de Identity  - "
                                   "Rqau:VerificaIdentity"));
    company.hire("100").with_salary(1).with_salary(2, Date::from(2021, 1, 1));
    window.press("?Button3");
    EXPECT_THAT(log(), Contains(" Tabla HSL Campo CNSHSL: 2 filas, número más alto 2"));
    // Two header lines and one line for each table in the list, although the marks had been taken
    // off before.
    EXPECT_THAT(log(), SizeIs(2 + window.row_count("?List")));
}

TEST_F(IdentityColumnsTest, AFailedCatalogLeavesNothingToVerify) {
    database.fail_statement("identity_columns");
    open("Rqau:VerificaIdentity").press("?Button3");
    EXPECT_THAT(halts(), ElementsAre(EndsWith("ORDER BY SO.NAME")));
    EXPECT_THAT(messages(), ElementsAre("REVISE PARAMETROS  "));
    desktop.close();

    // The failure is set again because the first one was used up by opening the window.
    database.fail_statement("identity_columns");
    EXPECT_EQ(run_unattended("Rqau:VerificaIdentity"), Outcome::failed);
    EXPECT_THAT(log(),
                ElementsAre(StartsWith(" error "), " REVISE PARAMETROS records(LQTABLAS) 0"));
}

TEST_F(IdentityColumnsTest, TellsOfRepeatedAndNearlyExhaustedNumbersAndOfWhatItCannotRead) {
    execute("CREATE TABLE ZZZ (N INT)");
    for (const char* number : {"7", "7", "2147483600"}) {
        execute(std::string("INSERT INTO ZZZ (N) VALUES (") + number + ")");
    }
    // The blanks after both names must not matter. 7 occurs twice, which counts as one repeated
    // row, and 2147483647 - 2147483600 leaves 47 numbers.
    O_VERIF_IDENT(ctx, "ZZZ  ", "N  ", false);
    // This is not a column name, so the check is reported as impossible and the outcome becomes
    // failed.
    O_VERIF_IDENT(ctx, "ZZZ", "N); DROP", false);
    ctx.RRU().close();
    EXPECT_THAT(log(), ElementsAre(" Tabla ZZZ Campo N: filas con un número repetido: 1",
                                   " Tabla ZZZ Campo N: se agotan los números, quedan 47",
                                   HasSubstr("no se pudo verificar")));
    EXPECT_EQ(process.outcome(), Outcome::failed);
}

}  // namespace
}  // namespace rqau
