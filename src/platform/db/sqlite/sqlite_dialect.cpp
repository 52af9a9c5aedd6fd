// Text columns compare by RTRIM, so trailing blanks never count and indexes still serve. Dates are
// ISO text; midnight is written as the bare date, so that dates and moments compare rightly.
#include <fmt/core.h>

#include "platform/db/dialect.h"
#include "platform/db/names.h"

namespace rqau::db {
namespace {

constexpr Phrases kPhrases{
    .text = "(({}) COLLATE RTRIM)",
    .whole = "{}",
    .padded = "rpad({}, {})",
    .upper = "upper({})",
    .substring = "substr({})",
    .length = "length(rtrim({}))",
    .coalesce = "COALESCE({})",
    .number = "number_in({})",
    // Without case or accents, and ñ after n. Only SQLite's own functions, so that an index can
    // hold it and any sqlite3 can still write the table.
    .spanish =
        "(upper(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace("
        "replace(replace(replace(replace({},'á','a'),'é','e'),'í','i'),'ó','o'),'ú','u'),'ü','u'),"
        "'ñ','n~'),'Á','A'),'É','E'),'Í','I'),'Ó','O'),'Ú','U'),'Ü','U'),'Ñ','N~')) COLLATE RTRIM)",
    .like = "matches({}, {})",
    .like_pattern = [](std::string_view pattern) { return std::string(pattern); },
    .placeholder = [](Type type) -> std::string_view {
        return type == Type::binary ? "unhex(?)" : "?";
    },
    .ascending = "",
    .descending = " DESC",
    .first_rows = " LIMIT {}",
    .later_rows = " LIMIT {} OFFSET {}",
    .sysobjects =
        "SELECT rowid AS ID, upper(name) AS NAME FROM sqlite_master "
        "WHERE type = 'table' AND name NOT GLOB 'sqlite_*'",
    // LIMIT keeps SQLite from merging it into the outer selection and listing the columns anew for
    // every row of that.
    .syscolumns =
        "SELECT t.rowid AS ID, upper(c.name) AS NAME, upper(c.type) AS TYPE_NAME, "
        "c.pk = 1 AND t.sql LIKE '%AUTOINCREMENT%' AS NUMBERED "
        "FROM sqlite_master t, pragma_table_info(t.name) c "
        "WHERE t.type = 'table' AND t.name NOT GLOB 'sqlite_*' AND c.name <> '_ROW' LIMIT -1",
};

constexpr Dialect::Words kWords{
    // Takes the write lock at once: a unit that began by reading could not wait for it later.
    .begin = "BEGIN IMMEDIATE",
    .begin_locks = true,
    .row_address = "rowid",
    .table_names =
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT GLOB 'sqlite_*'",
};

constexpr std::string_view kColumns =
    "SELECT t.name, c.name, c.type, CAST(substr(c.type, instr(c.type, '(') + 1) AS INTEGER), "
    "c.pk = 1 AND t.sql LIKE '%AUTOINCREMENT%', c.hidden, c.type LIKE 'SPANISH%' "
    "FROM sqlite_master t, pragma_table_xinfo(t.name) c "
    "WHERE t.type = 'table' AND t.name = ? COLLATE NOCASE ORDER BY c.cid";

constexpr std::string_view kKeys =
    "SELECT k.name, c.name FROM pragma_index_list(?) k, pragma_index_info(k.name) c "
    "WHERE k.\"unique\" AND NOT k.partial "
    "AND NOT EXISTS (SELECT 1 FROM pragma_index_info(k.name) WHERE name IS NULL) "
    "ORDER BY k.name, c.seqno";

std::string column_definition(const Column& column) {
    const std::string name = delimited(column.name);
    if (column.serial) return name + " INTEGER PRIMARY KEY AUTOINCREMENT";
    const auto checked = [&](std::string_view type, const std::string& test) {
        return fmt::format("{} {}{} CONSTRAINT \"El valor no cabe en {}\" CHECK ({})", name, type,
                           default_of(column), column.name, test);
    };
    switch (column.type) {
        case Type::text:
        case Type::var_text:
            return checked(
                fmt::format("{}{} COLLATE RTRIM", column.spanish ? "SPANISH " : "",
                            text_type(column)),
                fmt::format("length({0}) <= {1} OR length(rtrim({0})) <= {1}", name, column.width));
        case Type::byte:
            return checked("TINYINT", name + " BETWEEN 0 AND 255");
        case Type::short_int:
            return checked("SMALLINT", name + " BETWEEN -32768 AND 32767");
        case Type::long_int:
            return name + " INT DEFAULT 0";
        case Type::real:
            return name + " REAL DEFAULT 0";
        case Type::date:
            return name + " DATE";
        default:
            return name + " DATETIME";
    }
}

class SqliteDialect final : public Dialect {
public:
    const Words& words() const override { return kWords; }
    const Phrases* phrases() const override { return &kPhrases; }

    std::vector<std::string> definition(const Schema& table) const override {
        std::vector<std::string> columns;
        for (const Column& column : table.columns()) columns.push_back(column_definition(column));
        if (needs_row_id(table)) {
            columns.push_back(column_definition({.name = kRowId, .serial = true}));
        }
        const std::string name = delimited(table.name());
        std::vector<std::string> statements{
            fmt::format("CREATE TABLE {} (\n  {}\n)", name, join(columns, ",\n  "))};
        for (const Index& index : indexes_of(table)) add_index(statements, table, index);
        return statements;
    }

    std::optional<TableInfo> describe(Channel& channel, const std::string& table) const override {
        std::optional<TableInfo> info = describe_from(channel, table, kColumns, kKeys);
        // A table that somebody else made has only SQLite's own number.
        if (info && info->natural_order().empty()) info->row_id = "ROWID";
        return info;
    }

private:
    // SQL Server counts two blank dates as equal in a unique key, and SQLite does not; a second
    // index, of only the rows that have one, makes up for it.
    static void add_index(std::vector<std::string>& statements, const Schema& table,
                          const Index& index) {
        std::vector<std::string> without_nulls;
        std::vector<std::string> blank_dates;
        for (const Key::Part& part : index.parts) {
            const std::string name = delimited(part.column);
            const bool date = is_date(table.find(part.column)->type);
            without_nulls.push_back(date ? "ifnull(" + name + ", '')" : name);
            if (date) blank_dates.push_back(name + " IS NULL");
        }
        statements.push_back(
            index_definition(index, delimited(table.name()), [&](const Key::Part& part) {
                std::string column = delimited(part.column);
                if (!index.unique && table.find(part.column)->spanish) {
                    column = phrase(kPhrases.spanish, column);
                }
                return column + (part.descending ? " DESC" : "");
            }));
        if (!index.unique || blank_dates.empty()) return;
        statements.push_back(fmt::format("CREATE UNIQUE INDEX {} ON {} ({}) WHERE {}",
                                         delimited(index.name + "_BLANK"), delimited(table.name()),
                                         join(without_nulls, ", "), join(blank_dates, " OR ")));
    }
};

}  // namespace

const Dialect& sqlite_dialect() {
    static const SqliteDialect dialect;
    return dialect;
}

}  // namespace rqau::db
