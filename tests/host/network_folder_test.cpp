// A company file on a network folder, refused by each command that would open it, before anything
// is opened or written. The program that the tests build with a played file system stands in for
// a machine that has such a folder (tests/seams/file_system_seam.cpp).
#include <fmt/core.h>

#include "program_test.h"
#include "support/played_file_system.h"

namespace rqau::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class NetworkFolderTest : public ProgramTest, public testing::WithParamInterface<FileSystemKind> {
protected:
    NetworkFolderTest() {
        succeeds("init");
        os::create_folder(red);
        // As sqlite3 copies a company that no one works on.
        db::Connection(file_of("01")).execute(fmt::format("VACUUM INTO '{}'", there));
    }

    // With the kind of file system played under `red`.
    Ended played(std::string_view arguments) {
        program = RQAU_FILE_SYSTEM_SEAM;
        environment = fmt::format("RQAU_TEST_FILE_SYSTEM='{:#x}:{}:{}'", GetParam().magic,
                                  GetParam().subtype, red);
        Ended ended = rqau(arguments);
        program = RQAU_PROGRAM;
        environment.clear();
        return ended;
    }

    void expect_refused(std::string_view arguments, std::string_view file) {
        const std::string settings = os::read_file(home + "/RQAU.INI");
        const std::vector<std::string> before = names_in(red);
        const Ended ended = played(arguments);
        EXPECT_EQ(ended.code, 3) << arguments;
        EXPECT_THAT(ended.output, HasSubstr(fmt::format("rqau: No se pudo abrir {}: está en una "
                                                        "carpeta de red ({}).",
                                                        file, GetParam().name)));
        EXPECT_THAT(ended.output, HasSubstr("indique otra con --home CARPETA"));
        EXPECT_THAT(ended.output, HasSubstr("«rqau company add CODIGO NOMBRE \"DSN=…\"»"));
        EXPECT_EQ(os::read_file(home + "/RQAU.INI"), settings) << arguments;
        EXPECT_EQ(names_in(red), before) << arguments;
        EXPECT_EQ(names_in(home), kHomeFiles) << arguments;
    }

    // A company registered and put in use before its folder was found to be on the network.
    void register_and_use() {
        succeeds(fmt::format("company add 02 Red '{}'", there));
        succeeds("company use 02");
        ASSERT_THAT(names_in(red), ElementsAre("empresa-02.db"));
    }

    const std::vector<std::string> kHomeFiles = {"RQAU.INI", "empresa-01.db", "rqau.key"};
    const std::string red = folder.file("red");
    const std::string there = red + "/empresa-02.db";
};

TEST_P(NetworkFolderTest, CompanyAddRegistersNothing) {
    expect_refused(fmt::format("company add 02 Red '{}'", there), there);
    EXPECT_THAT(names_in(red), ElementsAre("empresa-02.db"));
}

TEST_P(NetworkFolderTest, CompanyUseLeavesTheCompanyInUse) {
    register_and_use();
    succeeds("company use 01");
    expect_refused("company use 02", there);
}

TEST_P(NetworkFolderTest, RunAndTheMenuRunNothing) {
    register_and_use();
    expect_refused("run Pau0301 --set AUMENTO=10", there);
    expect_refused("", there);  // the menu, before it finds that there is no screen
}

TEST_P(NetworkFolderTest, InitCreatesNoCompanyThere) {
    expect_refused(fmt::format("init --code 03 --name Nueva --owner '{}/nueva.db'", red),
                   red + "/nueva.db");
    EXPECT_THAT(names_in(red), ElementsAre("empresa-02.db"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, NetworkFolderTest, testing::ValuesIn(kNetworkKinds), name_of_kind);

class LocalFolderTest : public NetworkFolderTest {};

TEST_P(LocalFolderTest, ACompanyFileOpensAsBefore) {
    ASSERT_EQ(played(fmt::format("company add 02 Red '{}'", there)).code, 0);
    ASSERT_EQ(played("company use 02").code, 0);
    const Ended ran = played("run Pau0301 --help");
    EXPECT_EQ(ran.code, 0) << ran.output;
    const Ended listed = played("company");
    EXPECT_THAT(listed.output, HasSubstr("* 02"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, LocalFolderTest, testing::ValuesIn(kLocalKinds), name_of_kind);

}  // namespace
}  // namespace rqau::test
