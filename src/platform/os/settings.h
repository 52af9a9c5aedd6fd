// Settings in an INI file (UTF-8). Sections and keys match in any case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rqau::os {

// Every call goes to the file, and a change is on disk when it returns, so threads and processes
// may share one file without losing each other's changes. A missing file holds no settings; any
// other failure is thrown as os::Error.
class Settings {
public:
    // The file becomes one of the program's own (os/company_files.h), which only these calls read
    // and only set() writes.
    explicit Settings(std::string_view path);

    const std::string& path() const { return path_; }

    // `otherwise` when the key is missing. Blanks around a value are not kept.
    std::string get(std::string_view section, std::string_view key,
                    std::string_view otherwise = {}) const;
    // `otherwise` also when the value is not a number.
    int get_int(std::string_view section, std::string_view key, int otherwise = 0) const;
    // In the order of the file.
    std::vector<std::string> sections() const;
    std::vector<std::string> keys(std::string_view section) const;

    // Refuses a name or value that would not be read back as given, such as one with a line break.
    void set(std::string_view section, std::string_view key, std::string_view value) const;

private:
    std::string path_;
};

}  // namespace rqau::os
