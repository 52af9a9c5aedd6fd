/*
 * Checks the run log on a scripted desktop: begin starts it, header and line add to it, and show
 * opens it if a line followed the header. Handles made on the same context write to one file,
 * named by ctx.RRU(), so a line written through a temporary handle counts for the handle that
 * calls show. The last test covers ShellOpenFile, which opens a file with its program or tells why
 * it could not.
 */
#include "module/shell/run_log.h"

#include "module/shell/shell_open_file.h"
#include "module/shell/statement.h"
#include "platform/os/path.h"
#include "suite/run_log_file.h"
#include "support/procedure_test.h"

namespace rqau::shell {
namespace {

class RunLogTest : public test::ProcedureTest {
protected:
    // A run whose lines come from an engine, through a handle of its own.
    void run_logging(const Lines& lines) {
        run([&](Context&) {
            RunLog own(ctx);
            own.begin("Proceso " + own.today());
            own.header("Parametros");
            // Leaves nothing in the log here: the expected lines go from the header straight to
            // those of the loop.
            own.trace("sin depuracion");
            for (const std::string& line : lines) RunLog(ctx).line(line);
            own.show();
        });
    }
};

TEST_F(RunLogTest, IsShownOnlyWhenSomethingFollowsTheHeader) {
    run_logging({"Una linea"});
    EXPECT_THAT(log(), ElementsAre("Proceso 07.03.2025",
                                   "        El Usuario ana De la Empresa Empresa de Prueba",
                                   "Parametros", "Una linea"));
    EXPECT_THAT(launcher.opened(), SizeIs(1));

    // The earlier lines are gone and a bare header does not stay either; opened still counts one,
    // that of the first run.
    run_logging({});
    EXPECT_THAT(log(), IsEmpty());
    EXPECT_THAT(launcher.opened(), SizeIs(1));
}

TEST_F(RunLogTest, AnUnattendedRunOnlyAppends) {
    kev.PROCESO_WEB = "Rqweb.exe";
    run_logging({"Una linea"});
    run_logging({});
    // Four lines from the first run and three from the second, whose header stays though nothing
    // follows it.
    EXPECT_THAT(log(), SizeIs(7));
    EXPECT_FALSE(log_shown());
}

TEST_F(RunLogTest, LostLinesAreToldOnceARun) {
    const std::string name = ctx.RRU().name();
    os::create_folder(name);
    run_logging({});
    EXPECT_THAT(messages(), IsEmpty());

    run_logging({"Una", "Otra"});
    run_logging({"Una"});
    const std::string complaint = "No se pudo escribir el archivo " + name;
    // Three of the engine's lines are lost in two runs, but each run complains once.
    EXPECT_THAT(messages(), ElementsAre(complaint, complaint));
    EXPECT_FALSE(log_shown());
}

// So that no text of success covers what the log lacks.
TEST_F(RunLogTest, ALostLineIsAFailureOfTheRun) {
    const auto fails = [&] {
        bool failed = false;
        run([&](Context&) {
            const FailureWatch failures;
            RunLog(ctx).begin("Proceso");
            RunLog(ctx).line("Una");
            failed = failures.any();
        });
        return failed;
    };
    EXPECT_FALSE(fails());
    // The first run left a file of that name, which would keep the folder from being created.
    os::remove_file(ctx.RRU().name());
    os::create_folder(ctx.RRU().name());
    EXPECT_TRUE(fails());
}

TEST_F(RunLogTest, AFileThatCannotBeOpenedIsNamedWithTheReason) {
    const std::string file = write_lines("notas.txt", {"hola"});
    launcher.result = os::Launch::no_program;
    run([&](Context&) {
        ShellOpenFile(ctx, file + "  ");
        ShellOpenFile(ctx, file + ".no");
        ShellOpenFile(ctx, "/no/existe.txt");
        for (const int result : {1, 20, 32}) {
            launcher.result = static_cast<os::Launch>(result);
            ShellOpenFile(ctx, file);
        }
    });
    EXPECT_THAT(messages(),
                ElementsAre("No program associated with this file\r\n" + file,
                            "File not found\r\n" + file + ".no", "Path not found\r\n/no/existe.txt",
                            "One or more run time libraries are missing or corrupt\r\n" + file));
}

}  // namespace
}  // namespace rqau::shell
