// Keeping a second writer away from a file.
#pragma once

#include <string>
#include <string_view>

namespace rqau::os {

// While it lives, nobody else, in this process or another, gets a FileLock on that file. Readers,
// and programs that ask for no lock, are not held back.
//
// The lock is on the file that stands at the path once it is taken: one that a replacement has
// taken the place of meanwhile is let go, and the new one locked, so that a file written by
// replacement keeps its second writer out too.
class FileLock {
public:
    enum class IfMissing {
        fail,
        create,
        // Makes no file at the path, so that a process that dies before writing one leaves none:
        // the lock is taken on a file beside it, the name with ".lock" added, which goes with the
        // lock. Whoever finds the file missing is held back by that one.
        beside,
    };

    // Never waits: throws Error when the file is taken or cannot be opened for writing.
    FileLock(std::string_view path, IfMissing if_missing);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // The moments at which another process may change what stands at a path that is being locked
    // or let go: a file just opened and not yet locked, the lock file locked while the file was
    // missing, and the lock file taken away but still locked.
    enum class Moment { opened, locked_beside, let_go_beside };
    // Called at each of them with the path concerned, so that a test can make that change then.
    // None outside tests.
    static inline void (*at_moment)(Moment moment, const std::string& path) = nullptr;

private:
    void release();

    int descriptor_ = -1;
    std::string beside_;  // the lock file, when the file was missing
};

}  // namespace rqau::os
