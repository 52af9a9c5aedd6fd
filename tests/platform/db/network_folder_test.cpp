// A database file on a network folder is refused before SQLite opens it, and so before it makes a
// log or shared memory beside it.
#include <fmt/core.h>

#include "db_test.h"
#include "platform/db/connection.h"
#include "platform/os/file.h"
#include "support/by_hand.h"
#include "support/played_file_system.h"

namespace rqau::db_test {
namespace {

using test::FileSystemKind;
using test::names_in;
using test::PlayedFileSystem;
using testing::ElementsAre;
using testing::IsEmpty;

class NetworkFolderTest : public testing::TestWithParam<FileSystemKind> {
protected:
    os::TemporaryFolder folder;
    const std::string path = folder.file("empresa.db");
};

TEST_P(NetworkFolderTest, AFileThereIsRefusedAndNothingIsMadeBesideIt) {
    db::create_database(path, schemas());
    // As another program reads it: the file layer refuses a database that the process opened.
    const std::string before = test::read_by_hand(path);
    {
        const PlayedFileSystem played(folder.path(), GetParam());
        db::Connection connection(path);
        const db::Error error = error_of([&] { connection.execute("DELETE FROM EMP"); });
        EXPECT_EQ(error.cause(), Cause::denied);
        EXPECT_THAT(error.what(), HasSubstr(fmt::format("carpeta de red ({})", GetParam().name)));
        EXPECT_THAT(error.what(), HasSubstr(path));
    }
    EXPECT_THAT(names_in(folder.path()), ElementsAre("empresa.db"));
    EXPECT_EQ(test::read_by_hand(path), before);

    // Once it is on a disk of this machine, it opens as before.
    db::Connection connection(path);
    EXPECT_EQ(text_of(connection.query("SELECT COUNT(*) FROM EMP")), "0");
}

TEST_P(NetworkFolderTest, NoFileIsCreatedThere) {
    const PlayedFileSystem played(folder.path(), GetParam());
    const db::Error error = error_of([&] { db::create_database(path, schemas()); });
    EXPECT_THAT(error.what(), HasSubstr(fmt::format("carpeta de red ({})", GetParam().name)));
    EXPECT_THAT(names_in(folder.path()), IsEmpty());
    // Judged by its folder, before the file was made: had it been made first, it would have been
    // examined itself.
    EXPECT_THAT(played.examined(), ElementsAre(folder.path()));
}

INSTANTIATE_TEST_SUITE_P(Kinds, NetworkFolderTest, testing::ValuesIn(test::kNetworkKinds),
                         test::name_of_kind);

TEST(LocalFolder, AFileOnAnyOtherFileSystemOpensAsBefore) {
    for (const FileSystemKind& kind : test::kLocalKinds) {
        os::TemporaryFolder folder;
        const std::string path = folder.file("empresa.db");
        const PlayedFileSystem played(folder.path(), kind);
        db::create_database(path, schemas());
        db::Connection connection(path);
        EXPECT_EQ(text_of(connection.query("SELECT COUNT(*) FROM EMP")), "0") << kind.name;
    }
}

}  // namespace
}  // namespace rqau::db_test
