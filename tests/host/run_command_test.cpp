// `rqau run`, with the increase by parameters as its procedure.
#include <sys/stat.h>

#include "platform/values/packed.h"
#include "program_test.h"
#include "support/company.h"

namespace rqau::test {
namespace {

using testing::AllOf;
using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;

// The double quotes are for the shell, which hands the program one argument with the spaces and
// the inner single quotes intact.
const std::string kSelection = " --set \"GLO:FILTRADO=EMP.EMPLEADO = '100'\"";
const std::string kTenPercent =
    "run pau0301 --set AUMENTO=10 --set TP_AUMENTO=P --set IN:F_D=2025-03-07 --set COD_MOTIVO=77 "
    "--set ANTIGUEDAD=Normal" +
    kSelection;

class RunCommandTest : public ProgramTest {
protected:
    // The member `session` is made before this body runs, so it gets the path of a file that
    // `init` creates only here; its first use has to come after `init`. Employee 200 has a salary
    // too, so a run that ignored the selection would show as a second row in raises().
    RunCommandTest() {
        succeeds("init");
        Company company(session);
        company.payroll();
        company.add("TMT", {{"COD_MOTIVO", "77"}});
        company.hire("100").with_salary(1'000'000);
        company.hire("200").with_salary(2'000'000);
    }

    RowList raises() {
        return query("01", "SELECT EMPLEADO, SALARIO FROM HSL WHERE COD_MOTIVO = '77'");
    }

    db::Session session{file_of("01")};
};

TEST_F(RunCommandTest, RunsWithFieldsByNameAndSaysWhereItsFilesAre) {
    EXPECT_THAT(succeeds(kTenPercent), AllOf(HasSubstr("Bitácora: " + home + "/bitacora.txt"),
                                             HasSubstr("Salida: " + home + "/oaumesal")));
    // 1'000'000 and 10 percent of it; employee 200 falls outside the selection.
    EXPECT_THAT(raises(), Rows({{"100", 1'100'000}}));
    EXPECT_THAT(succeeds("run Pau0301 --help"),
                AllOf(ContainsRegex("20 +IN:F_D +fecha"), HasSubstr("GLO:FILTRADO")));
}

TEST_F(RunCommandTest, TakesARecordWithNulBytesFromAFileAndFieldsOverIt) {
    // Built by count, since a literal converted to a string would end at its first NUL. A command
    // argument cannot hold a NUL either, so the record has to travel in a file.
    const std::string zero(8, '\0');
    std::string record;
    packed::append(record, PackedField::Kind::real, 8, 10.0);
    record += "P0C" + zero + "81884   77 00" + zero + "Normal";
    os::write_file(folder.file("registro"), record);

    const std::string command = "run Pau0301 --record " + folder.file("registro") + kSelection;
    succeeds(command);
    EXPECT_THAT(raises(), Rows({{"100", 1'100'000}}));
    // The field set here wins over the record's 10. It starts from the salary that the first run
    // left, 1'100'000 * 1.5 = 1'650'000, and there is still one row with this motive, not two.
    succeeds(command + " --set AUMENTO=50");
    EXPECT_THAT(raises(), Rows({{"100", 1'650'000}}));
}

TEST_F(RunCommandTest, RefusesWrongInputsBeforeAnythingRuns) {
    os::write_file(folder.file("largo"), std::string(98, '0'));
    // Opening a pipe that nobody writes to would wait for ever, and /dev/zero has no end, so a
    // program that simply read its record would hang here instead of failing.
    ASSERT_EQ(mkfifo(folder.file("tubo").c_str(), 0600), 0);
    for (const std::string& wrong : std::vector<std::string>{
             " --set AUMENTOS=1", " --set COD_MOTIVO=7777", " --set F_D=2025-02-30",
             " --set AUMENTO=diez", " --set AUMENTO", " --set KEV:USUARIO=otro",
             " --record " + folder.file("largo"), " --record " + folder.file("ninguno"),
             " --record " + folder.file("tubo"), " --record /dev/zero",
             " --record " + folder.path()}) {
        // Each case is added to a command that succeeds without it, so the code 2 is due to that
        // addition alone.
        EXPECT_EQ(rqau(kTenPercent + wrong).code, 2) << wrong;
    }
    EXPECT_THAT(raises(), Rows({}));
    EXPECT_FALSE(os::file_exists(home + "/bitacora.txt"));
}

TEST_F(RunCommandTest, QuotesOnlyTheStartOfAWrongValueAndNoRawByte) {
    const std::string raw = "diez\xFF\x1B[2J" + std::string(300, '9');
    // The cut counts the value before its bytes are escaped: 9 bytes up to the "J" and 31 nines
    // make 40, though the text shown is longer. Raw, the escape sequence would clear the terminal
    // of whoever reads the message.
    const std::string shown = "diez\\xFF\\x1B[2J" + std::string(31, '9') + "…";
    // The same text as a value, as a setting without "=", and as the name of a field: each has its
    // own way to be wrong, and all must quote alike.
    for (const std::string& wrong :
         {" --set 'AUMENTO=" + raw + "'", " --set '" + raw + "'", " --set '" + raw + "=1'"}) {
        const Ended ended = rqau(kTenPercent + wrong);
        EXPECT_EQ(ended.code, 2) << wrong;
        EXPECT_THAT(ended.output, AllOf(HasSubstr(shown), Not(HasSubstr(std::string(32, '9'))),
                                        Not(HasSubstr("\xFF")), Not(HasSubstr("\x1B"))))
            << wrong;
    }
}

TEST_F(RunCommandTest, ExitCodeTellsAFailedRunFromARefusedOne) {
    // The setting comes after the selection in kTenPercent and replaces it, as the log shows. A
    // run that started and broke gives 1; one that the procedure turned down gives 3.
    EXPECT_EQ(rqau(kTenPercent + " --set 'GLO:FILTRADO=NO ES SQL'").code, 1);
    EXPECT_THAT(os::read_file(home + "/bitacora.txt"), HasSubstr("NO ES SQL"));
    EXPECT_EQ(rqau(kTenPercent + " --set AUMENTO=0").code, 3);

    // The same command now meets a user who is no administrator and a process tied to a group.
    session.connection().execute("UPDATE SEGUSR SET ADMINISTRA = 0");
    Company(session).add("SEGPRC",
                         {{"APLICACION", "NOMINA"}, {"PROCESO", "pau0301"}, {"GRUPO", "ADM"}});
    EXPECT_EQ(rqau(kTenPercent).code, 3);
    EXPECT_THAT(raises(), Rows({}));
}

TEST_F(RunCommandTest, ARunWhoseLogCannotBeWrittenIsNoSuccess) {
    // A folder in the log's place cannot be opened for writing by any user, root included, which
    // permission bits would not ensure.
    os::create_folder(home + "/bitacora.txt");
    const Ended ended = rqau(kTenPercent);
    EXPECT_EQ(ended.code, 1);
    EXPECT_THAT(ended.output, HasSubstr("No se pudo escribir el archivo"));
}

}  // namespace
}  // namespace rqau::test
