// The tables that one statement, or one selection within it, names.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/db/dialect.h"
#include "platform/db/sql/lexer.h"

namespace rqau::db::sql {

// A keyword in upper case, or a symbol; blank for any other token.
std::string word_of(const Token& token);

struct Source {
    // Its tokens, alias included, and what to write for them.
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string sql;
    // What qualifies its columns: folded, and as it is to be written.
    std::string qualifier;
    std::string qualifier_sql;
    // Null if the database has no such table.
    std::shared_ptr<const TableInfo> table;
    bool is_catalog = false;
};

// The sources of the statement that runs from token `at` to its closing parenthesis or the end.
std::vector<Source> find_sources(const std::vector<Token>& tokens, std::size_t at, Catalog& catalog,
                                 const Phrases& phrases);

// An identifier that the catalog does not know, written so that it matches in any case.
std::string unknown_name(const Token& token);

}  // namespace rqau::db::sql
