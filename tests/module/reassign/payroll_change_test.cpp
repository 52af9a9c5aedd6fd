// The payroll change: its window, and both engines.
#include "module/reassign/payroll_change_with_split.h"
#include "module/shell/statement.h"
#include "support/procedure_test.h"

namespace rqau {
namespace {

using test::Fields;

Fields payroll(std::string_view type, std::string_view payroll_class) {
    return {{"TIPO_NOM", type}, {"CLASE_NOM", payroll_class}};
}

// Type "M" pays every 30 days and "Q" every 15.
class PayrollChangeTest : public test::ProcedureTest {
protected:
    PayrollChangeTest() {
        company.payroll("M", "01", 30).calendar(2025);
        company.payroll("Q", "01", 15).calendar(2025);
        company.payroll("Q", "02", 15);
        company.add("CMP", {{"CLASE_PRE", "LB"}});
    }

    // With a row in every table that moves.
    test::Company::Employee hire(std::string_view code, std::string_view type, int days) {
        return company.hire(code, payroll(type, "01"))
            .with_salary(1'200'000)
            .accumulated("001", {2025, 3, 1}, 1200, 240, {{"CANTIDAD", 30}})
            .has("EMR")
            .has("PCD")
            .has("NVN")
            .has("MLQ")
            .has("ASE", {{"ASOCIACION", "FIJA"}, {"VR_FIJO", 6000}})
            .has("MSP",
                 {{"CLASE_PRE", "LB"}, {"AMORTIZACION", days}, {"PER_I", days}, {"CUOTA", 90'000}})
            .has("AXE", {{"CUOTA", 3000}})
            .has("AHE", {{"TIPO_CUOTA", "P"}, {"VR_CUOTA", 1500}});
    }

    // The type and the class are a letter and two digits: "M01".
    void prepare(std::string_view mode, std::string_view from, std::string_view to) {
        glo.INDIVI = mode;
        glo.E_D = "100";
        glo.TIPO_NOM = from.substr(0, 1);
        glo.CLASE_NOM = from.substr(1);
        glo.TIPO_NOM_H = to.substr(0, 1);
        glo.CLASE_NOM_H = to.substr(1);
    }
    void relabel() { run("OCMBNMN_N"); }
    bool split(std::string_view process_type = "", bool debug = false, bool only_acu = false) {
        bool done = false;
        run([&](Context& context) {
            shell::TableSizes sizes;
            done =
                reassign::change_payroll_with_split(context, process_type, debug, only_acu, sizes);
        });
        return done;
    }

    void set_days(std::string_view type, double days) {
        company.change("TNM", {{"TIPO_NOM", type}}, {{"DIAS_P", days}});
    }
    Lines payrolls_in(const std::string& table) {
        Lines found;
        for (const db::Row& row : database.connection().query("SELECT TIPO_NOM, CLASE_NOM FROM " +
                                                              table + " ORDER BY EMPLEADO, 1, 2")) {
            found.push_back(row[0].text() + row[1].text());
        }
        return found;
    }
    test::RowList amounts() {
        return query(
            "SELECT SALARIO, VR_FIJO, MSP.CUOTA, AMORTIZACION, PER_I, AXE.CUOTA, VR_CUOTA "
            "FROM HSL, ASE, MSP, AXE, AHE");
    }
    test::RowList totals() {
        return query(
            "SELECT CONCEPTO, MES, PERIODO, TIPO_NOM, VALOR FROM ACU "
            "ORDER BY CONCEPTO, MES, PERIODO, TIPO_NOM");
    }
};

// ---- The window

TEST_F(PayrollChangeTest, TheWindowMovesOneEmployeeFrom30To15Days) {
    const std::string code = "12345678901234567890";
    hire(code, "M", 30);
    open("Pau090").type("?GLO:E_D", code);
    EXPECT_EQ(desktop.text("?GLO:TIPO_NOM"), "M");
    desktop.type("?GLO:TIPO_NOM_H", "Q").press("?Button4");

    EXPECT_THAT(amounts(), Rows({{600'000, 3000, 45'000, 15, 15, 1500, 750}}));
    EXPECT_THAT(totals(), Rows({{"001", "03", "01", "Q", 1200}}));
    for (const char* table : {"EMP", "EMR", "PCD", "NVN", "MLQ"}) {
        EXPECT_THAT(payrolls_in(table), ElementsAre("Q01")) << table;
    }
    EXPECT_EQ(scalar("SELECT TIPO_NOM FROM HSL"), "Q");
    EXPECT_FALSE(desktop.is_open());
    EXPECT_FALSE(log_shown());
}

TEST_F(PayrollChangeTest, EachModeShowsAndRequiresItsOwnFields) {
    hire("100", "M", 30);
    company.employee_grouping("RUTA", "SUR", {"100"});
    open("Pau090").type("?GLO:E_D", "100");
    EXPECT_EQ(desktop.text("?GLO:NMBEMP"), "Apellido100 Nombre100");
    EXPECT_TRUE(desktop.hidden("?CallLookup:3") && desktop.hidden("?GLO:AGRUPA"));
    EXPECT_FALSE(desktop.choose("?GLO:USAAGRUPCPT", "Incluidos").hidden("?GLO:AGRUPA"));

    desktop.choose("?GLO:INDIVI", "Global");
    EXPECT_EQ(desktop.text("?GLO:TIPO_NOM"), "M");
    EXPECT_FALSE(desktop.enabled("?GLO:TIPO_NOM"));
    desktop.press("?CallLookup:3").pick("?Browse:1", "02");
    EXPECT_EQ(desktop.text("?GLO:CLASE_NOM"), "02");

    desktop.choose("?GLO:INDIVI", "Colectivo").press("?CallLookup").pick("?Browse:1", "02");
    EXPECT_TRUE(desktop.hidden("?GLO:E_D") && desktop.hidden("?GLO:TIPO_NOM"));
    desktop.type("?GLO:AGRUPA_TRA", "RUTA").press("?Button4");
    EXPECT_THAT(messages(), ElementsAre("Diligencie Campos de la Pantalla"));

    desktop.press("?CallLookup:7").pick("?Browse:1", "RUTA").press("?Button4");
    EXPECT_THAT(payrolls_in("EMP"), ElementsAre("Q02"));
}

TEST_F(PayrollChangeTest, OneEmployeeLeavesHisOwnPayrollWhateverEarlierWorkLeftOnTheScreen) {
    hire("100", "M", 30);
    prepare("I", "Q01", "Q02");
    glo.ACTCPR = "1";
    open("Pau090").press("?Button4");

    EXPECT_THAT(payrolls_in("EMP"), ElementsAre("Q02"));
    EXPECT_EQ(count("CPR WHERE CLASE_NOM = '02'"), 12);
    EXPECT_EQ(log().at(0), "Proceso de Cambio de Nomina PAU090 - Cambio de Nomina I 07.03.2025");
    EXPECT_TRUE(log_shown());
}

TEST_F(PayrollChangeTest, ACancelledSelectorLeavesTheEmployeeAndHisPayroll) {
    hire("100", "M", 30);
    hire("200", "Q", 15);
    open("Pau090").type("?GLO:E_D", "100");
    desktop.press("?CallLookup:6").select("?Browse:1", "200").close();
    desktop.choose("?GLO:USAAGRUPCPT", "Incluidos");
    EXPECT_EQ(desktop.text("?GLO:NMBEMP"), "Apellido100 Nombre100");
    EXPECT_EQ(desktop.text("?GLO:TIPO_NOM"), "M");
}

TEST_F(PayrollChangeTest, AnOldTypeLongerThanItsEntryIsNotTakenForAnother) {
    company.payroll("MEXT", "01", 30);
    company.payroll("ME", "01", 30);
    hire("100", "ME", 30);
    hire("200", "MEXT", 30);
    prepare("G", "M01", "Q01");
    open("Pau090").choose("?GLO:INDIVI", "Global").press("?CallLookup:3").pick("?Browse:1", "MEXT");
    desktop.press("?Button4");
    EXPECT_THAT(payrolls_in("EMP"), ElementsAre("ME01", "Q01"));
}

// ---- What both engines share

TEST_F(PayrollChangeTest, TheNewTypeIsWrittenAsStoredWhereTheDatabaseIgnoresCase) {
    if (database.server_configured()) GTEST_SKIP();
    database.ignore_case_in("TNM");
    company.add("TNM", {{"TIPO_NOM", "M"}, {"DIAS_P", 30}});
    company.add("TNM", {{"TIPO_NOM", "Q"}, {"DIAS_P", 15}});
    hire("100", "M", 30);
    prepare("I", "M01", "q01");
    relabel();
    EXPECT_THAT(query("SELECT EMP.TIPO_NOM, HSL.TIPO_NOM, SALARIO FROM EMP, HSL"),
                Rows({{"Q", "Q", 600'000}}));
}

TEST_F(PayrollChangeTest, TheTotalsAloneMoveBetweenTypesWithoutDays) {
    hire("100", "M", 30);
    set_days("M", 0);
    set_days("Q", 0);
    prepare("I", "M01", "Q01");
    glo.SOLOACU = 1;
    relabel();
    EXPECT_THAT(totals(), Rows({{"001", "03", "01", "Q", 1200}}));
}

TEST_F(PayrollChangeTest, ARunThatCannotStartSaysWhy) {
    hire("100", "M", 30);
    prepare("I", "M01", "X01");
    relabel();
    prepare("I", "M01", "Q01");
    set_days("Q", 0.5);
    relabel();
    EXPECT_THAT(payrolls_in("ACU"), ElementsAre("M01"));
    for (const std::string table : {"EMP", "CPR", "TNM"}) {
        execute("DELETE FROM " + table);
        relabel();
    }
    EXPECT_THAT(messages(),
                ElementsAre("Tipo Nómina Nuevo No Existe ", "Periodicidad en zero revise ",
                            "NO hay Empleados Disponibles", "NO hay Calendario de Procesos",
                            "NO hay Nominas Definidas"));
}

TEST_F(PayrollChangeTest, AGroupingMovesEveryValuesMembersAndPassesOverThoseWithoutDays) {
    company.payroll("Z", "01", 0);
    hire("100", "X", 30);
    hire("200", "X", 30);
    hire("300", "Z", 30);
    hire("400", "M", 30);
    hire("500", "Q", 15);
    hire("600", "M", 30);
    company.employee_grouping("RUTA", "SUR", {"100", "200", "300", "400", "450"});
    company.employee_grouping("RUTA", "NORTE", {"400", "500"});
    prepare("C", "M01", "Q02");
    glo.AGRUPA_TRA = "RUTA";
    relabel();

    EXPECT_THAT(payrolls_in("EMP"), ElementsAre("X01", "X01", "Z01", "Q02", "Q02", "M01"));
    EXPECT_THAT(query("SELECT EMPLEADO, SALARIO FROM HSL WHERE SALARIO <> 1200000"),
                Rows({{"400", 600'000}}));
    EXPECT_THAT(log(), ElementsAre("Nómina X no Existe", "Corrija los message del empleado 100",
                                   "Nómina X no Existe", "Corrija los message del empleado 200",
                                   "Corrija los message del empleado 300"));
}

TEST_F(PayrollChangeTest, RowsOutsideEachTablesRuleStayAsTheyAre) {
    const Fields other = payroll("X", "09");
    company.hire("100", payroll("Q", "01"))
        .with_salary(700, {}, {{"TIPO_NOM", "X"}})
        .with_salary(100, Date::from(2024, 1, 1))
        .accumulated("001", {2025, 1, 1}, 5, 0, other)
        .has("EMR", other)
        .has("NVN", other)
        .has("PCD", other)
        .has("MLQ", other)
        .has("ASE", {{"PORCENT", 2}, {"VR_FIJO", 10}})
        .has("AHE", {{"TIPO_CUOTA", "M"}, {"VR_CUOTA", 20}})
        .has("MSP", {{"CLASE_PRE", "LB"}, {"AMORTIZACION", 7}, {"PER_I", 10}, {"CUOTA", 1}})
        .has("MSP", {{"CLASE_PRE", "NO"}, {"AMORTIZACION", 30}, {"CUOTA", 3}})
        .has("MSP", {{"CLASE_PRE", "NO"}, {"AMORTIZACION", 15}, {"CUOTA", 4}});
    prepare("G", "Q01", "M01");
    relabel();

    EXPECT_THAT(query("SELECT TIPO_NOM, SALARIO FROM HSL"), Rows({{"X", 700}, {"M", 200}}));
    EXPECT_THAT(query("SELECT VR_FIJO, VR_CUOTA FROM ASE, AHE"), Rows({{10, 20}}));
    EXPECT_THAT(query("SELECT CUOTA, AMORTIZACION, PER_I FROM MSP ORDER BY CUOTA"),
                Rows({{2, 30, 10}, {3, 30, 0}, {4, 15, 0}}));
    EXPECT_THAT(log(), ElementsAre("Clase de Prestamo  - no existeNO"));
    for (const char* table : {"ACU", "EMR", "NVN"}) {
        EXPECT_THAT(payrolls_in(table), ElementsAre("X09")) << table;
    }
    for (const char* table : {"PCD", "MLQ"}) {
        EXPECT_THAT(payrolls_in(table), ElementsAre("M01")) << table;
    }
}

TEST_F(PayrollChangeTest, AFractionOfADayCutsNothingWithinOneTypeAndIsDroppedBetweenTwo) {
    set_days("Q", 15.5);
    hire("100", "Q", 30);
    prepare("I", "Q01", "Q02");
    relabel();
    EXPECT_THAT(amounts(), Rows({{1'200'000, 6000, 90'000, 15, 30, 3000, 1500}}));
    prepare("I", "Q02", "Q01");
    split();
    EXPECT_THAT(totals(), Rows({{"001", "03", "01", "Q", 1200}}));

    execute("UPDATE HSL SET SALARIO = 1550");
    prepare("I", "Q01", "M01");
    relabel();
    EXPECT_EQ(scalar("SELECT SALARIO FROM HSL"), 3000);
    prepare("I", "M01", "Q01");
    relabel();
    EXPECT_EQ(scalar("SELECT SALARIO FROM HSL"), 1500);
}

TEST_F(PayrollChangeTest, WhicheverWriteFailsTheEmployeeStaysAsHeWas) {
    hire("100", "M", 30);
    for (const bool splits : {false, true}) {
        splits ? prepare("I", "Q01", "M01") : prepare("I", "M01", "Q01");
        const auto before = snapshot();
        int nth = 1;
        for (;; ++nth) {
            desktop.forget();
            database.fail_write(nth);
            const bool reported_done = splits ? split() : (relabel(), !database.failed());
            EXPECT_EQ(reported_done, !database.failed());
            if (!database.failed()) break;
            EXPECT_THAT(halts(), ElementsAre(HasSubstr("fallo provocado")));
            EXPECT_THAT(changes_since(before), IsEmpty()) << nth;
        }
        database.stop_failing();
        EXPECT_GT(nth, 10);
    }
    EXPECT_THAT(log(), AllOf(Not(IsEmpty()), Each("Empleado 100 No Actualizado")));
}

TEST_F(PayrollChangeTest, TheRunGoesOnAfterAnEmployeeWhoFailed) {
    hire("100", "M", 30);
    hire("200", "M", 30);
    prepare("G", "M01", "Q01");
    database.fail_statement("UPDATE MLQ");
    relabel();

    EXPECT_THAT(halts(), ElementsAre(EndsWith(desktop.clipboard())));
    EXPECT_THAT(desktop.clipboard(), StartsWith(" UPDATE MLQ  SET MLQ.TIPO_NOM  = 'Q',"));
    EXPECT_THAT(payrolls_in("ACU"), ElementsAre("M01", "Q01"));
}

// ---- OCMBNMN_N

TEST_F(PayrollChangeTest, AConceptGroupingLimitsTheTotalsThatMove) {
    hire("100", "M", 30).accumulated("002", {2025, 3, 1}, 50);
    company.concept_grouping("BASE", {"001"});
    const auto before = snapshot();
    glo.SOLOACU = 1;
    glo.AGRUPA = "BASE";
    glo.USAAGRUPCPT = "incluidos";
    prepare("I", "M01", "Q01");
    relabel();
    EXPECT_THAT(query("SELECT CONCEPTO FROM ACU WHERE TIPO_NOM = 'Q'"), Rows({{"001"}}));

    execute("UPDATE ACU SET TIPO_NOM = 'M'");
    glo.USAAGRUPCPT = "Excluidos";
    relabel();
    EXPECT_THAT(query("SELECT CONCEPTO FROM ACU WHERE TIPO_NOM = 'Q'"), Rows({{"002"}}));
    EXPECT_THAT(tables_changed_since(before), ElementsAre("ACU"));
}

TEST_F(PayrollChangeTest, TheCalendarCopyAddsOnlyTheMissingPeriodsWhole) {
    hire("200", "Q", 15);
    company.payroll("M", "02").period({2025, 1, 1}, {}, {}, {{"MENSAJE", "propio"}});
    execute("DELETE FROM CPR WHERE MES > '02'");
    execute("UPDATE CPR SET MENSAJE = 'feliz', ESTADO = '1' WHERE CLASE_NOM = '01'");
    prepare("I", "M01", "M02");
    glo.ACTCPR = "1";
    relabel();

    EXPECT_THAT(query("SELECT MES, MENSAJE, ESTADO FROM CPR WHERE CLASE_NOM = '02'"),
                Rows({{"01", "propio", ""}, {"02", "feliz", "1"}}));
    EXPECT_THAT(
        log(),
        ElementsAre(
            "Empleado no existe 100",
            StartsWith(" CPR para 2025 MES 01 PERIODO 01 Nomina M02 EXISTE"),
            " Creando CPR para 2025 MES 02 PERIODO 01 Nomina M02 del 01.02.2025 al 28.02.2025"));
}

// ---- OCMBNMN

TEST_F(PayrollChangeTest, AMonthIsSharedOverItsOrdinaryPeriods) {
    hire("100", "M", 30)
        .accumulated("002", {2025, 3, 1}, 90, 0, {{"CCOSTO", "B"}, {"VALORMND", 8}})
        .has("NVN", payroll("X", "09"));
    company.payroll("Q", "01").period({2025, 3, 3}, {}, {}, {{"TIPOPERIODO", "Prima"}});
    execute("UPDATE ACU SET CCOSTO = 'A' WHERE CONCEPTO = '001'");
    prepare("G", "M01", "Q01");
    glo.SOLOACU = 1;
    EXPECT_TRUE(split("s"));

    const Date mid = Date::from(2025, 3, 15);
    const Date end = Date::from(2025, 3, 31);
    EXPECT_THAT(query("SELECT PERIODO, VALOR, CANTIDAD, HORAS, VALORMND, F_P, CCOSTO FROM ACU "
                      "WHERE TIPO_NOM = 'Q' ORDER BY CONCEPTO, PERIODO"),
                Rows({{"01", 600, 15, 120, 0, mid, "A"},
                      {"02", 600, 15, 120, 0, end, "A"},
                      {"01", 45, 0, 0, 4, mid, "B"},
                      {"02", 45, 0, 0, 4, end, "B"}}));
    EXPECT_EQ(count("ACU"), 4);
    EXPECT_EQ(count("ACU, EMP WHERE ACU.CNSHSL = EMP.CNSHSL"), 4);
    // Aids and savings are not this engine's.
    EXPECT_THAT(amounts(), Rows({{600'000, 3000, 45'000, 15, 15, 3000, 1500}}));
    EXPECT_THAT(payrolls_in("NVN"), ElementsAre("Q01", "Q01"));
    EXPECT_THAT(payrolls_in("EMR"), ElementsAre("Q01"));
    EXPECT_EQ(glo.INDIVI, "I");
}

TEST_F(PayrollChangeTest, SharesAreNotRoundedAndAddUpAgainOnTheWayBack) {
    company.payroll("Q", "01").period({2025, 3, 3}, {}, {});
    company.hire("100", payroll("M", "01")).accumulated("001", {2025, 3, 1}, 100);
    prepare("I", "M01", "Q01");
    split();
    EXPECT_THAT(query("SELECT VALOR FROM ACU"), Rows({{100.0 / 3}, {100.0 / 3}, {100.0 / 3}}));
    prepare("I", "Q01", "M01");
    split();
    EXPECT_THAT(totals(), Rows({{"001", "03", "01", "M", 100}}));
}

TEST_F(PayrollChangeTest, FortnightsAreGatheredIntoTheirMonthWithItsLaterRowsOfAnyPayroll) {
    hire("100", "Q", 15)
        .accumulated("001", {2025, 3, 2}, 1300)
        .accumulated("001", {2025, 3, 3}, 7, 0, payroll("X", "09"))
        .accumulated("001", {2025, 4, 1}, 11, 0, payroll("X", "09"))
        .accumulated("001", {2025, 4, 2}, 500)
        .accumulated("002", {2025, 3, 1}, 40)
        .accumulated("002", {2025, 3, 2}, 60);
    company.concept_grouping("FIJO", {"002"});
    prepare("I", "Q01", "M01");
    glo.USAAGRUPCPT = "Excluidos";
    glo.AGRUPA = "FIJO";
    split();

    EXPECT_THAT(totals(), Rows({{"001", "03", "01", "M", 2507},
                                {"001", "04", "01", "M", 500},
                                {"001", "04", "01", "X", 11},
                                {"002", "03", "01", "M", 40},
                                {"002", "03", "02", "M", 60}}));
    EXPECT_THAT(amounts(), Rows({{2'400'000, 12'000, 180'000, 30, 30, 3000, 1500}}));
}

TEST_F(PayrollChangeTest, AMonthWithoutPeriodsKeepsItsOwnWhichIsCreatedClosed) {
    hire("100", "M", 30).accumulated("001", {2024, 12, 1}, 70);
    const auto before = snapshot();
    prepare("I", "M01", "Q02");
    glo.ACTCPR = "1";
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

TEST_F(PayrollChangeTest, AShareThatMeetsAnExistingRowLosesNothing) {
    hire("100", "Q", 15).accumulated("001", {2025, 3, 1}, 9, 0, payroll("M", "01"));
    const auto before = snapshot();
    prepare("I", "Q01", "M01");

    EXPECT_FALSE(split());
    EXPECT_THAT(halts(), SizeIs(1));
    EXPECT_THAT(changes_since(before), IsEmpty());
}

TEST_F(PayrollChangeTest, AFailureEndsTheCallersOwnUnitOfWork) {
    hire("100", "M", 30);
    const auto before = snapshot();
    prepare("I", "M01", "Q01");
    database.fail_statement("UPDATE MSP");
    run([](Context& context) {
        shell::unit(context, {}, [&] {
            shell::send(context, "UPDATE EMP SET DIVISION = '02'");
            shell::TableSizes sizes;
            return reassign::change_payroll_with_split(context, "S", false, false, sizes);
        });
    });
    EXPECT_THAT(halts(), SizeIs(1));
    EXPECT_THAT(changes_since(before), IsEmpty());
}

TEST_F(PayrollChangeTest, TheTraceFollowsTheSubstitutionsFlagOrElseTheUserVariable) {
    hire("100", "M", 30);
    set_variable("Pau090", "1");
    prepare("I", "M01", "Q01");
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
    EXPECT_THAT(log(), Contains(" BORRO ACU, ACU:Empleado 100 AÑO 2025 MES 03 FECHA LIQUIDACION "
                                "31.03.2025 CANTIDAD 30 HORAS 240 VALOR 1200"));
}

}  // namespace
}  // namespace rqau
