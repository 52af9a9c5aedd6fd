// The user guide's first walk through the demo company, key by key.
#include <QTest>
#include <algorithm>

#include "demo_tour.h"
#include "support/rows.h"

namespace rqau::test {
namespace {

using namespace testing;

// Works out the raised salaries from the data first, lets the windows do the raise, and then
// compares what the tables hold with what was worked out.
TEST_F(DemoTour, RaisesTheWarehouseByTenPercent) {
    db::Connection database = company("01");
    // Read before the raise, since the same table takes the new salaries later. SALARIO is
    // multiplied before it is divided: 1000000 becomes 11000000 and then 1100000, while 11 / 10 on
    // its own is 1 in whole numbers.
    const RowList expected = query(database,
                                   "SELECT EMP.EMPLEADO, SALARIO * 11 / 10 FROM EMP, HSL "
                                   "WHERE HSL.CNSHSL = EMP.CNSHSL AND CCOSTO = '130' "
                                   "AND ESTADO <> 'R' ORDER BY EMP.EMPLEADO");
    // Without enough rows the comparison at the end could pass on two empty lists.
    ASSERT_THAT(expected, SizeIs(Gt(5)));

    open("Por Parámetros");
    user.use("?GLO:AUMENTO", "10");
    user.use("?GLO:F_D", "01.01.2027");
    user.use("?LOC:COD_MOTIVO", "02");
    user.use("?List:QCL", "CCosto");
    user.use("?Button5");
    user.use("?QCL:CNS", "1");
    user.use("?QCL:DESDE", "130");
    look("criterio");
    user.use("?Button2");
    look("aumento-por-parametros");
    user.use("?Button4");
    // The message has to quote the value typed into ?QCL:DESDE, which shows that the criterion
    // reached the selection.
    EXPECT_THAT(user.sees(), AllOf(StartsWith("Criterios de seleccion"), HasSubstr("'130'")));
    user.agree();
    user.await_title("Salida del Reporte");
    look("salida-del-reporte");
    user.click("?Ok");
    user.await_title("Vista previa");
    // A maximized window would not keep the new size, so it goes back to its normal state first.
    user.front()->showNormal();
    user.front()->resize(980, 560);
    look("vista-previa");
    // The procedures must have ended before the tables are read again.
    finish();

    // Finds the raise by the date and the motive typed above, in the same order of employees as
    // the expected rows, so that the two lists pair up.
    const RowList raised = query(database,
                                 "SELECT EMP.EMPLEADO, SALARIO FROM EMP, HSL "
                                 "WHERE HSL.CNSHSL = EMP.CNSHSL AND F_AUMENTO = '20270101' "
                                 "AND COD_MOTIVO = '02' ORDER BY EMP.EMPLEADO");
    EXPECT_EQ(raised, expected);
}

TEST_F(DemoTour, MovesThreeEmployeesToTheSecondCompany) {
    db::Connection origin = company("01");
    db::Connection destination = company("02");
    const std::string three = " WHERE EMPLEADO >= '100001' AND EMPLEADO <= '100003'";
    const std::string totals = "SELECT EMPLEADO, ANO, MES, PERIODO, CONCEPTO, VALOR FROM ACU" +
                               three + " ORDER BY EMPLEADO, ANO, MES, PERIODO, CONCEPTO";
    // Nothing may be there beforehand, or the equal totals further down would not prove that this
    // run brought them.
    ASSERT_THAT(query(destination, totals), IsEmpty());

    open("Sustitucion Patronal");
    user.use("?CallLookup:3");
    look("selector");
    user.use("?Browse:1", "02");
    user.use("?Select");
    user.use("?GLO:E_D", "100001");
    user.use("?GLO:E_H", "100003");
    user.use("?LOC:FECHASUSTITUCION", "01.01.2027");
    user.use("?LOC:FECHARETIRO", "31.12.2026");
    user.use("?LOC:GENNVS");
    look("sustitucion-patronal");
    user.click("?Button4");
    EXPECT_THAT(finish(), ElementsAre(HasSubstr("Termino de grabar datos"),
                                      HasSubstr("Proceso de sustitucio Finalizado")));

    // An assertion that stops the test, because the next statement takes the first opened file and
    // there must be one.
    ASSERT_THAT(launcher.opened(), ElementsAre(EndsWith("bitacora.txt")));
    // Each line ends in CR LF, the last too.
    const std::string log = os::read_file(launcher.opened().front());
    EXPECT_THAT(log, EndsWith("\r\n"));
    // Catches a line that ends in LF alone: "a\nb\r\n" ends well but counts two LF against one CR.
    EXPECT_EQ(std::ranges::count(log, '\n'), std::ranges::count(log, '\r'));
    EXPECT_THAT(query(destination, totals), AllOf(Not(IsEmpty()), Eq(query(origin, totals))));
    // Grouped by state and date, three employees who agree give a single row with the count 3; one
    // that differs would add a second row.
    const std::string state =
        "SELECT ESTADO, F_RETIRO, COUNT(*) FROM EMP" + three + " GROUP BY ESTADO, F_RETIRO";
    EXPECT_THAT(query(origin, state), Rows({{"R", Date::from(2026, 12, 31), 3}}));
    EXPECT_THAT(query(destination, state), Rows({{"", kNull, 3}}));
}

TEST_F(DemoTour, ShowsTheWindowsThatAllToolsShare) {
    open("Por Parámetros");
    user.use("?Button7");
    EXPECT_EQ(user.sees(), "Calendario");
    look();
    // The next key goes to whatever window is in front, so the calendar has to be gone and the
    // row's window back before Alt+F12 is sent.
    user.escape();
    user.await_title("Aumento Salarial");
    QTest::keyClick(user.front(), Qt::Key_F12, Qt::AltModifier);
    user.await_title("RQAU VERSION");
    user.agree();
    look("seguridad");
    finish();
}

}  // namespace
}  // namespace rqau::test
