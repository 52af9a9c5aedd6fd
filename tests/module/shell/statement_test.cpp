/*
 * Checks how a statement's failure reaches the user and what becomes of the work around it. The
 * tests call the shell's functions inside a procedure run, through perform(), and then compare the
 * halts, messages, clipboard, log and rows left behind. Units of work are nested to show that a
 * failure inside undoes the outermost one, and that what there is to tell waits until no unit is
 * open.
 */
#include "module/shell/statement.h"

#include "module/shell/messages.h"
#include "support/procedure_test.h"

namespace rqau::shell {
namespace {

const std::string kRefused = "SELECT * FROM TMT WHERE NO_EXISTE = 1";

class StatementTest : public test::ProcedureTest {
protected:
    void add_motive(std::string_view code) {
        tmt.clear();
        tmt.COD_MOTIVO = code;
        tmt.add();
    }
    // The context handed to the run is ignored: the work uses the fixture's own ctx. Expectations
    // on halts and messages stand after perform(), once the run has ended.
    void perform(const std::function<void()>& work) {
        run([&](Context&) { work(); });
    }

    db::Table<dat::TMT>& tmt = table<dat::TMT>();
};

TEST_F(StatementTest, EachFormHasItsTextAndItsUseOfTheClipboard) {
    const struct {
        FailureForm form;
        Lines halts;
        std::string clipboard;
    } cases[] = {
        {forms::standard(" EMP "), {"error EMP motivo SQL"}, "SQL"},
        {{}, {"error HSL motivo SQL"}, "SQL"},
        {forms::without_statement(" HAP  "), {"error HAP  motivo"}, "SQL"},
        {forms::without_statement(" ESE  ", Clipboard::after), {"error ESE  motivo"}, "SQL"},
        {forms::plain(), {"error motivo"}, ""},
        {forms::update(), {"error motivo SQL"}, "SQL"},
        {forms::error_code(" HSL "), {"90 HSL motivo"}, ""},
        {forms::two_halts(" DNH CON NOMIMA 01 "), {"error DNH CON NOMIMA 01 motivo", "SQL"}, "SQL"},
        {forms::ERROR_SQL_PROCESO(kCalculationErrors), {" ERROR error motivo SQL"}, "SQL"},
        {forms::ERROR_SQL_PROCESO(kContractErrors), {"error motivo SQL"}, ""},
        {forms::by_caller(Clipboard::before), {}, "SQL"},
    };
    for (const auto& each : cases) {
        // The clipboard is emptied before each form, so an empty one afterwards means that this
        // form left it alone.
        desktop.forget().clipboard("");
        perform([&] { report(ctx, {"error", 90, "motivo", "HSL", "SQL"}, each.form); });
        EXPECT_EQ(halts(), each.halts);
        EXPECT_EQ(desktop.clipboard(), each.clipboard) << testing::PrintToString(each.halts);
    }
    EXPECT_EQ(process.outcome(), Outcome::failed);
}

TEST_F(StatementTest, ARefusedStatementHaltsAndGoesOnWithoutRows) {
    add_motive("01");
    perform([&] {
        // The blanks added here are gone from both the halt and the clipboard below, which end
        // exactly with kRefused.
        auto rows = select(ctx, tmt, kRefused + "  ", forms::standard(" TMT "));
        EXPECT_TRUE(rows.failed);
        EXPECT_FALSE(rows.next());
        for (auto& row : select(ctx, tmt, "SELECT * FROM TMT")) EXPECT_EQ(row.COD_MOTIVO, "01");
        EXPECT_EQ(shell::count(ctx, "SELECT COUNT(1) FROM TMT WHERE COD_MOTIVO = '02'"), 0);
        // The count of deleted rows is 1, which also shows that the motive outlived the refused
        // statement.
        EXPECT_EQ(send(ctx, "DELETE FROM TMT"), 1);
        // Only the refused select counts as a failure; a count of 0 is an ordinary result.
        EXPECT_EQ(failures(), 1);
    });
    EXPECT_THAT(halts(), ElementsAre(AllOf(HasSubstr(" TMT "), EndsWith(" " + kRefused))));
    EXPECT_EQ(desktop.clipboard(), kRefused);
}

TEST_F(StatementTest, AFailureUndoesTheOutermostUnitAndIsReportedOnceInTheInnermostForm) {
    perform([&] {
        const Status status = unit(ctx, forms::plain(" FUERA "), [&] {
            add_motive("01");
            // Told although its unit is undone: the message is held back, not dropped.
            message(ctx, "Retenido");
            // The refusal is reported in this inner form, DENTRO, and then leaves both units, so
            // the line after the inner unit is never reached and FUERA never appears.
            unit(ctx, forms::plain(" DENTRO "), [&] {
                add_motive("02");
                send(ctx, kRefused);
            });
            ADD_FAILURE() << "went on inside the unit";
        });
        EXPECT_FALSE(status);
        EXPECT_EQ(status.fault->statement, kRefused);
        // The next unit is unaffected by the earlier failure and is committed, which is why 03 is
        // the one row left.
        EXPECT_TRUE(unit(ctx, {}, [&] { add_motive("03"); }));
        // Work that returns false undoes its unit without a halt: 04 is not kept, and the only
        // halt is still DENTRO's.
        EXPECT_FALSE(unit(ctx, {}, [&] { return add_motive("04"), false; }));
    });
    EXPECT_THAT(halts(), ElementsAre(HasSubstr(" DENTRO ")));
    EXPECT_THAT(messages(), ElementsAre("Retenido"));
    EXPECT_THAT(query("SELECT COD_MOTIVO FROM TMT"), Rows({{"03"}}));
}

TEST_F(StatementTest, NothingIsToldWhileAUnitIsOpenOnAnyDatabase) {
    test::OtherCompany& other = add_company("02", "Otra");
    std::vector<bool> open_when_told;
    perform([&] {
        // The outer unit is on the other company's database and the inner one on the run's own, so
        // the end of the inner unit is not yet the end of all units.
        db::Connection& destination = ctx.session().connection(other.database.owner());
        unit(ctx, destination, {}, [&] {
            send(ctx, destination, "INSERT INTO TMT (COD_MOTIVO) VALUES ('01')");
            unit(ctx, {}, [&] {
                // Deferred past both units: when it runs, in_unit() is false. It would record true
                // if it ran at the end of the inner unit.
                outside_units(ctx, [&] { open_when_told.push_back(ctx.session().in_unit()); });
            });
            // A question needs its answer at once and so cannot be put off as a halt is; inside a
            // unit it throws instead.
            EXPECT_THROW((void)confirm(ctx, "Continua?"), std::logic_error);
            halt(ctx, "Alto");
        });
    });
    EXPECT_THAT(open_when_told, ElementsAre(false));
    EXPECT_THAT(halts(), ElementsAre("Alto"));
    EXPECT_THAT(other.query("SELECT * FROM TMT"), IsEmpty());
}

TEST_F(StatementTest, AFailedCommitIsNoSuccess) {
    // The work itself succeeds and only the commit is refused, so the unit must return false,
    // report the failure and leave no row.
    database.fail_statement("COMMIT");
    perform([&] { EXPECT_FALSE(unit(ctx, {}, [&] { add_motive("01"); })); });
    EXPECT_THAT(halts(), ElementsAre(HasSubstr(test::TestDatabase::kInjected)));
    EXPECT_EQ(count("TMT"), 0);
}

TEST_F(StatementTest, EndingTheProgramAtAHaltCommitsNothingMore) {
    // Answering the halt with false ends the program, which send() turns into ProgramEnded.
    desktop.answer_halt(false);
    perform([&] {
        EXPECT_THROW(send(ctx, kRefused), ProgramEnded);
        // As a run on any other thread would find it.
        EXPECT_THROW(unit(ctx, {}, [&] { add_motive("01"); }), ProgramEnded);
    });
    // The second unit throws without a halt of its own, and its motive is not stored.
    EXPECT_THAT(halts(), SizeIs(1));
    EXPECT_EQ(count("TMT"), 0);
}

TEST_F(StatementTest, AnUnattendedRunLogsWhatWouldHalt) {
    // With this set the run is unattended, so the failures below go to the log.
    kev.PROCESO_WEB = "Rqweb.exe";
    perform([&] {
        // Writes two lines, the error and then the statement after FILTRADO; the third line comes
        // from the attempt.
        send(ctx, kRefused, forms::ERROR_SQL_PROCESO(kContractErrors, true));
        attempt(ctx, forms::plain(" ARCHIVO "), [] { throw Failure("Sin espacio"); });
    });
    EXPECT_THAT(log(), ElementsAre(AllOf(StartsWith(" error "), EndsWith(kRefused)),
                                   " FILTRADO " + kRefused, "Sin espacio ARCHIVO"));
    EXPECT_EQ(desktop.clipboard(), "");
    EXPECT_EQ(process.outcome(), Outcome::failed);
}

}  // namespace
}  // namespace rqau::shell
