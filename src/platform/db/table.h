// A declared table: its record buffer and the operations on it.
//
//     if (emp.fetch(emp.EMPLLAVE, code)) { emp.SALARIO = salary; emp.put(); }
//     for (auto& row : hsl.walk(hsl.HSLLLAVE, code)) row.remove();      // `row` is `hsl` itself
//     for (auto& row : hsl.select("SELECT * FROM HSL WHERE SALARIO > ?", {limit})) ...
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/any_table.h"

namespace rqau::db {

class Session;

// NULL reads as blank or 0, and stays NULL unless the field is changed. Every operation throws
// Error when it fails. Walks are snapshots (see Result): the table may be read, written and walked
// again during one.
class TableBase {
public:
    TableBase(const TableBase&) = delete;
    TableBase& operator=(const TableBase&) = delete;
    virtual ~TableBase();

    const Schema& declaration() const { return schema_; }
    std::string_view name() const { return schema_.name(); }
    // The buffer's field of that name, in any case. Throws an Error (structure) if there is none.
    ValueRef field(std::string_view column);

    // Points this table at another database; blank, at the session's own again. It forgets the
    // row that was read, but not the buffer.
    void set_owner(std::string_view owner);
    const std::string& owner() { return connection().owner(); }
    Connection& connection();
    // Opens the database and checks that it has the table and every declared column.
    // Any first use does the same.
    void open() { live(); }
    // The same table through generic rows.
    const AnyTable& live();

    // Blanks the buffer and forgets the row that was read.
    void clear();

    // Reads the first row, in key order, whose leading key columns have these values; with no
    // values, those that the buffer holds for the whole key. If there is none: false, and clear().
    template <class... Parts>
    [[nodiscard]] bool fetch(const Key& key, const Parts&... values) {
        return fetch_by(key, {Value(values)...});
    }
    // The same for the first row of a range, or of the table.
    [[nodiscard]] bool fetch_first(Range range = {});
    // Whether fetch() would find a row; leaves the buffer alone.
    template <class... Parts>
    [[nodiscard]] bool exists(const Key& key, const Parts&... values) {
        return !live().read({.order = key, .prefix = {Value(values)...}, .limit = 1}).empty();
    }
    // Reads the next row of the latest select() or walk; false, and the buffer as it is, at the
    // end.
    [[nodiscard]] bool next();
    [[nodiscard]] int count(const Range& range = {}) { return live().count(range); }

    // Adds the buffer as a new row, which becomes the row that was read. A SERIAL field is
    // ignored, and receives the number given.
    void add();
    // False for a duplicate key.
    [[nodiscard]] bool try_add();
    // The same, but the new row takes from the row that was read all that the buffer does not
    // change: undeclared columns and NULLs too. With no row read it is add().
    void add_copy();

    // Writes the fields that changed, key fields too, to the row that was read.
    // Throws an Error (row_gone) if there is none or it is no longer there.
    // The buffer knows nothing of a rollback: after one, read the row again.
    void put();
    // False for a duplicate key.
    [[nodiscard]] bool try_put();
    // Makes the next put write this column even if the field looks unchanged: blank over NULL.
    void touch(std::string_view column);
    // Whether put() has anything to write.
    bool changed() const;
    // Removes the row that was read; false if it was gone already. The buffer stays.
    bool remove();

    // The row that was read, whole, with the buffer's changes; with none read, the buffer.
    Row row() const;
    // Fills the buffer from a row kept earlier, which becomes the row that was read.
    void load(Row row);
    // See Schema::image().
    std::string image() const { return schema_.image(record_); }

protected:
    TableBase(const Schema& schema, void* record, Session* session, Connection* connection);
    std::shared_ptr<Result> begin_walk(Result rows);
    bool read_from(Result& rows);

private:
    bool fetch_by(const Key& key, Values values);
    void fill_buffer();
    void map_columns() const;
    void write_changes(Row& row) const;
    Row buffer_row() const;
    void insert(Row row);
    void forget_row();
    void require_row() const;

    const Schema& schema_;
    void* record_;
    Session* session_;
    Connection* connection_;  // null: the session's own
    std::optional<AnyTable> live_;
    std::shared_ptr<Result> walk_;
    Row read_;
    mutable Names declared_names_;
    mutable Names mapped_names_;          // the names that positions_ was worked out for
    mutable std::vector<int> positions_;  // of each declared column in read_; -1 if it is not there
    std::vector<const Column*> touched_;
};

template <class R>
class Table final : public R, public TableBase {
public:
    // A buffer of its own beside the session's, on the session's database or on one connection.
    explicit Table(Session& session)
        : TableBase(R::schema(), static_cast<R*>(this), &session, nullptr) {}
    explicit Table(Connection& connection)
        : TableBase(R::schema(), static_cast<R*>(this), nullptr, &connection) {}

    R& record() { return *this; }
    const R& record() const { return *this; }
    Table& operator=(const R& values) {
        record() = values;
        return *this;
    }

    // Each step reads a row into the table's buffer and yields the table.
    class Walk {
    public:
        Walk(Table& table, Result rows) : table_(table), rows_(table.begin_walk(std::move(rows))) {}
        std::size_t size() const { return rows_->size(); }
        bool empty() const { return rows_->empty(); }
        [[nodiscard]] bool next() { return table_.read_from(*rows_); }
        Table& row() { return table_; }
        RowIterator<Walk> begin() { return RowIterator<Walk>(*this); }
        std::default_sentinel_t end() const { return {}; }

    private:
        Table& table_;
        std::shared_ptr<Result> rows_;
    };

    // A "SELECT * FROM" this table, first of its FROM list.
    Walk select(std::string_view sql, const Values& bound = {}) {
        return {*this, live().select(sql, bound)};
    }
    // The rows whose leading key columns have these values, in key order.
    template <class... Parts>
    Walk walk(const Key& key, const Parts&... prefix) {
        return walk(Range{.order = key, .prefix = {Value(prefix)...}});
    }
    // From the first row at or past these key values to the end of the table.
    template <class... Parts>
    Walk walk_from(const Key& key, const Parts&... start) {
        return walk(Range{.order = key, .start = {Value(start)...}});
    }
    Walk walk(const Range& range = {}) { return {*this, live().read(range)}; }
};

}  // namespace rqau::db
