// The tables that travel with an employee. One list drives the reading, the purge and the copy.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/row.h"

namespace rqau::substitution {

// How a table's rows are written in the destination.
enum class Copy {
    plain,
    master,  // EMP, before all others
    loan,    // with a new number, which the rows `of_loan` follow
    of_loan,
    numbered,  // with a new number
    salary,    // and the employee then points at the right one
    benefit,   // plain, but traced like the master; the exported writer leaves these out
};

struct CarriedTable {
    std::string_view name;
    std::string_view column;  // that tells whose row it is
    // What follows " GRABANDO " and " ERROR GRABANDO " in the log. A {COLUMN} stands for the row's
    // value; a text without any is followed by the value of `column`.
    std::string_view read_text;
    std::string_view failure_text;
    std::string_view title = {};  // in the progress text; by default, the name
    Copy copy = Copy::plain;
    std::string_view counter = {};  // the CNS key of the new numbers...
    std::string_view number = {};   // ...and the column that takes them

    std::string read_line(const db::Row& row) const;
    std::string failure_line(const db::Row& row) const;
};

// In the order in which they are read.
std::span<const CarriedTable> carried_tables();
// In any case; null for a table that is not carried.
const CarriedTable* find_carried(std::string_view name);

// Whether the rows are the person's, kept by identity document, and not one employee's.
bool kept_by_person(std::string_view table);

// The text with each {COLUMN} replaced by the row's value, clipped.
std::string fill_in(std::string_view text, const db::Row& row);

// QTB: the tables that the reader walks, each with the column by which it selects.
struct ListedTable {
    std::string TABLA;
    std::string CAMPO;
};
using TableList = std::vector<ListedTable>;

TableList CARGAR_QTB_TABLAS();
TableList CARGAR_QTB_ACUMULADOS();

}  // namespace rqau::substitution
