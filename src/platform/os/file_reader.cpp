/*
 * Opens regular files for reading and returns their bytes whole, or their text line by line as
 * UTF-8. Both ways pass through open_to_read(), which refuses other kinds of file, and
 * read_block(), which appends one block at a time. LineReader serves lines out of buffer_, where
 * taken_ marks the part already used, and fill() drops that part before reading on. A mark found
 * on the first line decides how later lines are decoded.
 */
#include "platform/os/file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

#include "platform/os/company_files.h"
#include "platform/os/file_calls.h"
#include "platform/os/path.h"
#include "platform/values/encoding.h"
#include "platform/values/text.h"

namespace rqau::os {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr char kCtrlZ = '\x1A';

std::string kind_of(unsigned mode) {
    const char* kind = S_ISDIR(mode)                    ? "una carpeta"
                       : S_ISFIFO(mode)                 ? "una tubería"
                       : S_ISSOCK(mode)                 ? "un socket"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "un dispositivo"
                                                        : "otra cosa";
    return std::string("es ") + kind + ", no un archivo";
}

// Without waiting for the writer of a pipe, nor taking a terminal. Reading a file never waits, so
// the flag that kept the pipe from it can go.
int open_to_read(const std::string& path) {
    refuse_guarded(path, Access::read);
    const int descriptor = open_file(path, O_RDONLY | O_NONBLOCK | O_NOCTTY, kRead);
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
        ::fcntl(descriptor, F_SETFL, 0) == 0) {
        return descriptor;
    }
    const int code = errno;
    ::close(descriptor);
    // A mode of 0 means that fstat() failed, so the kind is unknown and the saved code is reported
    // instead.
    if (status.st_mode != 0 && !S_ISREG(status.st_mode)) throw NotAFile(path, status.st_mode);
    fail(kRead, path, code);
}

// False at the end of the file.
bool read_block(int descriptor, const std::string& path, std::string& bytes) {
    char block[kBlock];
    ssize_t count = 0;
    while ((count = ::read(descriptor, block, sizeof block)) < 0) {
        if (errno != EINTR) fail(kRead, path);
    }
    bytes.append(block, count);
    return count > 0;
}

}  // namespace

NotAFile::NotAFile(std::string path, unsigned mode)
    : Error(kRead, std::move(path), S_ISDIR(mode) ? EISDIR : EINVAL, kind_of(mode)) {}

std::string read_file(std::string_view path) {
    return read_file(path, std::numeric_limits<std::size_t>::max());
}

std::string read_file(std::string_view path, std::size_t longest) {
    const std::string native = native_path(path);
    const Closer file{open_to_read(native)};
    std::string bytes;
    while (read_block(file.descriptor, native, bytes)) {
        // Checked after each block, so the string passes the limit by at most one block before the
        // throw; exactly `longest` bytes are accepted.
        if (bytes.size() > longest) fail(kRead, native, EFBIG);
    }
    return bytes;
}

// Enough for `longest` characters of UTF-8, a mark before them and a cut character after them.
LineReader::LineReader(std::string_view path, int longest)
    : path_(native_path(path)),
      descriptor_(open_to_read(path_)),
      longest_(std::max(longest, 0)),
      kept_bytes_(static_cast<std::size_t>(longest_) * 4 + 8) {}

LineReader::~LineReader() {
    ::close(descriptor_);
}

// Erasing only here lets the lines of one block be served by moving taken_, without shifting the
// buffer for each.
bool LineReader::fill() {
    buffer_.erase(0, std::exchange(taken_, 0));
    return read_block(descriptor_, path_, buffer_);
}

bool LineReader::next(std::string& line) {
    std::size_t end = 0;
    bool too_long = false;
    while ((end = buffer_.find('\n', taken_)) == std::string::npos) {
        // What lies beyond the bytes kept is dropped as it comes.
        if (buffer_.size() - taken_ > kept_bytes_) {
            buffer_.resize(taken_ + kept_bytes_);
            too_long = true;
        }
        if (!fill()) break;
    }
    const bool ended = end != std::string::npos;
    std::string_view bytes = std::string_view(buffer_).substr(0, end).substr(taken_);
    taken_ = ended ? end + 1 : buffer_.size();
    // Catches a long line that arrived whole: with longest_ at 44, kept_bytes_ is 44 * 4 + 8 =
    // 184, and a line of 1000 bytes within one block may get here without the cut above.
    too_long = too_long || bytes.size() > kept_bytes_;
    if (first_line_ && bytes.starts_with(kUtf8Mark)) {
        utf8_ = true;
        bytes.remove_prefix(kUtf8Mark.size());
    }
    if (too_long) {
        bytes = bytes.substr(0, kept_bytes_);
        // A character that the cut split would make the line read as Windows-1252.
        const auto last = [&] { return static_cast<unsigned char>(bytes.back()); };
        while (utf8_ && !bytes.empty() && (last() & 0xC0) == 0x80) bytes.remove_suffix(1);
        // The lead byte goes too, even if its character was whole: 184 bytes less 3 for the mark
        // and at most 4 here leave 177, enough for 44 characters of 4 bytes.
        if (utf8_ && !bytes.empty() && last() >= 0x80) bytes.remove_suffix(1);
    } else {
        if (!ended && bytes.ends_with(kCtrlZ)) bytes.remove_suffix(1);
        // Returns with first_line_ still set, so a mark written later to a file that was empty is
        // recognised. A lone CR at the end is not yet taken off here and counts as an empty line.
        if (!ended && bytes.empty()) return false;
        if (bytes.ends_with('\r')) bytes.remove_suffix(1);
    }
    first_line_ = false;
    // Decided line by line: one that is not valid UTF-8 is read as Windows-1252 even after a mark.
    line = utf8_ && is_utf8(bytes) ? std::string(bytes) : from_windows_1252(bytes);
    if (length(line) > longest_) line.resize(cut(line, longest_).size());
    return true;
}

std::vector<std::string> read_lines(std::string_view path) {
    std::vector<std::string> lines;
    LineReader reader(path, LineReader::kWholeLine);
    for (std::string line; reader.next(line);) lines.push_back(line);
    return lines;
}

}  // namespace rqau::os
