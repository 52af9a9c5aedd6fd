#include "suite/run_log_file.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/os/company_files.h"
#include "platform/values/text.h"
#include "suite/process.h"

namespace rqau {
namespace {

constexpr int kNames = 99;

// The first is the log's fixed name.
std::string log_name(const Process& process, int number) {
    return process.in_home(number == 1 ? "bitacora.txt" : fmt::format("bitacora-{}.txt", number));
}

// Whatever stands at its name, the log is never written over a database (os/company_files.h): it
// is then a log that cannot be written.
int open_file(const std::string& name) {
    try {
        os::refuse_guarded(name, os::Access::write);
    } catch (const os::GuardedFile&) {
        errno = EPERM;
        return -1;
    }
    return ::open(name.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
}

// Every writer holds a shared lock, and emptying the file takes the exclusive one. These locks
// belong to the open file, so they tell threads apart as well as processes, and die with them.
// False only when another holds the file: a folder that cannot lock is written without locks.
bool lock(int file, short type, int command) {
    struct flock whole {};
    whole.l_type = type;
    return ::fcntl(file, command, &whole) == 0 || (errno != EAGAIN && errno != EACCES);
}

// A line end or a NUL in a value would make two lines of one, or a text file of none.
std::string as_written(std::string_view line) {
    const std::string text = blank_controls(cut(line, RunLogFile::kLineWidth));
    return std::string(clip(text)) + "\r\n";
}

// All the bytes at the end of the file, or none: the piece of a line that did not fit is taken
// off again, so that no torn line stays, nor is glued to the next.
bool write_all(int file, std::string_view bytes) {
    struct stat before {};
    if (::fstat(file, &before) != 0) return false;
    for (std::string_view rest = bytes; !rest.empty();) {
        const ssize_t written = ::write(file, rest.data(), rest.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (rest.size() < bytes.size() && ::ftruncate(file, before.st_size) != 0) return false;
            return false;
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

RunLogFile::RunLogFile(Process& process) : process_(process), name_(log_name(process, 1)) {}

RunLogFile::~RunLogFile() {
    close_file();
}

void RunLogFile::reset() {
    const std::lock_guard guard(mutex_);
    close_file();
    begun_ = true;
    lines_ = lost_lines_ = header_lines_ = lost_header_lines_ = 0;
    first_lost_line_.clear();
    loss_taken_ = false;
    for (int number = 1; number <= kNames; ++number) {
        name_ = log_name(process_, number);
        file_ = open_file(name_);
        if (file_ < 0) return;
        if (lock(file_, F_WRLCK, F_OFD_SETLK)) {
            if (::ftruncate(file_, 0) == 0) {
                lock(file_, F_RDLCK, F_OFD_SETLK);
                return;
            }
            close_file();
            return;
        }
        close_file();
    }
}

bool RunLogFile::add(std::string_view line) {
    return append(as_written(line), 1);
}

bool RunLogFile::add(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += as_written(line);
    return lines.empty() || append(text, static_cast<int>(lines.size()));
}

bool RunLogFile::append(std::string_view text, int lines) {
    const std::lock_guard guard(mutex_);
    const bool written = (file_ >= 0 || open_for_append()) && write_all(file_, text);
    if (written && lines_ == lost_lines_) process_.note_output(name_);
    lines_ += lines;
    if (!written && lost_lines_ == 0) first_lost_line_ = text.substr(0, text.find("\r\n"));
    if (!written) lost_lines_ += lines;
    return written;
}

void RunLogFile::end_header() {
    const std::lock_guard guard(mutex_);
    header_lines_ = lines_;
    lost_header_lines_ = lost_lines_;
}

bool RunLogFile::grew() const {
    const std::lock_guard guard(mutex_);
    return lines_ > header_lines_;
}

bool RunLogFile::take_loss() {
    const std::lock_guard guard(mutex_);
    return lost_lines_ > lost_header_lines_ && !std::exchange(loss_taken_, true);
}

void RunLogFile::close() {
    const std::lock_guard guard(mutex_);
    close_file();
}

std::string RunLogFile::name() const {
    const std::lock_guard guard(mutex_);
    return name_;
}

bool RunLogFile::begun() const {
    const std::lock_guard guard(mutex_);
    return begun_;
}

int RunLogFile::lines() const {
    const std::lock_guard guard(mutex_);
    return lines_;
}

int RunLogFile::lost_lines() const {
    const std::lock_guard guard(mutex_);
    return lost_lines_;
}

std::string RunLogFile::first_lost_line() const {
    const std::lock_guard guard(mutex_);
    return first_lost_line_;
}

bool RunLogFile::open_for_append() {
    file_ = open_file(name_);
    if (file_ >= 0) lock(file_, F_RDLCK, F_OFD_SETLKW);  // waits only while another empties it
    return file_ >= 0;
}

void RunLogFile::close_file() {
    if (file_ >= 0) ::close(file_);
    file_ = -1;
}

}  // namespace rqau
