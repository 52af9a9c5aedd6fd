#include "platform/os/file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <utility>

#include "platform/os/company_files.h"
#include "platform/values/encoding.h"
#include "platform/values/text.h"

namespace rqau::os {
namespace {

constexpr std::size_t kBlock = 64 * 1024;
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr char kCtrlZ = '\x1A';
constexpr std::string_view kRead = "leer el archivo";
constexpr std::string_view kWrite = "escribir el archivo";

[[noreturn]] void fail(std::string_view action, const std::string& path, int code = errno) {
    throw Error(action, path, code);
}

int open_file(const std::string& path, int flags, std::string_view action) {
    const int descriptor = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (descriptor < 0) fail(action, path);
    return descriptor;
}

struct Closer {
    int descriptor;
    ~Closer() { ::close(descriptor); }
};

std::atomic<DiskWatch*>& the_watch() {
    static std::atomic<DiskWatch*> watch = nullptr;
    return watch;
}

void tell(const DiskChange& change) {
    if (DiskWatch* watch = the_watch().load(std::memory_order_acquire)) watch->saw(change);
}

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

// False for a device, or a file system that has nothing to sync (EINVAL).
bool sync_descriptor(int descriptor, const std::string& path) {
    if (::fsync(descriptor) == 0) return true;
    if (errno != EINVAL) fail(kWrite, path);
    return false;
}

void sync_data(int descriptor, const std::string& path) {
    if (sync_descriptor(descriptor, path)) {
        tell({.kind = DiskChange::Kind::synced, .descriptor = descriptor});
    }
}

// A folder that may be written but not read cannot be synced, and that is no failure to write.
void sync_name(const std::string& path) {
    const std::string folder = folder_of(path);
    const Closer opened{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (opened.descriptor >= 0 && sync_descriptor(opened.descriptor, path)) {
        tell({.kind = DiskChange::Kind::folder_synced, .path = folder});
    }
}

int flags_of(FileWriter::Mode mode) {
    const int flags = O_WRONLY | O_CREAT | O_APPEND;
    if (mode == FileWriter::Mode::append) return flags;
    return flags | (mode == FileWriter::Mode::create_new ? O_EXCL : O_TRUNC);
}

// What sets a draft's name apart from the names that people give their copies, such as
// "PAGOS.DAT.2025-11": the clean-up removes what bears it.
constexpr std::string_view kDraftMark = ".~rqau";

// Beside the file, so that renaming it moves no bytes; of this process and this call alone.
std::string draft_of(const std::string& path) {
    static std::atomic<unsigned> drafts;
    return path + std::string(kDraftMark) + std::to_string(::getpid()) + '-' +
           std::to_string(++drafts);
}

bool same_file(const struct stat& one, const struct stat& other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// Makes the draft of `target` and names it in `draft`: a new file, never one that was there
// (another machine's process may have this one's number), and no link there is followed. It is
// locked until its descriptor and `lock`, a copy of it, are both closed, so that the clean-up of
// another process, which may not see this one run, leaves it: close `lock` once the draft is put
// in place or removed. A file system that does no locks leaves it unlocked. -1, with errno, when
// it cannot be made.
int make_draft(const std::string& target, std::string& draft, int& lock) {
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC;
    for (int tries = 0; tries < 100; ++tries) {
        draft = draft_of(target);
        const int descriptor = ::open(draft.c_str(), kFlags, 0666);
        if (descriptor < 0 && errno == EEXIST) continue;
        if (descriptor < 0) return -1;
        int locked = 0;
        while ((locked = ::flock(descriptor, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
        // The clean-up of another process may have taken it between its making and the lock, and
        // then removes it: it is left to that one, and another name is made.
        struct stat held {};
        struct stat named {};
        if ((locked != 0 && errno != EWOULDBLOCK) ||
            (locked == 0 && ::fstat(descriptor, &held) == 0 &&
             ::lstat(draft.c_str(), &named) == 0 && same_file(held, named))) {
            lock = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
            if (lock >= 0) return descriptor;
            const int code = errno;
            ::unlink(draft.c_str());
            ::close(descriptor);
            errno = code;
            return -1;
        }
        ::close(descriptor);
    }
    errno = EEXIST;
    return -1;
}

// The process whose draft of the file `name` the folder's `entry` is, as draft_of() writes it;
// 0 when it is no such draft.
pid_t maker_of_draft(std::string_view entry, std::string_view name) {
    if (!entry.starts_with(name) || !entry.substr(name.size()).starts_with(kDraftMark)) return 0;
    entry.remove_prefix(name.size() + kDraftMark.size());
    const std::size_t dash = entry.find('-');
    if (dash == std::string_view::npos) return 0;
    // As std::to_string() writes a number above 0: digits alone, the first of them no 0.
    const auto number = [](std::string_view digits, auto& value) {
        const char* end = digits.data() + digits.size();
        const auto read = std::from_chars(digits.data(), end, value);
        return !digits.empty() && digits.front() != '0' && read.ec == std::errc() &&
               read.ptr == end;
    };
    pid_t maker = 0;
    unsigned count = 0;
    if (!number(entry.substr(0, dash), maker) || !number(entry.substr(dash + 1), count)) return 0;
    return maker;
}

void remove_draft(const std::string& draft) {
    if (::unlink(draft.c_str()) == 0) tell({.kind = DiskChange::Kind::removed, .path = draft});
}

// A draft that a dead process left, removed while it is locked here, so that one that a process
// which this one cannot see (on another machine) still writes stays. Only a plain file goes, and
// only while the name is still that of the file locked: its writer may have put it in place
// meanwhile. One that cannot be locked, for whatever reason, stays.
void remove_abandoned_draft(const std::string& draft) {
    struct stat named {};
    if (::lstat(draft.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return;
    // Opened to be written, as a lock over NFS needs, where the permissions allow.
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int descriptor = ::open(draft.c_str(), O_WRONLY | kFlags);
    if (descriptor < 0 && errno == EACCES) descriptor = ::open(draft.c_str(), O_RDONLY | kFlags);
    if (descriptor < 0) return;
    const Closer opened{descriptor};
    struct stat held {};
    if (::fstat(descriptor, &held) != 0 || !S_ISREG(held.st_mode) || !same_file(held, named) ||
        ::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        return;
    }
    if (::lstat(draft.c_str(), &named) == 0 && same_file(held, named)) remove_draft(draft);
}

// A run that is killed leaves its draft beside the file. Once the file has been replaced, the
// drafts of it that processes which no longer run left are removed. Nothing else is: a draft of
// a process that runs (this one's among them), or of one that this process may not see, is left
// alone, and so is anything that is not a plain file. A draft that cannot be removed stays.
void remove_dead_drafts(const std::string& target) {
    namespace fs = std::filesystem;
    const std::string name = fs::path(target).filename();
    std::error_code error;
    for (fs::directory_iterator entry(folder_of(target), error), end; !error && entry != end;
         entry.increment(error)) {
        const pid_t maker = maker_of_draft(entry->path().filename().native(), name);
        if (maker == 0 || maker == ::getpid() || ::kill(maker, 0) == 0 || errno != ESRCH) continue;
        remove_abandoned_draft(entry->path());
    }
}

// In one step, replacing the file that has the name; on disk once the folder is synced.
void put_in_place(const std::string& draft, const std::string& target) {
    if (::rename(draft.c_str(), target.c_str()) != 0) fail(kWrite, target);
    tell({.kind = DiskChange::Kind::renamed, .path = draft, .to = target});
}

// A replacement keeps the permissions of the file that it replaces.
void keep_mode(const std::string& draft, const std::string& target) {
    if (struct stat old{}; ::stat(target.c_str(), &old) == 0) {
        ::chmod(draft.c_str(), old.st_mode & 0777);
    }
}

// The file that a replacement takes the place of: the one that a link leads to, so that the link
// stays and what it leads to is written. None, and the file is written where it stands, for a
// device, which cannot be replaced whole, and for a link that leads nowhere yet; a folder is then
// refused as it would be in place. A file that may not be written is refused, though its folder
// would take a new one.
std::string replaced_file(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return ::lstat(path.c_str(), &status) == 0 ? "" : path;
    if (!S_ISREG(status.st_mode)) return "";
    std::error_code error;
    std::string target = path;
    if (std::filesystem::is_symlink(path, error)) {
        target = std::filesystem::canonical(path, error).string();
    }
    if (error) return "";
    if (::access(target.c_str(), W_OK) != 0) fail(kWrite, path);
    return target;
}

std::string temporary_pattern(std::string_view folder) {
    if (is_blank(folder)) {
        const char* chosen = std::getenv("TMPDIR");
        folder = chosen && folder_exists(chosen) ? chosen : "/tmp";
    }
    return native_path(join_path(folder, "rqau-XXXXXX"));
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
        if (bytes.size() > longest) fail(kRead, native, EFBIG);
    }
    return bytes;
}

void write_file(std::string_view path, std::string_view bytes) {
    const std::string target = native_path(path);
    refuse_guarded(target, Access::write);
    std::string draft;
    int lock = -1;
    const int descriptor = make_draft(target, draft, lock);
    if (descriptor < 0) fail(kWrite, target);
    try {
        FileWriter file(draft, descriptor);
        keep_mode(draft, target);
        file.write(bytes);
        file.sync();
        file.close();
        put_in_place(draft, target);
    } catch (const Error& error) {
        remove_draft(draft);
        ::close(lock);
        fail(kWrite, target, error.code());
    }
    ::close(lock);
    sync_name(target);
    remove_dead_drafts(target);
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
        if (utf8_ && !bytes.empty() && last() >= 0x80) bytes.remove_suffix(1);
    } else {
        if (!ended && bytes.ends_with(kCtrlZ)) bytes.remove_suffix(1);
        if (!ended && bytes.empty()) return false;
        if (bytes.ends_with('\r')) bytes.remove_suffix(1);
    }
    first_line_ = false;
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

FileWriter::FileWriter(std::string_view path, Mode mode)
    : path_(native_path(path)),
      target_((refuse_guarded(path_, Access::write), mode == Mode::replace) ? replaced_file(path_)
                                                                            : "") {
    descriptor_ = target_.empty() ? ::open(path_.c_str(), flags_of(mode) | O_CLOEXEC, 0666)
                                  : make_draft(target_, draft_, draft_lock_);
    // A folder that takes no new file may still let the one there be written, where it stands.
    if (descriptor_ < 0 && errno == EACCES && !draft_.empty() &&
        ::access(target_.c_str(), F_OK) == 0) {
        draft_.clear();
        descriptor_ = ::open(path_.c_str(), flags_of(mode) | O_CLOEXEC, 0666);
    }
    if (descriptor_ < 0) fail(kWrite, path_);
    const std::string& opened = draft_.empty() ? path_ : draft_;
    tell({.kind = DiskChange::Kind::opened, .descriptor = descriptor_, .path = opened});
    if (flags_of(mode) & O_TRUNC)
        tell({.kind = DiskChange::Kind::truncated, .descriptor = descriptor_});
    if (!draft_.empty()) keep_mode(draft_, target_);
}

FileWriter::FileWriter(std::string draft, int descriptor)
    : path_(std::move(draft)), descriptor_(descriptor) {
    tell({.kind = DiskChange::Kind::opened, .descriptor = descriptor_, .path = path_});
}

FileWriter::~FileWriter() {
    if (!draft_.empty()) {
        // Never put in place: the file stays as it was.
        if (descriptor_ >= 0) ::close(descriptor_);
        remove_draft(draft_);
        ::close(draft_lock_);
        return;
    }
    try {
        flush();
    } catch (const Error&) {
        // Whoever needs to know has called close().
    }
    if (descriptor_ >= 0) ::close(descriptor_);
}

void FileWriter::write(std::string_view bytes) {
    buffer_ += bytes;
    if (buffer_.size() >= kBlock) flush();
}

void FileWriter::write_line(std::string_view text) {
    write(to_windows_1252(text) + "\r\n");
}

void FileWriter::flush() {
    if (before_write != nullptr && !buffer_.empty()) before_write(path_);
    for (std::size_t written = 0; written < buffer_.size();) {
        const ssize_t count = ::write(descriptor_, &buffer_[written], buffer_.size() - written);
        if (count >= 0) {
            tell({.kind = DiskChange::Kind::wrote,
                  .descriptor = descriptor_,
                  .bytes = std::string_view(buffer_).substr(written, count)});
            written += count;
        } else if (const int code = errno; code != EINTR) {
            buffer_.clear();
            if (written > 0) truncate(size_on_disk() - static_cast<long long>(written));
            fail(kWrite, path_, code);
        }
    }
    buffer_.clear();
}

void FileWriter::sync() {
    flush();
    sync_data(descriptor_, path_);
    if (!name_synced_) sync_name(path_);
    name_synced_ = true;
}

void FileWriter::close() {
    if (!draft_.empty() && descriptor_ >= 0) {
        flush();
        sync_data(descriptor_, path_);
    }
    flush();
    if (descriptor_ >= 0 && ::close(std::exchange(descriptor_, -1)) != 0) fail(kWrite, path_);
    if (draft_.empty()) return;
    put_in_place(draft_, target_);
    draft_.clear();
    ::close(std::exchange(draft_lock_, -1));
    sync_name(target_);
    remove_dead_drafts(target_);
}

long long FileWriter::size_on_disk() const {
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0) fail(kWrite, path_);
    return status.st_size;
}

long long FileWriter::size() const {
    return size_on_disk() + std::ssize(buffer_);
}

void FileWriter::truncate(long long length) {
    const long long on_disk = size_on_disk();
    buffer_.resize(std::min<std::size_t>(buffer_.size(), std::max(0LL, length - on_disk)));
    if (length >= on_disk) return;
    if (::ftruncate(descriptor_, length) != 0) fail(kWrite, path_);
    tell({.kind = DiskChange::Kind::truncated, .descriptor = descriptor_, .length = length});
}

void watch_disk(DiskWatch* watch) {
    the_watch().store(watch, std::memory_order_release);
}

TemporaryFolder::TemporaryFolder() : path_(temporary_pattern({})) {
    if (::mkdtemp(path_.data()) == nullptr) fail("crear la carpeta", path_);
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string create_temporary_file(std::string_view suffix, std::string_view folder) {
    std::string path = temporary_pattern(folder).append(suffix);
    const int descriptor = ::mkostemps(path.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (descriptor < 0) fail(kWrite, path);
    ::close(descriptor);
    return path;
}

}  // namespace rqau::os
