#include "platform/os/company_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/values/text.h"

namespace rqau::os {
namespace {

constexpr std::string_view kSideFiles[] = {"-wal", "-shm", "-journal"};
constexpr std::string_view kCompanyFile =
    "es un archivo de una empresa, que solo su base de datos abre";
constexpr std::string_view kOwnFile =
    "es un archivo del propio programa (su configuración o su llave), que no se escribe así";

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

struct Registry {
    std::mutex mutex;
    std::vector<Guarded> databases;
    std::vector<Guarded> own;
};

Registry& registry() {
    static Registry* const known = new Registry;  // used until the process ends
    return *known;
}

thread_local std::string own_writing;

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

bool is_file(const Candidate& candidate, const std::string& guarded) {
    if (candidate.file && candidate.file == identity_of(guarded)) return true;
    return candidate.place && candidate.place == place_of(guarded);
}

bool is_database_or_side_file(const Candidate& candidate, const std::string& database) {
    if (own_writing != database && is_file(candidate, database)) return true;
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

std::string absolute_or_as_given(std::string_view path) {
    try {
        return absolute_path(path);
    } catch (const Error&) {
        return std::string(path);
    }
}

}  // namespace

void guard_database(std::string_view path) {
    add(registry().databases, {absolute_or_as_given(path)});
}

void guard_own_file(std::string_view path, bool hidden) {
    add(registry().own, {absolute_or_as_given(path), hidden});
}

GuardedFile::GuardedFile(std::string_view action, std::string path, std::string reason)
    : NotAFile(action, std::move(path), EPERM, std::move(reason)) {}

void refuse_guarded(std::string_view path, Access access) {
    if (is_blank(path)) return;
    const std::string native = native_path(path);
    const Candidate candidate{identity_of(native), place_of(native)};
    if (!candidate.file && !candidate.place) return;
    const std::string_view action =
        access == Access::read ? "leer el archivo" : "escribir el archivo";
    for (const Guarded& database : copy(registry().databases)) {
        if (is_database_or_side_file(candidate, database.path)) {
            throw GuardedFile(action, native, std::string(kCompanyFile));
        }
    }
    if (access == Access::read) return;
    for (const Guarded& own : copy(registry().own)) {
        if (own_writing != own.path && is_file(candidate, own.path)) {
            throw GuardedFile(action, native, std::string(kOwnFile));
        }
    }
}

bool hidden_from_choosers(std::string_view path) {
    for (const std::string_view side : kSideFiles) {
        if (path.ends_with(side)) return true;
    }
    const std::string native = absolute_or_as_given(path);
    const Candidate candidate{identity_of(native), place_of(native)};
    for (const Guarded& own : copy(registry().own)) {
        if (own.hidden && is_file(candidate, own.path)) return true;
    }
    return false;
}

OwnFileWriting::OwnFileWriting(std::string_view path)
    : previous_(std::exchange(own_writing, absolute_or_as_given(path))) {}

OwnFileWriting::~OwnFileWriting() {
    own_writing = std::move(previous_);
}

}  // namespace rqau::os
