/*
 * Rewrites one statement in a single recursive pass over its tokens. statement opens a scope with
 * the tables found ahead, sequence gathers terms up to a closing token, and term hands
 * parentheses, CASE, functions and columns to their own methods, which come back to sequence for
 * what they enclose. At the end of each sequence the operators fold expressions and tell the slots
 * their types. Selections and inserts are then finished as a whole, and run swaps each slot mark
 * for its placeholder once the types are settled.
 */
#include "platform/db/sql/translator.h"

#include "platform/db/error.h"
#include "platform/db/names.h"
#include "platform/db/sql/scope.h"
#include "platform/db/sql/terms.h"

namespace rqau::db::sql {
namespace {

using Kind = Token::Kind;

// Of parentheses and CASEs within one another. Each level takes room on the stack.
constexpr int kDeepest = 200;

[[noreturn]] void refuse(std::string_view near) {
    throw Error(Cause::refused, "Sintaxis incorrecta cerca de '" + std::string(near) + "'");
}

// What stood in parentheses or in a CASE is one operand with a blank word by now, so a match
// belongs to this level.
Terms::iterator find_word(Terms& terms, std::string_view word) {
    return std::ranges::find(terms, word, &Term::word);
}

// The comma-separated items; one that is more than an operand keeps only its type.
Terms items_of(Terms::const_iterator first, Terms::const_iterator end) {
    Terms items;
    while (first != end) {
        const auto comma = std::ranges::find(first, end, ",", &Term::word);
        if (comma == first) refuse(",");
        // An item such as total AS t keeps the type of total but is no longer a column, and its
        // slots are out of reach of later operators.
        items.push_back(comma - first == 1 ? *first
                                           : Term{text_of({first, comma}), {}, first->type});
        first = comma == end ? end : comma + 1;
    }
    return items;
}

// Whether there is a FROM clause, and no selection in the place of a table.
bool selects_from_tables(Terms::const_iterator from, Terms::const_iterator end) {
    // Stops at WHERE or BY because the commas after them separate no tables. A selection in FROM
    // is an operand, not a TABLE, and gives false.
    for (auto term = from; term != end && term->word != "WHERE" && term->word != "BY"; ++term) {
        const bool introduces = term->word == "FROM" || term->word == "JOIN" || term->word == ",";
        if (introduces && (term + 1 == end || term[1].word != "TABLE")) return false;
    }
    return from != end;
}

// One object serves one statement: position, scopes and slots start empty and are not reset. The
// methods share at_, the next token to read, and each leaves it just past what it has taken.
class Translator {
public:
    Translator(std::string_view shape, Catalog& catalog, const Phrases& phrases, bool row_ids)
        : tokens_(tokenize(shape)), catalog_(catalog), phrases_(phrases), row_ids_(row_ids) {}

    Translation run() {
        const Term whole = statement();
        if (peek().kind != Kind::end) refuse(peek().text);
        // A value can stand where no slot is made for it, as after OFFSET.
        if (std::ranges::count(whole.sql, kSlotMark) != std::ssize(slots_)) refuse("?");
        Translation translation{.slots = slots_};
        for (const Term& item : whole.items) translation.result_types.push_back(item.type);
        // Marks and slots are paired by order alone, the nth with the nth, so no rewriting may
        // move or repeat a mark.
        auto slot = slots_.begin();
        for (char c : whole.sql) {
            if (c == kSlotMark) {
                translation.sql += phrases_.placeholder(slot++->bound_type());
            } else {
                translation.sql += c;
            }
        }
        return translation;
    }

private:
    // What one selection gathers while its terms are read and needs at its end. The limit waits
    // here because it is written after ORDER BY. A subquery's aggregates do not count for the
    // selection around it.
    struct Scope {
        std::vector<Source> sources;
        std::string limit;
        bool aggregates = false;
    };

    const Token& peek(std::size_t ahead = 0) const {
        return tokens_[std::min(at_ + ahead, tokens_.size() - 1)];
    }
    // Moves on only if the word matches. An identifier has a blank word, so this finds symbols and
    // the keywords that word_of lists.
    bool accept(std::string_view word) { return word_of(peek()) == word && ++at_; }
    void expect(std::string_view word) {
        if (!accept(word)) refuse(peek().kind == Kind::end ? tokens_[at_ - 1].text : peek().text);
    }

    // A whole statement or a selection within one; its items are those that it selects.
    Term statement() {
        // The tables must be known before the terms are read: in SELECT nombre FROM clientes the
        // column comes first. The parts of a UNION share this scope.
        scopes_.push_back({find_sources(tokens_, at_, catalog_, phrases_)});
        Terms terms = sequence();
        Term result;
        if (terms.at(0).word == "SELECT") result = selection(terms);
        if (terms.at(0).word == "INSERT") relate_inserted(terms);
        result.sql = text_of(terms);
        scopes_.pop_back();
        return result;
    }

    // The terms up to a closing parenthesis, the END of a CASE or the end of the statement.
    Terms sequence() {
        if (++depth_ > kDeepest)
            throw Error(Cause::refused, "La sentencia anida demasiados niveles");
        Terms terms;
        while (peek().kind != Kind::end) {
            const std::string word = word_of(peek());
            if (word == ")" || word == "END") break;
            if (accept("TOP")) {
                top(terms);
            } else if (word == "SELECT" && !terms.empty() && terms.front().word == "INSERT") {
                // The selection gets a scope of its own. The word SELECTION keeps it from being
                // taken for an operand and lets relate_inserted find it.
                terms.push_back(statement());
                terms.back().word = "SELECTION";
            } else if (accept("OFFSET")) {
                offset();
            } else if ((word == "-" || word == "+") &&
                       (terms.empty() || !terms.back().is_operand())) {
                ++at_;
                const Term operand = term();
                // The blank after the sign matters: 3 - -5 is written as 3 - - 5, since two
                // hyphens together would open a comment.
                terms.push_back({.sql = word + " " + operand.sql, .type = operand.type});
            } else {
                terms.push_back(term());
            }
        }
        // Runs before the caller looks at the terms, so that selection, order_by and items_of find
        // each arithmetic expression as one operand.
        operators_.apply(terms);
        --depth_;
        return terms;
    }

    void top(Terms& before) {
        const bool enclosed = accept("(");
        if (peek().kind != Kind::number || find_word(before, "SELECT") == before.end())
            refuse("TOP");
        // TOP 10 and TOP (10) give the same. No term is added, as selection writes the limit at
        // the end.
        scopes_.back().limit = phrase(phrases_.first_rows, tokens_[at_++].text);
        if (enclosed) expect(")");
    }

    // OFFSET n ROWS FETCH NEXT m ROWS ONLY
    void offset() {
        if (!same_text(peek(6).text, "ONLY")) refuse("OFFSET");
        // Counted from the token after OFFSET, n is at 0, m at 4 and ONLY at 6. With OFFSET 20 and
        // NEXT 10 the phrase gets 10 first, then 20.
        scopes_.back().limit = phrase(phrases_.later_rows, peek(4).text, peek().text);
        at_ += 7;
    }

    Term term() {
        // Tables are tried first: in INSERT INTO clientes (nombre) the name would otherwise look
        // like a function call.
        for (const Source& source : scopes_.back().sources) {
            if (source.begin != at_) continue;
            at_ = source.end;
            return {.sql = source.sql, .word = "TABLE"};
        }
        if (accept("(")) return group();
        if (accept("CASE")) return case_expression();
        const Token& token = peek();
        if (token.kind == Kind::end) refuse(tokens_[at_ - 1].text);
        std::string word = word_of(token);
        if (word.empty() && (token.kind == Kind::word || token.kind == Kind::name)) {
            return token.kind == Kind::word && peek(1).text == "(" ? function() : column();
        }
        ++at_;
        if (token.kind == Kind::parameter) return parameter(token.text.front());
        Term term{std::string(token.text), std::move(word)};
        if (token.kind == Kind::number)
            term.type = is_digits(token.text) ? Type::long_int : Type::real;
        return term;
    }

    Term parameter(char mark) {
        const Type type = mark == kTextMark      ? Type::var_text
                          : mark == kIntegerMark ? Type::long_int
                          : mark == kRealMark    ? Type::real
                                                 : Type::other;
        slots_.push_back({.type = type});
        return {.sql = {kSlotMark}, .type = type, .slots = {slots_.size() - 1}};
    }

    // What stands between parentheses, the first of which is taken already.
    Term group() {
        Term group;
        if (word_of(peek()) == "SELECT") {
            group = statement();
        } else {
            const Terms terms = sequence();
            const Terms items = items_of(terms.begin(), terms.end());
            // A single item keeps its column and type, so (nombre) still counts as the column. A
            // list of several has no type of its own; its items carry theirs.
            group = items.size() == 1 ? items.front() : Term();
            // Cleared because a single item brought its slots along, and the loop adds them again.
            group.slots.clear();
            for (const Term& item : items) {
                group.slots.insert(group.slots.end(), item.slots.begin(), item.slots.end());
            }
            group.sql = text_of(terms);
            group.word.clear();
            group.items = items;
        }
        expect(")");
        group.sql = "(" + group.sql + ")";
        return group;
    }

    Term case_expression() {
        const Terms terms = sequence();
        expect("END");
        Terms results;
        for (std::size_t i = 1; i < terms.size(); ++i) {
            const std::string& before = terms[i - 1].word;
            if (before == "THEN" || before == "ELSE") results.push_back(terms[i]);
            // CASE tipo WHEN 1 compares each WHEN value with tipo. In CASE WHEN a = 1 the first
            // term is a keyword, and apply has dealt with the comparison already.
            if (before == "WHEN" && terms.front().is_operand()) {
                operators_.relate(terms.front(), terms[i], Slot::Use::compared);
            }
        }
        Term result = operators_.choice("CASE " + text_of(terms) + " END", results);
        if (is_text(result.type) && result.slots.empty()) {
            result.sql = phrase(phrases_.text, result.sql);
        }
        return result;
    }

    Term function() {
        const std::string name = upper(peek().text);
        // Other databases have these too, and would give other answers without a word.
        if (name == "CAST" || name == "ROUND" || name == "AVG") {
            throw Error(Cause::refused, "Solo SQL Server admite " + name + " en una sentencia");
        }
        at_ += 2;
        const Term arguments = group();
        const std::string& list = arguments.sql;
        // Without the parentheses around it.
        const std::string_view inner = std::string_view(list).substr(1, list.size() - 2);
        const auto text = [&](const std::string& sql, Type type = Type::var_text) {
            return Term{.sql = phrase(phrases_.text, sql), .type = type};
        };
        if (name == "COUNT" || name == "SUM" || name == "MIN" || name == "MAX") {
            scopes_.back().aggregates = true;
            if (name == "COUNT") return {.sql = name + list, .type = Type::long_int};
            if (!is_text(arguments.type)) return {.sql = name + list, .type = arguments.type};
            // Picked by character code: what orders names is a key, not the name itself.
            Term result = text(name + list, arguments.type);
            result.spanish = arguments.spanish;
            return result;
        }
        if (name == "ISNULL" || name == "COALESCE") {
            const Term result =
                operators_.choice(phrase(phrases_.coalesce, inner), arguments.items);
            return is_text(result.type) ? text(result.sql, result.type) : result;
        }
        if (name == "UPPER") return text(phrase(phrases_.upper, list));
        if (name == "SUBSTRING") return text(phrase(phrases_.substring, inner));
        if (name == "LOWER" || name == "LTRIM" || name == "RTRIM") return text(name + list);
        if (name == "LEN") return {.sql = phrase(phrases_.length, inner), .type = Type::long_int};
        return {.sql = name + list};
    }

    // [dbo.][table.]column, or table.*
    Term column() {
        if (same_text(peek().text, "dbo") && peek(1).text == ".") at_ += 2;
        const Token* qualifier = peek(1).text == "." ? &peek() : nullptr;
        if (qualifier) at_ += 2;
        const Token& token = peek();
        if (token.kind == Kind::end) refuse(".");
        ++at_;

        std::string prefix = qualifier ? unknown_name(*qualifier) + "." : "";
        // Goes from the innermost selection outwards, so that a subquery's own column hides one of
        // the same name outside.
        for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope) {
            for (const Source& source : scope->sources) {
                if (qualifier && source.qualifier != folded(qualifier->content())) continue;
                // Set even when the column is then not found, so that an unknown column still gets
                // its qualifier as the source is written.
                if (qualifier) prefix = source.qualifier_sql + ".";
                if (token.text == "*") return {.sql = all_columns(source), .word = "T.*"};
                const ColumnInfo* info =
                    source.table ? source.table->find(token.content()) : nullptr;
                if (!info) continue;
                return {.sql = prefix + delimited(info->spelling),
                        .type = info->type,
                        .column = info,
                        .is_name = source.is_catalog && is_text(info->type),
                        .spanish = info->spanish};
            }
        }
        return {.sql = prefix + unknown_name(token)};
    }

    // What * means for one source. A row id is no column, though some databases select it.
    std::string all_columns(const Source& source) const {
        const std::string prefix = source.qualifier_sql + ".";
        if (!source.table || source.table->row_id.empty()) return prefix + "*";
        std::vector<std::string> columns;
        for (const ColumnInfo& column : source.table->columns) {
            columns.push_back(prefix + delimited(column.spelling));
        }
        // Compares addresses, so `source` must be the element of the scope itself and not a copy.
        // The row id goes to the first table of the outermost statement, after its columns.
        if (row_ids_ && scopes_.size() == 1 && &source == &scopes_.back().sources.front()) {
            columns.push_back(prefix + source.table->row_id);
        }
        return join(columns, ", ");
    }

    Term selection(Terms& terms) {
        // Taken once the inner selections are read, because opening a scope can move the others in
        // the vector.
        const Scope& scope = scopes_.back();
        const auto has = [&](std::string_view word) {
            return find_word(terms, word) != terms.end();
        };
        const bool compound = has("UNION") || has("EXCEPT") || has("INTERSECT");
        // The limit is written at the very end, where it would cut the whole union and not one
        // part of it.
        if (compound && !scope.limit.empty()) refuse("TOP");
        const auto from = find_word(terms, "FROM");
        const bool plain_sources = !compound && selects_from_tables(from, terms.end());

        const auto first = terms.begin() + (has("DISTINCT") ? 2 : 1);
        Term result;
        for (Term& item : items_of(std::min(first, from), from)) {
            // Beyond a * the positions are unknown, so the types listed are those of the leading
            // columns.
            if (!item.is_operand()) break;
            result.items.push_back(std::move(item));
        }
        if (!result.items.empty()) {
            result.type = result.items.front().type;
            result.spanish = result.items.front().spanish;
        }
        if (plain_sources && first < from && first->word == "*") {
            std::vector<std::string> lists;
            for (const Source& source : scope.sources) lists.push_back(all_columns(source));
            first->sql = join(lists, ", ");
            // Types are added for the first table alone, and none for a row id, so the list can be
            // shorter than the row.
            if (const auto& table = scope.sources.front().table) {
                for (const ColumnInfo& column : table->columns)
                    result.items.push_back({.type = column.type});
            }
        }

        // Ties are broken where rows come straight from tables. In a subquery the order matters
        // only if a limit picks rows by it. With DISTINCT, GROUP BY or an aggregate, a column
        // added to ORDER BY could be refused by the database.
        const bool stable = plain_sources && (scopes_.size() == 1 || !scope.limit.empty()) &&
                            !scope.aggregates && !has("DISTINCT") && !has("GROUP");
        // Must come before the next line: order_by erases the clause, and terms.back() is then the
        // term that the order and the limit follow.
        const std::string order = order_by(terms, stable);
        terms.back().sql += order + scope.limit;
        return result;
    }

    // Takes the ORDER BY clause off the terms and translates it. A `stable` one has no ties.
    std::string order_by(Terms& terms, bool stable) {
        std::vector<std::string> items;
        std::vector<const ColumnInfo*> columns;
        const auto order = find_word(terms, "ORDER");
        if (order != terms.end() && (terms.end() - order < 3 || order[1].word != "BY"))
            refuse("ORDER");
        for (auto item = order == terms.end() ? order : order + 2; item != terms.end();) {
            const Term& key = *item++;
            const bool descending = item != terms.end() && item->word == "DESC";
            if (descending || (item != terms.end() && item->word == "ASC")) ++item;
            if (!key.is_operand()) refuse(key.sql);
            if (item != terms.end() && (item++->word != "," || item == terms.end()))
                refuse(key.sql);
            items.push_back(operators_.ordered(key).append(descending ? phrases_.descending
                                                                      : phrases_.ascending));
            columns.push_back(key.column);
        }
        terms.erase(order, terms.end());

        for (const Source& source : scopes_.back().sources) {
            if (!stable || !source.table) continue;
            // ORDER BY fecha on a table whose natural order is numero becomes fecha, numero. A
            // column that is in the clause already is not added, and a name that is no column is
            // written as it stands.
            for (const std::string& name : source.table->natural_order()) {
                const ColumnInfo* column = source.table->find(name);
                if (column && std::ranges::count(columns, column) > 0) continue;
                const Term key{.sql = source.qualifier_sql + "." +
                                      (column ? delimited(column->spelling) : name),
                               .spanish = column && column->spanish};
                items.push_back(operators_.ordered(key).append(phrases_.ascending));
            }
        }
        return items.empty() ? "" : " ORDER BY " + join(items, ", ");
    }

    // INSERT INTO table [(columns)], then VALUES (values), (values)... or a selection
    void relate_inserted(Terms& terms) {
        const auto values = std::min(find_word(terms, "VALUES"), find_word(terms, "SELECTION"));
        const auto& sources = scopes_.back().sources;
        if (values == terms.end() || sources.empty() || !sources.front().table) return;
        // The term before is the column list or, without one, the table itself, which has no
        // items.
        Terms targets = values[-1].items;
        if (targets.empty()) {
            std::vector<std::string> names;
            for (const ColumnInfo& column : sources.front().table->columns) {
                // VALUES gives no value for a numbered column, so it must stay out of the list for
                // the others to line up. For a selection it stays in.
                if (column.numbered && values->word == "VALUES") continue;
                targets.push_back({.type = column.type});
                names.push_back(delimited(column.spelling));
            }
            values[-1].sql += " (" + join(names, ", ") + ")";
        }
        // Commas and the word VALUES have no items and are passed over. In VALUES (?, 1), (?, 2)
        // both slots take the type of the first column.
        for (auto row = values; row != terms.end(); ++row) {
            for (std::size_t i = 0; i < std::min(targets.size(), row->items.size()); ++i) {
                operators_.relate(targets[i], row->items[i], Slot::Use::assigned);
            }
        }
    }

    std::vector<Token> tokens_;
    std::size_t at_ = 0;
    int depth_ = 0;
    Catalog& catalog_;
    const Phrases& phrases_;
    bool row_ids_;
    std::vector<Scope> scopes_;
    std::vector<Slot> slots_;
    // Must stay below phrases_, a reference that has to be bound before it is read here. It works
    // on the slots_ of this object, so a copied Translator would write to the slots of the
    // original.
    Operators operators_{phrases_, slots_};
};

}  // namespace

Translation translate(std::string_view shape, Catalog& catalog, const Phrases& phrases,
                      bool row_ids) {
    return Translator(shape, catalog, phrases, row_ids).run();
}

}  // namespace rqau::db::sql
