// A company that `rqau company add` registers in another process while the menu is open is guarded
// by the menu from that moment on: named as the text file of an increase, it is refused, and
// nothing of it is read.
#include <fmt/core.h>

#include "program_on_screen.h"
#include "support/company_aliases.h"
#include "support/other_program.h"

namespace rqau::test {
namespace {

using namespace testing;

constexpr std::string_view kTextFile = "Aumento Salarial desde Archivo Texto";
constexpr std::string_view kRefusal = "ATENCION";

class RegisteredCompanyScreenTest : public ProgramOnScreen {
protected:
    void SetUp() override {
        succeeds("init --demo");
        ASSERT_NO_FATAL_FAILURE(open_screen());
    }
};

TEST_F(RegisteredCompanyScreenTest, TheMenuRefusesACompanyRegisteredSinceItOpened) {
    // A copy of the demo company, which the menu has never opened.
    const std::string other = home + "/otra.db";
    output_of(fmt::format("sqlite3 '{}' \".backup '{}'\"", file_of("01"), other));
    const std::string bytes = bytes_seen_by_another_program(other);
    ASSERT_NO_FATAL_FAILURE(start_program());
    succeeds(fmt::format("company add 03 Copia '{}'", other));

    // The text file's increase, found by the menu's search, with the copy as its file.
    ASSERT_TRUE(appears(kMenu));
    user("key alt+b ctrl+a");
    user("type 'Archivos Texto'");
    user("key Return");
    ASSERT_NO_FATAL_FAILURE(click_row(0, 2));
    ASSERT_TRUE(appears(kTextFile)) << titles();
    user("key Tab Tab ctrl+a");  // "Ubicacion/Nombre"
    user(fmt::format("type '{}'", other));
    user("key Tab Tab");  // past its "...", to the motive
    user("type 02");
    const std::string before = titles();
    user("key Tab Tab space");  // past the motive's "...", "Confirma"
    ASSERT_TRUE(eventually([&] { return titles() != before; }));
    ASSERT_TRUE(appears(kRefusal)) << titles();
    user("key Return");  // and the window closes, as on any file that it cannot read
    EXPECT_TRUE(goes(kTextFile));

    EXPECT_EQ(bytes_seen_by_another_program(other), bytes);
    // The log has its heading alone: not a line of the copy.
    EXPECT_THAT(split(os::read_file(home + "/bitacora.txt"), '\n'), SizeIs(Le(3)));
    ASSERT_TRUE(appears(kMenu));
    user("key alt+F4");
    ASSERT_TRUE(eventually([&] { return program->exit_code().has_value(); }));
    EXPECT_EQ(program->exit_code(), 0);
}

}  // namespace
}  // namespace rqau::test
