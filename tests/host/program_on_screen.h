// The real program on a virtual screen, worked with keys and mouse as a user would. What it did is
// read from which windows are on the screen.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "program_test.h"
#include "support/virtual_screen.h"

namespace rqau::test {

// The title of the program's menu, which every test of the real program starts from.
constexpr std::string_view kMenu = "Procesos Auxiliares";

class ProgramOnScreen : public ProgramTest {
protected:
    // A screen of its own, with a window manager on it. A fixture calls it from SetUp, once the
    // home folder is made.
    void open_screen();
    void start_program();
    // Starts the program at `path` on the screen, with `variables` before it ("NAME=value ..."),
    // and what it writes to its standard error in the file "said" of the test's folder.
    void launch(std::string_view path, std::string_view variables = {});

    // The id of the visible window whose title fits the pattern, or "".
    std::string window(std::string_view title);
    // How many visible windows have a title that fits it.
    int count(std::string_view title);
    // Waits for it, and gives it the keyboard.
    bool appears(std::string_view title);
    bool goes(std::string_view title);
    // Waits for it, as `appears` does, but fails at once if the program halts instead.
    bool shows(std::string_view title);
    // The titles of the visible windows, for a failure's message.
    std::string titles();

    // As a person does, waits for the screen to stop changing, however long that takes.
    void settle();
    void user(std::string_view action);
    // On the tree's highlighted row, or so many rows below it.
    void click_row(int below, int times);
    // Highlights the menu's next row that holds `words`, from the beginning if none follows.
    void search(std::string_view words);
    // Starts the row that the search finds, and waits for its window.
    void open(std::string_view words, std::string_view title);

private:
    // Their ids, one a line.
    std::string windows(std::string_view title);

    std::string display_;
    std::optional<VirtualScreen> screen_;
    std::optional<Background> manager_;

protected:
    std::optional<Background> program;  // last, so that it goes before its screen
};

}  // namespace rqau::test
