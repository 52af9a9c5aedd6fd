// Lets tests and benchmarks see, count and fail what is sent to a database.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace rqau::db {

// A savepoint is a unit of work begun inside another, and its release is that unit's commit. A
// catalog read asks the database about its own tables, columns and keys; a rollback undoes a unit,
// and any inside it. An opening is what a connection sends as it opens, before anything else: its
// settings and, on a server, the login itself. An identity is the question that tells whether two
// connections reach one database.
enum class Action {
    read,
    write,
    begin,
    savepoint,
    release,
    commit,
    sync,
    catalog,
    rollback,
    opening,
    identity
};

// While it lives, `observer` is called before each action of every connection to `owner`, on that
// connection's thread, one call at a time. It gets the statement before translation ("BEGIN",
// "SAVEPOINT", "RELEASE", "COMMIT", "ROLLBACK", "ROLLBACK TO SAVEPOINT", "SYNC" for the units'
// actions, "IDENTITY" for the identity; a catalog read and an opening as the database's own SQL,
// the login as "CONNECT"). If it throws an Error, the action fails with it: a rollback that fails
// hangs up, which undoes the unit and all that is around it, and an opening that fails leaves the
// connection closed, to be opened again at its next use. The observer may use connections of its
// own, which no watch sees.
class Watch {
public:
    using Observer = std::function<void(Action, std::string_view sql)>;

    Watch(std::string owner, Observer observer);
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;
    ~Watch();

    // `depth` is the number of units of work open on the connection, not counting one that the
    // action itself begins; `connection` tells it from the others to that owner.
    static void notify(const std::string& owner, Action action, std::string_view sql, int depth,
                       const void* connection);
    // For an observer: that depth of the action in hand.
    static int depth();
    // For an observer: the connection of the action in hand, as an address that no other open
    // connection shares.
    static const void* connection();

private:
    std::string owner_;
    Observer observer_;
};

}  // namespace rqau::db
