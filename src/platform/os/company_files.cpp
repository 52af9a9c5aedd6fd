#include "platform/os/company_files.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <exception>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/os/error.h"
#include "platform/os/file_calls.h"
#include "platform/values/text.h"

namespace rqau::os {
namespace {

constexpr std::string_view kSideFiles[] = {"-wal", "-shm", "-journal"};
constexpr std::string_view kCompanyFile =
    "es un archivo de una empresa, que solo su base de datos abre";
constexpr std::string_view kOwnFile =
    "es un archivo del propio programa (su configuración o su llave), que no se abre así";
constexpr std::string_view kDatabase =
    "es una base de datos SQLite, sobre la que no se escribe ninguna salida";
// How an SQLite database's file begins, the NUL too.
constexpr std::string_view kDatabaseHeader = std::string_view("SQLite format 3\0", 16);

struct Identity {
    dev_t device = 0;
    ino_t number = 0;
    bool operator==(const Identity&) const = default;
};

std::optional<Identity> identity_of(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return Identity{status.st_dev, status.st_ino};
}

// Where a path leads once the links at its end are followed, as an opening that makes the file
// would follow them: its folder, known by its identity, and the name in it. None when the folder
// is not there, where nothing can be made either.
struct Place {
    Identity folder;
    std::string name;
    std::string path;  // the same, as a path
    bool operator==(const Place& other) const {
        return folder == other.folder && name == other.name;
    }
};

std::optional<Place> place_of(std::string path) {
    // As many links as the system itself follows.
    for (int links = 0; links < 40; ++links) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) break;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
        if (length <= 0 || length == sizeof target) break;
        std::string led_to(target, length);
        path = led_to.starts_with('/') ? led_to : join_path(folder_of(path), led_to);
    }
    while (path.size() > 1 && path.ends_with('/')) path.pop_back();
    const std::optional<Identity> folder = identity_of(folder_of(path));
    if (!folder) return std::nullopt;
    return Place{*folder, file_name(path), path};
}

struct Guarded {
    std::string path;
    bool hidden = false;  // own files only
};

// What tells that a file has changed, without opening it; all blank when there is none.
struct Stamp {
    Identity identity;
    off_t size = 0;
    timespec modified{}, changed{};
    bool operator==(const Stamp& other) const {
        const auto same = [](const timespec& a, const timespec& b) {
            return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
        };
        return identity == other.identity && size == other.size && same(modified, other.modified) &&
               same(changed, other.changed);
    }
};

Stamp stamp_of(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return {};
    return {{status.st_dev, status.st_ino}, status.st_size, status.st_mtim, status.st_ctim};
}

// A file that names databases, and what it was like when they were last read from it.
struct Register {
    std::string file;
    std::function<std::vector<std::string>()> read;
    std::optional<Stamp> read_at;
};

struct Registry {
    std::mutex mutex;
    std::vector<Guarded> databases;
    std::vector<Guarded> own;
    // Held while a register is read, which takes the other mutex in its turn.
    std::mutex registers_mutex;
    std::vector<Register> registers;
};

Registry& registry() {
    static Registry* const known = new Registry;  // used until the process ends
    return *known;
}

// The path that this thread's readers, and its writers, may open as their own file.
thread_local std::string own_use[2];
// While this thread reads a register: its own checks look at what is known already.
thread_local bool reading_register = false;

const std::string& own_in_use(Access access) {
    return own_use[static_cast<int>(access)];
}

void add(std::vector<Guarded>& list, Guarded file) {
    Registry& known = registry();
    const std::lock_guard lock(known.mutex);
    for (const Guarded& listed : list) {
        if (listed.path == file.path) return;
    }
    list.push_back(std::move(file));
}

std::vector<Guarded> copy(const std::vector<Guarded>& list) {
    const std::lock_guard lock(registry().mutex);
    return list;
}

// The path of something that the file layer is to open, as it would open it.
struct Candidate {
    std::optional<Identity> file;
    std::optional<Place> place;
};

Candidate candidate_of(const std::string& path) {
    return {identity_of(path), place_of(path)};
}

bool is_file(const Candidate& candidate, const std::string& guarded) {
    if (candidate.file && candidate.file == identity_of(guarded)) return true;
    return candidate.place && candidate.place == place_of(guarded);
}

bool is_database_or_side_file(const Candidate& candidate, const std::string& database) {
    if (own_in_use(Access::write) != database && is_file(candidate, database)) return true;
    const std::optional<Place> place = place_of(database);
    if (!place) return false;
    for (const std::string_view side : kSideFiles) {
        const std::string name = place->name + std::string(side);
        if (candidate.place && candidate.place->folder == place->folder &&
            candidate.place->name == name) {
            return true;
        }
        if (candidate.file &&
            candidate.file == identity_of(join_path(folder_of(place->path), name))) {
            return true;
        }
    }
    return false;
}

bool is_guarded_database(const Candidate& candidate) {
    for (const Guarded& database : copy(registry().databases)) {
        if (is_database_or_side_file(candidate, database.path)) return true;
    }
    return false;
}

std::string absolute_or_as_given(std::string_view path) {
    try {
        return absolute_path(path);
    } catch (const Error&) {
        return std::string(path);
    }
}

// Reads again each register that has changed since it was last read.
void read_registers() {
    if (reading_register) return;
    Registry& known = registry();
    const std::lock_guard lock(known.registers_mutex);
    for (Register& listing : known.registers) {
        const Stamp now = stamp_of(listing.file);
        if (listing.read_at == now) continue;
        struct Reading {
            Reading() { reading_register = true; }
            ~Reading() { reading_register = false; }
            Reading(const Reading&) = delete;
            Reading& operator=(const Reading&) = delete;
        } const reading;
        try {
            for (const std::string& database : listing.read()) guard_database(database);
            listing.read_at = now;
        } catch (const std::exception&) {
            // Those known so far stay guarded; the next check tries again.
        }
    }
}

// How the file, known to be none of the process's databases, begins. Nothing else is read of it,
// and a pipe or a device is not opened.
struct Beginning {
    bool database = false;  // as SQLite's files do
    int unread = 0;         // the system's error when a file that is there could not be read
};

Beginning beginning_of(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return {};
    int descriptor = -1;
    while ((descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) < 0 &&
           errno == EINTR) {
    }
    // Gone since, it leaves nothing to write over.
    if (descriptor < 0) return {.unread = errno == ENOENT ? 0 : errno};
    char first[kDatabaseHeader.size()];
    ssize_t count = 0;
    while ((count = ::pread(descriptor, first, sizeof first, 0)) < 0 && errno == EINTR) {
    }
    const int code = count < 0 ? errno : 0;
    ::close(descriptor);
    return {.database = count == std::ssize(kDatabaseHeader) &&
                        std::string_view(first, sizeof first) == kDatabaseHeader,
            .unread = code};
}

// Why the file is not written, as a database or as `path`, which may be one whose first bytes
// cannot be read; or nothing.
std::optional<std::string> as_database(const std::string& path, std::string_view known,
                                       std::string_view unknown) {
    const Beginning beginning = beginning_of(path);
    if (beginning.database) return std::string(known);
    if (beginning.unread == 0) return std::nullopt;
    return fmt::format(
        "no se sabe si {} es una base de datos SQLite: su comienzo no se pudo leer ({})", unknown,
        Error(kRead, path, beginning.unread).reason());
}

// Why a writer may not write the file, known to be none of the process's databases, or nothing
// when it may: it is an SQLite database, or a side file beside one, or either may be. One that is
// not there yet holds nothing that SQLite would miss: it takes a log or a journal that it did not
// write for none.
std::optional<std::string> database_to_refuse(const std::string& path, const Candidate& candidate) {
    if (!candidate.file) return std::nullopt;
    if (std::optional<std::string> reason = as_database(path, kDatabase, "el archivo")) {
        return reason;
    }
    if (!candidate.place) return std::nullopt;
    const std::string& name = candidate.place->name;
    for (const std::string_view side : kSideFiles) {
        if (!name.ends_with(side) || name.size() == side.size()) continue;
        const std::string database =
            join_path(folder_of(candidate.place->path), name.substr(0, name.size() - side.size()));
        const std::string beside = fmt::format(
            "es un archivo de la base de datos SQLite {}, sobre el que no se escribe ninguna "
            "salida",
            database);
        // One of the process's own under another name, as a hard link, is not to be opened.
        if (is_guarded_database(candidate_of(database))) return beside;
        if (std::optional<std::string> reason = as_database(database, beside, database)) {
            return reason;
        }
    }
    return std::nullopt;
}

}  // namespace

void guard_database(std::string_view path) {
    add(registry().databases, {absolute_or_as_given(path)});
}

void guard_own_file(std::string_view path, bool hidden) {
    add(registry().own, {absolute_or_as_given(path), hidden});
}

void guard_databases_named_in(std::string_view file,
                              std::function<std::vector<std::string>()> read) {
    {
        Registry& known = registry();
        const std::lock_guard lock(known.registers_mutex);
        Register listing{absolute_or_as_given(file), std::move(read), std::nullopt};
        std::erase_if(known.registers,
                      [&](const Register& listed) { return listed.file == listing.file; });
        known.registers.push_back(std::move(listing));
    }
    read_registers();
}

GuardedFile::GuardedFile(std::string_view action, std::string path, std::string reason)
    : NotAFile(action, std::move(path), EPERM, std::move(reason)) {}

void refuse_guarded(std::string_view path, Access access) {
    if (is_blank(path)) return;
    const std::string native = native_path(path);
    const Candidate candidate = candidate_of(native);
    if (!candidate.file && !candidate.place) return;
    const std::string_view action =
        access == Access::read ? "leer el archivo" : "escribir el archivo";
    read_registers();
    if (is_guarded_database(candidate)) {
        throw GuardedFile(action, native, std::string(kCompanyFile));
    }
    for (const Guarded& own : copy(registry().own)) {
        if (own_in_use(access) != own.path && is_file(candidate, own.path)) {
            throw GuardedFile(action, native, std::string(kOwnFile));
        }
    }
    if (access == Access::read) return;
    if (const std::optional<std::string> reason = database_to_refuse(native, candidate)) {
        throw GuardedFile(action, native, *reason);
    }
}

bool hidden_from_choosers(std::string_view path) {
    for (const std::string_view side : kSideFiles) {
        if (path.ends_with(side)) return true;
    }
    const Candidate candidate = candidate_of(absolute_or_as_given(path));
    for (const Guarded& own : copy(registry().own)) {
        if (own.hidden && is_file(candidate, own.path)) return true;
    }
    return false;
}

template <Access kAccess>
OwnFileUse<kAccess>::OwnFileUse(std::string_view path)
    : previous_(std::exchange(own_use[static_cast<int>(kAccess)], absolute_or_as_given(path))) {}

template <Access kAccess>
OwnFileUse<kAccess>::~OwnFileUse() {
    own_use[static_cast<int>(kAccess)] = std::move(previous_);
}

template class OwnFileUse<Access::read>;
template class OwnFileUse<Access::write>;

}  // namespace rqau::os
