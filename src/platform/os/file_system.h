// Which file system holds a file, and whether it lies on another machine. A company file works
// with a write-ahead log whose shared memory and locks hold only among the processes of one
// machine, so one on a network folder is refused before anything opens it:
//
//     os::refuse_network_file_system(path);  // throws os::OnNetwork
//     sqlite3_open_v2(path.c_str(), ...);
//
// A path that does not exist yet is judged by the nearest folder above it that does. A local disk,
// memory (tmpfs) and any file system that is not known to reach another machine pass.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "platform/os/error.h"

namespace rqau::os {

// What the system tells of a file system.
struct FileSystemType {
    unsigned long magic = 0;  // statfs's f_type
    std::string subtype;  // a FUSE file system's own name in the mount table ("sshfs"), else blank
};

// The kind of network file system that holds the path, as a user knows it ("NFS", "CIFS",
// "sshfs"), or nothing for one of this machine. Throws Error when the system cannot tell.
std::optional<std::string> network_file_system_of(std::string_view path);

// A company file on a network folder; what() says why it is refused and the two ways on.
class OnNetwork : public Error {
public:
    OnNetwork(std::string path, std::string kind);

    const std::string& kind() const { return kind_; }

private:
    std::string kind_;
};

// The FUSE subtype ("sshfs" of "fuse.sshfs") that a mount table written as /proc/self/mountinfo
// gives for the device ("0:44"), or blank for a mount of another type or none.
std::string fuse_subtype_in(std::istream& mount_table, std::string_view device);

// Throws OnNetwork for a path on a network file system, and Error when the system cannot tell.
void refuse_network_file_system(std::string_view path);

// Answers in place of the system for the paths that it gives a type for: the file or folder that
// was examined, as given or made from the path by taking off its last names. None outside tests.
inline std::optional<FileSystemType> (*file_system_seam)(const std::string& examined) = nullptr;

}  // namespace rqau::os
