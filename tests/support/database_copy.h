// How TestDatabase comes by an empty database cheaply: the tables are created once, in a template
// named after their definition, which every test process then copies.
#pragma once

#include <memory>
#include <string>

#include "platform/db/schema.h"

namespace rqau::test {

// Removes its database when it ends.
class DatabaseCopy {
public:
    virtual ~DatabaseCopy() = default;
    const std::string& owner() const { return owner_; }

protected:
    std::string owner_;
};

// The connection text in RQAU_TEST_SERVER, of a user who may create databases; blank if none.
std::string test_server();

std::unique_ptr<DatabaseCopy> copy_in_file(const db::Schemas& tables);
std::unique_ptr<DatabaseCopy> copy_on_server(const db::Schemas& tables);
// Of an SQLite file that holds all of its database, with nothing left in a write-ahead log.
std::unique_ptr<DatabaseCopy> copy_of_file(const std::string& model);

}  // namespace rqau::test
