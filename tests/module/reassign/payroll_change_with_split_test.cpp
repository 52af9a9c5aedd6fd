// OCMBNMN: the payroll change that shares the totals out over the new payroll's periods.
#include "payroll_change_test.h"

namespace rqau {
namespace {

// March has two ordinary periods and one of type "Prima", which gets no share. So 1200 becomes 600
// and 600, the 30 units become 15 and 15, and the 240 hours 120 and 120.
TEST_F(PayrollChangeTest, AMonthIsSharedOverItsOrdinaryPeriods) {
    hire("100", "M", 30)
        .accumulated("002", {2025, 3, 1}, 90, 0, {{"CCOSTO", "B"}, {"VALORMND", 8}})
        .has("NVN", payroll("X", "09"));
    company.payroll("Q", "01").period({2025, 3, 3}, {}, {}, {{"TIPOPERIODO", "Prima"}});
    execute("UPDATE ACU SET CCOSTO = 'A' WHERE CONCEPTO = '001'");
    prepare("G", "M01", "Q01");
    // The global is set but the argument only_acu is false, and the amounts checked below do
    // change: this engine goes by the argument.
    glo.SOLOACU = 1;
    EXPECT_TRUE(split("s"));

    const Date mid = Date::from(2025, 3, 15);
    const Date end = Date::from(2025, 3, 31);
    // Each share takes the closing date of its period and keeps the cost centre of the row it came
    // from.
    EXPECT_THAT(query("SELECT PERIODO, VALOR, CANTIDAD, HORAS, VALORMND, F_P, CCOSTO FROM ACU "
                      "WHERE TIPO_NOM = 'Q' ORDER BY CONCEPTO, PERIODO"),
                Rows({{"01", 600, 15, 120, 0, mid, "A"},
                      {"02", 600, 15, 120, 0, end, "A"},
                      {"01", 45, 0, 0, 4, mid, "B"},
                      {"02", 45, 0, 0, 4, end, "B"}}));
    // Two concepts in two periods, so the monthly rows they came from are gone.
    EXPECT_EQ(count("ACU"), 4);
    // Every new row must carry the employee's own CNSHSL, or the join would find fewer.
    EXPECT_EQ(count("ACU, EMP WHERE ACU.CNSHSL = EMP.CNSHSL"), 4);
    // Aids and savings are not this engine's.
    EXPECT_THAT(amounts(), Rows({{600'000, 3000, 45'000, 15, 15, 3000, 1500}}));
    // The row in X09 moves too, whereas relabel() leaves such a row of NVN where it is.
    EXPECT_THAT(payrolls_in("NVN"), ElementsAre("Q01", "Q01"));
    EXPECT_THAT(payrolls_in("EMR"), ElementsAre("Q01"));
    // The mode was prepared as "G"; the engine leaves it as "I".
    EXPECT_EQ(glo.INDIVI, "I");
}

TEST_F(PayrollChangeTest, SharesAreNotRoundedAndAddUpAgainOnTheWayBack) {
    // This third period has no special type, so it counts and the month is divided by three.
    company.payroll("Q", "01").period({2025, 3, 3}, {}, {});
    company.hire("100", payroll("M", "01")).accumulated("001", {2025, 3, 1}, 100);
    prepare("I", "M01", "Q01");
    split();
    // Rounded shares of 33.33 would add up to 99.99 on the way back.
    EXPECT_THAT(query("SELECT VALOR FROM ACU"), Rows({{100.0 / 3}, {100.0 / 3}, {100.0 / 3}}));
    prepare("I", "Q01", "M01");
    split();
    EXPECT_THAT(totals(), Rows({{"001", "03", "01", "M", 100}}));
}

// March gives 1200 + 1300 + 7 = 2507, where the 7 comes from a later row of X09. In April the row
// of X09 stands before the employee's first one, so its 11 stays apart and 500 moves alone.
TEST_F(PayrollChangeTest, FortnightsAreGatheredIntoTheirMonthWithItsLaterRowsOfAnyPayroll) {
    hire("100", "Q", 15)
        .accumulated("001", {2025, 3, 2}, 1300)
        .accumulated("001", {2025, 3, 3}, 7, 0, payroll("X", "09"))
        .accumulated("001", {2025, 4, 1}, 11, 0, payroll("X", "09"))
        .accumulated("001", {2025, 4, 2}, 500)
        .accumulated("002", {2025, 3, 1}, 40)
        .accumulated("002", {2025, 3, 2}, 60);
    company.concept_grouping("FIJO", {"002"});
    // The excluded concept 002 is still relabelled to M, but its rows keep their periods: 40 and
    // 60 are not gathered.
    prepare("I", "Q01", "M01");
    glo.USAAGRUPCPT = "Excluidos";
    glo.AGRUPA = "FIJO";
    split();

    EXPECT_THAT(totals(), Rows({{"001", "03", "01", "M", 2507},
                                {"001", "04", "01", "M", 500},
                                {"001", "04", "01", "X", 11},
                                {"002", "03", "01", "M", 40},
                                {"002", "03", "02", "M", 60}}));
    // From 15 to 30 days the amounts double, with aids and savings left as they were.
    EXPECT_THAT(amounts(), Rows({{2'400'000, 12'000, 180'000, 30, 30, 3000, 1500}}));
}

// Q02 has no calendar, so the totals keep month and period. With ACTCPR set the missing period is
// created from that of M01, already closed; M01 has none for December 2024, so that one is logged
// and not created.
TEST_F(PayrollChangeTest, AMonthWithoutPeriodsKeepsItsOwnWhichIsCreatedClosed) {
    hire("100", "M", 30).accumulated("001", {2024, 12, 1}, 70);
    const auto before = snapshot();
    prepare("I", "M01", "Q02");
    glo.ACTCPR = "1";
    // The last argument limits the run to the totals, which is why ACU and CPR are the two tables
    // that change.
    split("S", false, true);

    EXPECT_THAT(totals(), Rows({{"001", "03", "01", "Q", 1200}, {"001", "12", "01", "Q", 70}}));
    EXPECT_THAT(query("SELECT DESCRIPCION, ESTADO, F_FIN FROM CPR WHERE CLASE_NOM = '02'"),
                Rows({{"Automatico 20250301", "1", Date::from(2025, 3, 31)}}));
    EXPECT_THAT(tables_changed_since(before), UnorderedElementsAre("ACU", "CPR"));
    EXPECT_THAT(
        log(),
        ElementsAre(
            " No existen Periodos para Nomina  Q02 Se asume Igual 20241201",
            " No existen Periodos para Nomina  Q02 Se asume Igual 20250301",
            StartsWith(" CPR para 2024 MES 12 PERIODO 01 Nomina M01 NO EXISTE"),
            " Creando CPR para 2025 MES 03 PERIODO 01 Nomina Q02 del 01.03.2025 al 31.03.2025"));
}

// Gathering March into M01 would write a row where one with 9 already stands. The run fails as a
// whole: the 9 is neither overwritten nor added to, and the rows of Q01 stay.
TEST_F(PayrollChangeTest, AShareThatMeetsAnExistingRowLosesNothing) {
    hire("100", "Q", 15).accumulated("001", {2025, 3, 1}, 9, 0, payroll("M", "01"));
    const auto before = snapshot();
    prepare("I", "Q01", "M01");

    EXPECT_FALSE(split());
    EXPECT_THAT(halts(), SizeIs(1));
    EXPECT_THAT(changes_since(before), IsEmpty());
}

// The engine runs inside a unit the caller has opened and already written in. Its failure must
// also take back the caller's change of DIVISION, or half of the unit would remain.
TEST_F(PayrollChangeTest, AFailureEndsTheCallersOwnUnitOfWork) {
    hire("100", "M", 30);
    const auto before = snapshot();
    prepare("I", "M01", "Q01");
    database.fail_statement("UPDATE MSP");
    run([](Context& context) {
        shell::unit(context, {}, [&] {
            shell::send(context, "UPDATE EMP SET DIVISION = '02'");
            shell::TableSizes sizes;
            // The result is handed on to the unit, so the caller's unit ends the way the engine
            // did.
            return reassign::change_payroll_with_split(context, "S", false, false, sizes);
        });
    });
    EXPECT_THAT(halts(), SizeIs(1));
    EXPECT_THAT(changes_since(before), IsEmpty());
}

// The variable is on from the start, yet split() with its flag off logs nothing; relabel() has no
// flag and follows the variable.
TEST_F(PayrollChangeTest, TheTraceFollowsTheSubstitutionsFlagOrElseTheUserVariable) {
    hire("100", "M", 30);
    set_variable("Pau090", "1");
    prepare("I", "M01", "Q01");
    // Moves the totals alone, so the employee is still in M01 for the relabelling that follows.
    split("S", false, true);
    EXPECT_THAT(log(), IsEmpty());

    glo.SOLOACU = 0;
    relabel();
    EXPECT_THAT(log(), ElementsAre("Inicia cambio de nominas  Tipo Proceso I de la nomina M01 a la "
                                   "nomina Q01",
                                   " Dias por Periodo Nuevos 15 Tipo Proceso I",
                                   " SEGUIR GENERAL 100", "CAMBIARACU, FinACU# 0"));
    prepare("I", "Q01", "M01");
    split("S", true);
    // The line shows the month gathered again: two halves of 600 give 1200, with 15 + 15 units and
    // 120 + 120 hours.
    EXPECT_THAT(log(), Contains(" BORRO ACU, ACU:Empleado 100 AÑO 2025 MES 03 FECHA LIQUIDACION "
                                "31.03.2025 CANTIDAD 30 HORAS 240 VALOR 1200"));
}

}  // namespace
}  // namespace rqau
