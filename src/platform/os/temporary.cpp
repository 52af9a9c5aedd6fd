/*
 * Makes temporary entries from a name pattern, in the caller's folder or else in TMPDIR, or /tmp
 * when that is unset or no folder. The system fills in the X's in the string itself and creates
 * the entry in the same call, so no other process can take the name in between.
 */
#include "platform/os/temporary.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/os/file_calls.h"
#include "platform/values/text.h"

namespace rqau::os {
namespace {

std::string temporary_pattern(std::string_view folder) {
    if (is_blank(folder)) {
        const char* chosen = std::getenv("TMPDIR");
        folder = chosen && folder_exists(chosen) ? chosen : "/tmp";
    }
    return native_path(join_path(folder, "rqau-XXXXXX"));
}

}  // namespace

TemporaryFolder::TemporaryFolder() : path_(temporary_pattern({})) {
    if (::mkdtemp(path_.data()) == nullptr) fail("crear la carpeta", path_);
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    // A destructor must not throw, so what cannot be removed stays.
    std::filesystem::remove_all(path_, ignored);
}

std::string create_temporary_file(std::string_view suffix, std::string_view folder) {
    std::string path = temporary_pattern(folder).append(suffix);
    // The suffix's length tells where the X's end: 4 for "rqau-XXXXXX.pdf".
    const int descriptor = ::mkostemps(path.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (descriptor < 0) fail(kWrite, path);
    ::close(descriptor);
    return path;
}

}  // namespace rqau::os
