// Opening a file with the program that the desktop associates with it.
#pragma once

#include <string_view>

namespace rqau {

class Context;

// Does not wait for the program. A failure is told to the user, not to the caller.
void ShellOpenFile(Context& ctx, std::string_view file_name);

}  // namespace rqau
