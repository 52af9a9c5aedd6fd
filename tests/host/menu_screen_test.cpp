// The real program on a virtual screen, worked with keys and mouse as a user would. What it did is
// read from which windows are on the screen.
#include <fmt/core.h>

#include "platform/os/settings.h"
#include "program_on_screen.h"

namespace rqau::test {
namespace {

// The search anchors its pattern at both ends of the title, so a part of a title needs the
// wildcards around it.
constexpr std::string_view kEquivalences = ".*Equivalen.*";
constexpr std::string_view kNotInstalled = "No instalado";

class MenuScreenTest : public ProgramOnScreen {
protected:
    void SetUp() override {
        succeeds("init");
        // A fatal failure inside open_screen returns only from that function; the wrapper stops
        // the set-up too, so no test goes on without a screen.
        ASSERT_NO_FATAL_FAILURE(open_screen());
    }
};

TEST_F(MenuScreenTest, ExpandsLaunchesHidesAndReturns) {
    // Set before the program starts. With it the menu hides while a procedure is open; the next
    // test, without it, finds both on the screen.
    os::Settings(home + "/RQAU.INI").set("Globales", "KEV:OCULTAARBOL", "1");
    ASSERT_NO_FATAL_FAILURE(start_program());

    user("key alt+e");
    click_row(1, 2);  // the novelty extraction: another library's, so its stand-in answers
    ASSERT_TRUE(appears(kNotInstalled));
    EXPECT_TRUE(goes(kMenu));
    user("key Return");
    ASSERT_TRUE(appears(kMenu));

    // Only with every branch closed is the equivalences' group 15 rows below the root.
    click_row(-1, 1);
    user("key shift+Tab shift+Tab shift+Tab space");  // "Contraer Todo", third from the end
    // The button has taken the keyboard; a click on the selected row gives it back to the tree.
    click_row(0, 1);
    // Right opens the root, 15 steps down reach the group, Right opens that, and two more steps
    // reach the entry that Return starts.
    user("key Right");
    user("key --repeat 15 --delay 60 Down");
    user("key Right");
    user("key --delay 60 Down Down Return");
    ASSERT_TRUE(appears(kEquivalences));
    EXPECT_TRUE(goes(kMenu));
    user("key Escape");
    EXPECT_TRUE(appears(kMenu));
}

TEST_F(MenuScreenTest, SearchesAndOutlivesItsMenuWhileAProcedureIsOpen) {
    ASSERT_NO_FATAL_FAILURE(start_program());
    // Hides the fixture's own search, which would answer the "Search results" window that this
    // test wants to see. Ctrl+A lets the new text replace the old.
    const auto search = [&](std::string_view text) {
        user("key alt+b ctrl+a");
        user(fmt::format("type '{}'", text));
        user("key Return");
    };
    search("nada de esto");
    ASSERT_TRUE(appears("Search results"));
    user("key Escape");
    ASSERT_TRUE(appears(kMenu));

    // The doubled space must not keep the words from matching.
    search("conceptos  equiv");
    click_row(0, 2);
    ASSERT_TRUE(appears(kEquivalences));

    // Besides finding the menu, this gives it the keyboard, so that Alt+F4 closes the menu and not
    // the procedure.
    ASSERT_TRUE(appears(kMenu));
    user("key alt+F4");
    ASSERT_TRUE(goes(kMenu));
    ASSERT_TRUE(appears(kEquivalences));
    user("key Escape");
    // The exit code is empty while the program runs, and it ends only when its last window, the
    // procedure's, has closed.
    ASSERT_TRUE(eventually([&] { return program->exit_code().has_value(); }));
    EXPECT_EQ(program->exit_code(), 0);
}

TEST_F(MenuScreenTest, AnUnknownUserGetsNoWindow) {
    db::Connection(file_of("01")).execute("DELETE FROM SEGUSR");
    // Started directly, since start_program would wait for a menu that never comes.
    program.emplace(fmt::format("QT_QPA_PLATFORM=offscreen '{}' --home '{}' 2>'{}'", RQAU_PROGRAM,
                                home, folder.file("said")));
    ASSERT_TRUE(eventually([&] { return program->exit_code().has_value(); }));
    EXPECT_EQ(program->exit_code(), 3);
    EXPECT_THAT(os::read_file(folder.file("said")), testing::HasSubstr("no conoce al usuario"));
}

TEST_F(MenuScreenTest, SaysInAWindowThatACompanyOnANetworkFolderIsRefused) {
    // The value reads kind, subtype and folder, parted by colons; the subtype is blank here, and
    // the message below names this kind NFS.
    launch(RQAU_FILE_SYSTEM_SEAM, fmt::format("RQAU_TEST_FILE_SYSTEM='0x6969::{}'", home));
    ASSERT_TRUE(appears("Empresa en una carpeta de red"));
    EXPECT_TRUE(window(kMenu).empty());
    user("key Return");
    ASSERT_TRUE(eventually([&] { return program->exit_code().has_value(); }));
    EXPECT_EQ(program->exit_code(), 3);
    EXPECT_THAT(os::read_file(folder.file("said")),
                testing::HasSubstr(file_of("01") + ": está en una carpeta de red (NFS)."));
    // SQLite makes these files beside a database that it works on, so their absence shows that the
    // refusal came first.
    for (const char* beside : {"-wal", "-shm", "-journal"}) {
        EXPECT_FALSE(os::file_exists(file_of("01") + beside)) << beside;
    }
}

}  // namespace
}  // namespace rqau::test
