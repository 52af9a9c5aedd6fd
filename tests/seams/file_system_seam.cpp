// Linked into a copy of the `rqau` program that only the tests build and run, never into `rqau`
// itself: it plays another file system under one folder, for the tests of what the program does
// with a company file on a network folder. The variable
//
//     RQAU_TEST_FILE_SYSTEM=MAGIC:SUBTYPE:FOLDER      e.g. 0x6969::/tmp/x/red,
//     0x65735546:sshfs:/tmp/x/red
//
// gives the statfs type (and FUSE subtype, which may be blank) of FOLDER and of all below it.
#include <cstdlib>
#include <string>

#include "platform/os/file_system.h"

namespace {

struct Played {
    rqau::os::FileSystemType type;
    std::string folder;
};

Played played;

std::optional<rqau::os::FileSystemType> answer(const std::string& examined) {
    const bool below = examined == played.folder || examined.starts_with(played.folder + '/');
    return below ? std::optional(played.type) : std::nullopt;
}

const bool installed = [] {
    const char* given = std::getenv("RQAU_TEST_FILE_SYSTEM");
    if (given == nullptr) return false;
    const std::string text = given;
    const std::size_t first = text.find(':');
    const std::size_t second = text.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos) std::abort();
    played.type.magic = std::stoul(text.substr(0, first), nullptr, 16);
    played.type.subtype = text.substr(first + 1, second - first - 1);
    played.folder = text.substr(second + 1);
    rqau::os::file_system_seam = answer;
    return true;
}();

}  // namespace
