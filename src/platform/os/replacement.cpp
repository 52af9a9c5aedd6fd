#include "platform/os/replacement.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <filesystem>

#include "platform/os/company_files.h"
#include "platform/os/drafts.h"
#include "platform/os/file_calls.h"
#include "platform/os/file_writer.h"
#include "platform/os/path.h"

namespace rqau::os {
namespace {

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
    if (at_draft_moment != nullptr) at_draft_moment(DraftMoment::locked_abandoned, draft);
    if (::lstat(draft.c_str(), &named) == 0 && same_file(held, named)) remove_draft(draft);
}

}  // namespace

int make_draft(const std::string& target, std::string& draft, int& lock) {
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC;
    for (int tries = 0; tries < 100; ++tries) {
        draft = draft_of(target);
        const int descriptor = ::open(draft.c_str(), kFlags, 0666);
        if (descriptor < 0 && errno == EEXIST) continue;
        if (descriptor < 0) return -1;
        if (at_draft_moment != nullptr) at_draft_moment(DraftMoment::made, draft);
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

void remove_draft(const std::string& draft) {
    if (::unlink(draft.c_str()) == 0) tell({.kind = DiskChange::Kind::removed, .path = draft});
}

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

void put_in_place(const std::string& draft, const std::string& target) {
    if (::rename(draft.c_str(), target.c_str()) != 0) fail(kWrite, target);
    tell({.kind = DiskChange::Kind::renamed, .path = draft, .to = target});
}

void keep_mode(const std::string& draft, const std::string& target) {
    if (struct stat old{}; ::stat(target.c_str(), &old) == 0) {
        ::chmod(draft.c_str(), old.st_mode & 0777);
    }
}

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

}  // namespace rqau::os
