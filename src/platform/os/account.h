// The account of the operating system under which the program runs.
#pragma once

#include <string>

namespace rqau::os {

// From the system's accounts and never from the environment, since rights hang on it. An account
// without a name gives its number.
std::string user_name();

// Where this user's programs keep their data: $XDG_DATA_HOME, or else ~/.local/share. It may not
// exist yet.
std::string user_data_folder();

}  // namespace rqau::os
