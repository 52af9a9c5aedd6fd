// What a window settles once as it opens: a control that it will not show while it is open takes
// no room, so that no blank line or gap stands in its place; one that it shows is as any other.
#include "module/accumulated/called_windows.h"
#include "module/increases/criteria.h"
#include "support/procedure_test.h"

namespace rqau {
namespace {

class SettledAtOpeningTest;

struct Settled {
    std::string_view window;
    // Readies the company and the globals so that the window shows the controls, or not.
    std::function<void(SettledAtOpeningTest&, bool shown)> ready;
    std::function<test::ScriptedDesktop&(SettledAtOpeningTest&)> open;
    std::vector<std::string_view> controls;
};

void PrintTo(const Settled& settled, std::ostream* out) {
    *out << settled.window;
}

class SettledAtOpeningTest : public test::ProcedureTest,
                             public testing::WithParamInterface<Settled> {
public:
    using ProcedureTest::company;
    using ProcedureTest::glo;
    using ProcedureTest::open;
    using ProcedureTest::run;
    using ProcedureTest::set_variable;
};

// A criterion of a structure level, whose lookup the company has only once it has the level.
void ready_level(SettledAtOpeningTest& test, Criterion& row, bool shown) {
    row = {.CLASIFICA = "Area", .CAMPO = "EMP.AREA"};
    if (shown) test.company.level("Area", {"A1"});
}

const Settled kSettled[] = {
    {"Cambios de Código Empleados",
     [](SettledAtOpeningTest& test, bool shown) {
         test.set_variable("Rqau:StChCdg", shown ? "dbo.CambiaCodigo" : "");
     },
     [](SettledAtOpeningTest& test) -> test::ScriptedDesktop& { return test.open("Pau0603"); },
     {"?LOC:STOREPROC"}},
    {"Asignar Estructura",
     [](SettledAtOpeningTest& test, bool shown) { ready_level(test, test.glo.QCL.buffer, shown); },
     [](SettledAtOpeningTest& test) -> test::ScriptedDesktop& { return test.run(Rqau::FrmQCL_M); },
     {"?Button3"}},
    {"Asignar Clasificacion",
     [](SettledAtOpeningTest& test, bool shown) { ready_level(test, test.glo.QCL.buffer, shown); },
     [](SettledAtOpeningTest& test) -> test::ScriptedDesktop& { return test.run(Rqau::FrmQCLA); },
     {"?Button3", "?Button4"}},
    {"Excluir",
     [](SettledAtOpeningTest& test, bool shown) { ready_level(test, test.glo.EQCL.buffer, shown); },
     [](SettledAtOpeningTest& test) -> test::ScriptedDesktop& { return test.run(Rqau::FrmEQCL); },
     {"?Button3", "?Button4"}},
};

TEST_P(SettledAtOpeningTest, AControlNotShownForThisOpeningTakesNoRoom) {
    const Settled& settled = GetParam();
    for (const bool shown : {false, true}) {
        settled.ready(*this, shown);
        test::ScriptedDesktop& window = settled.open(*this);
        ASSERT_EQ(window.title(), settled.window);
        for (const std::string_view name : settled.controls) {
            EXPECT_EQ(window.hidden(name), !shown) << name << (shown ? " shown" : " hidden");
            EXPECT_EQ(window.control(name).keeps_room, shown)
                << name << (shown ? " shown" : " hidden");
        }
        window.close();
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, SettledAtOpeningTest, testing::ValuesIn(kSettled));

}  // namespace
}  // namespace rqau
