/*
 * Checks how a path is judged to lie on a network file system or a local one, and what the refusal
 * tells the user. A played file system stands in for the real one under a temporary folder, so one
 * parameterised body runs over both the network and the local kinds. Other tests use the machine's
 * own disks, a path that cannot be resolved, and a mount table given as text to the FUSE subtype
 * lookup.
 */
#include "platform/os/file_system.h"

#include <fmt/core.h>
#include <gmock/gmock.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <sstream>

#include "platform/os/file.h"
#include "support/played_file_system.h"

namespace rqau::os {
namespace {

using test::FileSystemKind;
using test::PlayedFileSystem;
using testing::ElementsAre;
using testing::HasSubstr;

class FileSystemTest : public testing::TestWithParam<FileSystemKind> {
protected:
    TemporaryFolder folder;
    // Built from `folder`, so it must stay declared after it: members are initialised in the order
    // of declaration.
    const std::string file = folder.file("empresa.db");
};

TEST_P(FileSystemTest, NamesTheNetworkFileSystemsAndPassesTheOthers) {
    write_file(file, "");
    const PlayedFileSystem played(folder.path(), GetParam());
    const std::optional<std::string> kind = network_file_system_of(file);
    if (!GetParam().network) {
        EXPECT_EQ(kind, std::nullopt);
        EXPECT_NO_THROW(refuse_network_file_system(file));
        return;
    }
    EXPECT_EQ(kind, GetParam().name);
    try {
        refuse_network_file_system(file);
        // Reached only if the call returned. Without it, a network kind that was let through would
        // skip the handler and the test would pass.
        ADD_FAILURE() << "not refused";
    } catch (const OnNetwork& refusal) {
        EXPECT_EQ(refusal.path(), file);
        EXPECT_EQ(refusal.kind(), GetParam().name);
        EXPECT_THAT(refusal.what(), HasSubstr(fmt::format("carpeta de red ({})", GetParam().name)));
        EXPECT_THAT(refusal.what(), HasSubstr("--home CARPETA"));
        EXPECT_THAT(refusal.what(), HasSubstr("rqau company add CODIGO NOMBRE \"DSN=…\""));
    }
}

INSTANTIATE_TEST_SUITE_P(Network, FileSystemTest, testing::ValuesIn(test::kNetworkKinds),
                         test::name_of_kind);
INSTANTIATE_TEST_SUITE_P(Local, FileSystemTest, testing::ValuesIn(test::kLocalKinds),
                         test::name_of_kind);

TEST(FileSystem, JudgesAPathThatDoesNotExistYetByTheNearestFolderThatDoes) {
    TemporaryFolder folder;
    const PlayedFileSystem played(folder.path(), test::kNetworkKinds[0]);
    EXPECT_EQ(network_file_system_of(folder.file("nueva/otra/empresa.db")), "NFS");
    EXPECT_THAT(played.examined(), ElementsAre(folder.path()));
    // A name that stands for a folder but is a file is judged by that file.
    write_file(folder.file("archivo"), "");
    // Here the system reports "not a directory" rather than "no such file", and the search for
    // something that exists must climb past both.
    EXPECT_EQ(network_file_system_of(folder.file("archivo/empresa.db")), "NFS");
}

TEST(FileSystem, PassesThisMachinesDisksAndMemory) {
    TemporaryFolder folder;
    write_file(folder.file("empresa.db"), "");
    EXPECT_EQ(network_file_system_of(folder.file("empresa.db")), std::nullopt);
    // With no such folder in the working directory, the answer rests on that directory, so the
    // tests must run from a local disk.
    EXPECT_EQ(network_file_system_of("relativa/empresa.db"), std::nullopt);
    struct statfs shared {};
    // Where the mount is missing or of another type, this check is skipped without a word.
    if (::statfs("/dev/shm", &shared) == 0 && shared.f_type == 0x01021994) {
        EXPECT_EQ(network_file_system_of("/dev/shm/empresa.db"), std::nullopt);
    }
}

// Lines as the kernel writes them: without optional fields, with some, and with blanks in a name.
TEST(FileSystem, FindsTheFuseSubtypeOfADeviceInTheMountTable) {
    // The optional fields vary in number, so the type is found after a lone "-": for 0:45 it
    // follows two of them and gives "rclone". The names ending in "-" must not pass for that
    // separator.
    std::istringstream table(
        "32 2 254:0 / / rw,relatime - ext4 /dev/vda rw,discard\n"
        "50 32 0:44 / /mnt/red rw,nosuid,nodev,relatime - fuse.sshfs 10.0.0.2:/datos rw\n"
        "51 32 0:45 / /mnt/otra\\040red rw,relatime shared:1 master:2 - fuse.rclone nube: rw\n"
        "52 32 0:46 /sub /mnt/- rw,relatime shared:3 - fuse /dev/fuse rw\n"
        "53 32 8:17 / /mnt/windows rw,relatime - fuseblk /dev/sdb1 rw\n"
        "54 32 0:47 / /mnt/carpeta\\040- rw - fuse.ntfs-3g x rw\n");
    // An empty subtype covers a plain fuse, fuseblk, another file system and a device that is not
    // listed.
    const std::pair<const char*, const char*> cases[] = {
        {"0:44", "sshfs"},   {"0:45", "rclone"}, {"0:46", ""}, {"8:17", ""},
        {"0:47", "ntfs-3g"}, {"254:0", ""},      {"0:99", ""},
    };
    for (const auto& [device, subtype] : cases) {
        // A lookup that reads to the end can leave the stream failed, and seekg would then not
        // rewind it.
        table.clear();
        table.seekg(0);
        EXPECT_EQ(fuse_subtype_in(table, device), subtype) << device;
    }
}

// One that cannot be told is not taken for a local one.
TEST(FileSystem, ThrowsWhenThePathCannotBeExamined) {
    TemporaryFolder folder;
    // A link to itself fails to resolve even for root, whom permissions would not stop.
    const std::string loop = folder.file("bucle");
    ASSERT_EQ(::symlink(loop.c_str(), loop.c_str()), 0);
    EXPECT_THROW(network_file_system_of(loop + "/empresa.db"), Error);
    EXPECT_THROW(refuse_network_file_system(loop + "/empresa.db"), Error);
}

}  // namespace
}  // namespace rqau::os
