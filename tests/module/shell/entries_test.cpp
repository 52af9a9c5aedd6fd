/*
 * Puts the ready-made entries for employees, coded tables, payrolls, periods and dates into a
 * sample window and works them as a user would. A typed code is looked up in its table: a row
 * found fills the description, an unknown code opens the selector, and there a row is picked or
 * the selector closed. The tests check the globals, the current table row, the focus and the
 * number of open windows together, because a half-finished change would leave them in
 * disagreement.
 */
#include "sample_procedure.h"
#include "suite/lookups/lookups.h"

namespace rqau {
namespace {

using test::Sample;

class EntriesTest : public test::ProcedureTest {
protected:
    // The two payrolls differ in both type and class, so a copy of just one half shows up in the
    // result.
    EntriesTest() {
        company.hire("100").named("Rojas", "Ana");
        company.hire("200").named("Vega", "Luis");
        company.payroll("01", "01").calendar(2025);
        company.payroll("02", "07");
    }

    test::ScriptedDesktop& open_with(std::function<ui::Node(Sample&)> fields) {
        return run(Sample::with({.fields = std::move(fields)}));
    }
    // The last step records each accepted code, which lets a test tell an accepted entry from one
    // that merely changed the screen.
    test::ScriptedDesktop& open_employee() {
        return open_with([this](Sample& sample) {
            return employee_entry(sample, "Empleado :", {"?GLO:E_D", glo.E_D, "@s20"}, "?Lookup")
                .shows(table<dat::EMP>().APELLIDO, "@s30")
                .then([this] { taken.push_back(glo.E_D.str()); });
        });
    }
    // Takes the first display control. "none" means there is no such control and an empty text
    // that it shows nothing, so the two cannot be confused.
    std::string description() {
        for (const ui::ControlView& control : desktop.view().controls) {
            if (control.kind == ui::Kind::display) return std::string(clip(control.value));
        }
        return "none";
    }
    void pick(std::string_view cell) { desktop.pick("?Browse:1", cell); }

    Lines taken;
};

TEST_F(EntriesTest, ATypedCodeIsFetchedAndAnUnknownOneOpensTheSelector) {
    EXPECT_EQ(open_employee().type("?GLO:E_D", "100").windows(), 1);
    EXPECT_EQ(description(), "Rojas");

    // No employee has this code, so the selector opens by itself, without the lookup button.
    desktop.type("?GLO:E_D", "150");
    pick("200");
    EXPECT_EQ(glo.E_D, "200");
    EXPECT_EQ(description(), "Vega");

    // A blank is accepted without a selector and clears the row; it is also recorded, whereas 150
    // never was.
    EXPECT_EQ(desktop.type("?GLO:E_D", "").windows(), 1);
    EXPECT_EQ(description(), "");
    EXPECT_TRUE(table<dat::EMP>().EMPLEADO.blank());
    EXPECT_THAT(taken, ElementsAre("100", "200", ""));
}

TEST_F(EntriesTest, ACancelledSelectorChangesNothingAndReturnsToATypedCode) {
    // Cancelling a selector opened by the button keeps the accepted 100 and its row.
    open_employee().type("?GLO:E_D", "100").press("?Lookup").close();
    EXPECT_EQ(glo.E_D, "100");
    EXPECT_EQ(table<dat::EMP>().APELLIDO, "Rojas");

    // After an unknown code there is no accepted row to return to: the focus goes back to the
    // entry, and row and description are emptied.
    desktop.type("?GLO:E_D", "999").close();
    EXPECT_EQ(desktop.focused(), "?GLO:E_D");
    EXPECT_EQ(description(), "");
    EXPECT_TRUE(table<dat::EMP>().APELLIDO.blank());
    EXPECT_THAT(taken, ElementsAre("100"));
}

// The row of the code before does not stay beside one whose fetch failed, and the button takes the
// code only once it has been accepted again.
TEST_F(EntriesTest, ACodeWhoseCheckFailedIsForgottenUntilAcceptedAgain) {
    Lines pressed;
    run(Sample::with(
        {.fields =
             [this](Sample& sample) {
                 return employee_entry(sample, "Empleado :", {"?GLO:E_D", glo.E_D, "@s20"},
                                       "?Lookup")
                     .shows(table<dat::EMP>().APELLIDO, "@s30");
             },
         .button =
             [&](Sample&) {
                 // Records code and row together, so a code used with somebody else's row would be
                 // seen.
                 pressed.push_back(glo.E_D.str() + " " + table<dat::EMP>().APELLIDO.str());
             }}));
    desktop.type("?GLO:E_D", "100");
    // Set after 100 has been fetched, so the row of Rojas is in place when the fetch of 200 fails.
    database.fail_statement("FROM EMP");
    desktop.type("?GLO:E_D", "200");
    EXPECT_THAT(halts(), ElementsAre(HasSubstr(test::TestDatabase::kInjected)));
    EXPECT_EQ(description(), "");
    EXPECT_TRUE(table<dat::EMP>().APELLIDO.blank());

    // The press goes back to the entry and the button's own action does not run.
    EXPECT_EQ(desktop.press("?Button4").focused(), "?GLO:E_D");
    EXPECT_THAT(pressed, IsEmpty());
    desktop.press("?GLO:E_D").press("?Button4");
    EXPECT_EQ(description(), "Vega");
    EXPECT_THAT(pressed, ElementsAre("200 Vega"));
}

TEST_F(EntriesTest, ACodeLongerThanItsKeyIsNotFound) {
    company.add("TMT", {{"COD_MOTIVO", "01"}});
    open_with([this](Sample& sample) {
        return coded_entry(sample, "Motivo :", {"?GLO:E_D", glo.E_D, "@s20"}, "?Lookup",
                           {sample.tmt, sample.tmt.TMTLLAVE, CO2::BRWTMT});
    });
    // The text begins with the existing "01". Cut to the length of the key it would match; a
    // second window means it was looked up whole and not found.
    EXPECT_EQ(desktop.type("?GLO:E_D", "0123456789").windows(), 2);
}

TEST_F(EntriesTest, APayrollIsCopiedWholeOrNotAtAll) {
    open_with([](Sample& sample) { return payroll_entry(sample, "Nómina :", "?Lookup"); });
    desktop.type("?GLO:TIPO_NOM", "09");
    pick("07");
    // Type 09 does not exist, and the picked row replaces it together with the class: 02 and 07
    // are copied as a pair.
    EXPECT_EQ(glo.TIPO_NOM + glo.CLASE_NOM, "0207");

    desktop.type("?GLO:CLASE_NOM", "01").press("?Lookup").close();
    // The cancelled selector copies neither half, so the typed class 01 stays beside type 02
    // although no such payroll exists.
    EXPECT_EQ(glo.TIPO_NOM + glo.CLASE_NOM, "0201");
}

// The first pick fills both ends with 20250301. Once the last is 20250601, picking April changes
// the first end alone.
TEST_F(EntriesTest, APeriodFillsTheLastOneOnlyWhileThatIsBlank) {
    open_with([](Sample& sample) {
        return ui::Form{
            period_entry(sample, "Desde :", "?From", NOM::SLCCPR1).fills_blank_last_period(),
            period_entry(sample, "Hasta :", "?To", NOM::SLCCPR1, shell::Bound::last)};
    });
    const auto periods = [this] {
        return glo.ANO + glo.MES + glo.PRD + "-" + glo.ANO_H + glo.MES_H + glo.PRD_H;
    };
    desktop.press("?From");
    pick("03");
    EXPECT_EQ(periods(), "20250301-20250301");
    desktop.press("?To");
    pick("06");
    desktop.press("?From");
    pick("04");
    EXPECT_EQ(periods(), "20250401-20250601");
}

TEST_F(EntriesTest, TheCalendarStoresOnlyAPickedDay) {
    Date date;
    open_with(
        [&](Sample& sample) { return date_entry(sample, "Fecha :", "?F", date, "?Button7"); });
    desktop.answer_calendar(Date::from(2025, 2, 28)).press("?Button7");
    // An empty answer stands for a calendar closed without a day and must not wipe out the date
    // stored before.
    desktop.answer_calendar({}).press("?Button7");
    EXPECT_EQ(desktop.text("?F"), "28.02.2025");
    // The entry was built on the local date, so the window is closed while that still exists.
    desktop.close();
}

}  // namespace
}  // namespace rqau
