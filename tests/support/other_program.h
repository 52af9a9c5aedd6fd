// Has another program read what we wrote.
#pragma once

#include <string>

namespace rqau::test {

// What the shell command prints, errors included. The test fails when the command does.
std::string output_of(const std::string& command);

}  // namespace rqau::test
