// The increases from a text file and by category through `rqau run`, on the demo company.
#include <unistd.h>

#include "program_test.h"
#include "support/by_hand.h"

namespace rqau::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::SizeIs;
using testing::StartsWith;

// Runs the program's commands against a freshly made demo company and judges them by exit code,
// log, printed output and the rows left in HSL. The fixture gives everybody the same salary and
// sets one employee apart, so a wrong selection or a wrong amount shows up as an extra or a
// different row. Both successful runs date their raise 1 January 2040, the date by which the tests
// find it again.
class UnattendedIncreasesTest : public ProgramTest {
protected:
    // Employee 100001 earns 1,000,000 a fortnight, in a job of category A and level 1 (8 %).
    UnattendedIncreasesTest() {
        succeeds("init --demo --employees 10");
        db::Connection database(file_of("01"));
        database.execute("UPDATE HSL SET SALARIO = 1000000");
        // Everybody gets NS first and the next statement gives SI to 100001 alone, so a range from
        // SI to SI selects just that employee. In the other order the SI would be lost.
        database.execute("UPDATE EMP SET REL_SINDICAL = 'NS'");
        database.execute(
            "UPDATE EMP SET TIPO_NOM = '01', OFICIO = 'OP01', REL_SINDICAL = 'SI', ESTADO = '' "
            "WHERE EMPLEADO = '100001'");
    }

    RowList raises() {
        return query("01", "SELECT EMPLEADO, SALARIO FROM HSL WHERE F_AUMENTO = '20400101'");
    }
    std::vector<std::string> log() {
        auto lines = split(os::read_file(home + "/bitacora.txt"), '\n');
        // Splitting at the line feeds leaves an empty piece after the last one; it has to go
        // before the loop, which expects a carriage return at the end of each line.
        lines.pop_back();
        for (std::string& line : lines) {
            EXPECT_TRUE(line.ends_with('\r')) << line;
            if (line.ends_with('\r')) line.pop_back();
        }
        return lines;
    }
};

const std::string kFromTextFile =
    "run Pau0302 --set TIP_AUMENTO=Normal --set COD_MOTIVO=02 --set GLO:INPUT=";

TEST_F(UnattendedIncreasesTest, FromATextFile) {
    const std::string& command = kFromTextFile;
    EXPECT_EQ(rqau(command + "ninguno.txt").code, 3);
    EXPECT_EQ(log().back(), "No Existe el Archivo ninguno.txt");
    EXPECT_EQ(rqau(command + "/dev/zero").code, 3);
    EXPECT_EQ(log().back(),
              "No se pudo leer el archivo /dev/zero: es un dispositivo, no un archivo");

    // The second line names an employee who does not exist. He is logged and passed over: the
    // raise of the first line stays, and the run still ends with Ok.
    os::write_file(folder.file("plano"), "100001      20400101000300000000\n7\n");
    succeeds(command + folder.file("plano"));
    EXPECT_THAT(raises(), Rows({{"100001", 1'500'000}}));
    EXPECT_THAT(log(), Contains("Empleado 7 No existe"));
    EXPECT_EQ(log().back(), "Proceso Terminado Ok");
}

// The program's own files are no user's text file: the key of the stored connection texts, and
// the settings that hold those texts, by their names or through a link. Nothing of the key reaches
// the log, nor what the program says.
TEST_F(UnattendedIncreasesTest, RefusesTheKeyAndTheSettingsAsItsFile) {
    const std::string key = read_by_hand(home + "/rqau.key").substr(0, 43);
    ASSERT_THAT(key, SizeIs(43));  // a line end follows
    const auto holds_the_key = [&](const std::string& text) {
        // Eight characters in a row already count as a leak, so 43 give 36 pieces to look for. A
        // key shorter than 8 would give none and the check could not fail, hence the size
        // assertion above.
        for (std::size_t at = 0; at + 8 <= key.size(); ++at) {
            if (text.find(key.substr(at, 8)) != std::string::npos) return true;
        }
        return false;
    };
    ::symlink((home + "/rqau.key").c_str(), folder.file("enlace").c_str());
    for (const std::string& own :
         {std::string("rqau.key"), std::string("RQAU.INI"), folder.file("enlace")}) {
        const Ended ended = rqau(kFromTextFile + own);
        EXPECT_EQ(ended.code, 3) << own;
        EXPECT_THAT(log().back(),
                    EndsWith(": es un archivo del propio programa (su configuración o "
                             "su llave), que no se abre así"))
            << own;
        EXPECT_FALSE(holds_the_key(read_by_hand(home + "/bitacora.txt") + ended.output)) << own;
    }
    const Ended record = rqau("run Pau0302 --record '" + home + "/rqau.key'");
    EXPECT_EQ(record.code, 2);  // as any record that is no file
    EXPECT_THAT(record.output, HasSubstr("es un archivo del propio programa"));
    EXPECT_FALSE(holds_the_key(record.output));
    EXPECT_THAT(raises(), Rows({}));
}

TEST_F(UnattendedIncreasesTest, ByCategory) {
    // Padding fixes where each value starts: the fields before Tipo_Aumento add up to 158
    // characters, so a changed width shifts all that follow it.
    os::write_file(folder.file("registro"),
                   pad("", 8) + "02" + pad("A", 20) + pad("D", 20) + pad("OP01", 12) +
                       pad("OP03", 12) + pad("CATEG", 12) + pad("NIVELES", 12) + pad("Maximo", 20) +
                       pad("Minimo", 20) + pad("Prc_Aumento", 20) + "Tipo_Aumento");
    const std::string output =
        succeeds("run Tnau:WinAuCAT --record " + folder.file("registro") +
                 " --set F_D=2040-01-01 --set GLO:REL_SND_D=SI --set GLO:REL_SND_H=SI");

    // 8 % of 1,000,000 is 80,000. A second row would mean that an employee with NS had been let
    // through.
    EXPECT_THAT(raises(), Rows({{"100001", 1'080'000}}));
    ASSERT_THAT(log(), SizeIs(1));
    const std::string file = log().front().substr(log().front().find('/'));
    EXPECT_THAT(output, HasSubstr("Salida: " + file));
    EXPECT_THAT(os::read_lines(file), ElementsAre(StartsWith("EMPLEADO,"),
                                                  HasSubstr(",000001000000.00,000001080000.00,,")));
}

}  // namespace
}  // namespace rqau::test
