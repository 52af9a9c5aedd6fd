// Plays another file system under one folder while it lives, in place of what the system says of
// it: a network folder on a machine that has none. The paths that were examined are kept.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/os/file_system.h"

namespace rqau::test {

struct FileSystemKind {
    const char* name;  // as a refusal names it, and a test's name
    bool network;
    unsigned long magic;
    const char* subtype = "";
};

inline constexpr unsigned long kFuseMagic = 0x65735546;

// Each network file system that a company file is refused on, and a few that it is not.
inline constexpr FileSystemKind kNetworkKinds[] = {
    {"NFS", true, 0x6969},
    {"SMB", true, 0x517B},
    {"CIFS", true, 0xFF534D42},
    {"SMB2", true, 0xFE534D42},
    {"sshfs", true, kFuseMagic, "sshfs"},
    {"gvfsd-fuse", true, kFuseMagic,
     "gvfsd-fuse"},  // a share that the desktop's file manager opened
};
inline constexpr FileSystemKind kLocalKinds[] = {
    {"ext4", false, 0xEF53},
    {"tmpfs", false, 0x01021994},
    {"v9fs", false, 0x01021997},  // a virtual machine's or Windows' own disks
    {"ntfs_3g", false, kFuseMagic, "ntfs-3g"},
    {"fuse", false, kFuseMagic, ""},
};

// A test's name takes no '-'.
inline std::string name_of_kind(const testing::TestParamInfo<FileSystemKind>& info) {
    std::string name = info.param.name;
    std::ranges::replace(name, '-', '_');
    return name;
}

// The names in a folder, sorted: what a refusal left beside a company file.
inline std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename());
    }
    std::ranges::sort(names);
    return names;
}

class PlayedFileSystem {
public:
    PlayedFileSystem(std::string folder, const FileSystemKind& kind)
        : folder_(std::move(folder)), type_{kind.magic, kind.subtype} {
        current_ = this;
        os::file_system_seam = &answer;
    }
    ~PlayedFileSystem() {
        os::file_system_seam = nullptr;
        current_ = nullptr;
    }
    PlayedFileSystem(const PlayedFileSystem&) = delete;
    PlayedFileSystem& operator=(const PlayedFileSystem&) = delete;

    const std::vector<std::string>& examined() const { return examined_; }

private:
    static std::optional<os::FileSystemType> answer(const std::string& examined) {
        PlayedFileSystem& self = *current_;
        self.examined_.push_back(examined);
        const bool below = examined == self.folder_ || examined.starts_with(self.folder_ + '/');
        return below ? std::optional(self.type_) : std::nullopt;
    }

    static inline PlayedFileSystem* current_ = nullptr;
    std::string folder_;
    os::FileSystemType type_;
    std::vector<std::string> examined_;
};

}  // namespace rqau::test
