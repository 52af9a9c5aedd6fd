/*
 * Finds the tables that a statement names by scanning its tokens, before any translation is done.
 * find_sources follows parentheses and clause keywords to tell where a table can stand, and
 * read_source turns each such place into a Source with its token range, SQL and qualifier. Both
 * lean on word_of to tell keywords from identifiers. The token list must finish with an end token,
 * since the scans look ahead without checking its size.
 */
#include "platform/db/sql/scope.h"

#include <set>

#include "platform/db/names.h"
#include "platform/db/sql/catalog_views.h"

namespace rqau::db::sql {
namespace {

bool is_identifier(const Token& token) {
    return token.kind == Token::Kind::name ||
           (token.kind == Token::Kind::word && word_of(token).empty());
}

// [dbo. | sys.]table [[AS] alias]
Source read_source(const std::vector<Token>& tokens, std::size_t at, Catalog& catalog,
                   const Phrases& phrases) {
    Source source{.begin = at};
    std::string name = folded(tokens[at].content());
    // The end token bounds this lookahead: tokens[at + 2] is read only once a "." was found before
    // it.
    if ((name == "DBO" || name == "SYS") && tokens[at + 1].text == "." &&
        is_identifier(tokens[at + 2])) {
        at += 2;
        name = folded(tokens[at].content());
    }
    source.qualifier = name;
    source.sql = source.qualifier_sql = unknown_name(tokens[at++]);
    if (auto view = catalog_view(name, phrases)) {
        source.sql = view->sql;
        source.table = view->columns;
        source.is_catalog = true;
    } else if ((source.table = catalog.find(name))) {
        source.sql = source.qualifier_sql = delimited(source.table->spelling);
    }

    // SET, WHERE and the other listed keywords are no identifiers, so UPDATE t SET does not take
    // SET for an alias of t.
    const std::size_t alias = at + (word_of(tokens[at]) == "AS" ? 1 : 0);
    const bool aliased = is_identifier(tokens[alias]);
    if (aliased) {
        source.qualifier = folded(tokens[alias].content());
        source.qualifier_sql = unknown_name(tokens[alias]);
    }
    // A catalog view's SQL replaces the name, so it needs an alias even when the statement gives
    // none; columns qualified with the old name then still resolve.
    if (aliased || source.is_catalog) source.sql += " AS " + source.qualifier_sql;
    source.end = aliased ? alias + 1 : at;
    return source;
}

}  // namespace

std::string word_of(const Token& token) {
    static const std::set<std::string_view> kKeywords = {
        "ALL",       "AND",    "AS",     "ASC",      "BETWEEN", "BY",     "CASE",   "CROSS",
        "DEFAULT",   "DELETE", "DESC",   "DISTINCT", "ELSE",    "END",    "ESCAPE", "EXCEPT",
        "EXISTS",    "FROM",   "FULL",   "GROUP",    "HAVING",  "IN",     "INNER",  "INSERT",
        "INTERSECT", "INTO",   "IS",     "JOIN",     "LEFT",    "LIKE",   "NOT",    "OFFSET",
        "ON",        "OR",     "ORDER",  "OUTER",    "RIGHT",   "SELECT", "SET",    "THEN",
        "TOP",       "UNION",  "UPDATE", "VALUES",   "WHEN",    "WHERE"};
    if (token.kind == Token::Kind::symbol) return std::string(token.text);
    if (token.kind != Token::Kind::word) return {};
    std::string word = upper(token.text);
    return kKeywords.contains(word) ? word : std::string();
}

std::vector<Source> find_sources(const std::vector<Token>& tokens, std::size_t at, Catalog& catalog,
                                 const Phrases& phrases) {
    std::vector<Source> sources;
    bool in_from = false;
    // The scan may start just after an opening parenthesis; the one that closes it takes the depth
    // to -1 and ends the loop.
    for (int depth = 0; depth >= 0 && tokens[at].kind != Token::Kind::end; ++at) {
        const std::string word = word_of(tokens[at]);
        depth += (word == "(") - (word == ")");
        // An inner selection gets a call of its own from the translator, so its tables stay out of
        // this list.
        if (depth != 0) continue;
        if (word == "FROM" || word == "WHERE" || word == "BY" || word == "SELECT") {
            in_from = word == "FROM";
        }
        // A comma introduces a table in FROM a, b but not in SELECT a, b or SET a = 1, b = 2.
        const bool introduces = word == "FROM" || word == "JOIN" || word == "UPDATE" ||
                                word == "INTO" || (word == "," && in_from);
        if (introduces && is_identifier(tokens[at + 1])) {
            sources.push_back(read_source(tokens, at + 1, catalog, phrases));
        }
    }
    return sources;
}

std::string unknown_name(const Token& token) {
    return token.kind == Token::Kind::name ? delimited(lower(token.content()))
                                           : std::string(token.text);
}

}  // namespace rqau::db::sql
