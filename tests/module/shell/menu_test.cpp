/*
 * Drives the tree menu through the scripted desktop: expanding, searching, starting procedures,
 * hiding itself and handing its rows to the help programs. The fixture keeps the real menu entry
 * and then swaps the process's table for one that knows only Pau0301, so picking nearly anything
 * else shows how the menu treats what is not installed there. Tests read the tree, the
 * notifications sent to the host and the calls recorded in siblings.
 */
#include "sample_procedure.h"

#include "platform/os/settings.h"

namespace rqau {
namespace {

using test::Sample;

constexpr std::string_view kTree = "?LIST1";
constexpr std::string_view kFind = "?LOC:FIND";

// The menu over a table that has one procedure.
class MenuTest : public test::ProcedureTest {
protected:
    // The menu entry is copied out before use_procedures puts in a table that does not list it;
    // looking it up afterwards would find nothing to dereference.
    MenuTest() : menu_(*process.find_procedure("Rqaum:TreeApp")) {
        static const ProcedureEntry kTable[] = {
            {"Pau0301", "PAU0301", [](Context& started, std::string_view) {
                 // Runs inside each start of Pau0301, so every test that starts it also checks the
                 // MODULO it is given.
                 EXPECT_EQ(started.glo.MODULO, "TNAU");
                 Sample::with({})(started);
             }}};
        process.use_procedures(kTable);
    }

    test::ScriptedDesktop& open_menu() {
        return open([this](Context& own) { menu_.call(own, ""); });
    }
    test::ScriptedDesktop& open_expanded() { return open_menu().press("?Button7"); }
    // Counts from 1, whereas expand() and select() take rows from 0.
    int row_number() { return desktop.selected(kTree) + 1; }

private:
    ProcedureEntry menu_;
};

TEST_F(MenuTest, OpensCollapsedAndExpandsAndCollapses) {
    EXPECT_THAT(open_menu().column(kTree, 0), ElementsAre("Procesos Auxiliares"));
    ASSERT_THAT(notifications(), SizeIs(1));
    EXPECT_EQ(notifications()[0].code, kMenuReady);
    EXPECT_THAT(desktop.press("?Button7").rows(kTree), SizeIs(55));
    EXPECT_THAT(desktop.press("?Button8").rows(kTree), SizeIs(1));
    // Opening the root alone shows it with its 23 direct children, not the 55 rows of the full
    // tree.
    EXPECT_THAT(desktop.expand(kTree, 0).rows(kTree), SizeIs(1 + 23));
}

// A remembered procedure makes the menu open expanded, since its row would otherwise be out of
// sight.
TEST_F(MenuTest, ReturnsToTheLastProcedure) {
    kev.PROCESO = "pau0603";
    EXPECT_THAT(open_menu().rows(kTree), SizeIs(55));
    EXPECT_EQ(row_number(), 18);
}

TEST_F(MenuTest, SearchesOnwardsIgnoringCaseButNotAccents) {
    open_menu().type(kFind, "nomina");
    EXPECT_EQ(row_number(), 48);
    EXPECT_EQ(desktop.text(kFind), "Cargar Distribución Nomina");

    // The search goes on from row 48, finds nothing further down, and after the yes starts again
    // at the top and stops at row 24. The answer must be queued before typing, which sets the
    // search off.
    desktop.tick("?LOC:EXACT").answer(ui::Answer::yes).type(kFind, "global");
    EXPECT_THAT(messages(), ElementsAre("'global' not found.||Continue search from beginning?"));
    EXPECT_EQ(row_number(), 24);

    // Two answers for two more questions: the first lets the search start over, the second ends
    // it.
    desktop.answer(ui::Answer::yes).answer(ui::Answer::no).type(kFind, "Procesos Auxiliares");
    EXPECT_THAT(messages(), SizeIs(3));
    EXPECT_EQ(desktop.select(kTree, 1).text(kFind), "Extraccion de Novedades por Envio");
}

TEST_F(MenuTest, StartsAProcedureBesideItself) {
    open_expanded().pick(kTree, "Por Parámetros");
    EXPECT_EQ(desktop.title(), "Muestra");
    EXPECT_EQ(desktop.windows(), 2);
}

TEST_F(MenuTest, HidesWhileTheProcedureRunsWhenAskedTo) {
    kev.OCULTAARBOL = "1";
    open_expanded().pick(kTree, "Depuraciones").pick(kTree, "Por Oficios");
    // A procedure that cannot be started must not hide the menu, so the ready notification is
    // still the only one.
    EXPECT_THAT(messages(), ElementsAre("El procedimiento PAU030A no está instalado"));
    EXPECT_THAT(notifications(), SizeIs(1));

    EXPECT_EQ(desktop.pick(kTree, "Por Parámetros").windows(), 1);
    EXPECT_EQ(notifications().back().code, kMenuHidden);
    EXPECT_EQ(desktop.close().title(), "Procesos Auxiliares");

    // From here on the procedure starts but refuses its user, so the menu has to come back by
    // itself.
    security::refuse(ctx, security::kAdministrators, test::kSampleKey);
    EXPECT_EQ(desktop.press(kTree).title(), "Procesos Auxiliares");
    EXPECT_EQ(desktop.press("?Button3").title(), "Procesos Auxiliares");
    EXPECT_THAT(notifications(), SizeIs(4));
}

TEST_F(MenuTest, TheHostRaisesItOnlyWithQvariaSet) {
    kev.OCULTAARBOL = "1";
    open_expanded().pick(kTree, "Por Parámetros");
    const int hidden = notifications().back().sender;
    process.post(hidden, 0x400);
    EXPECT_EQ(desktop.windows(), 1);
    glo.QVARIA = 1;
    // The first post left the menu hidden; QVARIA is published before the second so that the
    // change is seen outside this context.
    ctx.publish();
    process.post(hidden, 0x400);
    EXPECT_EQ(desktop.windows(), 2);
}

TEST_F(MenuTest, OpensAtTheSizeThatTheUserLastGaveIt) {
    EXPECT_EQ(open_menu().view().width, 0);  // as its contents ask
    desktop.close();

    process.INIMgr().set("Menu", "Ancho", "640");
    process.INIMgr().set("Menu", "Alto", "480");
    const ui::WindowView view = open_menu().view();
    EXPECT_EQ(std::pair(view.width, view.height), std::pair(640, 480));
}

TEST_F(MenuTest, TheFlatListSelectsAndWithExactAlsoStarts) {
    EXPECT_EQ(open_menu().pick("?LIST2", "Por Parámetros").windows(), 1);
    EXPECT_EQ(row_number(), 9);
    // The same list only moved the selection before; with the box ticked, pressing it starts the
    // row selected above.
    EXPECT_EQ(desktop.tick("?LOC:EXACT").press("?LIST2").title(), "Muestra");
}

TEST_F(MenuTest, TheRightsEditorNamesItsControlsAsTheWindowShowsThem) {
    open_menu().answer(ui::Answer::yes).key(ui::Key::alt_f12);
    EXPECT_THAT(desktop.column("?Controls", 1),
                ElementsAre("Buscar :", "Expandir Todo", "Contraer Todo", "Ocultar el menú",
                            "Definidos Por Usuario"));
}

TEST_F(MenuTest, OnlyTheHelpRowsAreFilteredByRights) {
    security::restrict_control(ctx, "OTRO", "Rqaum:TreeApp", "?Button4", security::kHidden);
    // The tree still offers and starts its rows for the clerk; these refusals bear on the rows
    // handed to the help programs.
    security::refuse(ctx, "NOM", "HVX:BRWTHY");
    security::refuse(ctx, "NOM", "PAU0301");
    sign_in_as_clerk();
    open_expanded().pick(kTree, "Extraccion de Novedades por Envio");
    desktop.pick(kTree, "Buscar Ayuda sobre...").pick(kTree, "Generar Ayuda sobre...");
    EXPECT_THAT(siblings.calls(),
                ElementsAre("EXTRAENV()", "TreeAyuda(Rqaum:TreeApp)",
                            "GenAyuda(Rqaum:TreeApp, Módulo de Procesos Auxiliares)"));
    ASSERT_THAT(siblings.help_rows, SizeIs(54));
    EXPECT_EQ(siblings.help_rows[52].TEXTO, "Buscar Ayuda sobre...");
    // ORDEN is the position counted from 1 in three digits, so index 52 carries 053.
    EXPECT_EQ(siblings.help_rows[52].ORDEN, "053");
}

}  // namespace
}  // namespace rqau
