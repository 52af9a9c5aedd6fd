/*
 * Wraps POSIX calls so that their failures are thrown as Error, and tells the watch of a sync only
 * after it has succeeded.
 */
#include "platform/os/file_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/os/path.h"

namespace rqau::os {

[[noreturn]] void fail(std::string_view action, const std::string& path, int code) {
    throw Error(action, path, code);
}

int open_file(const std::string& path, int flags, std::string_view action) {
    const int descriptor = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (descriptor < 0) fail(action, path);
    return descriptor;
}

Closer::~Closer() {
    ::close(descriptor);
}

bool sync_descriptor(int descriptor, const std::string& path) {
    if (::fsync(descriptor) == 0) return true;
    // EINVAL means that the descriptor, such as a pipe's, cannot be synced: the caller gets false.
    if (errno != EINVAL) fail(kWrite, path);
    return false;
}

void sync_data(int descriptor, const std::string& path) {
    if (sync_descriptor(descriptor, path)) {
        tell({.kind = DiskChange::Kind::synced, .descriptor = descriptor});
    }
}

void sync_name(const std::string& path) {
    const std::string folder = folder_of(path);
    // A name is an entry in its folder, so the folder itself is synced; if it cannot be opened,
    // this is skipped without an error.
    const Closer opened{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (opened.descriptor >= 0 && sync_descriptor(opened.descriptor, path)) {
        tell({.kind = DiskChange::Kind::folder_synced, .path = folder});
    }
}

}  // namespace rqau::os
