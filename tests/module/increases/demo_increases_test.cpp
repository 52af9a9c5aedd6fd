// The five increases from the menu, on the demo company.
#include <map>

#include "platform/values/number.h"
#include "suite/demo/demo.h"
#include "support/procedure_test.h"

namespace rqau {
namespace {

// Each test computes the expected salaries from the data before the run, then compares the whole
// map, so that an employee who should not rise is checked too.
class DemoIncreasesTest : public test::ProcedureTest {
protected:
    static constexpr int kEmployees = 40;
    using Salaries = std::map<std::string, double>;

    DemoIncreasesTest() {
        demo::fill_main_company(database.connection(), kEmployees);
        // The clock stands on the same day that open_for_oficio() types as the start of the
        // increase.
        clock.set(Date::from(2027, 1, 1));
        open("Rqaum:TreeApp").press("?Button7");
    }

    // An employee can have several rows in HSL; the one dated F_ULT_SALAR is the current salary.
    // The condition is appended after an AND, so one with an OR needs its own parentheses.
    Salaries salaries(const std::string& condition = "1 = 1") {
        Salaries found;
        for (const auto& row :
             query("SELECT EMP.EMPLEADO, HSL.SALARIO FROM EMP, HSL WHERE HSL.CNSHSL = EMP.CNSHSL "
                   "AND HSL.F_AUMENTO = EMP.F_ULT_SALAR AND " +
                   condition)) {
            found[row[0].text()] = row[1].number();
        }
        return found;
    }

    // Everybody's salary, once those who meet the condition have risen by so much, to the peso.
    Salaries raised(const std::string& condition, double percentage) {
        // Reads the salaries as they are now, so it must be called before the increase runs.
        Salaries expected = salaries();
        const Salaries chosen = salaries(condition);
        // If nobody met the condition, a run that changed nothing would pass.
        EXPECT_THAT(chosen, Not(IsEmpty()));
        for (const auto& [code, salary] : chosen) {
            // A salary of 1001 raised by 7.5 gives 1001 * 107.5 / 100 = 1076.075, rounded to 1076.
            expected[code] = round_to(salary * (100 + percentage) / 100);
        }
        return expected;
    }

    // For the unionised employees of one oficio.
    test::ScriptedDesktop& open_for_oficio(std::string_view item) {
        desktop.pick("?LIST1", item).type("?GLO:F_D", "01.01.2027").type("?TMT:COD_MOTIVO", "02");
        desktop.type("?GLO:REL_SND_D", "SI").type("?GLO:REL_SND_H", "SI");
        return desktop.type("?GLO:OFI_D", "OP01").type("?GLO:OFI_H", "OP01");
    }
    static inline const std::string kOfThatOficio = "OFICIO = 'OP01' AND REL_SINDICAL = 'SI'";

    // An argument built with raised() is complete before the buttons are pressed, so it still
    // holds the old salaries plus the increase.
    void confirm_and_expect(const Salaries& expected) {
        desktop.press("?Button4").press("?Ok");
        EXPECT_EQ(salaries(), expected);
        EXPECT_THAT(desktop.print_output().previewed, SizeIs(1));
    }
};

TEST_F(DemoIncreasesTest, ByParametersAndItsReversal) {
    const auto before = snapshot();
    const Salaries expected = raised("ESTADO = ''", 10);
    desktop.pick("?LIST1", "Por Parámetros").type("?LOC:COD_MOTIVO", "02");
    desktop.type("?GLO:AUMENTO", "10").choose("?GLO:REDONDEA", "Unidad").answer(ui::Answer::ok);
    confirm_and_expect(expected);

    // The same item is run again with the reversal box ticked. The comparison covers the whole
    // database, so the salary rows that the increase added must be gone too.
    desktop.pick("?LIST1", "Por Parámetros").type("?LOC:COD_MOTIVO", "02");
    desktop.tick("?GLO:REVERSARAUM").press("?Button4");
    EXPECT_THAT(changes_since(before), IsEmpty());
}

TEST_F(DemoIncreasesTest, FromTheSampleFile) {
    demo::write_sample_files(home.path(), kEmployees);
    const Salaries expected = raised("EMP.EMPLEADO <= '100008'", 7);
    desktop.pick("?LIST1", "De Archivos Texto").type("?GLO:PTH_AUM", "AUMENTOS.TXT");
    desktop.type("?TMT:COD_MOTIVO", "02").press("?Button4");

    Salaries imported = salaries();
    // Rounded here because raised() gives whole pesos and this run is given no rounding choice.
    for (auto& [code, salary] : imported) salary = round_to(salary);
    EXPECT_EQ(imported, expected);
    EXPECT_THAT(messages(), ElementsAre("Proceso Terminado"));
}

TEST_F(DemoIncreasesTest, ByOficio) {
    open_for_oficio("Por Oficios");
    // No percentage is typed, and unlike the two tests below the condition does not look at
    // ESTADO.
    confirm_and_expect(raised(kOfThatOficio, 7.5));
}

TEST_F(DemoIncreasesTest, ByUnionRelation) {
    open_for_oficio("Por Relación Sindical").type("?GLO:AUMENTO", "5");
    // Each lookup takes the row highlighted when it opens; the result must match payroll 01/01 in
    // the condition below.
    desktop.press("?CallLookup").press("?Select").press("?CallLookup:5").press("?Select");
    confirm_and_expect(
        raised(kOfThatOficio + " AND ESTADO = '' AND EMP.TIPO_NOM = '01' AND CLASE_NOM = '01'", 5));
}

TEST_F(DemoIncreasesTest, ByCategory) {
    open_for_oficio("Por Categorias").type("?GLO:DESDE", "A").type("?GLO:HASTA", "A");
    // The 8 is not typed on the screen; the run is given only the category range A to A.
    confirm_and_expect(raised(kOfThatOficio + " AND ESTADO = ''", 8));
}

}  // namespace
}  // namespace rqau
