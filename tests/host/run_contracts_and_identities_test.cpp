// `rqau run` with the two procedures that take the record of an employee range.
#include "program_test.h"
#include "support/company.h"

namespace rqau::test {
namespace {

using testing::Contains;
using testing::StartsWith;

// Both employees start with the contract number "x" in their one ACU row, so a number that a run
// did not touch can be told from one that it rebuilt.
class RunEmployeeRangeTest : public ProgramTest {
protected:
    RunEmployeeRangeTest() {
        succeeds("init");
        for (const char* code : {"100", "200"}) {
            company.hire(code, {{"F_ANTIGUEDAD", Date::from(2015, 3, 1)}, {"NROCONTRATO", "x"}})
                .has("ACU", {{"F_P", Date::from(2016, 1, 15)}});
        }
    }

    RowList numbers() { return query("01", "SELECT NROCONTRATO FROM ACU ORDER BY EMPLEADO"); }

    // `company` is built from `session`, so the order of these two members matters.
    db::Session session{file_of("01")};
    Company company{session};
};

TEST_F(RunEmployeeRangeTest, RebuildsTheContractsOfARangeOrOfEverybody) {
    // A range with a start and no end is refused, and the next check shows that 100 still has its
    // "x".
    EXPECT_EQ(rqau("run Rqau:WinRContratos --set E_D=200").code, 3);
    succeeds("run Rqau:WinRContratos --set E_D=200 --set E_H=200");
    // The number is the seniority date, 2015-03-01, written as 20150301.
    EXPECT_THAT(numbers(), Rows({{"x"}, {"20150301"}}));

    // Here the range is blank, and employee 100 is rebuilt as well.
    os::write_file(folder.file("registro"), "1" + std::string(40, ' '));
    succeeds("run Rqau:WinRContratos --record " + folder.file("registro"));
    EXPECT_THAT(numbers(), Rows({{"20150301"}, {"20150301"}}));
}

TEST_F(RunEmployeeRangeTest, VerifiesEveryIdentityColumn) {
    company.add("VSV", {{"IDVARIABLE", "Rqau:VerificaIdentity"}, {"DATO", "1"}});
    succeeds("run Rqau:VerificaIdentity");
    // Two rows, one for each employee hired by the fixture.
    EXPECT_THAT(os::read_lines(home + "/bitacora.txt"),
                Contains(StartsWith(" Tabla ACU Campo CNSACU: 2 filas")));
}

}  // namespace
}  // namespace rqau::test
