#include "program_on_screen.h"

#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/values/text.h"
#include "support/other_program.h"

namespace rqau::test {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kHalt = "Proceso detenido";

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

}  // namespace

void ProgramOnScreen::open_screen() {
    screen_.emplace(folder.path());
    ASSERT_FALSE(screen_->display().empty());
    display_ = "DISPLAY=" + screen_->display();

    // Bound to a mouse button, the window manager holds every press in a window until it has
    // focused and raised it; on a busy machine the second press of a double click then now and
    // then never reached the program. The test gives windows the keyboard itself.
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

void ProgramOnScreen::start_program() {
    launch(RQAU_PROGRAM);
    ASSERT_TRUE(appears(kMenu));
}

void ProgramOnScreen::launch(std::string_view path, std::string_view variables) {
    program.emplace(fmt::format("{} QT_QPA_PLATFORM=xcb {} '{}' --home '{}' 2>'{}'", display_,
                                variables, path, home, folder.file("said")));
}

std::string ProgramOnScreen::window(std::string_view title) {
    return split(windows(title), '\n').front();
}

int ProgramOnScreen::count(std::string_view title) {
    const std::string found = windows(title);
    return static_cast<int>(std::ranges::count(found, '\n'));
}

std::string ProgramOnScreen::windows(std::string_view title) {
    return output_of(fmt::format("{} xdotool search --onlyvisible --name '^{}$' 2>/dev/null; true",
                                 display_, title));
}

bool ProgramOnScreen::appears(std::string_view title) {
    std::string id;
    if (!eventually([&] { return !(id = window(title)).empty(); })) return false;
    settle();
    user("windowactivate --sync " + id);
    return true;
}

bool ProgramOnScreen::goes(std::string_view title) {
    return eventually([&] { return window(title).empty(); });
}

bool ProgramOnScreen::shows(std::string_view title) {
    EXPECT_TRUE(eventually([&] { return !window(title).empty() || !window(kHalt).empty(); }));
    if (!window(kHalt).empty()) {
        ADD_FAILURE() << "the program halts where " << title << " was to be";
        return false;
    }
    return appears(title);
}

std::string ProgramOnScreen::titles() {
    return output_of(fmt::format(
        "{} xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | sort -u; true",
        display_));
}

void ProgramOnScreen::settle() {
    int quiet = 0;
    EXPECT_TRUE(eventually([&] {
        quiet =
            program->asleep() && manager_->asleep() && screen_->server().asleep() ? quiet + 1 : 0;
        return quiet == 4;
    }));
}

void ProgramOnScreen::user(std::string_view action) {
    output_of(fmt::format("{} xdotool {}", display_, action));
    settle();
}

void ProgramOnScreen::click_row(int below, int times) {
    std::this_thread::sleep_for(450ms);  // or the last click and this would be a double one
    std::optional<Box> row;
    ASSERT_TRUE(eventually([&] {
        row = highlighted_row(os::read_file(folder.file("Xvfb_screen0")));
        return row.has_value();
    }));
    const int height = row->bottom - row->top + 1;
    user(fmt::format("mousemove {} {} click --repeat {} --delay 1 1", (row->left + row->right) / 2,
                     row->top + height * below + height / 2, times));
}

void ProgramOnScreen::search(std::string_view words) {
    ASSERT_TRUE(appears(kMenu));
    user("key alt+b ctrl+a");
    user(fmt::format("type '{}'", words));
    user("key Return");
    if (!window("Search results").empty()) user("key Return");  // "Sí", from the beginning
}

void ProgramOnScreen::open(std::string_view words, std::string_view title) {
    ASSERT_NO_FATAL_FAILURE(search(words));
    ASSERT_NO_FATAL_FAILURE(click_row(0, 2));
    ASSERT_TRUE(shows(title)) << title << " does not open; on the screen:\n" << titles();
}

}  // namespace rqau::test
