// The real program on a virtual screen, worked with keys and mouse as a user would. What it did is
// read from which windows are on the screen.
#include <fmt/core.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "platform/os/settings.h"
#include "program_test.h"
#include "support/other_program.h"

namespace rqau::test {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kMenu = "Procesos Auxiliares";
constexpr std::string_view kEquivalences = ".*Equivalen.*";
constexpr std::string_view kNotInstalled = "No instalado";

// Only a fault runs into the limit. With five programs ready to run on each processor, under
// AddressSanitizer, a window took up to 4 s to appear and the screen up to 0.7 s to settle.
bool eventually(const std::function<bool()>& holds) {
    const auto limit = std::chrono::steady_clock::now() + 60s;
    while (!holds()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

struct Box {
    int left, right, top, bottom;
};

// Where the screen, an X window dump of 32-bit pixels, has the orange of the menu's selected row.
// Finding it so keeps the mouse independent of fonts and layout.
std::optional<Box> highlighted_row(std::string_view dump) {
    const auto field = [&](int index) {
        int value = 0;
        for (unsigned char byte : dump.substr(index * 4, 4)) value = value * 256 + byte;
        return value;
    };
    const int height = field(5);
    const int line_bytes = field(12);
    const int pixels_start = field(0) + field(19) * 12;  // after the header and the colour map
    std::optional<Box> box;
    for (int y = 0; y < height; ++y) {
        const std::string_view line = dump.substr(pixels_start + y * line_bytes, line_bytes);
        constexpr std::string_view kOrange = "\x2F\xAA\xFB";  // blue, green, red
        if (line.find(kOrange) == line.npos) continue;
        if (!box) box = {int(line.find(kOrange) / 4), int(line.rfind(kOrange) / 4), y, y};
        box->bottom = y;
    }
    return box;
}

// A shell command that runs beside the test, and no longer than it.
class Background {
public:
    explicit Background(const std::string& command) : pid_(::fork()) {
        if (pid_ != 0) return;
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::execlp("sh", "sh", "-c", ("exec env " + command).c_str(), nullptr);
        ::_exit(127);
    }
    ~Background() {
        if (exit_code()) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }

    // Nothing while it runs.
    std::optional<int> exit_code() {
        if (int status = 0; !code_ && ::waitpid(pid_, &status, WNOHANG) == pid_) {
            code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return code_;
    }

    // Whether all its threads wait for something. One that a loaded machine keeps waiting for a
    // processor or a disk does not.
    bool asleep() const {
        std::error_code gone;
        for (const auto& thread :
             std::filesystem::directory_iterator(fmt::format("/proc/{}/task", pid_), gone)) {
            std::string status;
            std::getline(std::ifstream(thread.path() / "stat"), status);
            if (contains(status, ") R") || contains(status, ") D")) return false;
        }
        return true;
    }

private:
    pid_t pid_;
    std::optional<int> code_;
};

class MenuScreenTest : public ProgramTest {
protected:
    void SetUp() override {
        succeeds("init");
        const std::string number = folder.file("display");
        screen_.emplace(fmt::format(
            "Xvfb -displayfd 1 -noreset -r -screen 0 1280x900x24 -fbdir '{}' >'{}' 2>/dev/null",
            folder.path(), number));
        ASSERT_TRUE(eventually(
            [&] { return os::file_exists(number) && os::read_file(number).ends_with('\n'); }));
        display_ = "DISPLAY=:" + split(os::read_file(number), '\n').front();

        // Bound to a mouse button, the window manager holds every press in a window until it
        // has focused and raised it; on a busy machine the second press of a double click then
        // now and then never reached the program. The test gives windows the keyboard itself.
        const std::string settings = folder.file("rc.xml");
        os::write_file(settings,
                       "<openbox_config xmlns='http://openbox.org/3.4/rc'>"
                       "<mouse/></openbox_config>\n");
        const std::string ready = folder.file("managed");
        manager_.emplace(
            fmt::format("{} openbox --config-file '{}' --startup 'touch {}' "
                        ">/dev/null 2>&1",
                        display_, settings, ready));
        ASSERT_TRUE(eventually([&] { return os::file_exists(ready); }));
    }

    void start_program() {
        launch(RQAU_PROGRAM);
        ASSERT_TRUE(appears(kMenu));
    }
    // `variables` are put before it ("NAME=value ...").
    void launch(std::string_view path, std::string_view variables = {}) {
        program.emplace(fmt::format("{} QT_QPA_PLATFORM=xcb {} '{}' --home '{}' 2>'{}'", display_,
                                    variables, path, home, folder.file("said")));
    }

    // The id of the visible window whose title fits the pattern, or "".
    std::string window(std::string_view title) {
        const std::string found = output_of(fmt::format(
            "{} xdotool search --onlyvisible --name '^{}$' 2>/dev/null; true", display_, title));
        return split(found, '\n').front();
    }
    // Waits for it, and gives it the keyboard.
    bool appears(std::string_view title) {
        std::string id;
        if (!eventually([&] { return !(id = window(title)).empty(); })) return false;
        settle();
        user("windowactivate --sync " + id);
        return true;
    }
    bool goes(std::string_view title) {
        return eventually([&] { return window(title).empty(); });
    }

    // As a person does, waits for the screen to stop changing, however long that takes.
    void settle() {
        int quiet = 0;
        EXPECT_TRUE(eventually([&] {
            quiet = program->asleep() && manager_->asleep() && screen_->asleep() ? quiet + 1 : 0;
            return quiet == 4;
        }));
    }
    void user(std::string_view action) {
        output_of(fmt::format("{} xdotool {}", display_, action));
        settle();
    }
    // On the tree's highlighted row, or so many rows below it.
    void click_row(int below, int times) {
        std::this_thread::sleep_for(450ms);  // or the last click and this would be a double one
        std::optional<Box> row;
        ASSERT_TRUE(eventually([&] {
            row = highlighted_row(os::read_file(folder.file("Xvfb_screen0")));
            return row.has_value();
        }));
        const int height = row->bottom - row->top + 1;
        user(fmt::format("mousemove {} {} click --repeat {} --delay 1 1",
                         (row->left + row->right) / 2, row->top + height * below + height / 2,
                         times));
    }

private:
    std::string display_;
    std::optional<Background> screen_;
    std::optional<Background> manager_;

protected:
    std::optional<Background> program;  // last, so that it goes before its screen
};

TEST_F(MenuScreenTest, ExpandsLaunchesHidesAndReturns) {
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
    click_row(0, 1);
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
    const auto search = [&](std::string_view text) {
        user("key alt+b ctrl+a");
        user(fmt::format("type '{}'", text));
        user("key Return");
    };
    search("nada de esto");
    ASSERT_TRUE(appears("Search results"));
    user("key Escape");
    ASSERT_TRUE(appears(kMenu));

    search("conceptos  equiv");
    click_row(0, 2);
    ASSERT_TRUE(appears(kEquivalences));

    ASSERT_TRUE(appears(kMenu));
    user("key alt+F4");
    ASSERT_TRUE(goes(kMenu));
    ASSERT_TRUE(appears(kEquivalences));
    user("key Escape");
    ASSERT_TRUE(eventually([&] { return program->exit_code().has_value(); }));
    EXPECT_EQ(program->exit_code(), 0);
}

TEST_F(MenuScreenTest, AnUnknownUserGetsNoWindow) {
    db::Connection(file_of("01")).execute("DELETE FROM SEGUSR");
    program.emplace(fmt::format("QT_QPA_PLATFORM=offscreen '{}' --home '{}' 2>'{}'", RQAU_PROGRAM,
                                home, folder.file("said")));
    ASSERT_TRUE(eventually([&] { return program->exit_code().has_value(); }));
    EXPECT_EQ(program->exit_code(), 3);
    EXPECT_THAT(os::read_file(folder.file("said")), testing::HasSubstr("no conoce al usuario"));
}

TEST_F(MenuScreenTest, SaysInAWindowThatACompanyOnANetworkFolderIsRefused) {
    launch(RQAU_FILE_SYSTEM_SEAM, fmt::format("RQAU_TEST_FILE_SYSTEM='0x6969::{}'", home));
    ASSERT_TRUE(appears("Empresa en una carpeta de red"));
    EXPECT_TRUE(window(kMenu).empty());
    user("key Return");
    ASSERT_TRUE(eventually([&] { return program->exit_code().has_value(); }));
    EXPECT_EQ(program->exit_code(), 3);
    EXPECT_THAT(os::read_file(folder.file("said")),
                testing::HasSubstr(file_of("01") + ": está en una carpeta de red (NFS)."));
    for (const char* beside : {"-wal", "-shm", "-journal"}) {
        EXPECT_FALSE(os::file_exists(file_of("01") + beside)) << beside;
    }
}

}  // namespace
}  // namespace rqau::test
