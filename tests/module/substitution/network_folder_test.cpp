// The substitution's other company, as a file on a network folder: refused before it is opened.
#include "suite/framework/cipher.h"
#include "support/played_file_system.h"
#include "two_companies_test.h"

namespace rqau::substitution {
namespace {

class NetworkFolderTest : public TwoCompaniesTest,
                          public testing::WithParamInterface<test::FileSystemKind> {
protected:
    NetworkFolderTest() : TwoCompaniesTest(Kind::embedded) {}
};

TEST_P(NetworkFolderTest, TheOtherCompanyIsRefusedAndNothingIsMadeBesideIt) {
    company.hire("100");
    const os::TemporaryFolder red;
    const std::string there = red.file("empresa-02.db");
    // The copy is a complete, usable database, so only its location can be the reason for the
    // refusal.
    other.database.connection().execute("VACUUM INTO '" + there + "'");
    // The address is stored enciphered, as CIA expects it, and before the snapshot so that this
    // change is not counted.
    company.change("CIA", {{"CODIGO", "02"}}, {{"OWNER", O_ENCRIPTA(ctx, there, kEncipher)}});
    const auto before = snapshot();
    {
        // The pretended file system lasts only for this block; the checks below work on the real
        // one.
        const test::PlayedFileSystem played(red.path(), GetParam());
        substitute("100", "100");
    }
    EXPECT_THAT(messages(),
                ElementsAre(AllOf(
                    StartsWith("Error de Configuracion de Cia HASTA "),
                    HasSubstr(there + ": está en una carpeta de red (" + GetParam().name + ")"),
                    HasSubstr("--home CARPETA"), HasSubstr("rqau company add"))));
    EXPECT_THAT(changes_since(before), IsEmpty());
    // Opening a database can leave journal or lock files next to it, so a lone file shows that it
    // was not opened.
    EXPECT_THAT(test::names_in(red.path()), ElementsAre("empresa-02.db"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, NetworkFolderTest, testing::ValuesIn(test::kNetworkKinds),
                         test::name_of_kind);

}  // namespace
}  // namespace rqau::substitution
