// Work done by another process, as by a second clerk's program.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace rqau::test {

// Forks, and gives the child's id. The child exits with 0, or with 1 if `body` throws. It must
// open connections of its own; an SQLite file must not be open here, or its locks would not hold.
inline pid_t in_other_process(const std::function<void()>& body) {
    const pid_t child = fork();
    if (child != 0) return child;
    try {
        body();
    } catch (...) {
        _exit(1);
    }
    _exit(0);
}

// Waits for the child; as waitpid gives it.
inline int status_of(pid_t child) {
    int status = -1;
    waitpid(child, &status, 0);
    return status;
}

}  // namespace rqau::test
