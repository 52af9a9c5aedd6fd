/*
 * Runs a shell command for a test and returns everything it printed.
 */
#include "support/other_program.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace rqau::test {

std::string output_of(const std::string& command) {
    std::string output;
    // The braces send errors of the whole command to the pipe; the newline ends its last line.
    FILE* pipe = popen(("{ " + command + "\n} 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return output;
    }
    for (int byte = 0; (byte = std::fgetc(pipe)) != EOF;) output += static_cast<char>(byte);
    EXPECT_EQ(pclose(pipe), 0) << command << "\n" << output;
    return output;
}

}  // namespace rqau::test
