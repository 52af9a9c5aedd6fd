/*
 * Drives the window that closes one pay period for a range of agreements, by setting ESTADO to 1
 * in CPV, and reads the result from the table and the run's log. Agreement codes are compared as
 * text, which the fixture brings out with codes of different lengths. Its periods start out empty,
 * null, already closed or in another state, and some lie outside the chosen range or period, so
 * that a row closed by mistake is seen.
 */
#include "support/procedure_test.h"

namespace rqau {
namespace {

constexpr const char* kList = "?Browse:1";

class CloseByAgreementTest : public test::ProcedureTest {
protected:
    CloseByAgreementTest() {
        company.payroll().calendar(2025);
        const std::pair<const char*, const char*> agreements[] = {
            {"1", "Vigilancia"}, {"10", "Aseo"},   {"100", "Tintura"},
            {"15", "Corte"},     {"2", "Bordado"}, {"3", "Maquila"}};
        for (const auto& [code, name] : agreements) {
            company.add("CNV", {{"CONVENIO", code}, {"DESCRIPCION", name}});
        }
        // Agreements 1 and 3 lie just outside the text range from 10 to 2 and must stay open.
        // Agreement 15 lies inside it but gets no period at all.
        for (const char* code : {"1", "3"}) period(code, "01", "");
        period("10", "01", "1");
        period("100", "01", Value());
        period("2", "01", "2");
        period("2", "02", "");
    }

    void period(const char* agreement, const char* number, Value state) {
        company.add("CPV", {{"CONVENIO", agreement},
                            {"ANO", "2025"},
                            {"MES", "03"},
                            {"PERIODO", number},
                            {"ESTADO", state}});
    }
    test::ScriptedDesktop& fill() {
        open("Rqau:WinCierreCPV").press("?CallLookup:2").pick(kList, "15.03.2025");
        return desktop.type("?GLO:CONVENIO_D", "10").type("?GLO:CONVENIO_H", "2");
    }
    test::RowList closed() {
        return query("SELECT CONVENIO, PERIODO FROM CPV WHERE ESTADO = '1' ORDER BY CONVENIO");
    }
};

TEST_F(CloseByAgreementTest, ClosesThePeriodOfEveryAgreementInTheTextRange) {
    EXPECT_TRUE(fill().press("?OkButton").is_open());
    // As text the order is 1, 10, 100, 15, 2, 3, so the range from 10 to 2 is not empty. Agreement
    // 10 was closed beforehand, and period 02 of agreement 2 is not the one asked for.
    EXPECT_THAT(closed(), Rows({{"10", "01"}, {"100", "01"}, {"2", "01"}}));
    EXPECT_EQ(count("CPV"), 6);
    EXPECT_THAT(log(),
                ElementsAre("Para el cierre de periodos por convenios Rqau:WinCierre 07.03.2025",
                            HasSubstr("El Usuario"),
                            " CPV  SELECT * FROM CPV  WHERE CPV.CONVENIO >= '10' AND  CPV.CONVENIO "
                            "<= '2' AND  CPV.ANO = '2025' AND  CPV.MES = '03' AND  CPV.PERIODO = "
                            "'01'",
                            " CONVENIO 10 PARA PERIODO 20250301 YA CERRADO",
                            " CONVENIO 100 PARA PERIODO 20250301 CERRADO SATISFACTORIAMENTE",
                            " CONVENIO 2 PARA PERIODO 20250301 CERRADO SATISFACTORIAMENTE"));
    EXPECT_TRUE(log_shown());
}

TEST_F(CloseByAgreementTest, AFailedSelectionEndsTheRunAndAFailedRowDoesNot) {
    fill();
    database.fail_statement("FROM CPV WHERE");
    EXPECT_TRUE(desktop.press("?OkButton").is_open());
    EXPECT_THAT(halts(), ElementsAre(HasSubstr("SELECT * FROM CPV")));
    EXPECT_FALSE(log_shown());

    // Agreement 10 is closed already and needs no UPDATE, so the failure strikes 100. The run goes
    // on and closes 2.
    database.fail_statement("UPDATE CPV");
    desktop.forget().press("?OkButton");
    EXPECT_THAT(halts(), SizeIs(1));
    EXPECT_THAT(log(), Contains(" CONVENIO 100 PARA PERIODO 20250301 NO CERRADO"));
    EXPECT_THAT(closed(), Rows({{"10", "01"}, {"2", "01"}}));
}

TEST_F(CloseByAgreementTest, TheAccountingPeriodFollowsThePayrollsButNotTheOtherWay) {
    company.add("CPC", {{"CDGCIA", kCompanyCode}, {"ANO", "2024"}, {"MES", "11"}});
    const auto shown = [&] {
        return desktop.text("?GLO:MES") + ' ' + desktop.text("?GLO:ANO_M") + '/' +
               desktop.text("?GLO:MES_M");
    };
    fill();
    // Picking March as the payroll period also sets the accounting period to 2025/03.
    EXPECT_EQ(shown(), "03 2025/03");
    // No accounting period is stored for the company in 2024 but November, so typing the year
    // opens a selector. The choice changes the accounting month and leaves the payroll month at
    // 03.
    desktop.type("?GLO:ANO_M", "2024").pick(kList, 0);
    EXPECT_EQ(shown(), "03 2024/11");
    // An emptied year is accepted without a selector, and the month beside it stays.
    desktop.type("?GLO:ANO_M", "");
    EXPECT_EQ(shown(), "03 /11");
}

TEST_F(CloseByAgreementTest, ACancelledSelectorLeavesThePayrollAndPeriodsAsTheyWere) {
    glo.TIPO_NOM = glo.CLASE_NOM = glo.PRD = "01";
    glo.ANO = "2025", glo.MES = "03";
    // The accounting period differs from the payroll period, so a selector that copied one over
    // the other when closed would be noticed.
    glo.ANO_M = "2024", glo.MES_M = "11";
    open("Rqau:WinCierreCPV");
    for (const char* button : {"?CallLookup", "?CallLookup:2", "?CallLookup:3"}) {
        desktop.press(button).press("?Close");
    }
    Lines shown;
    for (const char* entry :
         {"?GLO:CLASE_NOM", "?GLO:MES", "?GLO:PRD", "?GLO:ANO_M", "?GLO:MES_M"}) {
        shown.push_back(desktop.text(entry));
    }
    EXPECT_THAT(shown, ElementsAre("01", "03", "01", "2024", "11"));
}

TEST_F(CloseByAgreementTest, TheSelectorStartsAtTheCodeAndSortsByDescription) {
    EXPECT_EQ(fill().press("?CallLookup:5").text("?CNV:CONVENIO"), "2");
    // Row 4, counted from 0, is agreement 2 in text order.
    EXPECT_EQ(desktop.selected(kList), 4);
    // Moving the highlight and then closing is no choice, so the code stays.
    EXPECT_EQ(desktop.select(kList, 0).press("?Close").text("?GLO:CONVENIO_H"), "2");

    // The unknown code opens the selector. Typing a description sorts by it, and M leads to
    // Maquila, agreement 3.
    desktop.type("?GLO:CONVENIO_H", "no existe").type("?CNV:DESCRIPCION", "M");
    EXPECT_THAT(desktop.column(kList, 0), ElementsAre("10", "2", "15", "3", "100", "1"));
    EXPECT_EQ(desktop.press("?Select:2").text("?GLO:CONVENIO_H"), "3");
}

}  // namespace
}  // namespace rqau
