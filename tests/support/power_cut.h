// A power cut beneath SQLite: a layer between SQLite and the disk that remembers, for every
// database file, what the disk is sure to hold, and can leave a copy of the files as the power
// would have left them at any write or sync.
//
//     PowerCut& layer = PowerCut::layer();  // SQLite's default from now on, in this process
//     ...open and fill the databases...
//     layer.settle();
//     layer.strike_before_sync(3, [&](const PowerCut::Strike&) {
//         layer.leave(owner, PowerCut::Fate::lost, folder);
//         std::raise(SIGKILL);
//     });
//
// What it models, file by file: data that was written reaches the disk at the file's next sync,
// and not before; a file that SQLite creates is in its folder once the folder is synced, which
// the system's layer does at the first sync of a new journal or write-ahead log; a deletion holds
// once the folder is synced, which SQLite asks for or not. At the cut, each file meets one Fate,
// and a write in flight may be torn: only its first sectors reach the disk.
//
// What it does not: the shared-memory index beside a write-ahead log, which the first connection
// after a cut builds again from the log; files that SQLite deletes when it closes them, and the
// temporary ones, which no cut can leave; files written without SQLite (the run log, reports);
// sectors that a cut garbles, as opposed to leaving old or new; data that reaches the disk in
// another order than written within one file, which SQLite's checksums are there to catch and
// which this layer does not try.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace rqau::test {

class PowerCut {
public:
    // How the files of one database meet the cut.
    enum class Fate {
        lost,          // as their last syncs left them: every write and folder change since, lost
        folders_kept,  // the same, but their creations, deletions and truncations are kept, as a
                       // file system that journals only its folders would keep them
        written,       // as they are now: what was not synced had reached the disk all the same
    };

    // Where the cut finds the thread that strikes it.
    struct Strike {
        std::string file;  // being written or synced
        bool in_write = false;
    };
    using Striker = std::function<void(const Strike&)>;

    // Registers the layer as SQLite's default, on the first call; it covers the files opened from
    // then on. For a test process that ends with the cut, such as a death test's child.
    static PowerCut& layer();

    // All that the files hold now counts as on disk, as if the machine had been at rest. The
    // counts start again.
    void settle();

    // Writes and syncs of database files since settle().
    int writes() const;
    int syncs() const;

    // Calls `strike` before the nth sync or write from settle() on, counting from 1, on the thread
    // that makes it, while every other file operation waits. A write in flight is torn in the
    // copies that leave() makes: `torn_sectors` of its sectors of 512 bytes are on the disk.
    void strike_before_sync(int nth, Striker strike);
    void strike_during_write(int nth, int torn_sectors, Striker strike);

    // Copies the files of the database at `path` (the file, its write-ahead log and its journal)
    // as the cut leaves them into `folder`, under their own names. Only from a Striker, or once
    // no thread uses the databases.
    void leave(const std::string& path, Fate fate, const std::string& folder);

    struct State;

private:
    PowerCut();
    State& state_;
};

}  // namespace rqau::test
