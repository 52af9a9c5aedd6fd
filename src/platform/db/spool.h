// Where the rows of a result wait: the first ones in memory, the rest in a nameless temporary file.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/db/row.h"

namespace rqau::db {

// Written whole, then read from its start. Throws Error when the file fails.
class Spool {
public:
    Spool() = default;
    Spool(const Spool&) = delete;
    Spool& operator=(const Spool&) = delete;
    ~Spool();

    // May take the row's values.
    void push(Values& row);
    // Ends the writing, so that a full disk shows before any row is used.
    // The next row read is the first.
    void finish();
    std::size_t size() const { return size_; }
    // Takes the next row, which cannot be read again.
    bool pop(Values& row);
    // The same, leaving it there: more rows may be pushed afterwards, and all read anew.
    bool copy_next(Values& row);

private:
    void write(const Values& row);
    void read(Values& row);

    std::vector<Values> memory_;
    std::FILE* file_ = nullptr;
    std::string bytes_;
    std::size_t size_ = 0;
    std::size_t taken_ = 0;
    bool reading_ = false;
};

}  // namespace rqau::db
