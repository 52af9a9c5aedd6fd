// Reading files. Text files are Windows-1252 with CR LF on disk and UTF-8 in memory. Every failure
// is thrown as os::Error. Nothing that is read is locked, so a file may be read while another
// process writes it.
//
// A reader takes only a file: a folder, a device, a pipe or a socket is refused with NotAFile, and
// at once, since a pipe with no writer is never waited on. A reader of what a user chose keeps no
// more of it than its record can hold: `/dev/zero` or a file of one endless line would otherwise
// fill the memory.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/os/error.h"

namespace rqau::os {

// The path names something else than a file: "es una carpeta, no un archivo", "es un dispositivo,
// no un archivo"...
class NotAFile : public Error {
public:
    NotAFile(std::string path, unsigned mode);

protected:
    NotAFile(std::string_view action, std::string path, int code, std::string reason)
        : Error(action, std::move(path), code, std::move(reason)) {}
};

// The bytes as they are. For a file that this program wrote.
std::string read_file(std::string_view path);
// The same, refusing with the code EFBIG a file of more than `longest` bytes, of which no more is
// read.
std::string read_file(std::string_view path, std::size_t longest);

// Lines end in LF or CR LF; the last may lack its end. A file that starts with the UTF-8 mark is
// read as UTF-8, and a closing Ctrl+Z is no data.
//
// A line gives at most its first `longest` characters, and what follows up to its end is read
// past without being kept: the reader holds a few times `longest` bytes, however long the line.
//     os::LineReader file(path, 44);
//     for (std::string line; file.next(line);) import(line);
class LineReader {
public:
    static constexpr int kWholeLine = std::numeric_limits<int>::max();

    LineReader(std::string_view path, int longest);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // False at the end of the file, as far as it has been written; a later call may find more.
    [[nodiscard]] bool next(std::string& line);

private:
    bool fill();

    std::string path_;
    int descriptor_;
    int longest_;
    std::size_t kept_bytes_;
    std::string buffer_;
    std::size_t taken_ = 0;
    bool first_line_ = true;
    bool utf8_ = false;
};

// Every line whole. For a file that this program wrote.
std::vector<std::string> read_lines(std::string_view path);

}  // namespace rqau::os
