/*
 * Collects output in buffer_ and appends it to a descriptor, which is either the file itself or a
 * draft that close() puts in the file's place. A non-empty draft_ is what marks a replacement
 * still pending, and close() and the destructor choose their path by it. Writes reach the system
 * through flush(), which cuts off a partly written buffer by way of truncate() when it fails.
 */
#include "platform/os/file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

#include "platform/os/company_files.h"
#include "platform/os/drafts.h"
#include "platform/os/file_calls.h"
#include "platform/os/path.h"
#include "platform/values/encoding.h"

namespace rqau::os {
namespace {

int flags_of(FileWriter::Mode mode) {
    const int flags = O_WRONLY | O_CREAT | O_APPEND;
    if (mode == FileWriter::Mode::append) return flags;
    return flags | (mode == FileWriter::Mode::create_new ? O_EXCL : O_TRUNC);
}

}  // namespace

FileWriter::FileWriter(std::string_view path, Mode mode)
    : path_(native_path(path)),
      target_((refuse_guarded(path_, Access::write), mode == Mode::replace) ? replaced_file(path_)
                                                                            : "") {
    // Opened in the body because make_draft() is handed draft_ and draft_lock_, which are
    // initialised after descriptor_.
    descriptor_ = target_.empty() ? ::open(path_.c_str(), flags_of(mode) | O_CLOEXEC, 0666)
                                  : make_draft(target_, draft_, draft_lock_);
    // A folder that takes no new file may still let the one there be written, where it stands.
    if (descriptor_ < 0 && errno == EACCES && !draft_.empty() &&
        ::access(target_.c_str(), F_OK) == 0) {
        // From here on the writer works in place: the open below empties the file at once, and
        // close() has nothing to put in place.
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

// Leaves draft_ empty, so neither close() nor the destructor renames or removes the file; path_ is
// the draft's own name.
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
            // With 1000 bytes in the file and 300 buffered, a failure after 120 leaves 1120 on
            // disk, and 1120 - 120 restores 1000. The code was saved first because these calls may
            // change errno.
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
        // The draft's data must be on disk before it takes the name, or a crash could leave the
        // name on an incomplete file.
        flush();
        sync_data(descriptor_, path_);
    }
    flush();
    if (descriptor_ >= 0 && ::close(std::exchange(descriptor_, -1)) != 0) fail(kWrite, path_);
    if (draft_.empty()) return;
    put_in_place(draft_, target_);
    // Cleared only after the step above succeeds: if that throws, the destructor still finds the
    // draft and removes it.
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

// Takes from the buffer first, then from the disk. With 1000 bytes on disk and 200 buffered, a
// length of 1100 keeps 100 in the buffer and leaves the disk alone, while 900 empties the buffer
// and cuts the file. A length beyond size() changes nothing.
void FileWriter::truncate(long long length) {
    const long long on_disk = size_on_disk();
    buffer_.resize(std::min<std::size_t>(buffer_.size(), std::max(0LL, length - on_disk)));
    if (length >= on_disk) return;
    if (::ftruncate(descriptor_, length) != 0) fail(kWrite, path_);
    tell({.kind = DiskChange::Kind::truncated, .descriptor = descriptor_, .length = length});
}

}  // namespace rqau::os
