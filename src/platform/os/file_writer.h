// Writing files: in place, or by replacement (platform/os/replacement.h says what a replacement
// promises). Text files are Windows-1252 with CR LF on disk. Every failure is thrown as os::Error.
#pragma once

#include <string>
#include <string_view>

namespace rqau::os {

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

}  // namespace rqau::os
