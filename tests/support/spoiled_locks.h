// SQLite's default layer, but for the locks on the shared memory of the files that it spoils: each
// of those fails until the file is closed, as they do once the kernel has refused to release one.
#pragma once

#include <sqlite3.h>

#include <mutex>
#include <set>

namespace rqau::test {

// Registered as the default while it lives.
class SpoiledLocks {
public:
    SpoiledLocks() : real_(sqlite3_vfs_find(nullptr)) {
        vfs_ = *real_;
        vfs_.zName = "rqau-spoiled-locks";
        vfs_.pAppData = this;
        vfs_.xOpen = open;
        current = this;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~SpoiledLocks() {
        sqlite3_vfs_register(real_, 1);
        sqlite3_vfs_unregister(&vfs_);
        current = nullptr;
    }
    SpoiledLocks(const SpoiledLocks&) = delete;
    SpoiledLocks& operator=(const SpoiledLocks&) = delete;

    // The databases open now; with `and_later`, those opened from now on too.
    void spoil(bool and_later = false) {
        const std::lock_guard lock(mutex_);
        spoiled_ = open_;
        spoil_later_ = and_later;
    }
    void mend() {
        const std::lock_guard lock(mutex_);
        spoiled_.clear();
        spoil_later_ = false;
    }
    int refused() const { return refused_; }

private:
    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* out) {
        auto& self = *static_cast<SpoiledLocks*>(vfs->pAppData);
        const int code = self.real_->xOpen(self.real_, name, file, flags, out);
        if (code != SQLITE_OK || !file->pMethods || !(flags & SQLITE_OPEN_MAIN_DB)) return code;
        const std::lock_guard lock(self.mutex_);
        self.real_methods_ = file->pMethods;
        self.methods_ = *file->pMethods;
        self.methods_.xShmLock = shm_lock;
        self.methods_.xClose = close;
        file->pMethods = &self.methods_;
        self.open_.insert(file);
        if (self.spoil_later_) self.spoiled_.insert(file);
        return code;
    }
    static int close(sqlite3_file* file) {
        SpoiledLocks& self = *current;
        const std::lock_guard lock(self.mutex_);
        self.open_.erase(file);
        self.spoiled_.erase(file);
        file->pMethods = self.real_methods_;
        return self.real_methods_->xClose(file);
    }
    static int shm_lock(sqlite3_file* file, int offset, int count, int flags) {
        SpoiledLocks& self = *current;
        {
            const std::lock_guard lock(self.mutex_);
            if ((flags & SQLITE_SHM_LOCK) && self.spoiled_.contains(file)) {
                ++self.refused_;
                return SQLITE_IOERR_SHMLOCK;
            }
        }
        return self.real_methods_->xShmLock(file, offset, count, flags);
    }

    static inline SpoiledLocks* current = nullptr;
    sqlite3_vfs* real_;
    sqlite3_vfs vfs_{};
    const sqlite3_io_methods* real_methods_ = nullptr;
    sqlite3_io_methods methods_{};
    std::mutex mutex_;
    std::set<sqlite3_file*> open_;
    std::set<sqlite3_file*> spoiled_;
    bool spoil_later_ = false;
    int refused_ = 0;
};

}  // namespace rqau::test
