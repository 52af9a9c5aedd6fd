/*
 * Settles how the rows of a moved employee meet what the destination already holds. Existing rows
 * that an arriving one replaces are found by comparing text fingerprints over the unique keys, or
 * over the carried columns when no key can be used. Other checks stop a code that belongs to
 * someone else and a value with no column to go to. LoanNumbers and SalaryPointer gather numbers
 * through `note`, so they must be filled before `of` or `write` is called.
 */
#include "module/substitution/arrival.h"

#include <algorithm>
#include <set>

#include "platform/db/table.h"
#include "platform/values/number.h"
#include "platform/values/words.h"
#include "suite/tables/tables.h"

namespace rqau::substitution {
namespace {

using Columns = std::vector<std::string>;

// The same text for the same value, whichever database it was read from.
std::string canonical(const Value& value) {
    if (value.is_number()) return plain(value.number());
    if (!value.is_date()) return std::string(clip(value.view()));
    const DateTime moment = value.date_time();
    // A time lower than midnight, as a date without one can have, is raised to midnight, so both
    // forms give the same text.
    return words(moment.date.number(), " ", std::max(moment.time, time_of_day(0, 0)));
}

std::string fingerprint(const db::Row& row, const Columns& columns) {
    std::string print;
    for (const std::string& column : columns) {
        const std::string text = canonical(row[column]);
        // The length keeps neighbours apart: "ab","c" gives 2:ab1:c and "a","bc" gives 1:a2:bc. A
        // null gives "-", unlike an empty text, which gives "0:".
        print += row[column].is_null() ? "-" : words(text.size(), ":", text);
    }
    return print;
}

// The sets of columns in which two rows must agree to count as the same one.
std::vector<Columns> identities(const db::TableInfo& table, const db::Row& arriving) {
    Columns carried;
    for (const db::ColumnInfo& column : table.columns) {
        // Numbered and computed columns get their values from the database itself, so they cannot
        // show that two rows are the same.
        if (!column.numbered && !column.computed && arriving.has(column.name)) {
            carried.push_back(column.name);
        }
    }
    std::vector<Columns> sets;
    for (const Columns& key : table.unique_keys) {
        const auto is_carried = [&](const std::string& name) {
            return std::ranges::count(carried, name) > 0;
        };
        if (std::ranges::all_of(key, is_carried)) sets.push_back(key);
    }
    // With no unique key fully carried, rows must agree in every carried column.
    if (sets.empty()) sets.push_back(carried);
    return sets;
}

}  // namespace

void require_same_person(db::Connection& destination, const MovedEmployee& employee) {
    db::Result found =
        destination.query("SELECT DOCTO_IDENT FROM EMP WHERE EMPLEADO = ?", {employee.code});
    // A code that is free in the destination passes, as does one with the same document.
    if (found.next() && !same_text(found.row()[0].text(), employee.document)) {
        throw Failure("El código " + employee.code + " pertenece a otra persona en el destino");
    }
}

std::vector<std::string> employees_with(db::Connection& database, std::string_view document) {
    std::vector<std::string> codes;
    for (const db::Row& row :
         database.query("SELECT EMPLEADO FROM EMP WHERE DOCTO_IDENT = ?", {document})) {
        codes.emplace_back(clip(row[0].text()));
    }
    return codes;
}

void remove_replaced(const db::AnyTable& table, std::string_view column, std::string_view value,
                     const std::vector<db::Row>& arriving) {
    // The first row stands for the others when the columns are chosen, so there must be one.
    if (arriving.empty()) return;
    for (const Columns& identity : identities(table.info(), arriving.front())) {
        // Each arriving row replaces one at most: equal rows may be different facts.
        std::multiset<std::string> prints;
        for (const db::Row& row : arriving) prints.insert(fingerprint(row, identity));
        for (const db::Row& row : table.where(column, value)) {
            // Extracting uses up one print: two equal arriving rows remove two of three equal
            // existing ones, and the third stays.
            if (prints.extract(fingerprint(row, identity))) table.remove(row);
        }
    }
}

std::vector<std::string> columns_lacking(const db::AnyTable& table, const db::Row& row) {
    std::vector<std::string> lacking;
    for (const std::string& name : *row.names()) {
        if (!table.has(name)) lacking.push_back(name);
    }
    return lacking;
}

void require_no_value_in(const std::vector<std::string>& lacking, const db::Row& row,
                         std::string_view table) {
    for (const std::string& column : lacking) {
        // A missing column is tolerated while the row has nothing in it.
        if (row[column].blank()) continue;
        throw db::Error(db::Cause::structure, "El destino no tiene la columna " + column,
                        std::string(table));
    }
}

void LoanNumbers::note(std::string_view previous, std::string_view employee, std::string number) {
    numbers_[std::string(clip(previous))][upper(clip(employee))].push_back(std::move(number));
}

const std::vector<std::string>& LoanNumbers::of(std::string_view previous,
                                                std::string_view employee) const {
    // Static, because the caller receives a reference that must outlive this call.
    static const std::vector<std::string> none;
    const auto loans = numbers_.find(clip(previous));
    if (loans == numbers_.end()) return none;
    const auto own = loans->second.find(upper(clip(employee)));
    // An employee without loans of his own under that number gets those of the first employee
    // noted there, in key order.
    return (own != loans->second.end() ? own : loans->second.begin())->second;
}

void SalaryPointer::note(const db::Row& salary, int number) {
    if (salary["F_AUMENTO"].date() != employee_.F_ULT_SALAR) return;
    const int in_origin = static_cast<int>(salary["CNSHSL"].integer());
    // The first row dated at the last raise is taken, and later ones only if they match the
    // employee's own pointer. With CNSHSL 5, row 4 renumbered 11 gives 11, then row 5 renumbered
    // 12 gives 12. A number of 0 means the origin's is kept.
    if (number_ == 0 || in_origin == employee_.CNSHSL) number_ = number != 0 ? number : in_origin;
}

void SalaryPointer::write(db::Connection& destination) const {
    if (number_ <= 0) return;
    const int written = destination.execute("UPDATE EMP SET CNSHSL = ? WHERE EMPLEADO = ?",
                                            {number_, employee_.code});
    // No row updated means the employee is not in the destination, which is raised as an error.
    if (written == 0) {
        throw db::Error(db::Cause::row_gone, "No existe el empleado " + employee_.code, "EMP");
    }
}

}  // namespace rqau::substitution
