// All that differs between the SQL of one database and another.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/catalog.h"

namespace rqau::db {

class Channel;

// How a database that is not SQL Server says what SQL Server's statements mean.
// In a pattern, each {} stands for an expression.
struct Phrases {
    // A text that is compared without its trailing blanks.
    std::string_view text;
    // A variable-width column with the trailing blanks that it holds.
    std::string_view whole;
    // A fixed-width column with the trailing blanks that SQL Server would give it: the column,
    // then its width.
    std::string_view padded;
    std::string_view upper;
    // SQL Server's SUBSTRING, LEN (which counts no trailing blanks), and ISNULL or COALESCE; the
    // {} stands for the list of arguments.
    std::string_view substring;
    std::string_view length;
    std::string_view coalesce;
    // A text read as a number: 0 if it is blank, and a failure if it is no number.
    std::string_view number;
    // A column that is ordered as Spanish words.
    std::string_view spanish;
    // A value, and a pattern as like_pattern() makes it.
    std::string_view like;
    // From SQL Server's pattern, in which only [x] escapes.
    std::string (*like_pattern)(std::string_view pattern);
    // A bound value of that type; var_text for one whose trailing blanks count.
    std::string_view (*placeholder)(Type type);
    // What follows an item of ORDER BY so that NULL is the least value.
    std::string_view ascending;
    std::string_view descending;
    // What ends a selection of its TOP {0} rows; of {0} rows after the first {1} (OFFSET, FETCH).
    std::string_view first_rows;
    std::string_view later_rows;
    // Selections that stand in for the catalog's views; see sql/catalog_views.cpp.
    std::string_view sysobjects;
    std::string_view syscolumns;
};

class Dialect {
public:
    struct Words {
        std::string_view begin = "BEGIN";
        // Whether it takes a lock, and so may have to wait for another client.
        bool begin_locks = false;
        // Each is followed by the savepoint's name. No release is needed where it is blank.
        std::string_view savepoint = "SAVEPOINT";
        std::string_view rollback_to = "ROLLBACK TO";
        std::string_view release = "RELEASE";
        // The pseudo-column that addresses a row during one statement; blank if there is none.
        std::string_view row_address;
        // What makes an INSERT answer the value of column {}; blank if the driver knows it.
        std::string_view returning;
        // Selects the names of the user tables.
        std::string_view table_names;
    };

    virtual ~Dialect() = default;

    virtual const Words& words() const = 0;
    // Null for SQL Server, which takes statements as they are written.
    virtual const Phrases* phrases() const = 0;
    // The statements that create a table and its indexes.
    virtual std::vector<std::string> definition(const Schema& table) const = 0;
    // The live table of that folded name.
    virtual std::optional<TableInfo> describe(Channel& channel, const std::string& table) const = 0;
};

const Dialect& sqlite_dialect();
const Dialect& postgres_dialect();
const Dialect& sql_server_dialect();

// What the dialects share.

// The pattern with each {} replaced by the next argument.
std::string phrase(std::string_view pattern, std::string_view first, std::string_view second = {});

// The type that a name such as "VARCHAR(20)" or "double precision" stands for.
Type type_named(std::string_view name);

struct Index {
    std::string name;  // unique in the database; a table's sort in the order declared
    std::vector<Key::Part> parts;
    bool unique = false;
};
// The indexes that a table's keys need: none that is only the beginning of another.
std::vector<Index> indexes_of(const Schema& table);
// CREATE INDEX, on a table whose name is written already, with each column as `write` gives it.
std::string index_definition(const Index& index, std::string_view table,
                             const std::function<std::string(const Key::Part&)>& write);
// The hidden column that numbers the rows of a table that nothing else tells apart. No number is
// given twice, so a row that is gone is never taken for one added since.
inline constexpr std::string_view kRowId = "_ROW";
bool needs_row_id(const Schema& table);
// "CHAR(n)" or "VARCHAR(n)".
std::string text_type(const Column& column);
// " DEFAULT ''", " DEFAULT 0" or nothing: a column that an INSERT leaves out is blank.
std::string_view default_of(const Column& column);

// Builds a table from two results: its columns (table, column, type name, width, numbered,
// computed, Spanish) and the columns of its unique keys (key, column), both in order.
std::optional<TableInfo> describe_from(Channel& channel, const std::string& table,
                                       std::string_view columns_sql, std::string_view keys_sql);

}  // namespace rqau::db
