// SQLite's own interface, with nothing of the database layer in between. Failures throw.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rqau::bench {

// Opened with the settings that the database layer uses.
class File {
public:
    explicit File(const std::string& path);

    sqlite3* handle() const { return handle_.get(); }
    // Puts the commits on disk.
    void sync();

private:
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> handle_{nullptr, sqlite3_close_v2};
};

class Prepared {
public:
    Prepared(File& file, const std::string& sql);

    // Each takes the parameters in order; texts must last until the statement has run.
    template <class... Values>
    Prepared& with(const Values&... values) {
        sqlite3_reset(statement());
        int position = 0;
        (bind(++position, values), ...);
        return *this;
    }
    template <class... Values>
    void run(const Values&... values) {
        for (with(values...); next();) {
        }
    }
    // Moves to the next row, and reads every column of it.
    bool next();

    int columns() const { return sqlite3_column_count(statement()); }
    std::string_view name(int column) const { return sqlite3_column_name(statement(), column); }
    int position(std::string_view column) const;
    sqlite3_value* operator[](int column) const { return row_[column]; }
    std::string text(int column) const;

    void bind(int position, std::string_view text);
    void bind(int position, double number);
    void bind(int position, sqlite3_int64 number);
    void bind(int position, const sqlite3_value* value);

private:
    sqlite3_stmt* statement() const { return statement_.get(); }

    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement_{nullptr, sqlite3_finalize};
    std::vector<sqlite3_value*> row_;
};

// A line for each table with its name and a hash of all its rows, in whatever order they are.
std::vector<std::string> fingerprints(const std::string& path);

}  // namespace rqau::bench
