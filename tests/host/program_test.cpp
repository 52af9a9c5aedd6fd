/*
 * Each run goes through the shell with its input and output in two files of the test's folder,
 * which the next run overwrites; what is read afterwards comes from the company's file through a
 * fresh connection.
 */
#include "program_test.h"

#include <fmt/core.h>
#include <sys/wait.h>

#include <cstdlib>

namespace rqau::test {

ProgramTest::Ended ProgramTest::rqau(std::string_view arguments, std::string_view input) {
    os::write_file(folder.file("input"), input);
    // Only the paths stand in quotes: `arguments` is split by the shell, so a value with spaces
    // needs quotes of its own.
    const std::string command = fmt::format(
        "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM {} '{}' --home '{}' {} <'{}' >'{}' "
        "2>&1",
        environment, program, home, arguments, folder.file("input"), folder.file("output"));
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, os::read_file(folder.file("output"))};
}

std::string ProgramTest::succeeds(std::string_view arguments) {
    const Ended ended = rqau(arguments);
    EXPECT_EQ(ended.code, 0) << "rqau " << arguments << "\n" << ended.output;
    return ended.output;
}

std::string ProgramTest::file_of(std::string_view code) const {
    return fmt::format("{}/empresa-{}.db", home, code);
}

RowList ProgramTest::query(std::string_view code, std::string_view sql) const {
    db::Connection connection(file_of(code));
    return test::query(connection, sql);
}

}  // namespace rqau::test
