/*
 * Works in two directions between declared schemas and a live database. From a Schema it derives
 * the indexes worth creating and the type, default and index clauses of DDL; from the rows of
 * catalog queries it builds the TableInfo that the Catalog keeps. Both directions meet in the Type
 * values, which type_named() reads out of the database's own type names.
 */
#include "platform/db/dialect.h"

#include <fmt/core.h>

#include "platform/db/channel.h"
#include "platform/db/names.h"

namespace rqau::db {
namespace {

// True if the index starts with these parts, directions included: (A, B) begins with (A) but not
// with (-A). The size test comes first because std::equal would otherwise read past the shorter
// list.
bool begins(const Index& index, const std::vector<Key::Part>& parts) {
    return parts.size() <= index.parts.size() &&
           std::equal(parts.begin(), parts.end(), index.parts.begin(), [](auto& a, auto& b) {
               return a.column == b.column && a.descending == b.descending;
           });
}

}  // namespace

// The pattern is known only at run time, so a malformed one throws instead of failing to compile.
// fmt ignores an argument that the pattern does not use.
std::string phrase(std::string_view pattern, std::string_view first, std::string_view second) {
    return fmt::format(fmt::runtime(pattern), first, second);
}

// Matches by substring, so the order of the table matters: VARBINARY must meet BINARY before VAR,
// SMALLINT its own entry before INT, and INTERVAL and POINT come first because both contain INT.
Type type_named(std::string_view name) {
    // The first word that the name contains decides.
    static constexpr std::pair<std::string_view, Type> kWords[] = {
        {"INTERVAL", Type::other},     {"POINT", Type::other},         {"BINARY", Type::binary},
        {"BLOB", Type::binary},        {"BYTEA", Type::binary},        {"IMAGE", Type::binary},
        {"VAR", Type::var_text},       {"TEXT", Type::var_text},       {"CHAR", Type::text},
        {"DATETIME", Type::date_time}, {"TIMESTAMP", Type::date_time}, {"DATE", Type::date},
        {"TINYINT", Type::byte},       {"SMALLINT", Type::short_int},  {"INT", Type::long_int},
        {"BIT", Type::byte},           {"REAL", Type::real},           {"FLOAT", Type::real},
        {"DOUBLE", Type::real},        {"NUMERIC", Type::real},        {"DECIMAL", Type::real},
        {"MONEY", Type::real}};
    const std::string words = upper(name);
    for (const auto& [word, type] : kWords) {
        if (contains(words, word)) return type;
    }
    return Type::other;
}

// Lists an index for each key and index of the table, then drops those that another one already
// covers.
std::vector<Index> indexes_of(const Schema& table) {
    std::vector<Index> wanted;
    for (const std::vector<Key>* keys : {&table.keys(), &table.indexes()}) {
        for (const Key& key : *keys) {
            // The number counts the indexes kept so far, so a key skipped below leaves no gap
            // here. A first key HSLLLAVE of table HSL gives HSL_01_HSLLLAVE; a nameless second one
            // gives HSL_02.
            Index index{fmt::format("{}_{:02}{}{}", table.name(), wanted.size() + 1,
                                    key.name.empty() ? "" : "_", key.name),
                        key.parts(), key.unique};
            // The numbered column is the primary key already.
            if (!table.find(index.parts.front().column)->serial) wanted.push_back(std::move(index));
        }
    }
    std::vector<Index> needed;
    for (const Index& index : wanted) {
        // Another index serves if it starts with the same parts and is longer, unique or earlier
        // in the list. So (A) goes when (A, B) exists, and of two equal plain indexes the first
        // stays; without the address test both would go.
        const auto serves = [&](const Index& other) {
            return &other != &index && begins(other, index.parts) &&
                   (other.parts.size() > index.parts.size() || other.unique || &other < &index);
        };
        // A unique index is kept even when a longer one covers it, because it also enforces a rule
        // on the data.
        if (index.unique || std::ranges::none_of(wanted, serves)) needed.push_back(index);
    }
    return needed;
}

// The index name is delimited here, but the table goes in as given, so the caller must pass it
// ready for SQL.
std::string index_definition(const Index& index, std::string_view table,
                             const std::function<std::string(const Key::Part&)>& write) {
    std::vector<std::string> columns;
    for (const Key::Part& part : index.parts) columns.push_back(write(part));
    return fmt::format("CREATE {}INDEX {} ON {} ({})", index.unique ? "UNIQUE " : "",
                       delimited(index.name), table, join(columns, ", "));
}

// True when neither a unique key nor a serial column can tell the rows apart.
bool needs_row_id(const Schema& table) {
    return std::ranges::none_of(table.keys(), &Key::unique) &&
           std::ranges::none_of(table.columns(), &Column::serial);
}

// Whatever is not Type::text comes out as VARCHAR, so this is for text columns only.
std::string text_type(const Column& column) {
    return fmt::format("{}({})", column.type == Type::text ? "CHAR" : "VARCHAR", column.width);
}

// The leading blank lets the clause follow a column's type directly; other types, such as dates,
// get no clause.
std::string_view default_of(const Column& column) {
    return is_text(column.type) ? " DEFAULT ''" : is_number(column.type) ? " DEFAULT 0" : "";
}

// The queries must select by position. Columns: table spelling, column name, type, width, then
// numbered, computed and Spanish marks, where anything not blank means yes. Keys: an identifier of
// the key, then a column name.
std::optional<TableInfo> describe_from(Channel& channel, const std::string& table,
                                       std::string_view columns_sql, std::string_view keys_sql) {
    TableInfo info{.name = table};
    for (const Row& row : channel.ask_catalog(columns_sql, {table})) {
        info.spelling = row[0].text();
        info.columns.push_back({.name = folded(row[1].text()),
                                .spelling = row[1].text(),
                                .type = type_named(row[2].text()),
                                .width = static_cast<int>(row[3].integer()),
                                .numbered = !row[4].blank(),
                                .computed = !row[5].blank(),
                                .spanish = !row[6].blank()});
    }
    // A table without columns in the catalog counts as one that does not exist.
    if (info.columns.empty()) return std::nullopt;
    const auto hidden = [](const ColumnInfo& c) { return c.numbered && c.name == kRowId; };
    // Taken out of the columns, so that find() and numbered() do not show it, and kept only as the
    // row id.
    if (channel.dialect().phrases() && std::erase_if(info.columns, hidden) > 0) {
        info.row_id = kRowId;
    }

    Value key;
    for (const Row& row : channel.ask_catalog(keys_sql, {info.spelling})) {
        // A new key starts whenever the identifier changes, so the query must return the rows of
        // one key together and in column order: K1, K1, K2 make two keys.
        if (row[0] != key) info.unique_keys.emplace_back();
        key = row[0];
        info.unique_keys.back().push_back(folded(row[1].text()));
    }
    // A key that people chose makes a better main key than a bare number.
    std::stable_partition(info.unique_keys.begin(), info.unique_keys.end(),
                          [&](const auto& columns) {
                              // Only a key made of the numbered column alone moves back; one that
                              // combines it with others stays in front, and each group keeps the
                              // query's order.
                              return columns.size() > 1 || !info.find(columns.front())->numbered;
                          });
    return info;
}

}  // namespace rqau::db
