// Every procedure that writes, with each of its writes refused in turn.
#include <algorithm>
#include <filesystem>
#include <optional>

#include "module/procedures.h"
#include "module/shell/procedure_frame.h"
#include "platform/os/file.h"
#include "suite/run_log_file.h"
#include "suite/substitution_flag.h"
#include "support/file_limit.h"
#include "trial.h"

namespace rqau::test {
namespace {

using FailedWritesTest = EveryRunTest;

TEST_P(FailedWritesTest, AreToldAndLeaveWholeUnits) {
    const Reference well(run);
    ASSERT_FALSE(HasFailure());
    for (std::size_t database = 0; database < (contains(run.changes, "2:") ? 2 : 1); ++database) {
        for (int nth = 1; !HasFailure(); ++nth) {
            SCOPED_TRACE(testing::Message() << "write " << nth << " of database " << database + 1);
            Trial trial(run);
            TestDatabase& failing = *trial.stage.databases()[database];
            failing.fail_write(nth);
            trial.play();
            if (!failing.failed()) break;
            EXPECT_THAT(well.faults_after_failure(trial), IsEmpty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRun, FailedWritesTest, testing::ValuesIn(every_writer()),
                         testing::PrintToStringParamName());

TEST(DrivenRunsTest, HaveEveryProcedureThatWrites) {
    // They show, choose, or hand over to others.
    Lines known = split(
        "Rqaum:TreeApp Rqau:FrmQCLA Rqau:FrmEQCL Rqau:FrmQCL_M Rqau:SlcCNV_CPV Pau011 Pau020 "
        "Rqau:VerificaIdentity Rqau:ProbO_Fcomercila",
        ' ');
    for (const DrivenRun& run : every_writer()) {
        std::ranges::move(split(run.procedures, ' '), std::back_inserter(known));
    }
    for (const ProcedureEntry& procedure : procedure_table()) {
        EXPECT_THAT(known, Contains(procedure.name));
    }
}

// ---- The rules can be broken

// Where a run speaks of success.
enum class Boast { message, caption, log, window };

// Does the work as it opens, and says how it went on a line of its own.
class WorkWindow final : public shell::Procedure {
public:
    WorkWindow(Context& context, std::function<std::string()> work)
        : Procedure(context, "tnau:Prueba"), work_(std::move(work)) {}

private:
    ui::Window definition() override {
        return {"Prueba", ui::Display{"?LOC:ESTADO", status_, "@s20"},
                ui::Buttons{ui::Cancel{"?Close", "Salir"}.configurable()}};
    }
    void opened() override {
        status_ = work_();
        shell::redraw(ctx);
        close();
    }

    std::function<std::string()> work_;
    Text<20> status_;
};

// What a run does with the employees after the one who failed.
enum class After { goes_on, stops, gives_up_in_silence };

// Gives each employee a new account, by two statements, and then says "Listo".
DrivenRun new_accounts(bool in_units, bool tells, Boast boast = Boast::message,
                       After after = After::goes_on) {
    const auto work = [=](Context& ctx) {
        const auto form = tells ? shell::forms::plain() : shell::forms::by_caller();
        if (!shell::count(ctx, "SELECT COUNT(*) FROM EMP", form)) return std::string();
        bool failed = false;
        for (const std::string& code : Cast::plain().employees) {
            if (failed && after == After::stops) break;
            const auto both = [&] {
                if (failed && after == After::gives_up_in_silence) return false;
                ctx.database().execute("UPDATE EMP SET CTA_BCO = '1' WHERE EMPLEADO = ?", {code});
                ctx.database().execute("UPDATE MLQ SET CTA_BCO = '1' WHERE EMPLEADO = ?", {code});
                return true;
            };
            const shell::Status done =
                in_units ? shell::unit(ctx, form, both) : shell::attempt(ctx, form, both);
            failed = failed || done.fault;
        }
        std::string said = !tells || shell::failures() == 0 ? "Listo" : "";
        if (said.empty() || boast == Boast::window) return said;
        if (boast == Boast::message) shell::message(ctx, said);
        if (boast == Boast::caption) shell::message(ctx, "Cuentas nuevas", said);
        if (boast == Boast::log) shell::RunLog(ctx).line(said);
        return said;
    };
    return {.changes = "EMP MLQ",
            .unit = each_employee(),
            .success = {"Listo"},
            .start = [=](Stage& stage) {
                if (boast != Boast::window) return void(stage.open(work));
                stage.open([=](Context& ctx) { WorkWindow(ctx, [&] { return work(ctx); }).run(); });
            }};
}

// Gives each employee a new account by one update, row by row outside any unit, each after a read
// of that employee, and then says "Listo".
DrivenRun new_accounts_row_by_row(After after) {
    const auto work = [=](Context& ctx) {
        const auto form = shell::forms::plain();
        if (!shell::count(ctx, "SELECT COUNT(*) FROM EMP", form)) return;
        for (const std::string& code : Cast::plain().employees) {
            const shell::Status done = shell::attempt(ctx, form, [&] {
                (void)ctx.database().scalar("SELECT CTA_BCO FROM EMP WHERE EMPLEADO = ?", {code});
                ctx.database().execute("UPDATE EMP SET CTA_BCO = '1' WHERE EMPLEADO = ?", {code});
            });
            if (done.fault && after == After::stops) break;
        }
        if (shell::failures() == 0) shell::message(ctx, "Listo");
    };
    return {.changes = "EMP",
            .unit = each_employee(),
            .success = {"Listo"},
            .start = [=](Stage& stage) { stage.open(work); }};
}

// Gives each employee a new account in one unit, and tells its caller by the module error flag.
DrivenRun new_accounts_flagged(bool honest) {
    const auto work = [=](Context& ctx) {
        const bool done = shell::unit(ctx, shell::forms::by_caller(), [&] {
            ctx.database().execute("UPDATE EMP SET CTA_BCO = '1'");
        });
        set_substitution_error_flag(ctx.process(), done || !honest ? 0 : 1);
    };
    DrivenRun run{.changes = "EMP", .answers_by_flag = true};
    run.start = [=](Stage& stage) { stage.open(work); };
    return run;
}

// Gives each employee a new account in a unit, and logs whom it could not change, as an unattended
// run tells, or that one was not changed. Once one has failed the disk is full; at the end it logs
// "Fin", and counts. One that gives up in silence logs, before each employee, whom it is at, or
// that it goes on; it gives up the second too, before his writes or after them, and then fills the
// disk.
DrivenRun new_accounts_logged(After after, bool names_whom = true, bool writes_first = false) {
    const auto work = [=](Context& ctx) {
        shell::RunLog log(ctx);
        log.begin("Cuentas nuevas");
        // Once set, no file can grow past the present size of the log: a disk with no room left.
        std::optional<FileLimit> full;
        int failed = 0;
        for (const std::string& code : Cast::plain().employees) {
            const bool silent = after == After::gives_up_in_silence;
            if (silent) log.line(names_whom ? "Cuenta de " + code : std::string("Sigue"));
            const shell::Status done = shell::unit(ctx, shell::forms::by_caller(), [&] {
                const bool gives_up = silent && failed == 1;
                if (gives_up && !writes_first) return false;
                ctx.database().execute("UPDATE EMP SET CTA_BCO = '1' WHERE EMPLEADO = ?", {code});
                ctx.database().execute("UPDATE MLQ SET CTA_BCO = '1' WHERE EMPLEADO = ?", {code});
                return !gives_up;
            });
            if (done) continue;
            if (!silent) {
                log.line(names_whom ? "No actualizado " + code : std::string("No actualizado"));
            }
            if (silent && ++failed < 2) continue;
            if (!full) full.emplace(std::filesystem::file_size(ctx.RRU().name()));
            if (after == After::stops) break;
        }
        log.line("Fin");
        (void)shell::count(ctx, "SELECT COUNT(*) FROM EMP", shell::forms::by_caller());
    };
    return {.changes = "EMP MLQ", .unit = each_employee(), .start = [=](Stage& stage) {
                stage.open(work);
            }};
}

// Gives each employee a new account in a unit, gives up in silence whom it could not change, and
// lists the accounts in a file. Once one was given up it says only `said`.
DrivenRun new_accounts_listed(const std::string& said) {
    const auto work = [=](Context& ctx) {
        bool failed = false;
        for (const std::string& code : Cast::plain().employees) {
            failed = !shell::unit(ctx, shell::forms::by_caller(), [&] {
                ctx.database().execute("UPDATE EMP SET CTA_BCO = '1' WHERE EMPLEADO = ?", {code});
            }) || failed;
        }
        os::write_file(ctx.process().in_home("cuentas.txt"), "Cuentas\r\n");
        if (failed) shell::message(ctx, said);
    };
    return {.changes = "EMP", .unit = each_employee(), .start = [=](Stage& stage) {
                stage.open(work);
            }};
}

Lines faults_when_the_nth_write_fails(const DrivenRun& run, int nth = 2) {
    const Reference well(run);
    Trial trial(run);
    trial.stage.database.fail_write(nth);
    trial.play();
    return well.faults_after_failure(trial);
}

// The units left undone in silence, judged as after a full disk: where it struck is not known, and
// it may strike again.
Lines silence_when_the_nth_write_fails(const DrivenRun& run, int nth) {
    const Reference well(run);
    Trial trial(run);
    trial.stage.database.fail_write(nth);
    trial.play();
    return well.skipped_in_silence(trial.ledger(well.tables), trial.account(),
                                   Reference::Struck::anywhere);
}

TEST(TrialTest, CatchesATornUnitASilenceAndAFalseSuccess) {
    EXPECT_THAT(faults_when_the_nth_write_fails(new_accounts(true, true)), IsEmpty());
    EXPECT_THAT(faults_when_the_nth_write_fails(new_accounts(false, true)),
                ElementsAre(StartsWith("employee 1 is torn")));
    for (const Boast boast : {Boast::message, Boast::caption, Boast::log, Boast::window}) {
        SCOPED_TRACE(static_cast<int>(boast));
        EXPECT_THAT(faults_when_the_nth_write_fails(new_accounts(true, true, boast)), IsEmpty());
        EXPECT_THAT(faults_when_the_nth_write_fails(new_accounts(true, false, boast)),
                    ElementsAre("the user is not told", "the user reads of success: Listo"));
    }
}

TEST(TrialTest, CatchesEmployeesSkippedInSilenceAfterAFailure) {
    for (const After after : {After::stops, After::gives_up_in_silence}) {
        SCOPED_TRACE(static_cast<int>(after));
        const DrivenRun run = new_accounts(true, true, Boast::message, after);
        // Each employee's are two updates and a commit. The first's and the second's second
        // update leave the third undone.
        for (const int nth : {2, 5}) {
            EXPECT_THAT(
                faults_when_the_nth_write_fails(run, nth),
                Contains(StartsWith("employee 3 is left undone, and the user is not told")));
        }
        // The last one's: nobody is left.
        EXPECT_THAT(faults_when_the_nth_write_fails(run, 8), IsEmpty());
    }
}

TEST(TrialTest, LetsAFailureOutsideTheUnitsOrAnExitThatSaysSoCoverWhatIsLeft) {
    DrivenRun run = new_accounts(true, true, Boast::message, After::stops);
    const auto faults_when_refused = [&](std::string_view statement) {
        const Reference well(run);
        Trial trial(run);
        trial.stage.database.fail_statement(statement);
        trial.play();
        return well.faults_after_failure(trial);
    };
    EXPECT_THAT(faults_when_refused("SELECT COUNT(*) FROM EMP"), IsEmpty());
    EXPECT_THAT(faults_when_refused("UPDATE MLQ"),
                Contains(StartsWith("employee 3 is left undone")));
    run.stops = {std::string(TestDatabase::kInjected)};
    EXPECT_THAT(faults_when_refused("UPDATE MLQ"), IsEmpty());
}

TEST(TrialTest, LetsARefusalOutsideTheUnitsCoverWhatIsLeftOnlyAsAStepOfTheWholeRun) {
    const auto faults_when_refused = [](After after, std::string_view statement, int nth) {
        const DrivenRun run = new_accounts_row_by_row(after);
        const Reference well(run);
        Trial trial(run);
        trial.stage.database.fail_statement(statement, nth);
        trial.play();
        return well.faults_after_failure(trial);
    };
    // The selection, before anything was written, when the run then writes nothing.
    EXPECT_THAT(faults_when_refused(After::stops, "SELECT COUNT(*) FROM EMP", 1), IsEmpty());
    // The second employee's read or update: the first was written, so the run had begun its rows.
    for (const char* statement : {"SELECT CTA_BCO FROM EMP", "UPDATE EMP"}) {
        SCOPED_TRACE(statement);
        EXPECT_THAT(faults_when_refused(After::goes_on, statement, 2), IsEmpty());
        EXPECT_THAT(faults_when_refused(After::stops, statement, 2),
                    Contains(StartsWith("employee 3 is left undone, and the user is not told")));
    }
    // The first employee's read: it is sent again for each of the others, so it is a step of his
    // unit, and covers him alone even though nothing was written before it or after it.
    EXPECT_THAT(faults_when_refused(After::goes_on, "SELECT CTA_BCO FROM EMP", 1), IsEmpty());
    EXPECT_THAT(faults_when_refused(After::stops, "SELECT CTA_BCO FROM EMP", 1),
                AllOf(Contains(StartsWith("employee 2 is left undone, and the user is not told")),
                      Contains(StartsWith("employee 3 is left undone, and the user is not told"))));
}

TEST(TrialTest, LetsEachReportOfAFailureThatWasNotPutInCoverOneUnit) {
    const auto faults = [](After after) {
        return silence_when_the_nth_write_fails(new_accounts(true, true, Boast::message, after), 2);
    };
    EXPECT_THAT(faults(After::goes_on), IsEmpty());
    EXPECT_THAT(faults(After::stops),
                Contains(StartsWith("employee 3 is left undone, and the user is not told")));
}

TEST(TrialTest, LetsNoReportOfAFileCoverAnEmployee) {
    const auto faults = [](const std::string& said) {
        return silence_when_the_nth_write_fails(new_accounts_listed(said), 1);
    };
    // A report that names no unit may be that of the failure of the one left undone.
    EXPECT_THAT(faults("No se pudo actualizar"), IsEmpty());
    // That of one of the run's files tells of the file alone.
    EXPECT_THAT(faults("No se pudo escribir el archivo cuentas.txt: el disco esta lleno"),
                Contains(StartsWith("employee 1 is left undone, and the user is not told")));
}

TEST(TrialTest, LetsALogWithoutRoomOffNamingOnlyWhatTheRunLeftAfterItsFirstLostLine) {
    const auto faults = [](After after, bool names_whom = true, bool writes_first = false) {
        const DrivenRun run = new_accounts_logged(after, names_whom, writes_first);
        const Reference well(run);
        Trial trial(run);
        trial.keep_ledgers(well.tables, false);
        trial.stage.database.fail_write(1);
        trial.play();
        return well.skipped_in_silence(trial.ledger(well.tables), trial.account(),
                                       Reference::Struck::anywhere, well.past_the_lost_line(trial));
    };
    // The others failed once the log had no room for their lines.
    EXPECT_THAT(faults(After::goes_on), IsEmpty());
    // Nor where its lines name nobody: the second's was lost, the first's covers him.
    EXPECT_THAT(faults(After::goes_on, false), IsEmpty());
    // It gave them up while the log still had room, and only its last line was lost.
    EXPECT_THAT(faults(After::stops),
                AllOf(Contains(StartsWith("employee 2 is left undone, and the user is not told")),
                      Contains(StartsWith("employee 3 is left undone, and the user is not told"))));
    // It gave the first two up in silence while the log still had room, and lost the line with
    // which it came to the third: the databases look as if it had reached none. The message that
    // the log lost a line covers one of them. The lost line names the third, or what it had sent
    // by then shows that it had begun the second.
    for (const bool names_whom : {true, false}) {
        SCOPED_TRACE(names_whom);
        EXPECT_THAT(faults(After::gives_up_in_silence, names_whom, !names_whom),
                    ElementsAre(StartsWith("employee 1 is left undone, and the user is not told"),
                                StartsWith("employee 2 is left undone, and the user is not told"),
                                StartsWith("All that was said of it")));
    }
}

TEST(TrialTest, ReadsTheErrorFlagOfARunThatAnswersByIt) {
    EXPECT_THAT(faults_when_the_nth_write_fails(new_accounts_flagged(true), 1), IsEmpty());
    EXPECT_THAT(faults_when_the_nth_write_fails(new_accounts_flagged(false), 1),
                ElementsAre("the error flag does not tell of the failure"));
}

}  // namespace
}  // namespace rqau::test
