/*
 * Drives the window that assigns classification values, such as a cost centre, to the movements of
 * one employee in one pay period, held in MLQ, ACU or NVN. The usual path is to load a period,
 * assign values through a small form, then confirm, which builds one UPDATE from the assigned
 * values and asks before running it. The fixture puts the same four rows in each table, of which
 * two belong to the loaded employee and period; the other two must never change.
 */
#include "suite/framework/rights.h"
#include "support/procedure_test.h"

namespace rqau {
namespace {

constexpr const char* kCriteria = "?List1";
constexpr const char* kMovements = "?List3";
constexpr const char* kAssign = "?Button5";
constexpr const char* kConfirm = "?Button4";
constexpr const char* kValue = "?QCL:DESDE";
constexpr const char* kAccept = "?Button2";
// The comparison is exact, so the blanks at both ends are part of the text.
constexpr const char* kNotDone = " Porceso NO Realizado ";

class ChangeMovementStructureTest : public test::ProcedureTest {
protected:
    ChangeMovementStructureTest() {
        company.payroll().calendar(2025);
        company.earning("001", "Sueldo");
        company.level("Ccosto", {"10", "20"});
        // The column name is taken from the first part of the table's key instead of being written
        // out here.
        company.add("TUR", {{std::string(dat::TUR::TURLLAVE.parts()[0].column), "NOCH"}});
        company.hire("100", {{"CCOSTO", "10"}});
        company.hire("200", {{"CCOSTO", "10"}});
        for (const char* table : {"MLQ", "ACU", "NVN"}) {
            // Concept 001 is defined and 999 is not. The third row differs in its period and the
            // fourth in its employee, to catch an UPDATE that leaves out either condition.
            movement(table, "100", "001", 1, 12'345'678.5);
            movement(table, "100", "999", 1, 40);
            movement(table, "100", "001", 2, 1);
            movement(table, "200", "001", 1, 1);
        }
    }

    void movement(const char* table, const char* employee, const char* code, int period,
                  double value) {
        test::Fields fields = test::PayPeriod{2025, 3, period}.fields();
        fields.insert(fields.end(), {{"CONCEPTO", code}, {"VALOR", value}});
        company.employee(employee).has(table, fields);
    }
    test::ScriptedDesktop& load(const char* kind = "Liquidado") {
        // The kind of movement has to be chosen first, because choosing another one empties the
        // employee and the assigned values.
        open("Rqau:WinChgMLQ").choose("?LOC:TPMV", kind).type("?GLO:E_D", "100");
        return desktop.type("?GLO:ANO", "2025").type("?GLO:MES", "03").type("?GLO:PRD", "01");
    }
    test::ScriptedDesktop& edit(const char* classification) {
        return desktop.select(kCriteria, classification).press(kAssign);
    }
    test::ScriptedDesktop& assign(const char* classification, const char* value) {
        return edit(classification).type(kValue, value).press(kAccept);
    }
};

TEST_F(ChangeMovementStructureTest, UpdatesEveryRowOfThePeriodInTheChosenTableAlone) {
    const std::pair<const char*, std::string> kinds[] = {
        {"Liquidado", "MLQ"}, {"Acumulado", "ACU"}, {"Novedades", "NVN"}};
    for (const auto& [kind, table] : kinds) {
        const auto before = snapshot();
        // Forgetting the messages in each round leaves just those of the last one, NVN, for the
        // comparison after the loop.
        load(kind).forget();
        // The apostrophe has to be doubled in the SQL; put in as typed, it would end the text
        // early and break the statement.
        assign("Producto", "D'Lujo");
        assign("Ccosto", "20").answer(ui::Answer::yes).press(kConfirm);

        EXPECT_FALSE(desktop.is_open());
        EXPECT_THAT(tables_changed_since(before), ElementsAre(table));
        // The two rows are concepts 001 and 999 of period 01: the update goes by employee and
        // period, whatever the concept.
        EXPECT_THAT(query("SELECT EMPLEADO, PERIODO, CCOSTO FROM " + table +
                          " WHERE CCOSTO = '20' AND PRODUCTO = 'D''Lujo'"),
                    Rows({{"100", "01", "20"}, {"100", "01", "20"}}));
    }
    EXPECT_THAT(messages(),
                ElementsAre(" Se Va a actualizar | Con el siguiente scrip | NVN.CCOSTO = '20',"
                            "NVN.PRODUCTO  = 'D''Lujo'| Continua : ? ",
                            " Se actualizo | Con el siguiente scrip |  UPDATE NVN  SET NVN.CCOSTO "
                            "= '20',NVN.PRODUCTO  = 'D''Lujo' WHERE  NVN.EMPLEADO = '100' AND  "
                            "NVN.TIPO_NOM = '01' AND  NVN.CLASE_NOM = '01' AND  NVN.ANO = '2025' "
                            "AND  NVN.MES = '03' AND  NVN.PERIODO = '01'"));
    EXPECT_FALSE(log_shown());
}

TEST_F(ChangeMovementStructureTest, ListsTheMovementsAndShowsEachButtonInItsTurn) {
    // The value of 001 falls in the fourth column as an earning. Concept 999 has no definition, so
    // its name is blank and its 40.00 goes to the last column.
    EXPECT_THAT(load().rows(kMovements),
                UnorderedElementsAre(Lines{"001", "Sueldo", "0.00", "12,345,678.50", "0.00"},
                                     Lines{"999", "", "0.00", "0.00", "40.00"}));
    edit("Ccosto").type(kValue, "20").press("?Cancel");
    EXPECT_THAT(messages(), ElementsAre("Proceso Cancelado en Registro"));
    EXPECT_TRUE(desktop.hidden(kConfirm));

    // An empty value can be accepted in the form, but it does not count as an assignment, so
    // confirming is refused before any question is asked.
    assign("Ccosto", "").forget().press(kConfirm);
    EXPECT_THAT(messages(), ElementsAre("No ha Indicado Estrucutura"));

    // Assigned values survive a change of employee or period, even to one without movements, where
    // the assign button is hidden. Another kind of movement clears them.
    EXPECT_FALSE(assign("Ccosto", "20").type("?GLO:E_D", "200").hidden(kConfirm));
    EXPECT_TRUE(desktop.type("?GLO:PRD", "02").hidden(kAssign)) << "he has no movements there";
    EXPECT_THAT(desktop.column(kCriteria, 2), AllOf(SizeIs(21), Contains("20")));
    EXPECT_THAT(desktop.choose("?LOC:TPMV", "Acumulado").column(kCriteria, 2), Each(""));
    EXPECT_EQ(desktop.text("?GLO:E_D"), "");
}

TEST_F(ChangeMovementStructureTest, StaysOpenWhenRefusedFailedOrMatchingNoRow) {
    load();
    assign("Ccosto", "20");
    const auto before = snapshot();
    // Whatever goes wrong, the outcome is the same: the question, then the notice that nothing was
    // done, with the window still open for another try.
    const auto confirm = [&](ui::Answer answer) {
        EXPECT_TRUE(desktop.forget().answer(answer).press(kConfirm).is_open());
        EXPECT_THAT(messages(), ElementsAre(HasSubstr("Continua"), kNotDone));
    };
    confirm(ui::Answer::cancel);
    database.fail_statement("UPDATE MLQ");
    confirm(ui::Answer::yes);
    EXPECT_THAT(halts(), ElementsAre(HasSubstr(" MLQ ")));
    // The months are stored as 03, so a typed 3 matches no row. The UPDATE runs without error, yet
    // changing nothing must not be reported as done.
    desktop.type("?GLO:MES", "3");
    confirm(ui::Answer::yes);
    EXPECT_THAT(changes_since(before), IsEmpty());
}

// A value that the form could not look up was told there, and is accepted again before it is
// kept: the update is made as the user confirmed it, but not called done.
TEST_F(ChangeMovementStructureTest, AfterALookupRefusedInItsFormUpdatesButSaysNoSuccess) {
    load();
    database.fail_statement("FROM DTS WHERE");
    EXPECT_EQ(assign("Ccosto", "20").focused(), kValue);
    // The first accept failed in the lookup and kept the form open. The second one goes through
    // without another error, which is why a single halt is expected.
    desktop.press(kValue).press(kAccept);
    ASSERT_THAT(halts(), SizeIs(1));
    desktop.forget().answer(ui::Answer::yes).press(kConfirm);
    // Just the question is told. The usual success text is missing, although both rows were
    // updated.
    EXPECT_THAT(messages(), ElementsAre(HasSubstr("Continua")));
    EXPECT_EQ(count("MLQ WHERE CCOSTO = '20'"), 2);
}

TEST_F(ChangeMovementStructureTest, ObeysControlRightsAndTheEmployeeRestriction) {
    sign_in_as_clerk();
    // The condition contains an OR and has to act as a whole beside the window's own conditions:
    // with 200 typed, neither his rows nor those of 100 may appear.
    set_variable("Self:NOM:Empleados", "EMP.EMPLEADO = '100' OR EMP.EMPLEADO = '300'");
    load();
    assign("Ccosto", "20");
    EXPECT_EQ(desktop.type("?GLO:E_D", "200").row_count(kMovements), 0);

    desktop.type("?GLO:E_D", "100");
    // The restriction changes after the list was loaded and the value assigned. Confirming has to
    // apply it anew, or the rows of 100 would still be updated.
    set_variable("Self:NOM:Empleados", "EMP.EMPLEADO = '200'");
    desktop.answer(ui::Answer::yes).press(kConfirm).close();
    EXPECT_EQ(count("MLQ WHERE CCOSTO = '20'"), 0);

    // This condition lets everybody through, and two movements are listed, so the button can be
    // hidden by the control right alone.
    set_variable("Self:NOM:Empleados", "1 = 1");
    security::restrict_control(ctx, "NOM", "Rqau:WinChgMLQ", kAssign, security::kHidden);
    EXPECT_EQ(load().row_count(kMovements), 2);
    EXPECT_TRUE(desktop.hidden(kAssign));
}

TEST_F(ChangeMovementStructureTest, ThePeriodLookupListsThePayrollOnTheWindow) {
    company.payroll("02", "01", 30).calendar(2024);
    load().press("?CallLookup:2").pick("?Browse:1", 1);
    EXPECT_EQ(desktop.text("?GLO:TIPO_NOM"), "02");
    // 24 rows are the two periods a month of payroll 01 in 2025, so typing employee 200 has taken
    // the window off payroll 02, whose 30-day calendar of 2024 would give 12.
    EXPECT_EQ(desktop.type("?GLO:E_D", "200").press("?CallLookup:3").row_count("?Browse:1"), 24);
    desktop.pick("?Browse:1", "30.04.2025");
    EXPECT_EQ(desktop.text("?GLO:MES") + desktop.text("?GLO:PRD"), "0402");
}

TEST_F(ChangeMovementStructureTest, ACancelledSelectorKeepsThePayrollThatWasTyped) {
    company.payroll("02", "01", 30).calendar(2025);
    // The employee stays in payroll 01 while one of his movements goes to 02. A selector that put
    // his own payroll back when closed would list 001 instead of 999.
    execute("UPDATE MLQ SET TIPO_NOM = '02' WHERE CONCEPTO = '999'");
    load().type("?GLO:TIPO_NOM", "02");
    for (const char* button : {"?CallLookup", "?CallLookup:2", "?CallLookup:3"}) {
        EXPECT_EQ(desktop.press(button).press("?Close").text("?GLO:TIPO_NOM"), "02") << button;
        EXPECT_THAT(desktop.column(kMovements, 0), ElementsAre("999"));
    }
}

TEST_F(ChangeMovementStructureTest, TheFormStoresOnlyACodeThatItsTableHoldsWhole) {
    load();
    // NOCHE begins with the stored code NOCH but is not equal to it. It must be refused, not cut
    // down to fit: the selector opens on typing and again on accepting, and the form stays.
    edit("Turno").type(kValue, "NOCHE").press("?Close");
    EXPECT_EQ(desktop.press(kAccept).press("?Close").title(), "Asignar Estructura");
    desktop.press("?Button3").pick("?Browse:1", 0).press(kAccept);
    EXPECT_THAT(desktop.row(kCriteria, desktop.selected(kCriteria)),
                ElementsAre("0", "Turno", "NOCH", "NOCH", "MLQ.TURNO"));

    EXPECT_TRUE(edit("Area").hidden("?Button3")) << "the company has no such level";
}

TEST_F(ChangeMovementStructureTest, ALevelHeldPerCompanyTakesNoCodeOfAnother) {
    // IND_CIA marks the level as held per company, so its codes count together with CDGCIA. A1
    // belongs to the company in use and is taken at once; A2 belongs to company 02, and typing it
    // opens a selector that offers A1 alone.
    company.add("DTR", {{"INDICE", "Area"}, {"IND_CIA", 1}});
    company.add("DTX", {{"INDICE", "Area"}, {"CODIGO", "A1"}, {"CDGCIA", kCompanyCode}});
    company.add("DTX", {{"INDICE", "Area"}, {"CODIGO", "A2"}, {"CDGCIA", "02"}});
    load();
    EXPECT_EQ(edit("Area").type(kValue, "A1").title(), "Asignar Estructura");
    EXPECT_THAT(desktop.type(kValue, "A2").column("?Browse:1", 0), ElementsAre("A1"));
}

}  // namespace
}  // namespace rqau
