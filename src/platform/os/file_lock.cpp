#include "platform/os/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os/error.h"
#include "platform/os/path.h"

namespace rqau::os {

FileLock::FileLock(std::string_view path, IfMissing if_missing) {
    const std::string name = native_path(path);
    const int flags = O_WRONLY | O_CLOEXEC | (if_missing == IfMissing::create ? O_CREAT : 0);
    descriptor_ = ::open(name.c_str(), flags, 0666);
    if (descriptor_ < 0) throw Error("abrir", name, errno);
    if (::flock(descriptor_, LOCK_EX | LOCK_NB) == 0) return;

    const int code = errno;
    ::close(descriptor_);
    if (code == EWOULDBLOCK) throw Error("abrir", name, code, "otro proceso lo está escribiendo");
    throw Error("abrir", name, code);
}

FileLock::~FileLock() {
    ::close(descriptor_);
}

}  // namespace rqau::os
