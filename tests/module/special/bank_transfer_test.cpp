/*
 * Drives the window that rebuilds a bank transfer from stored payments and checks its three
 * products: a fixed-width file for the bank, a debit letter and a list of beneficiaries that can
 * be exported. The fixture stores one transfer whose rows each bring an edge case, filled()
 * completes the window, and each test changes a field or makes something fail before pressing a
 * button. Much of the rest guards the file on disk: a failed, refused or concurrent write must
 * leave what stood there whole. The control record's sums are computed once by hand and met again
 * in the letter.
 */
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <optional>
#include <thread>

#include "module/special/bank_transfer.h"
#include "module/special/gentiex_file.h"
#include "platform/os/file_lock.h"
#include "support/company_aliases.h"
#include "support/file_limit.h"
#include "support/procedure_test.h"

namespace rqau::special {
namespace {

constexpr const char* kFile = "?Button1";
constexpr const char* kLetter = "?Button5";
constexpr const char* kList = "?Button8";
// Shown when a field that the pressed button needs is blank.
constexpr const char* kFill = "Diligencie Campos de la Pantalla";
constexpr const char* kNotGenerated = "ENLACE DE BANCO AGRARIO NO GENERADO";

// The bytes of a block whose lines, after the titles, are these.
std::string block(std::vector<std::string> lines) {
    // The titles go first in every block, so a file that was appended to holds them once per
    // block. Their accented letter is the single byte 363 octal, as the file's encoding has it,
    // not UTF-8.
    lines.insert(
        lines.begin(),
        "Ofiexpide|FechaGiro|OfiDesti|tipo_doc_solic|num_doc_solic|dig_verif_nit_solic|"
        "apellidos_solic|nombre_solic|direccion_solic|tel_solic|tipo_doc_benef|"
        "num_doc_benef|dig_verif_nit_benef|apellidos_benef|nombre_benef|direcci\363n_benef|"
        "tel_benef|tipo_benefi|cod_forma_pago|num_cta|valor_giro|valor_comis|valor_porte|"
        "valor_iva|cod_convenio");
    std::string bytes;
    // Each line takes 402 bytes: 400 padded with blanks, then CR and LF. The lines given must not
    // exceed 400 bytes, since the unsigned subtraction would wrap round and std::string would
    // throw.
    for (const auto& line : lines) bytes += line + std::string(400 - line.size(), ' ') + "\r\n";
    return bytes;
}

// Transfer 11110305 of bank 040, rebuilt two days later.
class BankTransferTest : public test::ProcedureTest {
protected:
    // The rows are chosen so that three payments reach the file, to employees 100, 200 and 300,
    // while the others must be left out, each for a different reason.
    BankTransferTest() {
        for (const auto& [name, value] : Settings{{"Ouput", "PAGOS.DAT"},
                                                  {"OfiExp", "0101"},
                                                  {"OfiDes", "0202"},
                                                  {"TipDocSol", "2"},
                                                  {"DoctoSol", "801"},
                                                  {"DVSol", "7"},
                                                  {"ApelSol", "COMPAÑÍA"},
                                                  {"NomSol", "S A"},
                                                  {"DirSol", "CALLE|1"},
                                                  {"TelSol", "555"},
                                                  {"FormPag", "2"}}) {
            set_variable("Rqbc:AgraGent" + name, value);
        }
        // Offers two choices, 1111 and Primas, the latter standing for 222233. The transfer's
        // number is the choice followed by month and day, cut to eight characters: 1111 on 5 March
        // gives 11110305, and 222233 gives 22223303. The first four characters are proposed as the
        // agreement code.
        set_variable("Rqbc:NroGent", "1111|Primas|#222233");
        company.add("DEP", {{"DEPARTAMENTO", "05"}, {"DESCRIPCION", "Antioquia"}});
        company.add("CIU",
                    {{"CIUDAD", "05360"}, {"DESCRIPCION", "Itagüí"}, {"DEPARTAMENTO", "05"}});
        // Offices are written with four characters, so 130077 appears as 1300 and, two lines down,
        // 520177 as 5201.
        company.add("BCO", {{"BANCO", "040"}, {"OFICINA", "130077"}});
        company.add("BCO", {{"BANCO", "052"}});
        company.add("BCU", {{"BANCO", "052"}, {"SUCURSAL", "01"}, {"OFICINA", "0123"}});
        company.add("BCU", {{"BANCO", "052"}, {"SUCURSAL", "02"}, {"OFICINA", "520177"}});
        add_account("040", "01", "3130", "1");

        company.hire("100", {{"DOCTO_IDENT", "71234567"}}).named("Muñoz Peña", "José").has("MLQ");
        // Too long on purpose: the document is cut to 11 digits in the file, the names are cut
        // too, and the bar inside the first name must become a blank because bars separate the
        // fields.
        company.hire("200", {{"DOCTO_IDENT", "1098765432199"}})
            .named("De la Santísima Trinidad Ibáñez", "María|Fernanda Eugenia");
        // A NUL too, where the database can hold one: PostgreSQL's texts cannot.
        company.hire("300", {{"DOCTO_IDENT", "AB123"}})
            .named("Gil", test::TestDatabase::server_configured()
                              ? std::string("Ana\r\nLuz\t\x01\f\x7F\u0142")
                              : std::string("Ana\r\nLuz\t\0\f\x7F\u0142", 14));
        pay("100", 1'500'000, "400100200", "01");
        // A payment of zero is left out of the file without a line in the log.
        pay("100", 0, "1", "01");
        // Employee 999 is not in the company: the payment is left out and logged. The negative one
        // for 998 is left out unlogged.
        pay("999", 500, "1", "01");
        pay("998", -5, "1", "01");
        // An account of 14 digits, of which the file keeps 12; the cut is logged.
        pay("200", 980'500.5, "99999999999912", "02");
        // Brings three cases at once: 1.005 is rounded up to 1,01, the account 12E4 is written but
        // adds nothing to the sum of accounts, and branch 09 does not exist, so the office stays
        // blank.
        pay("300", 1.005, "12E4", "09");
        // Same transfer number but another paying bank, so its 7 must not enter the sums.
        company.add(
            "CHQT",
            {{"BANCO_G", "052"}, {"N_TRANS", "11110305"}, {"EMPLEADO", "100"}, {"VALOR", 7}});
        // Gives transfer 11110306 a row but nothing to pay, which the window tells apart from a
        // transfer without rows.
        company.add(
            "CHQT",
            {{"BANCO_G", "040"}, {"N_TRANS", "11110306"}, {"EMPLEADO", "100"}, {"VALOR", 0}});
    }

    void add_account(const char* bank, const char* code, const char* number, const char* type) {
        company.add("BCT",
                    {{"BANCO", bank}, {"CODIGO", code}, {"CUENTA", number}, {"TIPO_CTA", type}});
    }
    // The paying bank and the payee's bank are both 040, while the branch is one of bank 052. The
    // office therefore shows which of them was used: 0123 or 5201 from the branch, 1300 from the
    // bank.
    void pay(const char* employee, double amount, const char* account, const char* branch) {
        company.add("CHQT", {{"BANCO_G", "040"},
                             {"N_TRANS", "11110305"},
                             {"EMPLEADO", employee},
                             {"VALOR", amount},
                             {"BANCO", "040"},
                             {"CTA_BCO", account},
                             {"BANCO_SUC", "052"},
                             {"SUCURSAL", branch}});
    }
    // Opens a new window with what all three buttons need and leaves the other fields as proposed,
    // among them the replacing of an earlier file.
    test::ScriptedDesktop& filled() {
        return open("Rqau:ReconstGentiext")
            .choose("?LOC:NROGENT", "1111")
            .type("?GLO:CIUDAD", "05360")
            .type("?GLO:BCO", "040")
            .type("?LOC:FECHA_GIRO", "05.03.2025");
    }
    std::string file() { return os::read_file(path); }

    const std::string path = home.file("PAGOS.DAT");
    test::FakePrintOutput& output = desktop.print_output();
};

// ---- The file

TEST_F(BankTransferTest, WritesDepositsAndAppendsCashPaymentsByteForByte) {
    // The fields that every record repeats. The bar in the configured address, CALLE|1, is a blank
    // here, as it would otherwise split the field.
    const std::string requester = "|2|801|7|COMPA\321\315A|S A|CALLE 1|555|1|";
    const std::string jose = requester + "71234567||Mu\361oz Pe\361a|Jos\351|CALLE 1|555|1|";
    const std::string maria = requester +
                              "10987654321||De la Sant\355sima Trinidad|"
                              "Mar\355a Fernanda Euge|CALLE 1|555|1|";
    // Control characters become blanks, and a letter that the file's encoding lacks becomes '?'.
    const std::string ana = requester + "AB123||Gil|Ana  Luz    ?|CALLE 1|555|1|";
    // The control record holds 3 payments and the sums of the columns: offices 123 + 5201 = 5324,
    // documents 71234567 + 10987654321 = 11058888888, accounts 400100200 + 999999999999 =
    // 1000400100199, and values 1500000 + 980500,50 + 1,01 = 2480501,51. AB123, 12E4 and the blank
    // office count as 0.
    const std::string deposits =
        block({"9999|3|5324|||||||||11058888888||||||||1000400100199|2480501,51|0|0|0",
               "0101|2025/03/07|0123" + jose + "2|400100200|1500000,00|0|0|0|1111",
               "0101|2025/03/07|5201" + maria + "2|999999999999|980500,50|0|0|0|1111",
               "0101|2025/03/07|" + ana + "2|12E4|1,01|0|0|0|1111"});
    // In cash the office is the configured 0202 for each, so the sum is 3 x 202 = 606. The
    // accounts are blank and sum to 0, and the agreement is the one typed, 1234.
    const std::string cash = block({"9999|3|606|||||||||11058888888||||||||0|2480501,51|0|0|0",
                                    "0101|2025/03/07|0202" + jose + "1||1500000,00|0|0|0|1234",
                                    "0101|2025/03/07|0202" + maria + "1||980500,50|0|0|0|1234",
                                    "0101|2025/03/07|0202" + ana + "1||1,01|0|0|0|1234"});

    // Earlier content that the first run must replace entirely.
    os::write_file(path, "anterior");
    filled().press(kFile);
    EXPECT_EQ(file(), deposits);
    EXPECT_THAT(log(),
                ElementsAre(" Para la Reconstrucción Transferencia Agrario - El proceso "
                            "Rqbc:AgrarioGentiext07.03.2025",
                            HasSubstr("El Usuario"),
                            " FILTRADO CHQT  SELECT TOP 1 * FROM CHQT WHERE  CHQT.BANCO_G  = "
                            "'040' AND  CHQT.N_TRANS  = '11110305'",
                            " EMPLEADO 999 NO EXISTE - PAGO NO INCLUIDO",
                            " EMPLEADO 200 CUENTA RECORTADA"));
    EXPECT_TRUE(log_shown());
    EXPECT_FALSE(desktop.is_open());

    // The fixed office can be entered only once the fixed type is chosen.
    EXPECT_TRUE(filled().hidden("?LOC:OFIDES"));
    EXPECT_FALSE(desktop.choose("?LOC:TIPOTRANS", "Fija").hidden("?LOC:OFIDES"));
    desktop.choose("?LOC:FORMA_PAGO", "Efectivo").type("?LOC:COD_CONVENIO", "1234");
    // With No the block goes after the first one, whose bytes stay as they were.
    desktop.choose("?GLO:BORRA", "No").press(kFile);
    EXPECT_EQ(file(), deposits + cash);
    // Cash records carry no account, so nothing is cut and nothing is said of it.
    EXPECT_THAT(log(), Not(Contains(HasSubstr("RECORTADA"))));
    EXPECT_THAT(messages(), IsEmpty());
}

TEST_F(BankTransferTest, TakesTheOfficeOfEachPaymentsBank) {
    // Bank 777 is unknown, so its payment has a blank office and the control sum is 1300 + 1300 =
    // 2600.
    execute("UPDATE CHQT SET BANCO = '777' WHERE EMPLEADO = '200'");
    filled().choose("?LOC:TIPOTRANS", "Banco").press(kFile);
    EXPECT_THAT(read_lines(path),
                ElementsAre(StartsWith("Ofiexpide|"), StartsWith("9999|3|2600|"),
                            StartsWith("0101|2025/03/07|1300|"), StartsWith("0101|2025/03/07||"),
                            StartsWith("0101|2025/03/07|1300|")));
}

TEST(ControlSumsTest, StayExactBeyondFifteenDigits) {
    ControlSums sums;
    // The accounts add up to 20001 x 999999999999 = 20000999999979999, beyond the whole numbers
    // that a double holds exactly, and 20001 times 0.1 would drift as doubles. The blank inside "1
    // 2" is skipped, giving 12 x 20001 = 240012, while "12-3" is no number and adds 0.
    for (int i = 0; i < 20'001; ++i) sums.add({"1 2", "12-3", "999999999999", 0.1});
    EXPECT_EQ(sums.CONT_CTA.plain(), "20000999999979999");
    EXPECT_EQ(sums.CONT_GIR.plain(), "2000.1");
    EXPECT_EQ(sums.CONT_DES, 240'012);
    EXPECT_EQ(sums.CONT_DOC, 0);
}

TEST_F(BankTransferTest, TracesEverybodyOrOneEmployee) {
    filled().tick("?LOC:DEBUG").press(kFile);
    // One line for each payment written; those left out are not traced as written.
    EXPECT_THAT(log(), Contains(HasSubstr(" GRABANDO QAGR ")).Times(3));
    EXPECT_THAT(log(), Contains(" REGISTRA ENCABEZADO RECORDS(QAGR) 3"));

    // Naming an employee narrows the trace, not the file: only the lines of employee 100 are asked
    // for.
    filled().tick("?LOC:DEBUG").type("?LOC:DEBUGEMP", "100").press(kFile);
    EXPECT_THAT(log(), Contains(HasSubstr("QAGR")).Times(1));
    EXPECT_THAT(log(), Contains(" EMPLEADO 100 NOMBRE Muñoz Peña José loc:VlrNet 1500000"));
}

TEST_F(BankTransferTest, ATransferWithoutRowsOrPaymentsLeavesTheFileEmpty) {
    os::write_file(path, "anterior");
    // Transfer 22223303 has no row at all, and the earlier file is still replaced by an empty one.
    filled().choose("?LOC:NROGENT", "Primas");
    EXPECT_EQ(desktop.text("?LOC:COD_CONVENIO"), "2222");
    desktop.press(kFile);
    EXPECT_EQ(file(), "");
    EXPECT_FALSE(log_shown());

    // Transfer 11110306 has its one row worth 0. The messages of both runs are compared together:
    // the first run says that there are no rows, the second that the file was not generated.
    filled().type("?LOC:FECHA_GIRO", "06.03.2025").press(kFile);
    EXPECT_EQ(file(), "");
    EXPECT_THAT(messages(), ElementsAre("Gentiex Numero 22223303 no tiene registros generados ",
                                        kNotGenerated));
}

// A transfer without rows still puts the file in place; when that fails it halts as a failed
// opening does, and the earlier file stays whole.
TEST_F(BankTransferTest, AnEmptyTransfersFileThatCannotBePutInPlaceHaltsOnce) {
    const std::string earlier(40'000, 'x');  // held in the writer's buffer until the close
    os::write_file(path, earlier);
    // The inode tells a file left alone from one replaced by a copy with the same bytes, which
    // comparing the content could not.
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    filled().choose("?LOC:NROGENT", "Primas").choose("?GLO:BORRA", "No");
    {
        // Half the size of the earlier file, so the copy made for appending cannot be completed.
        // The limit ends with the block, before anything is checked.
        const test::FileLimit limit(earlier.size() / 2);
        desktop.press(kFile);
    }
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the copy was put in place";
    EXPECT_EQ(file(), earlier);
    EXPECT_THAT(halts(), ElementsAre(HasSubstr(" DET ")));
    EXPECT_THAT(messages(), IsEmpty());
    EXPECT_FALSE(log_shown());
    EXPECT_FALSE(desktop.is_open());
}

TEST_F(BankTransferTest, AFileThatCannotBeOpenedHaltsOnceAndStaysAsItWas) {
    // Appending needs a file to append to: without one the run halts and makes none.
    filled().choose("?GLO:BORRA", "No").press(kFile);
    EXPECT_FALSE(os::file_exists(path));
    filled().type("?GLO:OUPUT", "C:\\Pagos.Dat").press(kFile);

    os::write_file(path, "anterior");
    // Held to the end of the test, so the run finds the file taken.
    const os::FileLock other_writer(path, os::FileLock::IfMissing::fail);
    filled().press(kFile);
    EXPECT_EQ(file(), "anterior");
    // One halt for each of the three runs: the missing file, the path that cannot be opened and
    // the locked file.
    EXPECT_THAT(halts(), AllOf(SizeIs(3), Each(HasSubstr(" DET "))));
    EXPECT_THAT(messages(), IsEmpty());
    EXPECT_FALSE(desktop.is_open());
}

// Opening a company's database, or a side file of it, would drop this process's locks on it: the
// bank file, made anew or added to, the letter's pages and the list's export never lead there.
TEST_F(BankTransferTest, NoFileLeadsToTheCompanysFiles) {
    if (test::TestDatabase::server_configured()) GTEST_SKIP() << "a server's company has no file";
    // Read as another program sees them, to be compared at the end with what is there after all
    // the attempts.
    const std::string bytes = test::bytes_seen_by_another_program(database.owner());
    const auto before = snapshot();
    const auto refused = AllOf(StartsWith("No se pudo "), EndsWith("solo su base de datos abre"));
    {
        // Other paths that lead to the company's files, each tried both ways, since replacing and
        // appending may open the file differently.
        const test::CompanyAliases aliases(database.owner(), home.path(), "");
        for (const char* anew : {"Si", "No"}) {
            for (const std::string& alias : aliases.paths) {
                filled().type("?GLO:OUPUT", alias).choose("?GLO:BORRA", anew).press(kFile);
                EXPECT_THAT(halts(), ElementsAre(AllOf(HasSubstr(" DET "),
                                                       HasSubstr("solo su base de datos abre"))))
                    << anew << " " << alias;
                EXPECT_THAT(messages(), IsEmpty());
                desktop.forget();
            }
        }
    }
    {
        const os::TemporaryFolder folder;
        const test::CompanyAliases aliases(database.owner(), folder.path(), ".wqz");
        for (const std::string& alias : aliases.paths) {
            filled().press(kLetter).choose("?Destino", "MetaFile (páginas .wmf)");
            // The window is given the alias without its last four characters, .wqz, and adds them
            // itself, as the message with the whole alias shows.
            desktop.type("?Archivo", alias.substr(0, alias.size() - 4)).press("?Ok");
            EXPECT_THAT(messages(), ElementsAre("No se pudo crear el archivo " + alias)) << alias;
            desktop.forget();
        }
    }
    // Makes the preview go on to the export window.
    output.press_extra = true;
    const test::CompanyAliases aliases(database.owner(), home.path(), ".xlsx");
    for (const std::string& alias : aliases.paths) {
        filled().press(kList).press("?Ok");
        desktop.type("?Archivo", alias);
        // Where the alias already exists the replacement is asked about first, so there is one
        // message more. The answer has to be ready before Ok is pressed.
        const bool there = os::file_exists(alias);  // asked to replace it
        if (there) desktop.answer(ui::Answer::yes);
        desktop.press("?Ok");
        EXPECT_THAT(messages(), AllOf(SizeIs(there ? 2 : 1), Contains(refused))) << alias;
        // A refused export leaves its window open, so it is closed before the next alias.
        desktop.press("?Cancel").forget();
    }
    EXPECT_THAT(changes_since(before), IsEmpty());
    EXPECT_EQ(test::bytes_seen_by_another_program(database.owner()), bytes);
}

// As when the file is there: a second writer is refused, and no empty file stands at the path
// meanwhile for a killed process to leave behind.
TEST_F(BankTransferTest, ANewFileIsKeptFromASecondWriterThatMakesItToo) {
    // Kept in an optional so that the writer can be destroyed halfway through the test and the
    // path given free.
    std::optional<GentiexFile> other_writer(std::in_place, path, true);
    EXPECT_FALSE(os::file_exists(path));
    EXPECT_THROW(GentiexFile(path, false), os::Error);
    filled().press(kFile);
    EXPECT_THAT(halts(), ElementsAre(HasSubstr(" DET ")));
    EXPECT_FALSE(os::file_exists(path));

    other_writer->append({"suyo"});
    other_writer->close();
    other_writer.reset();
    // The record is padded by append(), so the five characters of a line would still take 402
    // bytes.
    EXPECT_EQ(file(), pad("suyo", 400) + "\r\n");
    EXPECT_FALSE(os::file_exists(path + ".lock"));
    // The first writer's file is now an ordinary earlier one, and the run adds its block after it.
    filled().choose("?GLO:BORRA", "No").press(kFile);
    EXPECT_THAT(file(), StartsWith(pad("suyo", 400) + "\r\nOfiexpide|"));
}

// Each writer locks the file that stands at the path, not one that a replacement has just taken
// the place of: writers that append at once each find the blocks of those before.
TEST(GentiexFileTest, WritersAtOnceLoseNoBlock) {
    const os::TemporaryFolder folder;
    const std::string path = folder.file("PAGOS.DAT");
    // The file must exist already, since every writer opens it to append.
    os::write_file(path, "");
    constexpr int kWriters = 4;
    constexpr int kBlocks = 40;
    std::vector<std::thread> writers;
    for (int writer = 0; writer < kWriters; ++writer) {
        writers.emplace_back([&] {
            // Counts only blocks that were closed without an error; a refused attempt is repeated,
            // so each thread ends with exactly 40.
            for (int written = 0; written < kBlocks;) {
                try {
                    GentiexFile file(path, false);
                    file.append({"x"});
                    file.close();
                    ++written;
                } catch (const os::Error&) {
                    // Taken by another: tried again.
                }
            }
        });
    }
    for (std::thread& writer : writers) writer.join();
    // 4 writers x 40 blocks x 402 bytes = 64320. A block lost to a writer that copied an outdated
    // file would make it shorter.
    EXPECT_EQ(os::read_file(path).size(), kWriters * kBlocks * 402);
}

// Appended to or made anew, the file is written aside: the earlier stays whole until the new is.
TEST_F(BankTransferTest, AFullDiskLeavesNoPartOfTheNewBlock) {
    // With the three payments of the fixture there are 203 records; titles and control record make
    // 205 lines, or 82410 bytes, more than the 75000 allowed for the new block.
    for (int i = 0; i < 200; ++i) pay("100", 1, "1", "01");
    const std::string earlier(16 << 20, 'x');  // larger than any other file that the run writes
    // Appending writes the earlier content too, so its limit is that size plus 75000; a file made
    // anew holds the block alone.
    for (const auto& [erase, room] : {std::pair{"No", earlier.size() + 75'000}, {"Si", 75'000}}) {
        SCOPED_TRACE(erase);
        os::write_file(path, earlier);
        filled().forget().choose("?GLO:BORRA", erase);

        rlimit usual{};
        getrlimit(RLIMIT_FSIZE, &usual);
        // Only the soft limit is lowered. The hard one stays, so that the usual limit can be set
        // again without privileges.
        const rlimit tight{room, usual.rlim_max};
        // By default SIGXFSZ kills the process; ignored, it lets the write fail with an error that
        // the run can report.
        const auto handler = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &tight);
        desktop.press(kFile);
        // Set back right after the run, as the limit applies to every file that this process
        // writes.
        setrlimit(RLIMIT_FSIZE, &usual);
        std::signal(SIGXFSZ, handler);

        EXPECT_THAT(halts(), ElementsAre(HasSubstr(" DET ")));
        EXPECT_EQ(file(), earlier);
        EXPECT_FALSE(log_shown());
    }
}

// The earlier file stays as it was, in either mode: neither emptied nor cut short.
TEST_F(BankTransferTest, AfterAFailedReadNothingIsWrittenPrintedOrExported) {
    // The first statement with CHQT.N_TRANS only looks whether the transfer has rows, so failing
    // the second one breaks the reading of the payments. The third on EMP fails partway, with
    // payments already read.
    for (const auto& [statement, nth] : {std::pair{"CHQT.N_TRANS", 2}, {"FROM EMP", 3}}) {
        for (const std::string button : {kFile, kLetter, kList}) {
            SCOPED_TRACE(statement + button);
            os::write_file(path, "anterior");
            filled().forget();
            database.fail_statement(statement, nth);
            desktop.press(button);
            if (button != kFile) desktop.press("?Ok");
            EXPECT_THAT(halts(), ElementsAre(HasSubstr(test::TestDatabase::kInjected)));
            // Only the file's button adds the message that nothing was generated; for the reports
            // the halt is all that is told.
            EXPECT_EQ(messages(), button == kFile ? Lines{kNotGenerated} : Lines{});
            EXPECT_EQ(file(), "anterior");
            EXPECT_THAT(output.previewed, IsEmpty());
        }
    }
    // The transfer's rows could not be looked for, which is not to have found none.
    for (const char* erase : {"Si", "No"}) {
        SCOPED_TRACE(erase);
        filled().forget().choose("?GLO:BORRA", erase);
        database.fail_statement("CHQT.N_TRANS", 1);
        desktop.press(kFile);
        EXPECT_THAT(halts(), ElementsAre(HasSubstr(test::TestDatabase::kInjected)));
        EXPECT_EQ(file(), "anterior");
    }
}

// ---- The window

TEST_F(BankTransferTest, EachRefusalClosesTheWindow) {
    // Here the transfer and the date are among the fields not filled in, as filled() is not used.
    open("Rqau:ReconstGentiext").type("?GLO:BCO", "040").press(kFile);
    for (const char* field : {"?GLO:OUPUT", "?GLO:BCO", "?LOC:FECHA_GIRO"}) {
        filled().type(field, "").press(kFile);
    }
    filled().type("?GLO:FECHA_PAGO", "").press(kLetter);
    filled().type("?GLO:CIUDAD", "").press(kList);
    // Six refusals: the one above, three in the loop, and one each for the letter and the list,
    // which need a payment date and a city.
    EXPECT_EQ(messages(), Lines(6, kFill));

    // Month before day: 1 December gives 11111201, not 11110112.
    filled().forget().type("?LOC:FECHA_GIRO", "01.12.2025").press(kLetter);
    // The payments stay, but without a settled movement there is nothing to rebuild, and no file
    // is made.
    execute("DELETE FROM MLQ");
    filled().press(kFile);
    EXPECT_THAT(messages(), ElementsAre("Gentiex Numero 11111201 no tiene registros generados ",
                                        "NO EXISTE MOVIMIENTO LIQUIDADO"));
    EXPECT_FALSE(desktop.is_open());
    EXPECT_FALSE(os::file_exists(path));
}

TEST_F(BankTransferTest, ProposesOneFileForABlankVariableAndAnotherForNone) {
    set_variable("Rqbc:AgraGentOuput", "");
    EXPECT_EQ(open("Rqau:ReconstGentiext").text("?GLO:OUPUT"), "C:\\Pagos.TXT");
    desktop.close();
    // Removes the variable itself, where the first case had one with a blank value.
    execute("DELETE FROM VSV");
    EXPECT_EQ(open("Rqau:ReconstGentiext").text("?GLO:OUPUT"), "C:\\Pagos.Dat");
}

TEST_F(BankTransferTest, TheCompanysAccountIsNeverAnotherBanksNorAGuess) {
    const auto account = [&] { return desktop.text("?GLO:BCT_CUENTA"); };
    // Bank 040 has a single account at this point, so it is taken without asking.
    filled();
    EXPECT_EQ(account(), "3130");
    // No account of the company is at bank 052: the one of bank 040 must go, not stay beside the
    // new bank.
    desktop.type("?GLO:BCO", "052");
    EXPECT_EQ(account(), "");

    // With two accounts at the bank neither is assumed: the browse opens, and closing it without a
    // choice leaves the field blank.
    add_account("040", "02", "7777", "2");
    desktop.type("?GLO:BCO", "040").press("?Close");
    EXPECT_EQ(account(), "");
    desktop.press("?CallLookup:3").pick("?Browse:2", "7777");
    EXPECT_EQ(account(), "7777");

    // An unknown bank keeps the focus on its field and clears the account chosen before.
    desktop.type("?GLO:BCO", "x").press("?Close");
    EXPECT_EQ(desktop.focused(), "?GLO:BCO");
    EXPECT_EQ(account(), "");

    desktop.type("?GLO:BCO", "040").pick("?Browse:2", "7777");
    // The letter does without the city, which only the list needs. In cash the sum of accounts is
    // 0, and account type 2 reads AHORROS where type 1 reads CORRIENTE.
    desktop.choose("?LOC:FORMA_PAGO", "Efectivo").type("?GLO:CIUDAD", "");
    desktop.press(kLetter).press("?Ok");
    EXPECT_THAT(output.lines(),
                testing::IsSupersetOf({"TIPO DE CUENTA | AHORROS", "NUMERO DE CUENTA | 7777",
                                       "VALOR NUMERO DE CUENTA | 0"}));
}

TEST_F(BankTransferTest, TheAccountOfTheLastUseStaysOnlyBesideItsOwnBank) {
    add_account("040", "02", "7777", "2");
    open("Rqau:ReconstGentiext").type("?GLO:BCO", "040").pick("?Browse:2", "3130").close();
    EXPECT_EQ(open("Rqau:ReconstGentiext").text("?GLO:BCT_CUENTA"), "3130");

    // One window changes the bank, and the other, which closes later, only the account.
    open("Rqau:ReconstGentiext").type("?GLO:BCO", "052").close();
    // Back in the window opened before, which still shows bank 040, where 7777 belongs.
    desktop.press("?CallLookup:3").pick("?Browse:2", "7777").close();
    // Each window stores only what it changed, so the bank remains 052 although this window closed
    // last. Account 7777 is not of that bank and is therefore not proposed.
    EXPECT_EQ(open("Rqau:ReconstGentiext").text("?GLO:BCO"), "052");
    EXPECT_EQ(desktop.text("?GLO:BCT_CUENTA"), "");
}

// ---- The reports

TEST_F(BankTransferTest, TheLetterHasTheSumsOfTheControlRecord) {
    set_variable("Rpt:Representante", "Marcela Tabares");
    filled().type("?GLO:FECHA_PAGO", "01.04.2025").press(kLetter).press("?Ok");
    ASSERT_THAT(output.previewed, SizeIs(1));
    EXPECT_THAT(output.previewed[0].pages, SizeIs(1));
    // The figure is rounded to whole pesos, 2,480,502, while the words and the sum of payments
    // keep the cents of 2480501.51. The sums are those of the deposit file's control record, with
    // a point where the file has a comma.
    EXPECT_THAT(join(output.lines(), " "),
                EndsWith("Medellín, 05 de Marzo de 2025. Señores : BANAGRARIO Medellín "
                         "ASUNTO : | AUTORIZACION DE DEBITO POR CARGUE DE ARCHIVO GENTIEX "
                         "Autorizamos el debito a nuestra cuenta, por concepto de cargue del "
                         "archivo gentiex 11110305 asi: "
                         "TIPO DE CUENTA | CORRIENTE NUMERO DE CUENTA | 3130 "
                         "VALOR DEL DEBITO EN NUMERO | 2,480,502 "
                         "VALOR DEL DEBITO EN LETRAS | dos millones cuatrocientos ochenta mil "
                         "quinientos un pesos con cincuenta y un centavos. "
                         "Para pagar a los beneficiarios contenidos en el archivo entregado, cuyas "
                         "sumatorias consignadas en el registro de control son: "
                         "TOTAL DE REGISTROS | 3 VALOR GIRO | 2480501.51 VALOR COMISION | 0 "
                         "VALOR PORTE | 0 VALOR IVA | 0 VALOR OFICINA | 5324 "
                         "VALOR IDENTIFICACION | 11058888888 "
                         "VALOR NUMERO DE CUENTA | 1000400100199 "
                         "La Fecha de inicio de pago de los giros será el día 01 de Abril de 2025. "
                         "Marcela Tabares Representante Legal"));
    EXPECT_FALSE(log_shown());
    EXPECT_FALSE(desktop.is_open());
}

TEST_F(BankTransferTest, ListsAndExportsTheBeneficiaries) {
    execute("DELETE FROM CHQT WHERE EMPLEADO = '300'");
    // A shorter name, so that it is compared whole; the document of 13 digits stays, to show where
    // it is cut.
    company.employee("200").named("Ibáñez", "María");
    output.press_extra = true;
    filled().type("?GLO:OBSERVACION", "Quincena").press(kList).press("?Ok");
    EXPECT_THAT(desktop.text("?Archivo"), EndsWith("/Rqau_RptEstratGentiex.xlsx"));
    desktop.type("?Archivo", home.file("lista.xlsx"));
    // Choosing the format after the name changes the ending: lista.xlsx is written as lista.txt.
    desktop.choose("?Formato", "ASCII - Texto con separadores (.txt)").press("?Ok");

    // The printed list cuts the document to 12 digits and rounds 980500.5 to 980,501; the export
    // below keeps both in full.
    EXPECT_THAT(
        join(output.lines(), "\n"),
        EndsWith("Municipio | Departamento | Cedula | Nombres | Apellidos | Neto\n"
                 "Itagüí | Antioquia | 71234567 | José | Muñoz Peña | 1,500,000 | Quincena\n"
                 "Itagüí | Antioquia | 109876543219 | María | Ibáñez | 980,501 | Quincena"));
    EXPECT_THAT(
        read_lines("lista.txt"),
        ElementsAre(
            R"("MUNICIPIO";"DEPARTAMENTO";"CEDULA";"NOMBRES";"APELLIDOS";"VALOR A PAGAR";"")",
            R"("Itagüí";"Antioquia";"71234567";"José";"Muñoz Peña";1500000;"Quincena")",
            R"("Itagüí";"Antioquia";"1098765432199";"María";"Ibáñez";980500.5;"Quincena")"));
}

// The bank, refused in the window, or the city, refused in the list: the list is shown as it could
// be read, but no file is made from it.
// A bank whose check was refused is accepted again first, as the list's button asks.
TEST_F(BankTransferTest, AListMadeAfterARefusedLookupIsShownButNotExported) {
    output.press_extra = true;
    // The bank fails at its first lookup, made by the window. The city fails at its second, so the
    // window accepts it and the list is what meets the refusal.
    for (const auto& [statement, nth] : {std::pair{"FROM BCO WHERE", 1}, {"FROM CIU WHERE", 2}}) {
        SCOPED_TRACE(statement);
        desktop.forget();
        database.fail_statement(statement, nth);
        filled().press(kList);
        // Compared as a string_view, since comparing two char pointers would compare addresses,
        // not text.
        if (statement == std::string_view("FROM BCO WHERE")) {
            EXPECT_EQ(desktop.focused(), "?GLO:BCO");
            EXPECT_THAT(output.lines(), IsEmpty());
            // The first press of the list's button only led back to the bank. The field is
            // accepted again, and the second press makes the list.
            desktop.press("?GLO:BCO").press(kList);
        }
        desktop.press("?Ok");
        // Makes sure that the failure did occur; otherwise the expectations below would speak of
        // an ordinary list.
        ASSERT_TRUE(database.failed());
        EXPECT_THAT(halts(), SizeIs(1));
        EXPECT_THAT(output.lines(), Contains(HasSubstr("71234567")));
        // Without a label the preview offers no export, so press_extra has nothing to press.
        EXPECT_EQ(output.extra_label, "");
        EXPECT_THAT(messages(), IsEmpty());
    }
}

}  // namespace
}  // namespace rqau::special
