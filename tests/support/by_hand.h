// A file read or written as another program would, past the file layer and what it refuses: a
// test that damages a database, or edits the settings as a user would with a text editor.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace rqau::test {

inline std::string read_by_hand(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// In place: the file keeps its identity.
inline void write_by_hand(const std::string& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace rqau::test
