// The increases from a text file and by category through `rqau run`, on the demo company.
#include "program_test.h"

namespace rqau::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::SizeIs;
using testing::StartsWith;

class UnattendedIncreasesTest : public ProgramTest {
protected:
    // Employee 100001 earns 1,000,000 a fortnight, in a job of category A and level 1 (8 %).
    UnattendedIncreasesTest() {
        succeeds("init --demo --employees 10");
        db::Connection database(file_of("01"));
        database.execute("UPDATE HSL SET SALARIO = 1000000");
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
        lines.pop_back();
        for (std::string& line : lines) {
            EXPECT_TRUE(line.ends_with('\r')) << line;
            if (line.ends_with('\r')) line.pop_back();
        }
        return lines;
    }
};

TEST_F(UnattendedIncreasesTest, FromATextFile) {
    const std::string command =
        "run Pau0302 --set TIP_AUMENTO=Normal --set COD_MOTIVO=02 --set GLO:INPUT=";
    EXPECT_EQ(rqau(command + "ninguno.txt").code, 3);
    EXPECT_EQ(log().back(), "No Existe el Archivo ninguno.txt");
    EXPECT_EQ(rqau(command + "/dev/zero").code, 3);
    EXPECT_EQ(log().back(),
              "No se pudo leer el archivo /dev/zero: es un dispositivo, no un archivo");

    os::write_file(folder.file("plano"), "100001      20400101000300000000\n7\n");
    succeeds(command + folder.file("plano"));
    EXPECT_THAT(raises(), Rows({{"100001", 1'500'000}}));
    EXPECT_THAT(log(), Contains("Empleado 7 No existe"));
    EXPECT_EQ(log().back(), "Proceso Terminado Ok");
}

TEST_F(UnattendedIncreasesTest, ByCategory) {
    os::write_file(folder.file("registro"),
                   pad("", 8) + "02" + pad("A", 20) + pad("D", 20) + pad("OP01", 12) +
                       pad("OP03", 12) + pad("CATEG", 12) + pad("NIVELES", 12) + pad("Maximo", 20) +
                       pad("Minimo", 20) + pad("Prc_Aumento", 20) + "Tipo_Aumento");
    const std::string output =
        succeeds("run Tnau:WinAuCAT --record " + folder.file("registro") +
                 " --set F_D=2040-01-01 --set GLO:REL_SND_D=SI --set GLO:REL_SND_H=SI");

    EXPECT_THAT(raises(), Rows({{"100001", 1'080'000}}));
    ASSERT_THAT(log(), SizeIs(1));
    const std::string file = log().front().substr(log().front().find('/'));
    EXPECT_THAT(output, HasSubstr("Salida: " + file));
    EXPECT_THAT(os::read_lines(file), ElementsAre(StartsWith("EMPLEADO,"),
                                                  HasSubstr(",000001000000.00,000001080000.00,,")));
}

}  // namespace
}  // namespace rqau::test
