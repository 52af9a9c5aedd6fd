// SQL Server takes the module's statements as they are; only our DDL and catalog reads are here.
#include <fmt/core.h>

#include "platform/db/dialect.h"
#include "platform/db/names.h"

namespace rqau::db {
namespace {

// SCOPE_IDENTITY() ignores numbers that a trigger draws in other tables, and is a decimal until
// cast. release is empty because SQL Server has no statement that drops a savepoint.
constexpr Dialect::Words kWords{
    .begin = "BEGIN TRANSACTION",
    .savepoint = "SAVE TRANSACTION",
    .rollback_to = "ROLLBACK TRANSACTION",
    .release = "",
    // Not an OUTPUT clause, which a table with triggers refuses.
    .returning = "; SELECT CAST(SCOPE_IDENTITY() AS bigint)",
    .table_names = "SELECT name FROM sys.tables",
};

// A "timestamp" is a row version, and "text" cannot be compared.
constexpr std::string_view kColumns =
    "SELECT t.name, c.name, TYPE_NAME(c.system_type_id), "
    "CASE WHEN c.system_type_id IN (167, 175) AND c.max_length > 0 THEN c.max_length "
    "WHEN c.system_type_id IN (231, 239) AND c.max_length > 0 THEN c.max_length / 2 ELSE 0 END, "
    "c.is_identity, CASE WHEN c.is_computed = 1 OR c.system_type_id = 189 THEN 1 ELSE 0 END, 0 "
    "FROM sys.tables t JOIN sys.columns c ON c.object_id = t.object_id "
    "WHERE UPPER(t.name) = ? AND t.object_id = OBJECT_ID(QUOTENAME(t.name)) ORDER BY c.column_id";

// Included columns have key_ordinal 0 and are left out, as are filtered and disabled indexes,
// which do not vouch for the whole table. The sort keeps an index's columns together and in key
// order.
constexpr std::string_view kKeys =
    "SELECT k.name, COL_NAME(c.object_id, c.column_id) FROM sys.indexes k "
    "JOIN sys.index_columns c ON c.object_id = k.object_id AND c.index_id = k.index_id "
    "WHERE k.object_id = OBJECT_ID(QUOTENAME(?)) AND k.is_unique = 1 AND k.has_filter = 0 "
    "AND k.is_disabled = 0 AND c.key_ordinal > 0 ORDER BY k.index_id, c.key_ordinal";

// TINYINT already runs from 0 to 255, so it needs no CHECK like the one in PostgreSQL.
std::string type_of(const Column& column) {
    switch (column.type) {
        case Type::text:
        case Type::var_text:
            return text_type(column);
        case Type::byte:
            return "TINYINT";
        case Type::short_int:
            return "SMALLINT";
        case Type::long_int:
            return "INT";
        case Type::real:
            return "FLOAT";
        case Type::date:
            return "DATE";
        default:
            return "DATETIME";
    }
}

class SqlServerDialect final : public Dialect {
public:
    const Words& words() const override { return kWords; }
    // Null means that there is nothing to rephrase, so a caller must test the pointer.
    const Phrases* phrases() const override { return nullptr; }

    std::vector<std::string> definition(const Schema& table) const override {
        std::vector<std::string> columns;
        for (const Column& column : table.columns()) {
            // NULL is spelled out because a column without it takes its nullability from session
            // settings. The serial column is the primary key and gets neither NULL nor a default.
            columns.push_back(bracketed(column.name) + " " +
                              (column.serial
                                   ? "INT IDENTITY PRIMARY KEY"
                                   : type_of(column) + " NULL" + std::string(default_of(column))));
        }
        const std::string name = bracketed(table.name());
        std::vector<std::string> statements{
            fmt::format("CREATE TABLE {} ({})", name, join(columns, ", "))};
        for (const Index& index : indexes_of(table)) {
            // SQL Server already sorts NULL lowest and holds two NULLs equal in a unique index, so
            // the extra clauses of the PostgreSQL indexes have no counterpart here.
            statements.push_back(index_definition(index, name, [](const Key::Part& part) {
                return bracketed(part.column) + (part.descending ? " DESC" : "");
            }));
        }
        return statements;
    }

    // Both queries return their columns in the same order as PostgreSQL's, since describe_from()
    // reads either. In kColumns a max_length of 40 counts as 20 for types 231 and 239, and a
    // negative one as 0.
    std::optional<TableInfo> describe(Channel& channel, const std::string& table) const override {
        return describe_from(channel, table, kColumns, kKeys);
    }
};

}  // namespace

const Dialect& sql_server_dialect() {
    static const SqlServerDialect dialect;
    return dialect;
}

}  // namespace rqau::db
