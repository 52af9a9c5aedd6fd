/*
 * Checks what holds a running program together: globals that each thread copies and publishes,
 * threads that start others and are waited for, failures that reach the top, unattended parameters
 * and the log of a run. A thread works on its own Context, and what it changes reaches the others
 * only through the Process, which also keeps the outcome and tells when a thread has ended. The
 * last tests drive the log directly, with a busy name, odd characters and writes that fail.
 */
#include "suite/process.h"

#include <sys/resource.h>

#include <atomic>
#include <csignal>
#include <future>
#include <set>

#include "platform/values/failure.h"
#include "suite/error_manager.h"
#include "suite/run_log_file.h"
#include "suite/unattended_usage.h"
#include "support/procedure_test.h"

namespace rqau {
namespace {

class ProcessTest : public test::ProcedureTest {};

TEST_F(ProcessTest, ThreadsPublishOnlyWhatTheyChangedAndSeeNoChangeOfOthers) {
    Context one(process);
    Context other(process);
    one.glo.E_D = "100";
    other.glo.E_H = "900";
    one.publish();
    other.publish();
    // The other context keeps the copy it began with, even after it has published itself.
    EXPECT_EQ(other.glo.E_D, "");
    EXPECT_EQ(published_glo().E_D, "100");
    EXPECT_EQ(published_glo().E_H, "900");

    open([](Context& later) { later.glo.E_D = "200"; });
    // E_D still holds "100" here, but it has not changed since the last publication, so this call
    // must leave the newer "200" alone.
    one.publish();
    EXPECT_EQ(published_glo().E_D, "200");
}

TEST_F(ProcessTest, AViewOfThePublishedGlobalsSeesOnlyWhatWasPublishedAndTakesNoThread) {
    Context one(process);
    one.glo.E_D = "100";
    EXPECT_EQ(Context::Published(process).glo().E_D, "");
    one.publish();
    EXPECT_EQ(Context::Published(process).glo().E_D, "100");

    // Each Context takes the next thread number. Had the view in between taken one too, the
    // difference would be 2.
    const int before = Context(process).thread();
    EXPECT_EQ(Context::Published(process).kev().APLICACION, kApplication);
    EXPECT_EQ(Context(process).thread(), before + 1);
}

// Under the thread sanitizer: a view that looked without the process's lock would race.
TEST_F(ProcessTest, AViewSeesEachPublishedValueWholeWhileAnotherThreadPublishes) {
    // The two values differ in every character, so a mixture of them could not pass for either.
    const std::string one(20, 'a');
    const std::string other(20, 'b');
    std::atomic<bool> ended = false;
    process.start([&](Context& own) {
        for (int i = 0; i < 2000; ++i) {
            own.glo.E_D = i % 2 == 0 ? one : other;
            own.publish();
        }
        ended = true;
    });
    std::set<std::string> seen;
    while (!ended) seen.emplace(Context::Published(process).glo().E_D.view());
    process.wait_for_all();
    // Blank is allowed because the view may look before the first publication.
    EXPECT_THAT(seen, Each(testing::AnyOf("", one, other)));
}

TEST_F(ProcessTest, AStartedThreadSeesWhatOthersLeftUnlessItContinuesARun) {
    const auto seen_by_new_thread = [&] {
        std::string seen;
        ctx.start([&](Context& own) {
            seen = own.glo.E_D + own.glo.E_H;
            // The line goes to the log of the run, which the end of the test reads.
            own.RRU().add(seen);
        });
        process.wait_for_all();
        return seen;
    };
    // Another thread publishes this value; ctx itself never receives it in its own copy.
    open([](Context& other) { other.glo.E_D = "ajeno"; });
    glo.E_H = "propio";
    EXPECT_EQ(seen_by_new_thread(), "ajenopropio");

    // Resetting the log begins a run. A thread started from now on continues it, so it sees just
    // what its starter holds, and its line counts in the starter's log.
    ctx.RRU().reset();
    EXPECT_EQ(seen_by_new_thread(), "propio");
    EXPECT_EQ(ctx.RRU().lines(), 1);
    EXPECT_THAT(log(), ElementsAre("propio"));
}

TEST_F(ProcessTest, WaitsForAChainOfThreadsAndTellsWhenOneEnds) {
    // Holds the first thread back until the callback is registered, so the count of zero below
    // cannot be a matter of luck.
    std::promise<void> go;
    bool last_ran = false;
    const int first = process.start([&](Context& own) {
        go.get_future().wait();
        // Each thread starts the next as it ends, so the wait has to include threads that did not
        // exist when it began.
        own.start([&](Context& next) { next.start([&](Context&) { last_ran = true; }); });
    });
    int told = 0;
    process.when_ended(first, [&] { ++told; });
    EXPECT_EQ(told, 0);

    go.set_value();
    process.wait_for_all();
    EXPECT_TRUE(last_ran);
    // A thread that has already ended, or the number 0, is reported at once. With the earlier
    // callback that makes 3.
    process.when_ended(first, [&] { ++told; });
    process.when_ended(0, [&] { ++told; });
    EXPECT_EQ(told, 3);
}

TEST_F(ProcessTest, AFailureThatNoProcedureCatchesIsRolledBackAndReported) {
    // Throws while the unit of work is open, so the row inserted just before must disappear.
    const auto fails = [](Context& own) {
        db::UnitOfWork work(own.database());
        own.database().execute("INSERT INTO CNS (MODULO_, CONSECUTIVO) VALUES ('X', 1)");
        throw Failure("sin salida");
    };
    desktop.answer_halt(false);
    open(fails);
    EXPECT_THAT(halts(), ElementsAre("sin salida"));
    EXPECT_TRUE(process.ending());
    EXPECT_EQ(count("CNS WHERE MODULO_ = 'X'"), 0);

    // In a web process there is nobody to answer, so the failure goes to the log and the number of
    // halts stays at one.
    kev.PROCESO_WEB = "rqweb.EXE ";
    open(fails);
    EXPECT_THAT(halts(), SizeIs(1));
    EXPECT_THAT(log(), ElementsAre("sin salida"));
}

TEST_F(ProcessTest, ARunWhoseLastSyncFailsHasFailed) {
    // The insert itself succeeds and the error arises only when the work is synchronised, after
    // the procedure has returned.
    database.fail_statement("SYNC");
    open([](Context& own) {
        own.database().execute("INSERT INTO CNS (MODULO_, CONSECUTIVO) VALUES ('X', 1)");
    });
    EXPECT_THAT(halts(), ElementsAre(HasSubstr(test::TestDatabase::kInjected)));
    // A milder outcome noted later must not hide the failure.
    process.note(Outcome::refused);
    EXPECT_EQ(process.outcome(), Outcome::failed);
}

TEST_F(ProcessTest, TheMissingWithholdingCalculationSaysSoAndIsNoSuccess) {
    run([](Context& own) { own.process().siblings().INISRFRFTE(own, "S"); });
    EXPECT_THAT(messages(), ElementsAre(HasSubstr("no está instalada")));
    // The message alone is not enough: the outcome must also tell a caller that sees no screen.
    EXPECT_EQ(process.outcome(), Outcome::failed);
}

TEST_F(ProcessTest, UnattendedInputsAreCheckedByNameAndSize) {
    struct Parameters {
        Text<3> TIPO;
        PackedRecord record() { return {packed::text("IN:TIPO", TIPO)}; }
    };
    // Only the fields of the record and the globals listed here can be set from outside.
    const auto usage = UnattendedUsage::of<Parameters>("", {{"GLO:ANO"}, {"GLO:F_I"}});
    usage.set(ctx, "tipo", "ñu");
    usage.set(ctx, "glo:ano", "2025");
    usage.set(ctx, "GLO:F_I", "2025-01-31");
    // Names match in any case. In the record ñ takes the single byte F1, and a space fills the
    // third position.
    EXPECT_EQ(usage.record.pack(), "\xF1u ");
    EXPECT_EQ(glo.ANO, "2025");
    EXPECT_EQ(glo.F_I, Date::from(2025, 1, 31));

    // In turn: six characters for a field of three, five for a year of four, a day that does not
    // exist, and a global that is not in the list.
    for (const auto& [name, value] : Settings{{"TIPO", "cuatro"},
                                              {"GLO:ANO", "20250"},
                                              {"GLO:F_I", "2025-02-30"},
                                              {"KEV:USUARIO", "otro"}}) {
        EXPECT_THROW(usage.set(ctx, name, value), Failure) << name;
    }
}

class RunLogFileTest : public test::ProcedureTest {};

TEST_F(RunLogFileTest, TakesASecondNameOnlyWhileAnotherRunWritesTheFirst) {
    RunLogFile unattended(process);
    RunLogFile interactive(process);
    ASSERT_TRUE(unattended.add("uno"));
    // The first log is still open under the usual name, so this one has to take another. Both can
    // then be written in turn without mixing.
    interactive.reset();
    interactive.add("otro");
    unattended.add("dos");
    EXPECT_THAT(log(), ElementsAre("uno", "dos"));
    EXPECT_EQ(os::read_file(interactive.name()), "otro\r\n");

    unattended.close();
    // Once the name is free it is used again, and the reset empties what the earlier run left in
    // it.
    interactive.reset();
    EXPECT_EQ(interactive.name(), unattended.name());
    EXPECT_THAT(log(), IsEmpty());
}

TEST_F(RunLogFileTest, AValueWithLineEndsOrControlCharactersStaysOnItsLine) {
    RunLogFile file(process);
    // The length is given because the text contains a zero character, which would otherwise end
    // it. Carriage return, line feed and tab each become a space, the leading space stays, and
    // nothing is left of the three at the end.
    file.add({std::string(" EMPLEADO 1\r\n2\t3\0\f\x7F", 19), "siguiente"});
    EXPECT_THAT(log(), ElementsAre(" EMPLEADO 1  2 3", "siguiente"));
}

TEST_F(RunLogFileTest, CutsALineByCharactersAndRemembersLinesThatWereLost) {
    RunLogFile file(process);
    // The text has 1501 characters and 1500 are kept, so the last ñ goes and the other stays
    // whole.
    file.add(std::string(1499, 'a') + "ññ");
    EXPECT_THAT(log(), ElementsAre(std::string(1499, 'a') + "ñ"));

    os::remove_file(file.name());
    // A folder under the file's name makes every attempt to write fail. The line is still counted,
    // both as a line and as a lost one.
    os::create_folder(file.name());
    file.reset();
    EXPECT_FALSE(file.add("perdida"));
    EXPECT_EQ(file.lines(), 1);
    EXPECT_EQ(file.lost_lines(), 1);
}

// A disk that fills in the middle of a line.
TEST_F(RunLogFileTest, ALineThatDoesNotFitLeavesNoPieceBehind) {
    RunLogFile file(process);
    ASSERT_TRUE(file.add("primera"));
    {
        rlimit usual{};
        getrlimit(RLIMIT_FSIZE, &usual);
        // There is room for 5 more bytes, but the line needs 16 with its ending, so the write
        // stops partway.
        const rlimit tight{static_cast<rlim_t>(os::file_size(file.name())) + 5, usual.rlim_max};
        // By default this signal ends the process. Ignored, it lets the write return an error that
        // the log can handle.
        const auto handler = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &tight);
        EXPECT_FALSE(file.add("no cabe entera"));
        // Only the soft limit was lowered, so it can be raised again, and the third line must
        // follow the first directly.
        setrlimit(RLIMIT_FSIZE, &usual);
        std::signal(SIGXFSZ, handler);
    }
    EXPECT_TRUE(file.add("tercera"));
    EXPECT_EQ(os::read_file(file.name()), "primera\r\ntercera\r\n");
    EXPECT_EQ(file.lost_lines(), 1);
}

}  // namespace
}  // namespace rqau
