/*
 * Exercises two stores that live in plain files: Settings, an ini file that people may also edit
 * by hand, and SecretBox, which seals text with a key file. Files are written and read back behind
 * the classes' backs, so the tests see what is on disk and not only what an object remembers. Bad
 * input must end in an exception or an empty optional.
 */
#include "platform/os/settings.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

#include <filesystem>
#include <thread>

#include "platform/os/file.h"
#include "platform/os/secret_box.h"
#include "support/by_hand.h"

namespace rqau::os {
namespace {

class SettingsTest : public testing::Test {
protected:
    TemporaryFolder folder;
    // Stays below folder: members are initialised in order, and this path comes from folder.
    const Settings settings{folder.file("rqau.ini")};
};

TEST_F(SettingsTest, ChangesOneValueAndKeepsTheRest) {
    EXPECT_EQ(settings.get_int("Vista", "Zoom", 100), 100);
    test::write_by_hand(settings.path(),
                        "; a mano\r\n[Vista]\r\nZoom=75\r\nTitulo = A\xF1o\r\nViejo=1\r\n");
    settings.set("VISTA", "Base", "DSN=a;PWD={b=c}");
    // A line break in a value would begin a new section in the file, so set refuses it.
    EXPECT_THROW(settings.set("Vista", "Zoom", "1\n[Otra]"), Error);

    const Settings again(settings.path());
    EXPECT_EQ(again.get_int("vista", "ZOOM"), 75);
    // The file holds ñ as the single byte F1, and get returns it as UTF-8.
    EXPECT_EQ(again.get("Vista", "Titulo"), "Año");
    EXPECT_EQ(again.get("Vista", "Base"), "DSN=a;PWD={b=c}");
    EXPECT_THAT(again.keys("Vista"), testing::ElementsAre("Zoom", "Titulo", "Viejo", "Base"));
    EXPECT_THAT(test::read_by_hand(settings.path()), testing::HasSubstr("; a mano"));
}

TEST_F(SettingsTest, WritersLoseNoneOfEachOthersChanges) {
    {
        std::vector<std::jthread> writers;
        for (const std::string name : {"a", "b", "c", "d"}) {
            // The jthreads join when the inner block ends, so the 4 × 5 = 20 keys are written
            // before they are counted.
            writers.emplace_back([name, own = settings] {
                for (int i = 0; i < 5; ++i) own.set("S", name + std::to_string(i), "1");
            });
        }
    }
    EXPECT_EQ(settings.keys("S").size(), 20);
}

TEST(SecretBoxTest, OpensOnlyWhatItsOwnPrivateKeySealed) {
    const TemporaryFolder folder;
    const std::string key = folder.file("llave");
    EXPECT_THROW(SecretBox(key, SecretBox::Missing::fail), Error);
    std::string sealed = SecretBox(key).seal("PWD=secreto");
    using std::filesystem::perms;
    EXPECT_EQ(std::filesystem::status(key).permissions(), perms::owner_read | perms::owner_write);

    const SecretBox box(key);
    EXPECT_EQ(box.open(sealed), "PWD=secreto");
    EXPECT_NE(box.seal("PWD=secreto"), sealed);
    EXPECT_EQ(SecretBox(folder.file("otra")).open(sealed), std::nullopt);
    // Swaps one character for a different one, whatever it was.
    sealed[40] = sealed[40] == 'A' ? 'B' : 'A';
    EXPECT_EQ(box.open(sealed), std::nullopt);
    EXPECT_EQ(box.open("PWD=secreto"), std::nullopt);

    test::write_by_hand(key, "dañada");
    EXPECT_THROW(SecretBox{key}, Error);
    EXPECT_EQ(test::read_by_hand(key), "dañada");
    EXPECT_THROW(SecretBox("/dev/zero", SecretBox::Missing::fail), NotAFile);
}

TEST_F(SettingsTest, AreNeverReadFromAPipe) {
    ASSERT_EQ(mkfifo(settings.path().c_str(), 0600), 0);
    EXPECT_THROW(settings.get("Vista", "Zoom"), NotAFile);
}

}  // namespace
}  // namespace rqau::os
