// SQL Server's SQL as tokens. All of these throw Error for a text that cannot be one statement.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/db/row.h"

namespace rqau::db::sql {

// In the shape of a statement, these stand where a literal was. No statement can hold them.
inline constexpr char kTextMark = '\1';
inline constexpr char kIntegerMark = '\2';
inline constexpr char kRealMark = '\3';

struct Token {
    enum class Kind { end, word, name, string, number, parameter, symbol };
    Kind kind = Kind::end;
    // As written, with its quotes or brackets.
    std::string_view text;

    // What a name or a string says; any other token as it is.
    std::string content() const;
};

// In upper case.
std::string first_word(std::string_view sql);
void require_one_statement(std::string_view sql);

// The shape of a statement: its text with a mark for each string, and for each number that is
// compared, assigned or inserted. `values` comes with the values of its ?s, and leaves with those
// of the ?s and marks together.
std::string lift_literals(std::string_view sql, Values& values);

// The tokens of a shape, the last being Kind::end.
std::vector<Token> tokenize(std::string_view shape);

}  // namespace rqau::db::sql
