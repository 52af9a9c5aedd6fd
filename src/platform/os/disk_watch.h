// What the file layer's writers do to the disk, for a test to watch.
#pragma once

#include <string_view>

namespace rqau::os {

// What the file layer's writers do to the disk, told as each call succeeds, so that a test can
// replay it as a power cut would leave it. A file is known by its descriptor from the time it is
// opened until it is closed, whatever its name becomes meanwhile: what is written, truncated or
// synced names no path.
struct DiskChange {
    enum class Kind {
        opened,         // `path` as `descriptor`, made if there was none
        wrote,          // `bytes`, at the file's end
        truncated,      // to `length`
        synced,         // the file's data and size, not its name
        renamed,        // `path` to `to`, which it replaces
        removed,        // the name `path`
        folder_synced,  // the names in the folder `path`
    };
    Kind kind;
    int descriptor = -1;
    std::string_view path;
    std::string_view to;
    std::string_view bytes;
    long long length = 0;
};

// Called on the thread that made the call, at once; a watch only takes note.
class DiskWatch {
public:
    virtual void saw(const DiskChange& change) = 0;

protected:
    ~DiskWatch() = default;
};

// One watch for the whole process, or none (null), as it is when no test sets one. It must
// outlive every call that it may be told of.
void watch_disk(DiskWatch* watch);

// Sets the watch while it lives. As a watch's last member, it sets it once the rest is made, and
// takes it away before any of it goes.
class DiskWatching {
public:
    explicit DiskWatching(DiskWatch& watch) { watch_disk(&watch); }
    ~DiskWatching() { watch_disk(nullptr); }
    DiskWatching(const DiskWatching&) = delete;
    DiskWatching& operator=(const DiskWatching&) = delete;
};

}  // namespace rqau::os
