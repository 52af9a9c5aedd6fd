/*
 * Builds and sends the SQL for a table known only by name, using its catalog entry to decide which
 * columns take part. Reading goes through RangeQuery or a given SELECT. Adding reuses the latest
 * INSERT while rows have the same names. Changing and removing share for_row, which finds the row
 * again by the values it had when read, so a key column can be changed too. In each statement the
 * bound values must be gathered in the order of their question marks.
 */
#include "platform/db/any_table.h"

#include <climits>

#include "platform/db/channel.h"
#include "platform/db/names.h"
#include "platform/db/range_query.h"

namespace rqau::db {
namespace {

// Columns whose values, as they were read, pick this row and no other; none if it has no such.
std::vector<std::string> identifying_columns(const TableInfo& table, const Row& row) {
    const auto known = [&](const std::string& column) {
        const auto at = row.position(column);
        // Not every database keeps NULL texts unique.
        return at && (!row.as_read(*at).is_null() || is_date(table.find(column)->type));
    };
    // The numbered column is preferred, then the first unique key whose values are all known, and
    // the row id only when neither will do.
    if (const ColumnInfo* column = table.numbered(); column && known(column->name)) {
        return {column->name};
    }
    for (const auto& key : table.unique_keys) {
        if (std::ranges::all_of(key, known)) return key;
    }
    if (!table.row_id.empty() && row.has(table.row_id)) return {table.row_id};
    return {};
}

// Every column by which rows can be compared. The row must have them all, or it might be taken
// for another.
std::vector<std::string> comparable_columns(const TableInfo& table, const Row& row) {
    std::vector<std::string> columns;
    for (const ColumnInfo& column : table.columns) {
        // A text of width 0 has no limit. Such texts, the types from binary on and computed
        // columns are left out of the comparison.
        const bool unlimited = is_text(column.type) && column.width == 0;
        if (column.type >= Type::binary || unlimited || column.computed) continue;
        if (!row.has(column.name)) {
            throw Error(Cause::row_gone, "El registro se leyó sin su llave", table.name);
        }
        columns.push_back(column.name);
    }
    return columns;
}

// Completes an UPDATE or DELETE so that it reaches the row that was read. Of rows that nothing
// tells apart, it reaches one.
std::string for_row(std::string verb, std::string_view rest, Channel& channel,
                    const TableInfo& table, const Row& row, Values& bound) {
    std::vector<std::string> columns = identifying_columns(table, row);
    const bool unique = !columns.empty();
    // Without an identifying key, the row is looked for by all its comparable values, and the
    // statement must then be limited to one row, since duplicates would match as well.
    if (!unique) columns = comparable_columns(table, row);

    std::string where;
    for (const std::string& column : columns) {
        where += where.empty() ? "" : " AND ";
        where += equals(bracketed(column), row.as_read(*row.position(column)), bound);
    }
    // With a row address, a subquery picks one matching row and the statement goes to that
    // address. Without one, the limit goes into the verb, as in "UPDATE TOP (1) [T] SET [A] = ?
    // WHERE [B] = ?".
    const std::string address(unique ? "" : channel.dialect().words().row_address);
    if (!address.empty()) {
        where = address + " = (SELECT TOP 1 " + address + " FROM " + bracketed(table.spelling) +
                " WHERE " + where + ")";
    } else if (!unique) {
        verb += " TOP (1)";
    }
    return verb.append(" ").append(rest).append(" WHERE ").append(where);
}

std::string_view placeholder(Channel& channel, const ColumnInfo& column) {
    // Where the dialect has no phrases, binary values travel as text, and style 2 makes SQL Server
    // read it as hexadecimal digits without a 0x prefix.
    const bool convert = column.type == Type::binary && !channel.dialect().phrases();
    return convert ? "CONVERT(varbinary(max), ?, 2)" : "?";
}

// What to bind for a column that is of another type here than where the value comes from.
// SQL Server would keep six digits of a number as text, and store a blank text as the year 1900.
Value for_column(const ColumnInfo& column, const Value& value) {
    if (is_text(column.type) && value.is_number()) return value.text();
    return is_date(column.type) && value.blank() ? Value() : value;
}

}  // namespace

AnyTable::AnyTable(Connection& connection, std::string_view name)
    : connection_(&connection), info_(connection.catalog().get(name)) {}

Result AnyTable::select(std::string_view sql, const Values& bound) const {
    return connection_->channel().send(sql, bound, info_.get()).rows;
}

Result AnyTable::where(std::string_view column, const Value& value) const {
    Values bound;
    const std::string condition = equals(column_sql(*info_, column), value, bound);
    return select("SELECT * FROM " + bracketed(info_->spelling) + " WHERE " + condition, bound);
}

Result AnyTable::read(const Range& range) const {
    RangeQuery query(*this, range);
    const std::string limit = std::to_string(range.limit > 0 ? range.limit : INT_MAX);
    // TOP and OFFSET cannot stand in one SELECT, so a skip takes the other form: limit 20 gives
    // "SELECT TOP 20 *", and with skip 40 it gives "OFFSET 40 ROWS FETCH NEXT 20 ROWS ONLY" after
    // the order. A skip without a limit fetches up to INT_MAX rows.
    std::string sql =
        range.limit > 0 && range.skip == 0 ? "SELECT TOP " + limit + " *" : "SELECT *";
    sql += query.from_where() + query.order_by(range.first_by);
    if (range.skip > 0) {
        sql += " OFFSET " + std::to_string(range.skip) + " ROWS FETCH NEXT " + limit + " ROWS ONLY";
    }
    return connection_->channel().send(sql, std::move(query.bound()), info_.get()).rows;
}

int AnyTable::count(const Range& range) const {
    RangeQuery query(*this, range);
    // Order, limit and skip are left out, so a page of a browse still gets the count of the whole
    // stretch.
    Result rows = select("SELECT COUNT(*)" + query.from_where(), query.bound());
    return rows.next() ? static_cast<int>(rows.row()[0].integer()) : 0;
}

const AnyTable::Insertion& AnyTable::insertion_for(const Row& row) const {
    // The reference answered points to the one stored statement, and a row with other names
    // replaces it.
    if (insertion_.names && insertion_.names == row.names()) return insertion_;
    Insertion insertion{row.names()};
    std::vector<std::string> names;
    std::vector<std::string> placeholders;
    for (const ColumnInfo& column : info_->columns) {
        const auto at = row.position(column.name);
        // The loop goes over the table's columns, so extra columns of the row are ignored. Those
        // that the row lacks, or that the database fills by itself, are not named in the INSERT.
        if (!at || column.numbered || column.computed) continue;
        insertion.sources.emplace_back(&column, *at);
        names.push_back(bracketed(column.spelling));
        placeholders.emplace_back(placeholder(connection_->channel(), column));
    }
    insertion.sql = "INSERT INTO " + bracketed(info_->spelling) + " (" + join(names, ", ") +
                    ") VALUES (" + join(placeholders, ", ") + ")";
    return insertion_ = std::move(insertion);
}

std::int64_t AnyTable::insert(const Row& row) const {
    const Insertion& insertion = insertion_for(row);
    Values bound;
    bound.reserve(insertion.sources.size());
    for (const auto& [column, at] : insertion.sources)
        bound.push_back(for_column(*column, row[at]));
    Outcome outcome = connection_->channel().send(insertion.sql, std::move(bound), info_.get());
    // The number comes last, after anything that a trigger selects.
    for (const Row& answer : outcome.rows) {
        // As under an INSTEAD OF trigger. Other rows would be made to refer to number 0.
        if (answer[0].is_null()) {
            throw Error(Cause::refused, "La base de datos no dio el número del registro nuevo",
                        name(), insertion.sql);
        }
        outcome.generated = answer[0].integer();
    }
    return outcome.generated;
}

int AnyTable::add(const Row& row) const {
    const std::int64_t number = insert(row);
    // Without a numbered column, insert may answer a row id, which is not passed on as a number.
    return info_->numbered() ? static_cast<int>(number) : 0;
}

void AnyTable::put(Row& row) const {
    Channel& channel = connection_->channel();
    std::string assignments;
    Values bound;
    for (const auto& [at, old_value] : row.changes()) {
        const ColumnInfo& column = column_of(*info_, (*row.names())[at]);
        assignments += (bound.empty() ? " SET " : ", ") + bracketed(column.spelling) + " = ";
        assignments += placeholder(channel, column);
        // These values are bound before for_row adds those of the WHERE, which matches the order
        // of the question marks.
        bound.push_back(for_column(column, row[at]));
    }
    // A row without changes sends nothing, as an UPDATE needs at least one assignment.
    if (bound.empty()) return;
    const std::string sql =
        for_row("UPDATE", bracketed(info_->spelling) + assignments, channel, *info_, row, bound);
    if (channel.send(sql, std::move(bound), info_.get()).affected == 0) {
        throw Error(Cause::row_gone, "El registro fue borrado o cambió de llave después de leerlo",
                    name(), sql);
    }
    // Reached only after a successful write. When the statement fails, the changes stay pending,
    // so after a duplicate key try_put can be called again with another key.
    row.accept_changes();
}

bool AnyTable::try_put(Row& row) const {
    return unless_duplicate([&] { put(row); });
}

bool AnyTable::remove(const Row& row) const {
    Channel& channel = connection_->channel();
    Values bound;
    // The row is found by its values as read, so changes not yet written do not matter. Unlike
    // put, finding no row is an answer here and not an error.
    const std::string sql =
        for_row("DELETE", "FROM " + bracketed(info_->spelling), channel, *info_, row, bound);
    return channel.send(sql, std::move(bound), info_.get()).affected > 0;
}

}  // namespace rqau::db
