// Rows gathered from many statements, to be read as often as wanted. However many they are, they
// take little memory: column names are kept once, and the rest waits in a temporary file.
#pragma once

#include <cstddef>
#include <functional>
#include <map>

#include "platform/db/spool.h"

namespace rqau::db {

// For one thread at a time. Throws Error when the file fails.
class RowQueue {
public:
    void add(const Row& row);
    std::size_t size() const { return rows_.size(); }
    bool empty() const { return size() == 0; }

    // Hands `visit` a copy of each row, in the order in which they were added.
    void each(const std::function<void(Row&)>& visit);

private:
    Spool rows_;
    std::map<std::size_t, Names> names_;  // by the position from which they hold
};

}  // namespace rqau::db
