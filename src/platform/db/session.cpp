/*
 * Keeps one connection for each clipped owner name, creating it at the first request. Questions
 * about the whole session are put to the connections in turn.
 */
#include "platform/db/session.h"

#include <algorithm>

namespace rqau::db {

Connection& Session::connection(std::string_view owner) {
    const std::string key(clip(owner));
    // The map holds a pointer, so a connection stays at its address, which own_ may keep, while
    // others are added.
    std::unique_ptr<Connection>& slot = connections_[key];
    if (!slot) slot = std::make_unique<Connection>(key);
    return *slot;
}

bool Session::in_unit() const {
    return std::ranges::any_of(connections_, [](auto& entry) { return entry.second->in_unit(); });
}

bool Session::given_up() const {
    return std::ranges::any_of(connections_, [](auto& entry) { return entry.second->given_up(); });
}

void Session::sync() {
    for (auto& [owner, connection] : connections_) connection->sync();
}

}  // namespace rqau::db
