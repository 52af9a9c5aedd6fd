// Temporary folders and files.
#pragma once

#include <string>
#include <string_view>

#include "platform/os/path.h"

namespace rqau::os {

// A new, empty folder in the system's temporary one, which only this user can enter. It is removed,
// with all that it holds, when the object ends.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(std::string_view name) const { return join_path(path_, name); }

private:
    std::string path_;
};

// Makes an empty file that only this user can read, under a new name that ends in `suffix`, in
// `folder` or else the system's temporary one. Gives its path; the caller removes it.
std::string create_temporary_file(std::string_view suffix = {}, std::string_view folder = {});

}  // namespace rqau::os
