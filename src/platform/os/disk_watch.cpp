/*
 * An atomic pointer holds the one watch: watch_disk() stores it with release, tell() loads it with
 * acquire and so sees it fully made.
 */
#include "platform/os/disk_watch.h"

#include <atomic>

#include "platform/os/file_calls.h"

namespace rqau::os {
namespace {

std::atomic<DiskWatch*>& the_watch() {
    static std::atomic<DiskWatch*> watch = nullptr;
    return watch;
}

}  // namespace

void tell(const DiskChange& change) {
    if (DiskWatch* watch = the_watch().load(std::memory_order_acquire)) watch->saw(change);
}

void watch_disk(DiskWatch* watch) {
    the_watch().store(watch, std::memory_order_release);
}

}  // namespace rqau::os
