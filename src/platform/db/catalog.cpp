/*
 * Answers what tables and columns the live database has, and keeps each description it has
 * fetched. Catalog::find() is the one place that fills the cache; get(), has_column() and both
 * forms of require() go through it, so a table is described once until forget() empties the map.
 * The descriptions are shared and const, so one that a caller still holds outlives a forget().
 */
#include "platform/db/catalog.h"

#include "platform/db/channel.h"
#include "platform/db/connection.h"
#include "platform/db/names.h"

namespace rqau::db {

const ColumnInfo* TableInfo::find(std::string_view column) const {
    const auto found = find_name(columns, column, &ColumnInfo::name);
    return found == columns.end() ? nullptr : &*found;
}

const ColumnInfo* TableInfo::numbered() const {
    const auto found = std::ranges::find(columns, true, &ColumnInfo::numbered);
    return found == columns.end() ? nullptr : &*found;
}

// Tries the main unique key, then the numbered column, then the row id, and returns the first it
// finds.
std::vector<std::string> TableInfo::natural_order() const {
    if (!unique_keys.empty()) return unique_keys.front();
    if (const ColumnInfo* column = numbered()) return {column->name};
    if (!row_id.empty()) return {row_id};
    return {};
}

std::vector<std::string> Catalog::tables() {
    Channel& channel = connection_.channel();
    std::vector<std::string> names;
    for (const Row& row : channel.ask_catalog(channel.dialect().words().table_names)) {
        names.push_back(folded(row[0].text()));
    }
    // Sorted after folding, so the order is that of the upper-case names, whatever order the query
    // gave.
    std::ranges::sort(names);
    return names;
}

std::shared_ptr<const TableInfo> Catalog::find(std::string_view table) {
    if (const auto known = known_.find(table); known != known_.end()) return known->second;
    std::string name = folded(table);
    // The map's keys are folded names. A spelling such as "hsl" misses, becomes "HSL" and is
    // looked up again; that second call finds the name equal to its folding and goes on to the
    // database.
    if (name != table) return find(name);

    Channel& channel = connection_.channel();
    std::optional<TableInfo> info = channel.dialect().describe(channel, name);
    // An absent table is not remembered, so each later question about it asks the database again.
    if (!info) return nullptr;
    return known_[std::move(name)] = std::make_shared<const TableInfo>(std::move(*info));
}

std::shared_ptr<const TableInfo> Catalog::get(std::string_view table) {
    if (auto info = find(table)) return info;
    throw Error(Cause::structure,
                "No existe la tabla " + folded(table) + " en " + connection_.owner(),
                folded(table));
}

bool Catalog::has_column(std::string_view table, std::string_view column) {
    const auto info = find(table);
    return info && info->find(column);
}

void Catalog::require(const Schema& schema) {
    std::vector<std::string_view> columns;
    for (const Column& column : schema.columns()) columns.push_back(column.name);
    require(schema.name(), columns);
}

void Catalog::require(std::string_view table, const std::vector<std::string_view>& columns) {
    const auto info = get(table);
    std::vector<std::string> lacking;
    for (std::string_view column : columns) {
        // Gathers every lacking column before throwing, so that one error names them all.
        if (!info->find(column)) lacking.push_back(folded(column));
    }
    if (lacking.empty()) return;
    throw Error(Cause::structure,
                "La tabla " + info->name + " no tiene " +
                    (lacking.size() == 1 ? "la columna " : "las columnas ") + join(lacking, ", ") +
                    " en " + connection_.owner(),
                info->name);
}

}  // namespace rqau::db
