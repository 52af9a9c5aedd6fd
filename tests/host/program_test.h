// The fixture of tests that run the real `rqau` program, in a home folder of its own.
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <string_view>

#include "platform/os/file.h"
#include "support/rows.h"

namespace rqau::test {

class ProgramTest : public testing::Test {
protected:
    struct Ended {
        int code;
        std::string output;  // standard output and standard error
    };

    // With no display. `arguments` are as a shell takes them, and `input` is the standard input.
    Ended rqau(std::string_view arguments, std::string_view input = {});
    // The same for a command that must end well; gives what it printed.
    std::string succeeds(std::string_view arguments);

    // The file of a company that `rqau init` made.
    std::string file_of(std::string_view code) const;
    RowList query(std::string_view code, std::string_view sql) const;

    // The program that rqau() runs, and variables put before it ("NAME=value ...").
    std::string program = RQAU_PROGRAM;
    std::string environment;

    os::TemporaryFolder folder;
    const std::string home = folder.file("casa de ñ");  // `init` creates it
};

}  // namespace rqau::test
