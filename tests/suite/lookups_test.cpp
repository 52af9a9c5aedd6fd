/*
 * Opens the lookup windows on a simulated desktop and checks which rows they offer and what a
 * choice leaves behind. A lookup takes its limits from the globals, the table buffers and the
 * user's rules, and it answers through the context's response and the buffer of the chosen table.
 * Tests therefore set the former before opening the window and read the latter after it closes.
 */
#include "suite/lookups/lookups.h"

#include <fmt/core.h>

#include "suite/framework/rights.h"
#include "suite/tables/tables.h"
#include "support/procedure_test.h"

namespace rqau {
namespace {

constexpr const char* kList = "?Browse:1";

class LookupsTest : public test::ProcedureTest {
protected:
    LookupsTest() {
        // The names carry what a search can stumble over: accents, Ñ, an apostrophe, a percent
        // sign and words spread over two columns.
        execute(
            "INSERT INTO EMP (EMPLEADO, APELLIDO, NOMBRE, DIVISION, TIPO_NOM, CLASE_NOM) VALUES "
            "('100', 'Muñoz Gómez', 'Ana', '01', '01', '01'), "
            "('200', 'Pérez', 'Ana María', '02', '01', '02'), "
            "('300', 'O''Neil 5%', 'Luis', '02', '01', '01')");
    }
    Lines shown(int column = 0) { return desktop.column(kList, column); }
    // Reads the list before closing the window and leaves the desktop free for the next lookup.
    Lines offered(const Procedure& lookup, int column = 0) {
        run(lookup);
        Lines cells = shown(column);
        desktop.close();
        return cells;
    }
    // This is the buffer that the employee lookups read and fill, so setting it before a run
    // changes what they find there.
    db::Table<dat::EMP>& emp = table<dat::EMP>();
};

TEST_F(LookupsTest, EveryLookupOpensAndSearchesItsTable) {
    for (const auto lookup :
         {CO2::SLCEMP,     CO2::SLCEMPN,  CO2::SLCCPT,   CO2::BRWAGC,   CO2::BRWAGR,
          CO2::BRWAGR_EMP, CO2::BRWTMT,   CO2::BRWIMP,   CO2::BRWCPC,   NOM::SLCNOM,
          NOM::BRWCNMN,    NOM::SLCCPR,   NOM::SLCCPR1,  NOM::SLCCPRN,  NOM::SLCCPRNP,
          NOM::SLCENV,     COMUN::BRWREL, COMUN::BRWRSI, COMUN::BRWCCF, COMUN::BRWOFI,
          COMUN::BRWCIU,   COMUN::SLCWAD, CO3::BRWTUR,   CO3::BRWHOR,   WOLB0::BRWTRC,
          WOLB0::BRWDTS,   WOLB0::BRWDTX, WOLB0::BRWEPR, WOLB2::BRWBCO, TPOL::BRWPLT,
          SEQ01::BRWESV,   KEV55::SLCCIA}) {
        // Typing makes each lookup run its search, not only its opening query. Closing afterwards
        // must count as a cancellation.
        run(lookup).type("?Search", "x").press("?Close");
        EXPECT_EQ(ctx.GLOBALRESPONSE, Response::cancelled);
    }
    EXPECT_THAT(messages(), IsEmpty());
}

TEST_F(LookupsTest, SearchesEveryWordInAnyColumn) {
    run(CO2::SLCEMP);
    // Each word must appear somewhere in the row, whatever its case or accents: "maría perez"
    // takes one word from the name and one from the surname. The characters %, _ and [ are
    // searched as themselves, so % finds only "O'Neil 5%" and the other two find nothing.
    const std::pair<const char*, Lines> cases[] = {{"ana", {"100", "200"}},
                                                   {"ana MUÑ", {"100"}},
                                                   {"gomez", {"100"}},
                                                   {"maría perez", {"200"}},
                                                   {"%", {"300"}},
                                                   {"o'n", {"300"}},
                                                   {"_", {}},
                                                   {"[", {}},
                                                   {"", {"100", "200", "300"}}};
    // The window stays open between cases, so each search must replace the one before, and the
    // empty one must bring all rows back.
    for (const auto& [typed, codes] : cases) {
        desktop.type("?Search", typed);
        EXPECT_EQ(shown(), codes) << typed;
    }
    desktop.type("?Search", "luis").press("?Select");
    EXPECT_EQ(ctx.GLOBALRESPONSE, Response::completed);
    // Employee 300 followed by division 02: the choice loads the whole row and not just its code.
    EXPECT_EQ(emp.EMPLEADO + emp.DIVISION, "30002");
}

TEST_F(LookupsTest, LeavesTheBufferAloneUnlessARowIsChosen) {
    // No employee has this code, so if it is still there at the end, neither opening the list nor
    // moving through it wrote to the buffer.
    emp.EMPLEADO = "150";
    EXPECT_EQ(run(CO2::SLCEMP).selected(kList), 1);
    desktop.select(kList, "300").press("?Close");
    // When the request is only to view, picking a row chooses nothing and the button to select is
    // hidden.
    ctx.GLOBALREQUEST = Request::view;
    EXPECT_TRUE(run(CO2::SLCEMP).pick(kList, "300").hidden("?Select"));
    desktop.close();
    EXPECT_EQ(ctx.GLOBALRESPONSE, Response::cancelled);
    EXPECT_EQ(emp.EMPLEADO + emp.NOMBRE, "150");
}

TEST_F(LookupsTest, TheClassificationCanBeLiftedButNotTheUsersFilter) {
    glo.TIPO_NOM = glo.CLASE_NOM = "01";
    // Employee 200 is of class 02 and drops out.
    EXPECT_THAT(offered(CO2::SLCEMPN), ElementsAre("100", "300"));
    // Division 02 holds 200 and 300, and the user's filter allows 100 and 200, which leaves 200.
    // Without the classification the filter still applies and gives 100 and 200.
    glo.CLASIFICAEMP = "Division";
    glo.DESDEEMP = "02";
    glo.FILTRO_SELF = "EMP.EMPLEADO = '100' OR EMP.EMPLEADO = '200'";
    run(CO2::SLCEMP);
    EXPECT_THAT(shown(), ElementsAre("200"));
    desktop.tick("?Narrow", false);
    EXPECT_THAT(shown(), ElementsAre("100", "200"));
    desktop.close();
    // A filter that the database cannot evaluate offers nobody.
    glo.FILTRO_SELF = "EMP.NO_EXISTE = 1";
    EXPECT_THAT(offered(CO2::SLCEMP), IsEmpty());
}

TEST_F(LookupsTest, ListsTheDatabaseThatTheBufferPointsAtAndNeverItsOwner) {
    test::OtherCompany& other = add_company("02", "Otra");
    other.company.hire("900");
    // Only the buffer changes its database. The employees come from there, while the list of
    // companies still shows the new one by name.
    emp.set_owner(other.database.owner());
    EXPECT_THAT(offered(CO2::SLCEMP), ElementsAre("900"));
    EXPECT_THAT(run(KEV55::SLCCIA).rows(kList), Contains(ElementsAre("02", "Otra")));
}

TEST_F(LookupsTest, OffersOnlyTheValuesOfTheLevelCompanyOrPayrollInHand) {
    execute("INSERT INTO DTS (INDICE, CODIGO) VALUES ('Ccosto', 'C1'), ('Area', 'A1')");
    execute(
        fmt::format("INSERT INTO DTX (INDICE, CODIGO, CDGCIA) VALUES ('Ccosto', 'X1', '{}'), "
                    "('Ccosto', 'X2', 'otra')",
                    glo.CIAUSR));
    // The level is written in another case than in the rows and must still match. A1 belongs to
    // another level and X2 to another company, so both stay out.
    glo.INDICE = "CCosto";
    EXPECT_THAT(offered(WOLB0::BRWDTS), ElementsAre("C1"));
    EXPECT_THAT(offered(WOLB0::BRWDTX), ElementsAre("X1"));

    execute(
        "INSERT INTO CPR (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO) VALUES "
        "('08', '01', '2024', '01', '01'), ('08', '02', '2025', '01', '01')");
    // The two lookups take the payroll from different places: the first from the globals, class
    // 01, and the second from the NOM buffer, class 02. The years 2024 and 2025 show which one was
    // used.
    glo.TIPO_NOM = table<dat::NOM>().TIPO_NOM = "08";
    glo.CLASE_NOM = "01";
    table<dat::NOM>().CLASE_NOM = "02";
    EXPECT_THAT(offered(NOM::SLCCPR1, 2), ElementsAre("2024"));
    EXPECT_THAT(offered(NOM::SLCCPRN, 2), ElementsAre("2025"));
    // The rule hides type 08 with class 02, the very payroll in the NOM buffer, so no period is
    // left.
    set_variable("Self:ADM:Nominas", "0802");
    EXPECT_THAT(offered(NOM::SLCCPRN), IsEmpty());
}

TEST_F(LookupsTest, ABankComesWithItsOwnAccount) {
    execute("INSERT INTO BCO (BANCO) VALUES ('B0'), ('B1'), ('B2')");
    execute(
        "INSERT INTO BCT (BANCO, CODIGO, CUENTA) VALUES ('B1', '01', '111'), "
        "('B2', '01', '221'), ('B2', '02', '222')");
    const auto chosen = [this] { return table<dat::BCO>().BANCO + "/" + table<dat::BCT>().CUENTA; };
    // A bank with a single account needs no second question, while one with two opens another
    // list. The bank without accounts comes last, so that an account left over from B2 would show.
    run(WOLB2::BRWBCO).pick(kList, "B1");
    EXPECT_EQ(chosen(), "B1/111");
    ASSERT_TRUE(run(WOLB2::BRWBCO).pick(kList, "B2").is_open());
    desktop.pick("?Browse:2", "222");
    EXPECT_EQ(chosen(), "B2/222");
    run(WOLB2::BRWBCO).pick(kList, "B0");
    EXPECT_EQ(chosen(), "B0/");
}

TEST_F(LookupsTest, EditsTheEquivalencesOfExistingConcepts) {
    execute("INSERT INTO CPT (CONCEPTO, DESCRIPCION) VALUES ('A1', 'Sueldo'), ('A2', 'Prima')");
    run(CO2::BRWCEQ).press("?Insert").type("?CEQ:CONCEPTO", "??").pick(kList, "A2");
    desktop.type("?CEQ:CPTO_EQ", "N9").press("?OK");
    desktop.press("?Insert").type("?CEQ:CONCEPTO", "A1").press("?OK");
    // A2 was added first, yet A1 stands above it: the list follows the code and not the order of
    // entry.
    EXPECT_THAT(shown(1), ElementsAre("Sueldo", "Prima"));
    // The answer is given beforehand because deleting asks for confirmation. The row deleted is
    // A1, the last one added.
    desktop.answer(ui::Answer::yes).press("?Delete").close();
    EXPECT_THAT(query("SELECT CONCEPTO, CPTO_EQ FROM CEQ"), Rows({{"A2", "N9"}}));

    // A user without rights still opens the window but cannot delete, whereas a refused one does
    // not get the window at all.
    security::grant(ctx, kev.GRUPO, "Co2:BrwCEQ", security::kNoRights);
    EXPECT_FALSE(run(CO2::BRWCEQ).enabled("?Delete"));
    desktop.close();
    security::refuse(ctx, kev.GRUPO, "Co2:BrwCEQ");
    EXPECT_FALSE(run(CO2::BRWCEQ).is_open());
}

}  // namespace
}  // namespace rqau
