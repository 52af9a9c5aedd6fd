// The locks that a process holds, as the kernel lists them.
#pragma once

#include <fmt/core.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace rqau::test {

// "POSIX READ fe:00:1234 128 128", once each. The kernel's list, read while other processes take
// and drop theirs, may repeat or leave out a line; it is read until two readings agree. Waiters,
// shown with "->", hold nothing and are left out.
inline std::set<std::string> process_locks(pid_t process = ::getpid()) {
    const std::string pid = std::to_string(process);
    const auto read = [&] {
        std::set<std::string> held;
        std::ifstream list("/proc/locks");
        for (std::string line; std::getline(list, line);) {
            std::istringstream fields(line);
            std::string number, kind, advisory, mode, owner, file, start, end;
            fields >> number >> kind >> advisory >> mode >> owner >> file >> start >> end;
            if (owner == pid)
                held.insert(fmt::format("{} {} {} {} {}", kind, mode, file, start, end));
        }
        return held;
    };
    std::set<std::string> last = read();
    for (int reading = 0; reading < 100; ++reading) {
        std::set<std::string> next = read();
        if (next == last) break;
        last = std::move(next);
    }
    return last;
}

}  // namespace rqau::test
