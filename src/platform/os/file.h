// Reading and writing files. Text files are Windows-1252 with CR LF on disk and UTF-8 in memory.
// Every failure is thrown as os::Error. Nothing that is read is locked, so a file may be read while
// another process writes it; only a replacement's draft is, while it is written.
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
#include "platform/os/path.h"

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
// Puts the bytes in place of the file in one step, and on disk: a reader sees the old or the new.
// A link is replaced, not what it leads to. Once the file is in place, the drafts of it that dead
// processes left beside it are removed, as FileWriter::Mode::replace does.
void write_file(std::string_view path, std::string_view bytes);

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

// Buffers what it is given and always writes at the end of the file. A failure to write may show
// only in flush(), sync() or close(), so call one of them before telling of success. When a write
// fails, what was buffered is dropped and the file keeps no torn piece of it. For one thread at a
// time.
class FileWriter {
public:
    enum class Mode {
        create,      // empties the file, or makes it
        append,      // keeps what it holds, or makes it
        create_new,  // fails, with the code EEXIST, when there is one
        // Writes beside the file, and close() puts what was written in its place in one step,
        // and on disk. Until then, and for good if it is never closed, the file is as it was.
        // Through a link, the file that it leads to is replaced. A file that may not be written
        // is refused; a device, or a file whose folder takes no new one, is written where it
        // stands. The draft is locked (os::FileLock's kind of lock) from its making until it is
        // put in place. Once it is, the drafts of the same file that dead processes left beside
        // it are removed, but not one that is locked: its process may run on another machine.
        replace,
    };

    // The folder must exist.
    FileWriter(std::string_view path, Mode mode);
    // Writes what is buffered, but cannot tell a failure.
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // In its native form.
    const std::string& path() const { return path_; }

    void write(std::string_view bytes);
    // The text in Windows-1252, then CR LF.
    void write_line(std::string_view text);
    // Hands the buffer to the system, where other programs see it.
    void flush();
    // Returns once everything written, and the file's name, are on disk.
    void sync();
    // Flushes and closes, and puts a replacement in place; nothing more can be written.
    void close();

    // The length of the file, with what is buffered.
    long long size() const;
    // Takes off again whatever was written since size() gave this length:
    //     const auto start = file.size();
    //     try { write_block(file); file.flush(); } catch (...) { file.truncate(start); throw; }
    void truncate(long long length);

    // Called with the path before each write that hands bytes to the system, so that a test can
    // stop the process between two of them. None outside tests.
    static inline void (*before_write)(const std::string& path) = nullptr;

private:
    friend void write_file(std::string_view path, std::string_view bytes);
    // Writes the draft that write_file() made and opened as `descriptor`, which it then owns.
    FileWriter(std::string draft, int descriptor);

    long long size_on_disk() const;

    std::string path_;
    int descriptor_;
    std::string buffer_;
    bool name_synced_ = false;
    std::string draft_;    // where a replacement is written until it is put in place
    std::string target_;   // the file that it replaces: the one a link leads to
    int draft_lock_ = -1;  // keeps the draft locked once it is closed, until it is put in place
};

// What the writers above do to the disk, told as each call succeeds, so that a test can replay
// it as a power cut would leave it. A file is known by its descriptor from the time it is opened
// until it is closed, whatever its name becomes meanwhile: what is written, truncated or synced
// names no path.
struct DiskChange {
    enum class Kind {
        opened,         // `path` as `descriptor`, made if there was none
        wrote,          // `bytes`, at the file's end
        truncated,      // to `length`
        synced,         // the file's data and size, not its name
        renamed,        // `path` to `to`, which it replaces
        removed,        // the name `path`
        folder_synced,  // the names in the folder `path`
    };
    Kind kind;
    int descriptor = -1;
    std::string_view path;
    std::string_view to;
    std::string_view bytes;
    long long length = 0;
};

// Called on the thread that made the call, at once; a watch only takes note.
class DiskWatch {
public:
    virtual void saw(const DiskChange& change) = 0;

protected:
    ~DiskWatch() = default;
};

// One watch for the whole process, or none (null), as it is when no test sets one. It must
// outlive every call that it may be told of.
void watch_disk(DiskWatch* watch);

// Sets the watch while it lives. As a watch's last member, it sets it once the rest is made, and
// takes it away before any of it goes.
class DiskWatching {
public:
    explicit DiskWatching(DiskWatch& watch) { watch_disk(&watch); }
    ~DiskWatching() { watch_disk(nullptr); }
    DiskWatching(const DiskWatching&) = delete;
    DiskWatching& operator=(const DiskWatching&) = delete;
};

// A new, empty folder in the system's temporary one, which only this user can enter. It is removed,
// with all that it holds, when the object ends.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(std::string_view name) const { return join_path(path_, name); }

private:
    std::string path_;
};

// Makes an empty file that only this user can read, under a new name that ends in `suffix`, in
// `folder` or else the system's temporary one. Gives its path; the caller removes it.
std::string create_temporary_file(std::string_view suffix = {}, std::string_view folder = {});

}  // namespace rqau::os
