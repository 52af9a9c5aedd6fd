#include "round_trips.h"

#include <sys/socket.h>

#include <atomic>

namespace {
std::atomic<long long> sends = 0;
}

// Takes the place of the C library's, for every library of the process.
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" ssize_t send(int socket, const void* bytes, size_t size, int flags) {
    ++sends;
    return sendto(socket, bytes, size, flags, nullptr, 0);
}

long long rqau::bench::round_trips() {
    return sends;
}
