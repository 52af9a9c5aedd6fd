/*
 * Holds rows in memory up to a limit and writes the later ones to a temporary file, each as a byte
 * count followed by its encoded values. Callers push rows, call finish(), and then read with pop()
 * or copy_next(). Both size_ and taken_ count across memory and file. Once the file exists, no row
 * goes to memory again, so reading memory first and then the file keeps the order of the pushes.
 */
#include "platform/db/spool.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <utility>

#include "platform/db/error.h"
#include "platform/os/file.h"

namespace rqau::db {
namespace {

constexpr std::size_t kValuesInMemory = 20'000;  // about a megabyte

[[noreturn]] void fail() {
    throw Error(errno == ENOSPC ? Cause::full : Cause::refused,
                "Archivo temporal de la consulta: " + std::generic_category().message(errno));
}

std::FILE* nameless_file() {
    try {
        const std::string path = os::create_temporary_file();
        std::FILE* file = std::fopen(path.c_str(), "w+be");
        // On POSIX systems an open file outlives its name: its space is given back when the stream
        // is closed or the process ends.
        std::remove(path.c_str());
        if (file) return file;
    } catch (const os::Error& error) {
        throw Error(Cause::refused, error.what());
    }
    fail();
}

template <class T>
void put(std::string& bytes, T value) {
    // The bytes are in the machine's own layout, which suffices because the same process reads
    // them back.
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <class T>
T take(const char*& at) {
    T value;
    // Values follow each other without padding, so `at` may not be aligned for T; memcpy does not
    // need it to be.
    std::memcpy(&value, at, sizeof value);
    at += sizeof value;
    return value;
}

void encode(std::string& bytes, const Value& value) {
    // The kind goes first because decode() chooses by it how many bytes to take. The text "abc"
    // becomes its kind, a four-byte 3 and three characters.
    put(bytes, value.kind());
    switch (value.kind()) {
        case Value::Kind::null:
            return;
        case Value::Kind::integer:
            return put(bytes, value.integer());
        case Value::Kind::real:
            return put(bytes, value.number());
        case Value::Kind::date:
            return put(bytes, value.date());
        case Value::Kind::date_time:
            return put(bytes, value.date_time());
        case Value::Kind::text:
            put(bytes, static_cast<std::uint32_t>(value.view().size()));
            bytes += value.view();
    }
}

Value decode(const char*& at) {
    switch (take<Value::Kind>(at)) {
        case Value::Kind::null:
            return {};
        case Value::Kind::integer:
            return take<long long>(at);
        case Value::Kind::real:
            return take<double>(at);
        case Value::Kind::date:
            return take<Date>(at);
        case Value::Kind::date_time:
            return take<DateTime>(at);
        case Value::Kind::text:
            break;
    }
    const auto size = take<std::uint32_t>(at);
    at += size;
    // `at` has already moved past the text, ready for the next value, so the text starts `size`
    // bytes back.
    return std::string_view(at - size, size);
}

}  // namespace

Spool::~Spool() {
    if (file_) std::fclose(file_);
}

void Spool::push(Values& row) {
    // The product estimates the values held so far, taking earlier rows to be as wide as this one.
    // With 10 columns, 2,000 rows stay in memory, and the next one opens the file.
    if (!file_ && size_ * row.size() < kValuesInMemory) {
        memory_.push_back(std::move(row));
    } else {
        write(row);
    }
    ++size_;
}

void Spool::finish() {
    taken_ = 0;
    reading_ = true;
    // Flushing brings out write errors still held in the buffer. A stream also needs a flush or a
    // seek between writing and reading.
    if (file_ && (std::fflush(file_) != 0 || std::fseek(file_, 0, SEEK_SET) != 0)) fail();
}

bool Spool::pop(Values& row) {
    if (taken_ == size_) return false;
    if (taken_ < memory_.size()) {
        row = std::move(memory_[taken_]);
    } else {
        read(row);
    }
    ++taken_;
    return true;
}

bool Spool::copy_next(Values& row) {
    // Reading from the file destroys nothing, so pop() serves there; only rows in memory need
    // copying instead of moving.
    if (taken_ >= memory_.size()) return pop(row);
    row = memory_[taken_++];
    return true;
}

void Spool::write(const Values& row) {
    if (!file_) file_ = nameless_file();
    // The first write after a reading must return to the end, or it would overwrite rows. Later
    // writes are already there and skip the seek.
    if (std::exchange(reading_, false) && std::fseek(file_, 0, SEEK_END) != 0) fail();
    bytes_.clear();
    for (const Value& value : row) encode(bytes_, value);
    const std::size_t size = bytes_.size();
    if (std::fwrite(&size, sizeof size, 1, file_) != 1) fail();
    if (std::fwrite(bytes_.data(), size, 1, file_) != 1) fail();
}

void Spool::read(Values& row) {
    std::size_t size = 0;
    if (std::fread(&size, sizeof size, 1, file_) != 1) fail();
    bytes_.resize(size);
    if (std::fread(bytes_.data(), size, 1, file_) != 1) fail();
    row.clear();
    // decode() advances `at`, and the byte count marks the end of the row, so the number of values
    // is not stored.
    for (const char* at = bytes_.data(); at < bytes_.data() + size;) row.push_back(decode(at));
}

}  // namespace rqau::db
