// One thread's connections and table buffers.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/db/table.h"

namespace rqau::db {

// There is one connection an owner, so tables of one owner share their units of work.
// Connections and tables live as long as the session.
class Session {
public:
    // `owner` is the working database. Nothing is opened before its first use.
    explicit Session(std::string_view owner = {}) { set_owner(owner); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const std::string& owner() const { return own_->owner(); }
    // Changes the working database, for every table that was not given an owner of its own.
    void set_owner(std::string_view owner) { own_ = &connection(owner); }

    Connection& connection() { return *own_; }
    // A blank owner reaches no database: its every use fails.
    Connection& connection(std::string_view owner);

    // The thread's one buffer of that table.
    template <class R>
    Table<R>& table() {
        std::unique_ptr<TableBase>& slot = tables_[&R::schema()];
        if (!slot) slot = std::make_unique<Table<R>>(*this);
        return static_cast<Table<R>&>(*slot);
    }

    // Whether a unit of work is open on any connection.
    bool in_unit() const;
    // Whether a connection fails at once from now on, since it could not be opened again whole.
    bool given_up() const;
    // Returns once all that this session committed is on disk: call it before reporting success.
    void sync();

private:
    std::map<std::string, std::unique_ptr<Connection>, std::less<>> connections_;
    std::map<const Schema*, std::unique_ptr<TableBase>> tables_;
    Connection* own_ = nullptr;
};

}  // namespace rqau::db
