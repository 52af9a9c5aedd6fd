// The calls that the parts of the file layer share. Not for its callers, who include
// platform/os/file.h.
#pragma once

#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/os/disk_watch.h"
#include "platform/os/error.h"

namespace rqau::os {

inline constexpr std::size_t kBlock = 64 * 1024;
inline constexpr std::string_view kRead = "leer el archivo";
inline constexpr std::string_view kWrite = "escribir el archivo";

[[noreturn]] void fail(std::string_view action, const std::string& path, int code = errno);

int open_file(const std::string& path, int flags, std::string_view action);

struct Closer {
    int descriptor;
    ~Closer();
};

// Tells the watch of the disk, if there is one.
void tell(const DiskChange& change);

// False for a device, or a file system that has nothing to sync (EINVAL).
bool sync_descriptor(int descriptor, const std::string& path);
void sync_data(int descriptor, const std::string& path);
// A folder that may be written but not read cannot be synced, and that is no failure to write.
void sync_name(const std::string& path);

}  // namespace rqau::os
