/*
 * Drives the window "Rqau:BrwRQWEB" through a scripted desktop: a row of RQWEB becomes one
 * comma-separated argument for an external program, and the window then follows the text file that
 * this program writes until a line holds "fin_proceso", in capitals or not. The launcher is either
 * a fake that records its commands, with program_writes playing the program, or a real one
 * switched on by really_start. The button runs the whole wait before the press returns, so files,
 * launcher and time settings must be ready before run_request. What happens meanwhile is seen only
 * through the during_run callback.
 */
#include <sys/stat.h>

#include "platform/os/settings.h"
#include "suite/framework/history.h"
#include "suite/framework/rights.h"
#include "support/procedure_test.h"

namespace rqau {
namespace {

using Command = test::FakeLauncher::Command;
using Pass = test::ScriptedDesktop::Run;

// The name is joined without separators from process "3.1", request 25 and user "ana", so it must
// change together with the row added in the constructor.
constexpr std::string_view kFile = "3.125ana.TXT";
// The blank, the dollar sign and the semicolon would each mean something to a shell, so the
// password arrives whole only if it is passed on as it is.
constexpr const char* kPassword = "se $creta;";

class WebRequestsTest : public test::ProcedureTest {
protected:
    WebRequestsTest() {
        company.add("RQWEB", {{"CNSRQWEB", 25}, {"PROCESO", "3.1"}, {"NOMBREPROCESO", "Marzo"}});
        glo.PASSWORD = kPassword;
    }

    void run_request() { open("Rqau:BrwRQWEB").press("?Button6"); }
    // The program writes these lines at once, and time flies.
    void program_writes(const Lines& lines) {
        desktop.skip_waits();
        // The lines are captured by value because the callback runs at the launch, after the
        // caller's list is gone.
        launcher.on_start = [this, lines](const Command&) { write_lines(kFile, lines); };
    }
    void really_start(const std::string& program) {
        process.INIMgr().set("ProcesosWeb", "Programa", program);
        // The launcher keeps only a pointer, so the real one is a member of the fixture and not a
        // local here.
        launcher.real = &system_launcher;
    }
    // Caption and text of each message.
    Lines told() {
        Lines all;
        for (const ui::Message& box : desktop.message_boxes()) {
            all.push_back(box.caption + "/" + box.text);
        }
        return all;
    }
    std::string not_run(const std::string& why) {
        return why + " , el proceso 3.1 No se ejecuto/El archivo de Interfaz " + home.file(kFile);
    }

    os::SystemLauncher system_launcher;
};

TEST_F(WebRequestsTest, StartsARealProgramAndFollowsItsFileWithTheWindowAlive) {
    // The script ends each argument with a bar, so the single bar expected in "argumentos" proves
    // that the whole list came as one argument. Its pause of 2.5 seconds gives the window time for
    // passes before the last line.
    os::write_file(home.file("programa"),
                   "#!/bin/sh\nprintf '%s|' \"$@\" > argumentos\necho empieza > 3.125ana.TXT\n"
                   "sleep 2.5\necho 'Listo: Fin_Proceso 3.1' >> 3.125ana.TXT\n");
    ::chmod(home.file("programa").c_str(), 0700);
    really_start("./programa");
    // An old result already holds the end mark; were it read, the run would finish at once with
    // yesterday's line.
    write_lines(kFile, {"fin_proceso de ayer"});
    Lines shown;
    desktop.time_limit(60'000).during_run(
        [&](const Pass& run) { shown.push_back(run.text("?LOC:LINEA")); });
    run_request();

    EXPECT_EQ(os::read_file(home.file("argumentos")), "25,3.1,01,ana,se $creta;,ADM,1|");
    EXPECT_EQ(desktop.text("?LOC:LINEA"), "Listo: Fin_Proceso 3.1");
    EXPECT_THAT(shown, Contains(HasSubstr("Lecturas 0 Registros 0 nrolopped# 0 LOC:DIFERTIME ")));
    EXPECT_THAT(shown, Each(Not(HasSubstr(kPassword))));
    EXPECT_THAT(told(), IsEmpty());
    EXPECT_THAT(log(), IsEmpty());
    // The callback refers to the local list, which dies before the desktop does, so it is taken
    // off here.
    desktop.during_run({});
}

TEST_F(WebRequestsTest, TheStandInSaysThatNothingRan) {
    really_start(RQAU_WEB_STAND_IN);
    kev.PATHDATOS = "";
    desktop.time_limit(60'000);
    run_request();
    EXPECT_THAT(desktop.text("?LOC:LINEA"), HasSubstr("3.1 no se ejecutó"));
    EXPECT_THAT(read_lines("DATOS/3.125ana.TXT"), SizeIs(1));
    EXPECT_EQ(published_kev().PATHDATOS, ".\\DATOS\\");
}

TEST_F(WebRequestsTest, AFileThatStopsGrowingIsCalledLoopedAfterFiveReads) {
    // The mark starts at character 256 and is not seen, so the file counts as unfinished although
    // "fin_proceso" is in it.
    program_writes({std::string(255, '.') + "fin_proceso"});
    run_request();
    EXPECT_THAT(told(), ElementsAre(" Para el Usuario ana/ EL proceso 3.1 Deberia de Cncelarse "
                                    "Esta loopeado"));
    // Comparing as text works because hours, minutes and seconds have two digits each.
    EXPECT_GE(desktop.text("?LOC:DIFERTIMET"), "00.00.10");
    EXPECT_THAT(launcher.commands(),
                ElementsAre(ElementsAre(EndsWith("/rqweb-ausente"), testing::_)));
}

TEST_F(WebRequestsTest, ASlowProgramIsFollowedAsLongAsItsFileGrows) {
    program_writes({});
    Lines lines;
    desktop.during_run([&](const Pass& run) {
        // Characters 7 and 8 of "00.00.42" are the seconds. The leading "0" gives stoi a digit to
        // read while the field is still blank.
        const auto seconds = static_cast<std::size_t>(
            std::stoi("0" + std::string(sub(trim(run.text("?LOC:DIFERTIMET")), 7, 2))));
        // A line is added at 6, 12 and so on up to 36 seconds, and the seventh, at 42, ends the
        // run before the seconds return to zero.
        if (seconds < 6 * (lines.size() + 1)) return;
        lines.push_back(lines.size() < 6 ? "avanza" : "fin_proceso");
        write_lines(kFile, lines);
    });
    run_request();
    EXPECT_EQ(desktop.text("?LOC:LINEA"), "fin_proceso");
    EXPECT_THAT(told(), IsEmpty());
    desktop.during_run({});
}

TEST_F(WebRequestsTest, TellsOfAProgramThatIsSilentOrMissingOrOfAFileInTheWay) {
    desktop.skip_waits();
    write_lines(kFile, {"fin_proceso de ayer"});
    run_request();
    // On a busy machine the last pass may take any time.
    EXPECT_THAT(desktop.text("?LOC:DIFERTIMET"), testing::AnyOf("00.04.59", StartsWith("00.05.")));

    really_start("./no-instalado");
    desktop.press("?Button6");
    EXPECT_EQ(trim(desktop.text("?LOC:LINEA")), "") << "it does not wait";

    os::create_folder(home.file(kFile));
    desktop.press("?Button6");
    EXPECT_THAT(told(), ElementsAre(not_run("No existe"), not_run("No existe"),
                                    not_run("No se pudod abrir")));
    // The silent and the missing program were both launched; with a folder in place of the file
    // the run stops before the launch.
    EXPECT_THAT(launcher.commands(), SizeIs(2));
}

TEST_F(WebRequestsTest, StartsNothingWithValuesThatWouldChangeTheListOrThePath) {
    // A comma would add a field to the list, and the dots with a slash of either kind would lead
    // the file name out of its folder.
    const std::pair<const char*, const char*> cases[] = {
        {"", "clave"}, {"1,2", "clave"}, {"../", "clave"}, {"..\\", "clave"}, {"1", "cla,ve"}};
    for (const auto& [code, password] : cases) {
        company.change("RQWEB", {{"CNSRQWEB", 25}}, {{"PROCESO", code}});
        glo.PASSWORD = password;
        run_request();
        desktop.close();
    }
    execute("DELETE FROM RQWEB");
    run_request();
    // Five refused pairs and one press on an empty table make six messages.
    EXPECT_THAT(told(), AllOf(SizeIs(6), Each("atencion no se realiza/Parametros no Indicados")));
    EXPECT_THAT(launcher.commands(), IsEmpty());
}

TEST_F(WebRequestsTest, CutsTheListAt255Characters) {
    glo.PASSWORD = std::string(300, 'x');
    program_writes({"fin_proceso"});
    run_request();
    // "25,3.1,01,ana," takes 14 characters, so 241 of the password fit into 255 and the fields
    // after it are lost.
    EXPECT_THAT(launcher.commands(),
                ElementsAre(ElementsAre(testing::_, "25,3.1,01,ana," + std::string(241, 'x'))));
}

TEST_F(WebRequestsTest, TheFormKeepsRequestsUnderTheFieldRightsOfTheConsecutives) {
    // The rules are set for "CNS", not "RQWEB", yet they govern this form: the user can be typed
    // on insert but is locked on change, and the deletion goes to the history "WEB".
    security::set_table_rule(ctx, "CNS", {.history = "WEB", .SFLSEGC = true});
    security::set_field_rule(ctx, "CNS", "?RQWEB:USUARIO", "", {.SFCNM = true});
    auto& window = open("Rqau:BrwRQWEB").press("?Insert");
    window.choose("?RQWEB:PROCESO", "3.2-.Contabilizacion Definitiva");
    window.type("?RQWEB:USUARIO", "luis").press("?OK").press("?Change");
    EXPECT_FALSE(window.enabled("?RQWEB:USUARIO"));
    window.type("?RQWEB:PARAMETROS", "MES=03").press("?OK");
    window.select("?Browse:1", 0).answer(ui::Answer::yes).press("?Delete");

    EXPECT_THAT(query("SELECT CNSRQWEB, PROCESO, USUARIO, PARAMETROS FROM RQWEB"),
                Rows({{26, "3.2", "luis", "MES=03"}}));
    const HistoryEntry last = read_history(ctx, "WEB").back();
    EXPECT_EQ(std::pair(last.prefix, last.action), std::pair(std::string("RQWEB"), kLogDeleted));
    // The image starts with the key 25 as a four-byte integer, lowest byte first; the explicit
    // length keeps its zero bytes in the string.
    EXPECT_THAT(last.image, AllOf(StartsWith(std::string("\x19\0\0\0", 4)), HasSubstr("Marzo")));
}

}  // namespace
}  // namespace rqau
