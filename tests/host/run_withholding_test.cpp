// The average salaries and the semester withholding, through `rqau run`.
#include "platform/values/text.h"
#include "program_test.h"
#include "support/company.h"

namespace rqau::test {
namespace {

using testing::AllOf;
using testing::HasSubstr;

// `session` and `company` exist before `init` has made the file, so rows can be added only from
// the test's body on.
class RunWithholdingTest : public ProgramTest {
protected:
    RunWithholdingTest() { succeeds("init"); }

    db::Session session{file_of("01")};
    Company company{session};
};

TEST_F(RunWithholdingTest, AveragesFromTheWholeRecord) {
    company.payroll().calendar(2025).closed_through(1);
    company.concept_grouping("PROM", {"001"});
    company.hire("100").accumulated("001", {2025, 1, 2}, 1'000'000);
    // An amount for a second employee: the record names 100 alone, so 200 must stay out of SPRE
    // and keep a 0 in EMP.
    company.hire("200").accumulated("001", {2025, 1, 2}, 7);
    const std::string record = pad("PROM", 40) + "      2.50" + "I0" + pad("100", 20) + "01  01  " +
                               pad("", 40) + "20250101" + "20250202" + "S 4";
    // The fields of the record are found by position, so one wrong pad would shift all that
    // follow; this stops the test before such a record reaches the program.
    ASSERT_EQ(record.size(), 139U);
    os::write_file(folder.file("registro"), record);

    succeeds("run Pau010 --record " + folder.file("registro"));
    // 1'000'000 over the record's 2.50 gives 400'000.
    EXPECT_THAT(query("01", "SELECT EMPLEADO, SALARIO, N_PER FROM SPRE"),
                Rows({{"100", 400'000, 2}}));
    EXPECT_THAT(query("01", "SELECT VAR_TRA_04 FROM EMP ORDER BY EMPLEADO"),
                Rows({{400'000}, {0}}));
    EXPECT_THAT(os::read_file(home + "/bitacora.txt"),
                HasSubstr(" Glo:Tipo_Nom 01 Glo:Clase_Nom 01 Periodo desde 20250101 Glo:Indivi I"));
}

TEST_F(RunWithholdingTest, TheSemesterRunReachesTheEngineAndFailsSinceThatIsNotInstalled) {
    company.add("PRF", {});
    company.add("CPT", {{"CONCEPTO", "900"}, {"POL_FNOM", "SRF01"}});
    company.add("ESSO", {{"ANO", "2025"}, {"PARAMETRO", "SALARIOS"}, {"VALOR", 1'423'500}});

    // Code 1 alone would not tell how far the run got. The log does: it has the selection, then
    // the minimum salary read from the ESSO row, and last the name of the part that is not
    // installed.
    EXPECT_EQ(rqau("run Pau020 --set GLO:CPTHASTA=900 --set KEV:ANO=2025 --set GLO:F_F=2025-06-30 "
                   "--set \"GLO:FILTRADO=EMP.AREA = '1'\"")
                  .code,
              1);
    EXPECT_THAT(os::read_file(home + "/bitacora.txt"),
                AllOf(HasSubstr("con glo:filtrado EMP.AREA = '1'"),
                      HasSubstr(" VSY:SAL_MIN_LEGA 1423500 ANO 2025"),
                      HasSubstr("(RQFMT:INISRFRFTE) pertenece a una parte de la suite que no")));
}

}  // namespace
}  // namespace rqau::test
