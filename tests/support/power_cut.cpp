/*
 * Registers an SQLite VFS over the system's own that forwards the calls and notes, for databases,
 * write-ahead logs and journals, which changes a sync has made durable. Opens and deletions update
 * the path's entry in one shared map, writes and truncations queue there, and a sync folds the
 * queue into the synced bytes. An armed striker runs inside the nth write or sync, and from there
 * leave() builds each file's bytes for the chosen fate. One recursive mutex guards this state.
 * Call settle() once the databases are filled, since it sets the durable starting point and zeroes
 * the counts.
 */
#include "support/power_cut.h"

#include <fmt/core.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace rqau::test {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kSector = 512;
constexpr const char* kSuffixes[] = {"", "-wal", "-journal"};

// A write, or a truncation to `offset`, since the file's last sync.
struct Change {
    bool truncation = false;
    std::int64_t offset = 0;
    std::string data;

    // Replays the change on a copy of the file's bytes. A negative `sectors` applies a write
    // whole, and 0 applies nothing of it; a truncation ignores the argument and never lengthens
    // the copy.
    void apply_to(std::string& bytes, std::int64_t sectors = -1) const {
        if (truncation) {
            bytes.resize(std::min<std::size_t>(bytes.size(), offset));
            return;
        }
        // With 3 sectors of a 4096-byte write at offset 8192, 1536 bytes are kept; a copy of 4096
        // bytes then grows to 9728, with zeros from 4096 to 8191, as a hole in a file reads.
        const std::size_t kept =
            sectors < 0 ? data.size() : std::min<std::size_t>(data.size(), sectors * kSector);
        if (kept == 0) return;
        if (bytes.size() < offset + kept) bytes.resize(offset + kept, '\0');
        std::memcpy(bytes.data() + offset, data.data(), kept);
    }
};

// What the disk is sure to hold of one path.
struct Tracked {
    // What a cut that loses everything unsynced leaves at the path; nothing if it leaves no file.
    std::optional<std::string> durable;
    // The synced data of the file that is at the path now, whether or not its folder knows it.
    std::optional<std::string> inode;
    // While this is false, syncs update `inode` alone, and `durable` keeps what an older file of
    // the same name had left, if anything.
    bool entry_durable = true;  // the folder has been synced since that file was made
    bool syncs_folder = false;  // its first sync syncs the folder too
    // In the order they were made, because a later write may overlay an earlier one or follow a
    // truncation.
    std::vector<Change> pending;
};

// Nothing when the file cannot be opened, which differs from the empty string of an empty file:
// the first leaves no copy, the second an empty one.
std::optional<std::string> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool is_tracked(const char* name, int flags) {
    constexpr int kKinds = SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL |
                           SQLITE_OPEN_SUPER_JOURNAL;
    // SQLite passes a null name for a temporary file that it wants the VFS to name, so the name is
    // tested first.
    return name && (flags & kKinds) && !(flags & SQLITE_OPEN_DELETEONCLOSE);
}

}  // namespace

struct PowerCut::State {
    sqlite3_vfs vfs{};
    sqlite3_vfs* real = nullptr;
    sqlite3_io_methods methods{};

    // Recursive, because a striker runs with it held and calls leave(), which locks it again on
    // the same thread.
    std::recursive_mutex mutex;
    std::map<std::string, Tracked> files;
    int writes = 0;
    int syncs = 0;

    int strike_at_sync = 0;
    int strike_at_write = 0;
    int torn_sectors = 0;
    Striker striker;
    std::optional<Change> in_flight;
    std::string in_flight_file;

    // Notes an open that succeeded. A path first met with a file already there starts with its
    // present bytes as durable; a known path whose file still exists keeps its record, so a second
    // connection does not lose the pending changes.
    void opened(const std::string& path, bool existed, bool new_log) {
        const std::lock_guard lock(mutex);
        auto [found, added] = files.try_emplace(path);
        Tracked& file = found->second;
        if (added && existed) {
            file.durable = file.inode = read_file(path);
        } else if (!existed) {
            // A new file starts empty and unknown to its folder. `durable` is left alone: if an
            // older file here was deleted without a folder sync, Fate::lost brings that one back.
            file.inode = "";
            file.entry_durable = false;
            file.pending.clear();
        }
        // A new main database does not get this flag, so its contents count as durable only from
        // the next settle() on.
        file.syncs_folder |= new_log;
    }

    // The file is gone for the running process, but `durable` survives until a folder sync: a
    // journal deleted without one is back after Fate::lost and absent after the other two fates.
    void deleted(const std::string& path, bool folder_synced) {
        const std::lock_guard lock(mutex);
        const auto found = files.find(path);
        if (found == files.end()) return;
        Tracked& file = found->second;
        file.inode.reset();
        file.pending.clear();
        file.entry_durable = false;
        if (folder_synced) file.durable.reset();
    }

    void strike(const std::string& path, bool in_write) {
        // Emptied before the call, so the striker runs once, even if it returns or makes further
        // writes itself.
        Striker once = std::exchange(striker, nullptr);
        once(Strike{path, in_write});
    }

    // The bytes that a cut leaves at `path`, or nothing if it leaves no file there. It changes no
    // record, so one strike can leave copies for several fates. The caller holds the mutex.
    std::optional<std::string> image(const std::string& path, Fate fate) {
        const auto found = files.find(path);
        if (found == files.end()) return std::nullopt;
        const Tracked& file = found->second;
        std::optional<std::string> bytes;
        bool torn_here = true;
        switch (fate) {
            case Fate::lost:
                bytes = file.durable;
                // The write in flight goes to the new file. If the folder does not know that file
                // yet, the path still shows the older one, which the torn sectors must not touch.
                torn_here = file.entry_durable;
                break;
            case Fate::folders_kept:
                bytes = file.inode;
                for (const Change& change : file.pending) {
                    // Pending writes are skipped and truncations kept: 8192 synced bytes, a
                    // pending write at 8192 and a pending truncation to 4096 give the first 4096
                    // synced bytes.
                    if (bytes && change.truncation) change.apply_to(*bytes);
                }
                break;
            case Fate::written:
                // Writes that SQLite has made are visible to any reader of the file, synced or
                // not, so the file itself is the answer.
                bytes = file.inode ? read_file(path) : std::nullopt;
                break;
        }
        // The torn sectors go on last, over whatever the fate left, and only in the file that was
        // being written.
        if (bytes && torn_here && in_flight && in_flight_file == path) {
            in_flight->apply_to(*bytes, torn_sectors);
        }
        return bytes;
    }
};

namespace {

// A file of the layer, with the system's own behind it in the same allocation.
struct LayerFile {
    // Must stay the first member: SQLite hands back a sqlite3_file pointer, and of() casts it to
    // the whole LayerFile.
    sqlite3_file base;
    PowerCut::State* state;
    sqlite3_file* real;
    std::string* path;  // null for a file that the layer does not track

    static LayerFile& of(sqlite3_file* file) { return *reinterpret_cast<LayerFile*>(file); }
    const sqlite3_io_methods& real_methods() const { return *real->pMethods; }
};

// Rounds up to a multiple of 16 to keep the system's file aligned behind this one: a size of 32
// stays 32, and 40 would give 48.
constexpr int kRealOffset = (sizeof(LayerFile) + 15) / 16 * 16;

int file_close(sqlite3_file* file) {
    LayerFile& own = LayerFile::of(file);
    const int code = own.real_methods().xClose(own.real);
    // The path is owned here, and is freed whether or not the close succeeded.
    delete own.path;
    own.path = nullptr;
    return code;
}

int file_read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    LayerFile& own = LayerFile::of(file);
    return own.real_methods().xRead(own.real, buffer, amount, offset);
}

// The mutex is held from the count to the end of the real write, so that the order of `pending` is
// the order in which the file changed.
int file_write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    LayerFile& own = LayerFile::of(file);
    if (!own.path) return own.real_methods().xWrite(own.real, buffer, amount, offset);
    PowerCut::State& state = *own.state;
    const std::lock_guard lock(state.mutex);
    Change change{.offset = offset, .data = std::string(static_cast<const char*>(buffer), amount)};
    // The count goes up even with no striker set, so a dry run can learn how many writes there are
    // to strike at. It starts at 1, so a `strike_at_write` of 0 never matches.
    if (++state.writes == state.strike_at_write && state.striker) {
        state.in_flight = change;
        state.in_flight_file = *own.path;
        state.strike(*own.path, true);
    }
    const int code = own.real_methods().xWrite(own.real, buffer, amount, offset);
    // Noted after the strike and only on success: during the strike the write is in flight, not
    // pending. If the striker returns, the write goes ahead as usual.
    if (code == SQLITE_OK) state.files[*own.path].pending.push_back(std::move(change));
    return code;
}

// Queued like a write but not counted as one, so no strike falls on a truncation.
int file_truncate(sqlite3_file* file, sqlite3_int64 size) {
    LayerFile& own = LayerFile::of(file);
    if (!own.path) return own.real_methods().xTruncate(own.real, size);
    const std::lock_guard lock(own.state->mutex);
    const int code = own.real_methods().xTruncate(own.real, size);
    if (code == SQLITE_OK) {
        own.state->files[*own.path].pending.push_back({.truncation = true, .offset = size});
    }
    return code;
}

int file_sync(sqlite3_file* file, int flags) {
    LayerFile& own = LayerFile::of(file);
    if (!own.path) return own.real_methods().xSync(own.real, flags);
    PowerCut::State& state = *own.state;
    const std::lock_guard lock(state.mutex);
    // Struck before the real sync and before the queue is folded in, so everything this sync would
    // have saved is still at risk.
    if (++state.syncs == state.strike_at_sync && state.striker) state.strike(*own.path, false);
    const int code = own.real_methods().xSync(own.real, flags);
    if (code != SQLITE_OK) return code;
    Tracked& tracked = state.files[*own.path];
    if (!tracked.inode) tracked.inode.emplace();
    // For example, synced bytes "AAAA" and a pending "BB" at offset 1 become "ABBA".
    for (const Change& change : tracked.pending) change.apply_to(*tracked.inode);
    tracked.pending.clear();
    // The exchange lets the first successful sync alone stand for the folder's sync. A failed sync
    // has returned above and leaves the flag and the queue as they were.
    tracked.entry_durable |= std::exchange(tracked.syncs_folder, false);
    if (tracked.entry_durable) tracked.durable = tracked.inode;
    return code;
}

int file_size(sqlite3_file* file, sqlite3_int64* size) {
    LayerFile& own = LayerFile::of(file);
    return own.real_methods().xFileSize(own.real, size);
}

int file_lock(sqlite3_file* file, int level) {
    LayerFile& own = LayerFile::of(file);
    return own.real_methods().xLock(own.real, level);
}

int file_unlock(sqlite3_file* file, int level) {
    LayerFile& own = LayerFile::of(file);
    return own.real_methods().xUnlock(own.real, level);
}

int file_check_reserved_lock(sqlite3_file* file, int* reserved) {
    LayerFile& own = LayerFile::of(file);
    return own.real_methods().xCheckReservedLock(own.real, reserved);
}

int file_control(sqlite3_file* file, int operation, void* argument) {
    LayerFile& own = LayerFile::of(file);
    return own.real_methods().xFileControl(own.real, operation, argument);
}

int file_sector_size(sqlite3_file* file) {
    LayerFile& own = LayerFile::of(file);
    return own.real_methods().xSectorSize(own.real);
}

int file_device_characteristics(sqlite3_file* file) {
    LayerFile& own = LayerFile::of(file);
    return own.real_methods().xDeviceCharacteristics(own.real);
}

int file_shm_map(sqlite3_file* file, int region, int size, int extend, void volatile** memory) {
    LayerFile& own = LayerFile::of(file);
    return own.real_methods().xShmMap(own.real, region, size, extend, memory);
}

int file_shm_lock(sqlite3_file* file, int offset, int count, int flags) {
    LayerFile& own = LayerFile::of(file);
    return own.real_methods().xShmLock(own.real, offset, count, flags);
}

void file_shm_barrier(sqlite3_file* file) {
    LayerFile& own = LayerFile::of(file);
    own.real_methods().xShmBarrier(own.real);
}

int file_shm_unmap(sqlite3_file* file, int delete_flag) {
    LayerFile& own = LayerFile::of(file);
    return own.real_methods().xShmUnmap(own.real, delete_flag);
}

int file_fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** pages) {
    LayerFile& own = LayerFile::of(file);
    return own.real_methods().xFetch(own.real, offset, amount, pages);
}

int file_unfetch(sqlite3_file* file, sqlite3_int64 offset, void* pages) {
    LayerFile& own = LayerFile::of(file);
    return own.real_methods().xUnfetch(own.real, offset, pages);
}

PowerCut::State& state_of(sqlite3_vfs* vfs) {
    return *static_cast<PowerCut::State*>(vfs->pAppData);
}

sqlite3_vfs& real_of(sqlite3_vfs* vfs) {
    return *state_of(vfs).real;
}

// SQLite allocates `szOsFile` bytes at `file`; the layer's part is built at the front and the
// system's file is opened at kRealOffset behind it.
int vfs_open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* out_flags) {
    PowerCut::State& state = state_of(vfs);
    auto* own = new (file) LayerFile{};
    own->state = &state;
    own->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kRealOffset);
    std::memset(own->real, 0, state.real->szOsFile);
    const bool tracked = is_tracked(name, flags);
    // Sure enough: the databases are opened by one process, and only SQLite makes their logs.
    const bool existed = tracked && fs::exists(name);
    const int code = state.real->xOpen(state.real, name, own->real, flags, out_flags);
    if (code != SQLITE_OK) {
        // With null methods SQLite does not call xClose on a file whose open failed.
        own->base.pMethods = nullptr;
        return code;
    }
    own->base.pMethods = &state.methods;
    if (tracked) {
        own->path = new std::string(name);
        const bool log =
            flags & (SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_SUPER_JOURNAL);
        state.opened(name, existed, log && !existed && (flags & SQLITE_OPEN_CREATE));
    }
    return code;
}

int vfs_delete(sqlite3_vfs* vfs, const char* name, int sync_folder) {
    sqlite3_vfs& real = real_of(vfs);
    const int code = real.xDelete(&real, name, sync_folder);
    // A file that was already absent updates the record too; the code goes back to SQLite
    // unchanged.
    if (code == SQLITE_OK || code == SQLITE_IOERR_DELETE_NOENT) {
        state_of(vfs).deleted(name, sync_folder != 0);
    }
    return code;
}

int vfs_access(sqlite3_vfs* vfs, const char* name, int flags, int* result) {
    sqlite3_vfs& real = real_of(vfs);
    return real.xAccess(&real, name, flags, result);
}

int vfs_full_pathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    sqlite3_vfs& real = real_of(vfs);
    return real.xFullPathname(&real, name, size, out);
}

void* vfs_dl_open(sqlite3_vfs* vfs, const char* name) {
    sqlite3_vfs& real = real_of(vfs);
    return real.xDlOpen(&real, name);
}

void vfs_dl_error(sqlite3_vfs* vfs, int size, char* message) {
    sqlite3_vfs& real = real_of(vfs);
    real.xDlError(&real, size, message);
}

void (*vfs_dl_sym(sqlite3_vfs* vfs, void* library, const char* symbol))() {
    sqlite3_vfs& real = real_of(vfs);
    return real.xDlSym(&real, library, symbol);
}

void vfs_dl_close(sqlite3_vfs* vfs, void* library) {
    sqlite3_vfs& real = real_of(vfs);
    real.xDlClose(&real, library);
}

int vfs_randomness(sqlite3_vfs* vfs, int size, char* out) {
    sqlite3_vfs& real = real_of(vfs);
    return real.xRandomness(&real, size, out);
}

int vfs_sleep(sqlite3_vfs* vfs, int microseconds) {
    sqlite3_vfs& real = real_of(vfs);
    return real.xSleep(&real, microseconds);
}

int vfs_current_time(sqlite3_vfs* vfs, double* now) {
    sqlite3_vfs& real = real_of(vfs);
    return real.xCurrentTime(&real, now);
}

int vfs_last_error(sqlite3_vfs* vfs, int size, char* message) {
    sqlite3_vfs& real = real_of(vfs);
    // An older VFS may leave this method null; 0 then reports no system error.
    return real.xGetLastError ? real.xGetLastError(&real, size, message) : 0;
}

int vfs_current_time_int64(sqlite3_vfs* vfs, sqlite3_int64* now) {
    sqlite3_vfs& real = real_of(vfs);
    return real.xCurrentTimeInt64(&real, now);
}

}  // namespace

PowerCut& PowerCut::layer() {
    static PowerCut layer;
    return layer;
}

// The state is never freed, so the registered VFS stays valid for connections that are still open
// while the process exits.
PowerCut::PowerCut() : state_(*new State) {
    State& state = state_;
    // Must come before the registration below; afterwards the default would be this layer, and
    // each call would forward to itself.
    state.real = sqlite3_vfs_find(nullptr);
    // xCurrentTimeInt64 came with version 2 of the VFS structure, and vfs_current_time_int64 calls
    // it unchecked.
    if (!state.real || state.real->iVersion < 2) throw std::logic_error("no usable SQLite VFS");

    // SQLite looks at the version before it uses the later methods: the shared-memory ones, which
    // WAL mode needs, belong to version 2, and xFetch and xUnfetch to version 3.
    state.methods = {
        .iVersion = 3,
        .xClose = file_close,
        .xRead = file_read,
        .xWrite = file_write,
        .xTruncate = file_truncate,
        .xSync = file_sync,
        .xFileSize = file_size,
        .xLock = file_lock,
        .xUnlock = file_unlock,
        .xCheckReservedLock = file_check_reserved_lock,
        .xFileControl = file_control,
        .xSectorSize = file_sector_size,
        .xDeviceCharacteristics = file_device_characteristics,
        .xShmMap = file_shm_map,
        .xShmLock = file_shm_lock,
        .xShmBarrier = file_shm_barrier,
        .xShmUnmap = file_shm_unmap,
        .xFetch = file_fetch,
        .xUnfetch = file_unfetch,
    };
    state.vfs = {
        .iVersion = 2,
        .szOsFile = kRealOffset + state.real->szOsFile,
        .mxPathname = state.real->mxPathname,
        .zName = "rqau-power-cut",
        .pAppData = &state,
        .xOpen = vfs_open,
        .xDelete = vfs_delete,
        .xAccess = vfs_access,
        .xFullPathname = vfs_full_pathname,
        .xDlOpen = vfs_dl_open,
        .xDlError = vfs_dl_error,
        .xDlSym = vfs_dl_sym,
        .xDlClose = vfs_dl_close,
        .xRandomness = vfs_randomness,
        .xSleep = vfs_sleep,
        .xCurrentTime = vfs_current_time,
        .xGetLastError = vfs_last_error,
        .xCurrentTimeInt64 = vfs_current_time_int64,
    };
    // The 1 makes this the default, so a plain sqlite3_open goes through the layer. Connections
    // opened earlier keep the VFS they have.
    if (sqlite3_vfs_register(&state.vfs, 1) != SQLITE_OK) {
        throw std::logic_error("the power-cut layer cannot be registered");
    }
}

// Reads every known path again, and one without a file becomes durably absent. An armed striker
// stays armed, and its number now counts from here.
void PowerCut::settle() {
    const std::lock_guard lock(state_.mutex);
    for (auto& [path, file] : state_.files) {
        file.durable = file.inode = read_file(path);
        file.entry_durable = true;
        file.syncs_folder = false;
        file.pending.clear();
    }
    state_.writes = state_.syncs = 0;
    state_.in_flight.reset();
}

int PowerCut::writes() const {
    const std::lock_guard lock(state_.mutex);
    return state_.writes;
}

int PowerCut::syncs() const {
    const std::lock_guard lock(state_.mutex);
    return state_.syncs;
}

// Arming one kind of strike disarms the other. The count must equal `nth` exactly, so a number
// that was passed since settle() does not strike.
void PowerCut::strike_before_sync(int nth, Striker strike) {
    const std::lock_guard lock(state_.mutex);
    state_.strike_at_sync = nth;
    state_.strike_at_write = 0;
    state_.striker = std::move(strike);
}

void PowerCut::strike_during_write(int nth, int torn_sectors, Striker strike) {
    const std::lock_guard lock(state_.mutex);
    state_.strike_at_sync = 0;
    state_.strike_at_write = nth;
    state_.torn_sectors = torn_sectors;
    state_.striker = std::move(strike);
}

void PowerCut::leave(const std::string& path, Fate fate, const std::string& folder) {
    const std::lock_guard lock(state_.mutex);
    // The records are kept under the full names that SQLite opens files by, so a relative path has
    // to be resolved the same way to be found. The extra byte is for the terminating null.
    std::string full(state_.real->mxPathname + 1, '\0');
    if (state_.real->xFullPathname(state_.real, path.c_str(), static_cast<int>(full.size()),
                                   full.data()) != SQLITE_OK) {
        throw std::runtime_error("no full name for " + path);
    }
    full.resize(std::strlen(full.c_str()));
    fs::create_directories(folder);
    for (const char* suffix : kSuffixes) {
        const std::string name = full + suffix;
        const std::optional<std::string> bytes = state_.image(name, fate);
        // No file is made for a missing one, and an older copy of that name in `folder` is not
        // removed; use a fresh folder for each cut.
        if (!bytes) continue;
        std::ofstream out(fs::path(folder) / fs::path(name).filename(), std::ios::binary);
        out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
        if (!out.flush())
            throw std::runtime_error(fmt::format("cannot leave {} in {}", name, folder));
    }
}

}  // namespace rqau::test
