/*
 * Checks the browse, a list that reads rows of a table page by page and keeps the table's buffer
 * on the highlighted row. The tests fill real tables, open a window through show() and then act on
 * the scripted desktop as a user would. Results are read from two places, the controls on the
 * desktop and the shared buffer cpt. The window stays open after show() returns, so whatever its
 * callbacks refer to must live until it is closed. The last test opens two browses in one window,
 * one following the other.
 */
#include "suite/browse/browse.h"

#include <fmt/core.h>

#include "suite/framework/plain_window.h"
#include "suite/tables/tables.h"
#include "support/procedure_test.h"

namespace rqau {
namespace {

using browse::Browse;
constexpr const char* kList = "?Browse:1";

// Holds the setup that show() passes to each browse. A test changes the setup before it opens the
// window.
class BrowseTest : public test::ProcedureTest {
protected:
    // The codes rise from 0000 and the descriptions fall.
    void add_concepts(int count) {
        execute("DELETE FROM CPT");
        // One unit of work for all rows, so that thousands of inserts are committed together.
        db::UnitOfWork work(ctx.database());
        for (int at = 0; at < count; ++at) {
            cpt.clear();
            cpt.CONCEPTO = code(at);
            // With 4 rows, 0000 is D0003 and 0003 is D0000, so the two orders are exact opposites
            // and cannot be confused.
            cpt.DESCRIPCION = "D" + code(count - 1 - at);
            cpt.add();
        }
        work.commit();
        // An empty buffer keeps the last added row from becoming the place where the browse opens.
        cpt.clear();
    }
    static std::string code(int number) { return fmt::format("{:04}", number); }

    test::ScriptedDesktop& show(Request request = Request::none, const std::string& filter = {}) {
        // The request and the filter are captured by copy because this function runs on after
        // show() has returned, when a filter passed as a temporary is gone.
        return run([=, this](Context& context) {
            Browse rows(context, cpt, setup);
            ui::Window window{"Conceptos", rows.tabs(), rows.list(), rows.buttons()};
            rows.filter(filter);
            rows.attach(window, request);
            chosen = run_plain_window(context, window);
        });
    }
    void with_form(std::function<bool(Request)> form) {
        setup.updates = {"?Insert", "?Change", "?Delete", std::move(form)};
    }
    std::string highlighted() { return desktop.row(kList, desktop.selected(kList))[0]; }
    // Ends a window that a failed assertion left open while the members it uses still exist.
    void TearDown() override { desktop.finish(); }

    // Declared before setup, whose initializer takes a key from it.
    db::Table<dat::CPT>& cpt = table<dat::CPT>();
    browse::Setup setup{
        .columns = {{"CONCEPTO", "Concepto", "@s4"}, {"DESCRIPCION", "Nombre", "@s30"}},
        .orders =
            {{cpt.CPTLLAVE, "?ByCode", "Por Código", {"?Code", "Código :", "@s4"}},
             {{.columns = "DESCRIPCION"}, "?ByName", "Por Nombre", {"?Name", "Nombre :", "@s30"}}},
        .select = "?Select"};
    bool chosen = false;
};

TEST_F(BrowseTest, ReadsOnlyThePagesInSight) {
    add_concepts(9000);
    int read = 0;
    // Accepts each row and only counts how often the browse asks.
    setup.shows = [&](const db::Row&) { return ++read > 0; };
    EXPECT_EQ(show().row_count(kList), 9000);
    EXPECT_EQ(desktop.row(kList, 8999)[0], "8999");
    desktop.type("?Code", "45");
    // The locator goes to the first code not below 45 as text, which is 4500. Codes start at 0000,
    // so its index is the same number.
    EXPECT_EQ(desktop.selected(kList), 4500);
    EXPECT_EQ(cpt.CONCEPTO, "4500");
    EXPECT_EQ(desktop.text("?Code"), "45");
    EXPECT_LT(read, 1500);
    // The callback refers to read, a local variable, so the window has to end here; TearDown would
    // come too late.
    desktop.finish();
}

TEST_F(BrowseTest, AVetoLeavesNoGapAndTheBufferFollowsTheHighlight) {
    add_concepts(3000);
    const auto wanted = [](int number) {
        // The codes from 501 to 2000 are all vetoed, so the browse has to read past whole pages
        // without a row to show. 167 rows remain below the gap and 333 above it, 500 in all.
        return number % 3 == 0 && (number < 500 || number > 2000);
    };
    setup.shows = [=](const db::Row& row) { return wanted(row["CONCEPTO"].integer()); };
    show().type("?Code", "25");
    // 2500 and 2501 are not multiples of 3, so the locator moves on to 2502.
    EXPECT_EQ(highlighted(), "2502");
    EXPECT_EQ(cpt.CONCEPTO, "2502");

    Lines expected;
    for (int number = 0; number < 3000; ++number) {
        if (wanted(number)) expected.push_back(code(number));
    }
    // Starts in the middle and then goes back to the top, so that pages are read out of order and
    // must still join without gaps or repeats.
    desktop.row(kList, 250);
    for (int index = 0; index < static_cast<int>(expected.size()); index += 7) {
        ASSERT_EQ(desktop.row(kList, index)[0], expected[index]);
    }
    EXPECT_EQ(desktop.row_count(kList), static_cast<int>(expected.size()));
    // Reading the other pages must not leave one of their rows in the buffer.
    EXPECT_EQ(cpt.CONCEPTO, highlighted());
}

TEST_F(BrowseTest, TabsAndHeadingsChooseTheOrderUnderTheFilter) {
    add_concepts(4);
    execute("INSERT INTO CEQ (CONCEPTO, CPTO_EQ) VALUES ('0001', 'B'), ('0002', 'A')");
    setup.columns.push_back({browse::Joined{"CEQ", "CPTO_EQ", "CONCEPTO"}, "Nuevo", "@s4"});
    setup.sorts_by_heading = true;
    // The OR would let unwanted rows in if the filter were not kept together as one condition when
    // others are joined to it. It leaves 0001, 0002 and 0003, the last without a row in CEQ.
    show(Request::none, "CONCEPTO = '0001' OR CONCEPTO > '0001'");
    EXPECT_THAT(desktop.column(kList, 2), ElementsAre("B", "A", ""));

    EXPECT_THAT(desktop.tab("?ByName").column(kList, 0), ElementsAre("0003", "0002", "0001"));
    // 0001 was highlighted in the order by code and stays so, although it is now the last row.
    EXPECT_EQ(highlighted(), "0001");
    EXPECT_EQ(desktop.select(kList, 1).text("?Name"), "D0001");
    EXPECT_THAT(desktop.sort(kList, 0).column(kList, 0), ElementsAre("0001", "0002", "0003"));
    EXPECT_THAT(desktop.sort(kList, 2).column(kList, 2), ElementsAre("", "A", "B"));
    // A second click on the same heading reverses its order.
    EXPECT_THAT(desktop.sort(kList, 2).column(kList, 2), ElementsAre("B", "A", ""));
    desktop.locate(kList, "D0002");
    // Locating goes back to the order of the tab: by name 0001 is at index 2, whereas in the
    // heading's order it was at 0.
    EXPECT_EQ(desktop.selected(kList), 2);
    EXPECT_EQ(cpt.CONCEPTO, "0001");
}

TEST_F(BrowseTest, ARefusedFilterShowsNoRowsAndNoMessage) {
    add_concepts(3);
    // One names an unknown column and the other is not valid SQL at all.
    for (const char* filter : {"NO_EXISTE = 1", "CONCEPTO = = ("}) {
        EXPECT_EQ(show(Request::select, filter).row_count(kList), 0);
        EXPECT_FALSE(desktop.enabled("?Select"));
        desktop.close();
    }
    EXPECT_THAT(messages(), IsEmpty());
}

TEST_F(BrowseTest, SelectsFromTheBuffersKeyAndNeverARowThatIsGone) {
    add_concepts(300);
    // The browse opens at the key found in the buffer, so this is set after add_concepts() has
    // cleared it.
    cpt.CONCEPTO = "0200";
    EXPECT_EQ(show(Request::select).text("?Code"), "0200");
    execute("DELETE FROM CPT WHERE CONCEPTO = '0200'");
    execute("UPDATE CPT SET TIPO = 'X'");
    // The highlighted row was deleted behind the browse's back, so the choice is refused and the
    // window stays open. The highlight passes to 0201, which the next press chooses.
    EXPECT_TRUE(desktop.press("?Select").is_open());
    desktop.press(kList);
    EXPECT_TRUE(chosen);
    // The X was written after the list had been opened, so the buffer holds the row as it is now
    // and not as it was first read.
    EXPECT_EQ(cpt.CONCEPTO + cpt.TIPO, "0201X");
}

TEST_F(BrowseTest, ReloadsAroundTheRowThatTheFormWrote) {
    add_concepts(3);
    with_form([this](Request request) {
        if (request == Request::remove) return cpt.remove();
        // The result 001 shows that the buffer is blank when a new row is requested; otherwise the
        // old code would follow it.
        cpt.CONCEPTO = request == Request::add ? "001" + cpt.CONCEPTO : "Z";
        return save_row(ctx, cpt, request == Request::add);
    });
    EXPECT_THAT(show().menu(kList), SizeIs(3));
    desktop.press("?Insert");
    // As text, 001 sorts after 0002, and the highlight has to follow the new row there.
    EXPECT_EQ(highlighted(), "001");
    desktop.pick(kList, "0000");
    EXPECT_EQ(highlighted(), "Z");
    desktop.select(kList, "0002").key(ui::Key::remove);
    // After a deletion the highlight goes to the next row, in the order 0001, 0002, 001, Z.
    EXPECT_EQ(highlighted(), "001");
    EXPECT_THAT(desktop.column(kList, 0), ElementsAre("0001", "001", "Z"));
}

TEST_F(BrowseTest, AMissingRightTakesAwayItsButtonItsKeyAndTheMenu) {
    add_concepts(1);
    std::vector<Request> asked;
    with_form([&](Request request) { return asked.push_back(request), false; });
    kev.A_BOR = 0;
    show().focus(kList).key(ui::Key::remove).key(ui::Key::insert);
    EXPECT_TRUE(desktop.hidden("?Delete"));
    // One missing right is enough to empty the whole menu, although inserting still works by its
    // key.
    EXPECT_THAT(desktop.menu(kList), IsEmpty());
    EXPECT_THAT(asked, ElementsAre(Request::add));
    desktop.close();

    kev.A_ADI = kev.A_MOD = kev.A_VERONLY = 0;  // the caller then turns every request into a view
    EXPECT_FALSE(show().hidden("?Delete"));
    EXPECT_THAT(desktop.menu(kList), IsEmpty());
    desktop.close();
}

// The request is the browse's for as long as it is open: a button for another takes no room.
TEST_F(BrowseTest, OnlyABrowseForAChoiceShowsOrKeepsRoomForItsSelectButton) {
    add_concepts(1);
    for (const Request request : {Request::select, Request::none, Request::change}) {
        const bool selecting = request == Request::select;
        show(request);
        EXPECT_EQ(desktop.hidden("?Select"), !selecting) << static_cast<int>(request);
        EXPECT_EQ(desktop.control("?Select").keeps_room, selecting) << static_cast<int>(request);
        desktop.close();
    }
}

TEST_F(BrowseTest, AChildListFollowsItsParentsRow) {
    execute("INSERT INTO AGR (AGRUPACION) VALUES ('A'), ('B'), ('C')");
    // Z has no parent, so its row would show up only if the child ignored the link. C has no
    // children.
    execute("INSERT INTO AGD (AGRUPACION, DATO) VALUES ('A','1'), ('B','2'), ('B','3'), ('Z','4')");
    auto& agd = table<dat::AGD>();
    run([&](Context& context) {
        Browse parent(context, table<dat::AGR>(),
                      {.columns = {{"AGRUPACION"}}, .orders = {{dat::AGR::AGRLLAVE}}});
        Browse child(context, agd,
                     {.list = "?Child", .columns = {{"DATO"}}, .orders = {{agd.AGDLLAVE}}});
        // The button filters out all parents. A child without a parent row must then be empty, not
        // unfiltered.
        ui::Window window{"", parent.list(), child.list(),
                          ui::Button{"?None", "", [&] { parent.filter("1 = 0"); }}};
        child.follow(parent, {"AGRUPACION"});
        child.attach(window);
        parent.attach(window);
        run_plain_window(context, window);
    });
    EXPECT_THAT(desktop.select(kList, "B").column("?Child", 0), ElementsAre("2", "3"));
    desktop.locate("?Child", "3");
    EXPECT_EQ(agd.DATO, "3");
    EXPECT_EQ(desktop.select(kList, "C").row_count("?Child"), 0);
    // With no child row to highlight, the buffer is cleared and does not keep 3.
    EXPECT_EQ(agd.DATO, "");
    EXPECT_EQ(desktop.select(kList, "A").press("?None").row_count("?Child"), 0);
    desktop.close();
}

}  // namespace
}  // namespace rqau
