#include "platform/os/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os/company_files.h"
#include "platform/os/error.h"
#include "platform/os/path.h"

namespace rqau::os {
namespace {

constexpr std::string_view kOpen = "abrir";

bool same_file(int descriptor, const std::string& name) {
    struct stat held {};
    struct stat named {};
    return ::fstat(descriptor, &held) == 0 && ::stat(name.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Locked, and still the file at `name`. -1, with errno, when there is none to open. A failure
// names `shown`, the file that the user knows of.
int lock_file(const std::string& name, int flags, const std::string& shown) {
    for (;;) {
        const int descriptor = ::open(name.c_str(), flags | O_CLOEXEC, 0666);
        if (descriptor < 0) return -1;
        if (FileLock::at_moment != nullptr) FileLock::at_moment(FileLock::Moment::opened, name);
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            const int code = errno;
            ::close(descriptor);
            if (code == EWOULDBLOCK)
                throw Error(kOpen, shown, code, "otro proceso lo está escribiendo");
            throw Error(kOpen, shown, code);
        }
        if (same_file(descriptor, name)) return descriptor;
        // Replaced, or taken away, between the opening and the lock.
        ::close(descriptor);
    }
}

bool missing(const std::string& name) {
    struct stat status {};
    return ::stat(name.c_str(), &status) != 0 && errno == ENOENT;
}

}  // namespace

FileLock::FileLock(std::string_view path, IfMissing if_missing) {
    const std::string name = native_path(path);
    // Its descriptor's closing would drop SQLite's locks on a database.
    refuse_guarded(name, Access::write);
    for (;;) {
        descriptor_ =
            lock_file(name, O_WRONLY | (if_missing == IfMissing::create ? O_CREAT : 0), name);
        if (descriptor_ >= 0) return;
        if (errno != ENOENT || if_missing != IfMissing::beside) throw Error(kOpen, name, errno);

        // Opened for writing where it may be, since a network file system locks only such files;
        // one left behind by another user's run that died is only read, so that it does not stop
        // this one. A failure to make it names it, since that is the file to see to.
        beside_ = name + ".lock";
        descriptor_ = lock_file(beside_, O_RDWR | O_CREAT, name);
        if (descriptor_ < 0 && errno == EACCES)
            descriptor_ = lock_file(beside_, O_RDONLY | O_CREAT, name);
        if (descriptor_ < 0) throw Error(kOpen, beside_, errno);
        if (at_moment != nullptr) at_moment(Moment::locked_beside, name);
        // Made meanwhile by a writer that found it there no more than this one did.
        if (missing(name)) return;
        release();
    }
}

FileLock::~FileLock() {
    release();
}

// The lock file goes while it is still locked: whoever opened it meanwhile finds, once it has the
// lock, that it is no longer the one at its name.
void FileLock::release() {
    if (!beside_.empty()) {
        ::unlink(beside_.c_str());
        if (at_moment != nullptr) at_moment(Moment::let_go_beside, beside_);
    }
    beside_.clear();
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
}

}  // namespace rqau::os
