/*
 * Runs a small report, Listing, through the report frame and checks what reaches the preview, the
 * printer, the files, the mail launcher and the messages. Listing's record step sends each row to
 * the pages, the comma separated file and the export queue, steered by the fixture's rows, name
 * and ending. A test sets those fields first, then start opens the window that asks for the
 * output, further calls fill in its controls, and ?Ok lets the run go on. The fake print output
 * acts as preview and printer, and its press_print, press_extra and zoom_to must be set before
 * that ?Ok.
 */
#include "module/shell/report_frame.h"

#include <sys/resource.h>

#include <csignal>
#include <cstring>

#include "platform/os/settings.h"
#include "suite/framework/cipher.h"
#include "suite/framework/rights.h"
#include "support/by_hand.h"
#include "support/company_aliases.h"
#include "support/procedure_test.h"

namespace rqau {
namespace {

// The listing gives its area in its layout, and the rest of its geometry here.
constexpr const char* kPaper = "#DETAIL,AT(,,,188)";

class ReportFrameTest : public test::ProcedureTest {
protected:
    // Acted on only after all rows are printed, so a failed or abandoned run has pages and file
    // lines behind it. A failure throws out of TakeRecord and its pages are still shown; an
    // abandoned run shows none.
    enum class Ending { normal, failure, abandoned };

    class Listing : public shell::ReportProcedure {
    public:
        Listing(Context& context, ReportFrameTest& test)
            : ReportProcedure(context, "Rqau:Lista", kPaper, Unattended::allowed), test_(test) {
            // The numbers 1 and 2 pick the values of each QDAT row that TakeRecord queues. In the
            // text export the @s20 column is quoted and the @n18 one is bare, which gives
            // "01";1500.5.
            offer_export("Lista", {{1, "EMPLEADO", 100, "@s20"}, {2, "VALOR", 100, "@n18"}});
        }

    private:
        print::Layout layout() override {
            return with_standard_header(
                "Ref - LISTA -",
                {.title = "LISTA",
                 .area = {188, 1448, 8000, 9115},
                 .columns = {{"Empleado", 0, 900, "@s15"}, {"Valor", 1000, 900, "@n14.2"}}});
        }

        void TakeRecord() override {
            ++test_.record_steps;
            if (test_.watch_cancel) test_.cancel_shown = !control("?Progress:Cancel").hidden();
            shell::Progress progress(ctx, test_.rows);
            for (int row = 1; row <= test_.rows; ++row) {
                progress.step();
                // One zero is put in front, which is not padding to a width: row 1 gives 01, row
                // 10 gives 010 and row 5000 gives 05000, as the checks of the last printed line
                // expect.
                const std::string code = "0" + std::to_string(row);
                print_row({code, 1500.5});
                write_line({code, test_.name, format(1500.5, "@n015.2")});
                QDAT.push_back({code, "1500.5"});
            }
            if (test_.ending == Ending::failure) throw Failure("sin datos");
            if (test_.ending == Ending::abandoned) abandon();
        }

        ReportFrameTest& test_;
    };

    test::ScriptedDesktop& start() {
        return run([this](Context& context) { Listing(context, *this).run(); });
    }
    test::ScriptedDesktop& start_for(std::string_view destination) {
        // The name goes in without an ending, since the frame adds the destination's own: .tqx,
        // .pdf or .wqz, and 001.wmf onwards for the pages. ?Ok is left to the test, which may
        // change more controls first.
        return start().choose("?Destino", destination).type("?Archivo", base);
    }
    void start_unattended() {
        // With this value the run is unattended: no window is opened, and a file that cannot be
        // created is told of in the log.
        kev.PROCESO_WEB = "Rqweb.exe";
        start();
    }

    int rows = 1;
    Ending ending = Ending::normal;
    int record_steps = 0;
    // The progress window's Cancel, as the records are taken.
    bool watch_cancel = false;
    bool cancel_shown = false;
    std::string name = "Muñoz  ";
    const std::string base = home.file("salida");
    test::FakePrintOutput& output = desktop.print_output();
};

TEST_F(ReportFrameTest, RunsItsRecordStepOnceAndShowsThePagesUnderTheStandardHeader) {
    glo.EMPRESA = "Textiles Andinos";
    start().press("?Ok");
    EXPECT_EQ(record_steps, 1);
    EXPECT_THAT(output.lines(), ElementsAre("Textiles Andinos | Página : | 1 de 1",
                                            "Sistema - Quelvaro | LISTA | Fecha : | 07.03.2025",
                                            "Ref - LISTA - ana | Hora : | 10.30.00",
                                            "Empleado | Valor", "01 | 1,500.50"));
    EXPECT_THAT(output.printed, IsEmpty());
    EXPECT_EQ(ctx.GLOBALRESPONSE, Response::completed);
}

// A report's progress window keeps the right that the report's rights list stored for its Cancel.
TEST_F(ReportFrameTest, TheProgressWindowsCancelKeepsItsRight) {
    watch_cancel = true;
    start().press("?Ok");
    EXPECT_TRUE(cancel_shown);
    security::restrict_control(ctx, "NOM", "Rqau:Lista", "?Progress:Cancel", security::kHidden);
    sign_in_as_clerk();
    // cancel_shown still holds true from the first run, so a run that never reached its record
    // step would fail the check below.
    start().press("?Ok");
    EXPECT_FALSE(cancel_shown);
}

TEST_F(ReportFrameTest, DoesNothingWhenTheChoiceOfOutputIsCancelled) {
    start_for("Archivo (separado por comas)").press("?Cancel");
    EXPECT_EQ(record_steps, 0);
    EXPECT_FALSE(os::file_exists(base + ".tqx"));
}

TEST_F(ReportFrameTest, RefusesAFileInAFolderThatIsNotThere) {
    start_for("Disco (PDF)").type("?Archivo", home.file("no/salida")).press("?Ok");
    EXPECT_THAT(messages(), ElementsAre("No existe la carpeta " + home.file("no")));
    EXPECT_EQ(record_steps, 0);
}

TEST_F(ReportFrameTest, TakesTheChosenLookAndKeepsThePreviewSettings) {
    // Acts as the user changing the zoom in the first preview; the second report must open at that
    // 150, though nothing sets it again.
    output.zoom_to = 150;
    start().type("?Logo", write_lines("logo.png", {"x"})).tick("?Horizontal").tick("?OtraLetra");
    desktop.type("?Tamano", "10").choose("?Estilo", "Negrita cursiva").press("?Ok");
    const print::Document& document = output.previewed.at(0);
    EXPECT_EQ(document.paper.width, 11000);
    EXPECT_EQ(document.logo.width, 1);
    EXPECT_EQ(document.font.size, 10);
    EXPECT_TRUE(document.font.bold && document.font.italic);

    start().press("?Ok");
    EXPECT_EQ(output.zoom_shown, 150);
}

TEST_F(ReportFrameTest, DiscoLastsForOneReport) {
    output.press_print = true;
    // The bare name salida replaces the full path typed by start_for and still ends up as base
    // with .pdf, so a name without a folder is placed in the home folder.
    start_for("Disco (PDF)").type("?Archivo", "salida").press("?Ok");
    start().type("?Copias", "3").press("?Ok");
    ASSERT_THAT(output.printed, SizeIs(2));
    EXPECT_EQ(output.printed[0].file, base + ".pdf");
    EXPECT_EQ(output.printed[1].file, "");
    EXPECT_EQ(output.printed[1].copies, 3);
}

TEST_F(ReportFrameTest, ArchivoReplacesTheCommaSeparatedFile) {
    write_lines("salida.tqx", {"vieja", "vieja"});
    start_for("Archivo (separado por comas)").press("?Ok");
    // The two old lines are gone. The amount is 15 characters wide by @n015.2, 12 digits with
    // leading zeros and then .50, and the last field too is followed by a comma.
    EXPECT_EQ(os::read_file(base + ".tqx"), "01,Mu\xF1oz,000000001500.50,\r\n");
    EXPECT_THAT(output.previewed, SizeIs(1));
}

TEST_F(ReportFrameTest, ArchivoKeepsEveryValueInItsOwnFieldAndLine) {
    name = "Muñoz, \"Pepe\"\r\n\tÑ ";
    start_for("Archivo (separado por comas)").press("?Ok");
    // The comma forces quotes, each inner quote is doubled, and \r, \n and \t become one blank
    // each, hence three blanks before \xD1; the blank at the end is cut.
    EXPECT_EQ(os::read_file(base + ".tqx"),
              "01,\"Mu\xF1oz, \"\"Pepe\"\"   \xD1\",000000001500.50,\r\n");

    // A quote alone is quoted too: at a field's start it would open one that swallows the rest.
    name = "\"Pepe\" Muñoz";
    start_for("Archivo (separado por comas)").press("?Ok");
    EXPECT_EQ(os::read_file(base + ".tqx"), "01,\"\"\"Pepe\"\" Mu\xF1oz\",000000001500.50,\r\n");

    // Cut to its width, the line closes the field in which the cut falls.
    name = "a,b" + std::string(5000, 'x');
    start_for("Archivo (separado por comas)").press("?Ok");
    // The line holds 5000 characters before its \r\n: 3 for 01 and its comma, 1 opening quote, 3
    // for a,b, 4992 x and the closing quote. The amount is lost with the cut.
    EXPECT_EQ(os::read_file(base + ".tqx"), "01,\"a,b" + std::string(4992, 'x') + "\"\r\n");
}

TEST_F(ReportFrameTest, EndsBeforeTheRecordStepWhenTheFileCannotBeCreated) {
    os::create_folder(base + ".tqx");
    start_for("Archivo (separado por comas)").press("?Ok");
    EXPECT_THAT(messages(), ElementsAre("No se pudo crear el archivo " + base + ".tqx"));
    EXPECT_EQ(record_steps, 0);
    EXPECT_THAT(output.previewed, IsEmpty());
}

// Opening a company's database, or a side file of it, would drop this process's locks on it.
TEST_F(ReportFrameTest, NoFileOfTheReportIsWrittenOverTheCompanysFiles) {
    if (test::TestDatabase::server_configured()) GTEST_SKIP() << "a server's company has no file";
    rows = 50;
    const std::string bytes = test::bytes_seen_by_another_program(database.owner());
    const auto before = snapshot();
    const os::TemporaryFolder folder_of_pdfs;
    // The destination, and how its file's name ends: the list, or the second page, of a MetaFile.
    const std::pair<const char*, const char*> files[] = {
        {"Archivo (separado por comas)", ".tqx"},
        {"MetaFile (páginas .wmf)", ".wqz"},
        {"MetaFile (páginas .wmf)", "002.wmf"},
        {"Email", ".wqz"},
    };
    for (const auto& [destination, ending] : files) {
        const os::TemporaryFolder folder;
        const test::CompanyAliases aliases(database.owner(), folder.path(), ending);
        for (const std::string& alias : aliases.paths) {
            // The frame adds the ending itself, so it is cut off here for the final name to fall
            // exactly on the alias; for 002.wmf the page number goes too.
            const std::string typed = alias.substr(0, alias.size() - std::strlen(ending));
            start().choose("?Destino", destination).type("?Archivo", typed).press("?Ok");
            EXPECT_THAT(messages(), ElementsAre("No se pudo crear el archivo " + alias))
                << destination << " " << alias;
            EXPECT_THAT(launcher.commands(), IsEmpty());
            desktop.forget();
        }
    }
    // The PDF, which the preview writes, is refused with the guard's reason.
    output.press_print = true;
    for (const std::string& alias :
         test::CompanyAliases(database.owner(), folder_of_pdfs.path(), ".pdf").paths) {
        start().choose("?Destino", "Disco (PDF)").type("?Archivo", alias).press("?Ok");
        EXPECT_THAT(messages(), ElementsAre("No se pudo escribir el archivo " + alias +
                                            ": es un archivo de una empresa, que solo su base "
                                            "de datos abre"));
        EXPECT_THAT(output.printed, IsEmpty());
        desktop.forget();
    }
    output.press_print = false;
    // And the exports from the preview, each to its format's name.
    output.press_extra = true;
    for (const auto& [format, ending] : {std::pair{"EXCEL - Hoja de cálculo (.xlsx)", ".xlsx"},
                                         {"ASCII - Texto con separadores (.txt)", ".txt"}}) {
        const os::TemporaryFolder folder;
        const test::CompanyAliases aliases(database.owner(), folder.path(), ending);
        for (const std::string& alias : aliases.paths) {
            start().press("?Ok");
            desktop.choose("?Formato", format).type("?Archivo", alias);
            // An alias whose file is not there brings no question, so its refusal is the only
            // message; otherwise the question is counted as a message too, which makes two.
            const bool there = os::file_exists(alias);  // asked to replace it
            if (there) desktop.answer(ui::Answer::yes);
            desktop.press("?Ok");
            EXPECT_THAT(messages(),
                        AllOf(SizeIs(there ? 2 : 1),
                              Contains(AllOf(StartsWith("No se pudo escribir el archivo "),
                                             EndsWith("solo su base de datos abre")))))
                << alias;
            // The export window stays open after a refusal, so it has to be closed before the next
            // alias starts a new report.
            desktop.press("?Cancel").forget();
        }
    }
    EXPECT_THAT(changes_since(before), IsEmpty());
    EXPECT_EQ(test::bytes_seen_by_another_program(database.owner()), bytes);
}

// The settings and the key of the stored connections are written by their own writers alone.
TEST_F(ReportFrameTest, NoFileOfTheReportIsWrittenOverTheSettingsOrTheKey) {
    // Written before the loop so that the end of the test can show both still in use: Zoom must
    // read 90, and the text sealed with the key must decipher to what it was.
    process.INIMgr().set("Vista", "Zoom", "90");
    const std::string sealed = O_ENCRIPTA(ctx, "PWD=secreto", kEncipher);
    output.press_extra = true;
    for (const std::string& own : {process.INIMgr().path(), key_file(process.INIMgr())}) {
        const std::string bytes = test::read_by_hand(own);
        for (const char* ending : {".tqx", ".xlsx"}) {
            const os::TemporaryFolder folder;
            const test::CompanyAliases aliases(own, folder.path(), ending);
            for (const std::string& alias : aliases.paths) {
                if (alias.find("/diario") != std::string::npos ||
                    alias.find("/registro") != std::string::npos) {
                    continue;  // side files are a database's alone
                }
                if (std::string_view(ending) == ".tqx") {
                    start_for("Archivo (separado por comas)")
                        .type("?Archivo", alias.substr(0, alias.size() - 4))
                        .press("?Ok");
                    EXPECT_THAT(messages(), ElementsAre("No se pudo crear el archivo " + alias));
                } else {
                    start().press("?Ok");
                    desktop.type("?Archivo", alias).answer(ui::Answer::yes).press("?Ok");
                    EXPECT_THAT(messages(),
                                Contains(EndsWith("(su configuración o su llave), que no se "
                                                  "abre así")))
                        << alias;
                    desktop.press("?Cancel");
                }
                desktop.forget();
            }
        }
        EXPECT_EQ(test::read_by_hand(own), bytes) << own;
    }
    EXPECT_EQ(O_ENCRIPTA(ctx, sealed, kDecipher), "PWD=secreto");
    EXPECT_EQ(process.INIMgr().get("Vista", "Zoom"), "90");
}

TEST_F(ReportFrameTest, TellsOnceOfAFullDiskAndFinishesTheRun) {
    rows = 5000;
    // Opening /dev/full succeeds but writing to it fails for lack of space, so the error comes up
    // only once lines are written out. The report still goes on to row 5000 and tells of the
    // failure once.
    ASSERT_EQ(symlink("/dev/full", (base + ".tqx").c_str()), 0);
    start_for("Archivo (separado por comas)").press("?Ok");
    EXPECT_THAT(messages(), ElementsAre(HasSubstr("salida.tqx")));
    EXPECT_EQ(output.lines().back(), "05000 | 1,500.50");
    EXPECT_EQ(process.outcome(), Outcome::failed);
}

// The file is written aside, and only a whole one takes the place of the earlier.
TEST_F(ReportFrameTest, AFileThatMeetsAFullDiskLeavesTheEarlierAsItWas) {
    // The lines take about 149,000 bytes, 30 for a row such as 05000, so the run passes the limit
    // of 32 << 10, or 32,768 bytes, set below.
    rows = 5000;
    os::write_file(base + ".tqx", "anterior");
    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    const rlimit tight{32 << 10, usual.rlim_max};
    // Passing the limit raises SIGXFSZ, which by default ends the process; ignored, it lets the
    // write fail with an error instead. Only the soft limit is lowered, since a process without
    // privileges could not raise a lowered hard limit again. Both are put back before the checks,
    // the limit first, so that the signal never has its default effect under the tight limit.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &tight);
    start_for("Archivo (separado por comas)").press("?Ok");
    setrlimit(RLIMIT_FSIZE, &usual);
    std::signal(SIGXFSZ, handler);

    EXPECT_THAT(messages(), ElementsAre(HasSubstr("salida.tqx")));
    EXPECT_EQ(os::read_file(base + ".tqx"), "anterior");
    EXPECT_EQ(process.outcome(), Outcome::failed);
}

TEST_F(ReportFrameTest, MetaFileListsThePagesAndEmailAlsoMailsThem) {
    rows = 50;
    start_for("MetaFile (páginas .wmf)").press("?Ok");
    // The first line joins the layout's area, written as #REPORT, and kPaper as it stands; the
    // page files follow in order, two for 50 rows.
    EXPECT_THAT(read_lines("salida.wqz"),
                ElementsAre("#REPORT,AT(188,1448,8000,9115)#DETAIL,AT(,,,188)", base + "001.wmf",
                            base + "002.wmf"));
    EXPECT_THAT(os::read_file(base + "002.wmf"), HasSubstr("2 de 2"));
    EXPECT_THAT(launcher.commands(), IsEmpty());

    // The company's name goes into the subject, which is one element of an argument list: the ;
    // and the $x must arrive as plain text and not split it.
    kev.COMPANIA = "A; rm $x";
    start_for("Email").press("?Ok");
    EXPECT_THAT(launcher.commands(),
                ElementsAre(ElementsAre(
                    "xdg-email", "--utf8", "--subject", "Reporte Rqau:Lista A; rm $x", "--attach",
                    base + ".wqz", "--attach", base + "001.wmf", "--attach", base + "002.wmf")));
}

TEST_F(ReportFrameTest, SaysSoWhenThereIsNoMailProgram) {
    launcher.result = os::Launch::no_program;
    start_for("Email").press("?Ok");
    EXPECT_THAT(messages(), ElementsAre(StartsWith("No se pudo abrir el programa de correo")));
}

TEST_F(ReportFrameTest, MailsNothingWhenAPageCannotBeWritten) {
    os::create_folder(base + "001.wmf");
    start_for("Email").press("?Ok");
    EXPECT_THAT(messages(), ElementsAre("No se pudo crear el archivo " + base + "001.wmf"));
    EXPECT_THAT(launcher.commands(), IsEmpty());
    EXPECT_THAT(output.previewed, SizeIs(1));
}

TEST_F(ReportFrameTest, ACancelledRunIsFinishedAndShownButNotMailed) {
    rows = 10;
    // The record step does not look for a cancellation itself, so all 10 rows are printed; the
    // cancel shows afterwards in the response and in the missing mail. The list has 2 lines, the
    // heading and one page.
    start_for("Email").cancel_at_pass(4).press("?Ok");
    EXPECT_EQ(output.lines().back(), "010 | 1,500.50");
    EXPECT_THAT(read_lines("salida.wqz"), SizeIs(2));
    EXPECT_THAT(launcher.commands(), IsEmpty());
    EXPECT_EQ(ctx.GLOBALRESPONSE, Response::cancelled);
}

TEST_F(ReportFrameTest, AFailedRunShowsWhatItPrintedUnlessItAbandonsIt) {
    ending = Ending::abandoned;
    start_for("Email").press("?Ok");
    EXPECT_THAT(output.previewed, IsEmpty());
    EXPECT_FALSE(os::file_exists(base + ".wqz"));

    ending = Ending::failure;
    start_for("Email").press("?Ok");
    EXPECT_THAT(halts(), ElementsAre(HasSubstr("sin datos")));
    EXPECT_THAT(output.previewed, SizeIs(1));
    EXPECT_THAT(launcher.commands(), IsEmpty());
}

TEST_F(ReportFrameTest, ExportsFromThePreviewAndAsksBeforeReplacingAFile) {
    write_lines("salida.txt", {"vieja"});
    output.press_extra = true;
    start().press("?Ok");
    EXPECT_EQ(output.extra_label, "Exportacion");
    EXPECT_EQ(desktop.text("?Archivo"), home.file("Rqau_Lista.xlsx"));

    // The format decides the ending: .xlsx is typed, yet salida.txt is the file asked about and
    // written. A no leaves the window open, so the second ?Ok works on the same choices.
    desktop.type("?Archivo", base + ".xlsx")
        .choose("?Formato", "ASCII - Texto con separadores (.txt)");
    desktop.answer(ui::Answer::no).press("?Ok");
    EXPECT_THAT(read_lines("salida.txt"), ElementsAre("vieja"));
    EXPECT_EQ(desktop.message_boxes().back().preset, ui::Answer::no);  // what Enter gives at once
    desktop.answer(ui::Answer::yes).press("?Ok");
    EXPECT_THAT(read_lines("salida.txt"), ElementsAre(R"("EMPLEADO";"VALOR")", R"("01";1500.5)"));
}

TEST_F(ReportFrameTest, UnattendedLeavesOnlyTheFileUnderItsWholeName) {
    // Seventy letters in the folder make a long path, which must reach the file and the log uncut;
    // the file's name joins the procedure, the user ana and .txt.
    kev.PATHDATOS = home.file(std::string(70, 'd')) + "/";
    os::create_folder(kev.PATHDATOS);
    start_unattended();
    const std::string name = kev.PATHDATOS + "Rqau:Listaana.txt";
    EXPECT_THAT(read_lines(name), ElementsAre("01,Muñoz,000000001500.50,"));
    EXPECT_THAT(log(), ElementsAre("  iniciando Rqau:Lista kev:tmpfile " + name));
    EXPECT_THAT(desktop.titles(), IsEmpty());
    EXPECT_THAT(output.previewed, IsEmpty());
}

TEST_F(ReportFrameTest, UnattendedDoesNothingWithoutItsFile) {
    kev.PATHDATOS = home.file("no") + "/";
    start_unattended();
    EXPECT_EQ(record_steps, 0);
    EXPECT_THAT(log(), Contains(StartsWith("No se pudo crear el archivo ")));
    EXPECT_EQ(process.outcome(), Outcome::failed);
}

TEST_F(ReportFrameTest, AUserWithoutAccessReplacesNoFile) {
    kev.PATHDATOS = process.home();
    const std::string name = write_lines("Rqau:Listaana.txt", {"vieja"});
    kev.USUARIO = "nadie";
    start_unattended();
    EXPECT_EQ(record_steps, 0);
    EXPECT_THAT(read_lines(name), ElementsAre("vieja"));
}

}  // namespace
}  // namespace rqau
