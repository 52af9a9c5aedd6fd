// Keeping a second writer away from a file.
#pragma once

#include <string_view>

namespace rqau::os {

// While it lives, nobody else, in this process or another, gets a FileLock on that file. Readers,
// and programs that ask for no lock, are not held back.
class FileLock {
public:
    enum class IfMissing { fail, create };

    // Never waits: throws Error when the file is taken or cannot be opened for writing.
    FileLock(std::string_view path, IfMissing if_missing);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int descriptor_;
};

}  // namespace rqau::os
