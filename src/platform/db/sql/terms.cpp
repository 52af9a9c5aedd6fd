/*
 * Works out what the operators in a flat run of terms mean, and records it in slots shared with
 * the translator. apply first folds arithmetic and joined runs into single operands, then walks
 * over comparisons, assignments, IN, BETWEEN and LIKE, passing the type of one side to the slots
 * of the other through relate. A term lists the slots that can still be given a type; folding
 * leaves that list empty, which shields them from later operators. Columns are converted in the
 * SQL, bound values later by adapt.
 */
#include "platform/db/sql/terms.h"

#include <algorithm>

#include "platform/db/error.h"
#include "platform/db/names.h"

namespace rqau::db::sql {
namespace {

using Use = Slot::Use;

bool is_arithmetic(const Term& term) {
    return term.word == "||" || (term.word.size() == 1 && contains("+-*/%", term.word));
}

bool is_comparison(const Term& term) {
    return term.word.find_first_of("=<>") != std::string::npos;
}

// A text column with the trailing blanks that it would have on SQL Server.
std::string padded(const Term& term, const Phrases& phrases) {
    if (!term.column || !is_text(term.type) || term.column->width == 0) return term.sql;
    if (term.type == Type::var_text) return phrase(phrases.whole, term.sql);
    return phrase(phrases.padded, term.sql, std::to_string(term.column->width));
}

// Where text meets a number, SQL Server converts the text. A slot converts its own value.
void read_as_number(Term& term, const Phrases& phrases) {
    if (!is_text(term.type) || !term.slots.empty()) return;
    term = {.sql = phrase(phrases.number, term.sql), .type = Type::real};
}

}  // namespace

std::string text_of(const Terms& terms) {
    std::string sql;
    for (const Term& term : terms) sql.append(sql.empty() ? "" : " ").append(term.sql);
    return sql;
}

void Operators::apply(Terms& terms) {
    for (auto first = terms.begin(); first != terms.end(); ++first) {
        if (!first->is_operand()) continue;
        // The run is written out in its own order, so a + b * 2 becomes one operand and the
        // database still applies precedence.
        auto last = first;
        while (terms.end() - last > 2 && is_arithmetic(last[1]) && last[2].is_operand()) last += 2;
        if (last == first) continue;
        *first = calculate({first, last + 1});
        terms.erase(first + 1, last + 1);
    }

    bool in_set = false;
    for (std::size_t i = 1; i + 1 < terms.size(); ++i) {
        const std::string word = terms[i].word;
        if (word == "SET" || word == "WHERE" || word == "FROM") in_set = word == "SET";
        // In a NOT IN (...) the subject stands two places before the keyword, not one.
        const std::size_t subject = i - (i > 1 && terms[i - 1].word == "NOT" ? 2 : 1);
        Term& left = terms[subject];
        Term& right = terms[i + 1];
        if (!left.is_operand() || !right.is_operand()) continue;
        if (word == "=" && in_set) {
            // The qualifier is dropped, so t.total = 5 is written as total = 5; many databases
            // take no qualified name here.
            left.sql = left.column ? delimited(left.column->spelling) : left.sql;
            relate(left, right, Use::assigned);
        } else if (is_comparison(terms[i])) {
            compare(left, right, word != "=" && word != "<>" && word != "!=");
        } else if (word == "IN") {
            // One number in the list is enough for a text column to be read as a number, and the
            // list's slots then follow the column's new type.
            if (std::ranges::any_of(right.items, is_number, &Term::type)) {
                read_as_number(left, phrases_);
            }
            relate(left, right, Use::compared);
        } else if (word == "BETWEEN" && i + 3 < terms.size()) {
            compare(left, right, true);
            Term& last = terms[i + 3];
            // False because the first comparison has wrapped `left` already where order counts;
            // wrapping it again would nest the phrase, so just the upper bound is left to do.
            compare(left, last, false);
            if (left.spanish || right.spanish) last.sql = phrase(phrases_.spanish, last.sql);
        } else if (word == "LIKE") {
            like(terms, subject, i);
            // like() has put one operand at `subject`, and the loop's ++i goes on to the term
            // after it.
            i = subject;
        }
    }
}

void Operators::relate(const Term& target, const Term& value, Use use) {
    for (std::size_t index : value.slots) {
        Slot& slot = slots_[index];
        slot.use = use;
        slot.is_name = target.is_name;
        // A fraction that is compared with whole numbers stays a fraction.
        const bool fraction =
            use == Use::compared && slot.type == Type::real && is_number(target.type);
        // With an integer column, cantidad > 2.5 leaves the slot real. A target of unknown type
        // leaves the slot its own type too.
        if (target.type != Type::other && !fraction) slot.type = target.type;
    }
}

Term Operators::choice(std::string sql, const Terms& choices) {
    Term result{.sql = std::move(sql)};
    const auto typed = std::ranges::find_if(
        choices, [](const Term& term) { return term.slots.empty() && term.type != Type::other; });
    for (const Term& term : choices) {
        // In ISNULL(nombre, ?) the slot takes the type of nombre and is settled. In COALESCE(?, ?)
        // no choice has a firm type, so the slots go up with the result for an outer comparison to
        // decide.
        if (typed != choices.end()) {
            relate(*typed, term, Use::free);
        } else {
            result.slots.insert(result.slots.end(), term.slots.begin(), term.slots.end());
        }
        if (result.type == Type::other || term.type == Type::real) result.type = term.type;
    }
    // A date column beside a text value makes the result a date, whichever comes first.
    if (typed != choices.end() && !is_number(typed->type)) result.type = typed->type;
    return result;
}

std::string Operators::ordered(const Term& term) const {
    return term.spanish ? phrase(phrases_.spanish, term.sql) : term.sql;
}

// `run` is operand, operator, operand...
Term Operators::calculate(Terms run) {
    const auto has = [&](auto test) { return std::ranges::any_of(run, test); };
    const bool only_plus =
        !has([](auto& t) { return !t.is_operand() && t.word != "+" && t.word != "||"; });
    // + joins texts, but one number among the operands makes it arithmetic, so '5' + 1 is 6.
    if (only_plus && has([](auto& t) { return is_text(t.type); }) &&
        !has([](auto& t) { return is_number(t.type); })) {
        return concatenate(run);
    }
    if (has([](auto& t) { return is_date(t.type); })) {
        throw Error(Cause::refused, "Solo SQL Server calcula con fechas dentro de una sentencia");
    }
    const bool fraction =
        has([](auto& t) { return t.is_operand() && (t.type == Type::real || is_text(t.type)); });
    const Type type = fraction ? Type::real : Type::long_int;
    for (Term& term : run) {
        read_as_number(term, phrases_);
        for (std::size_t slot : term.slots) {
            if (!is_number(slots_[slot].type)) slots_[slot].type = type;
        }
    }
    return {.sql = text_of(run), .type = type};
}

Term Operators::concatenate(const Terms& run) {
    std::vector<std::string> parts;
    for (const Term& term : run) {
        if (!term.is_operand()) continue;
        relate({.type = Type::var_text}, term, Use::joined);
        // A text column of width 5 that holds 'Ana' gives 'Ana  -' when joined with '-'. The last
        // operand's blanks would stand at the very end of the result and are left off.
        parts.push_back(&term == &run.back() ? term.sql : padded(term, phrases_));
    }
    return {.sql = phrase(phrases_.text, join(parts, " || ")), .type = Type::var_text};
}

void Operators::compare(Term& left, Term& right, bool by_order) {
    for (auto [one, other] : {std::pair{&left, &right}, std::pair{&right, &left}}) {
        if (is_number(other->type)) read_as_number(*one, phrases_);
    }
    if (right.slots.empty()) {
        relate(right, left, Use::compared);
    } else {
        relate(left, right, Use::compared);
        // An empty target has no type, so this marks the left slots as compared and lets them keep
        // the type they have.
        relate({}, left, Use::compared);
    }
    if (by_order && (left.spanish || right.spanish)) {
        left.sql = phrase(phrases_.spanish, left.sql);
        right.sql = phrase(phrases_.spanish, right.sql);
    }
}

// subject [NOT] LIKE pattern [ESCAPE 'c']
void Operators::like(Terms& terms, std::size_t subject, std::size_t keyword) {
    const Term& pattern = terms[keyword + 1];
    if (pattern.slots.size() != 1) {
        throw Error(Cause::refused, "El patrón de LIKE debe ser un solo valor");
    }
    Slot& slot = slots_[pattern.slots.front()];
    slot = {.use = Use::pattern, .is_name = terms[subject].is_name};
    std::size_t end = keyword + 2;
    // The clause is taken out of the SQL because adapt applies the escape to the value itself. A
    // literal 'c' is three characters long, with c in the middle.
    if (end + 1 < terms.size() && terms[end].word == "ESCAPE" && terms[end + 1].sql.size() == 3) {
        slot.escape = terms[end + 1].sql[1];
        end += 2;
    }
    const std::string test = phrase(phrases_.like, padded(terms[subject], phrases_), pattern.sql);
    terms[subject] = {.sql = (keyword - subject == 2 ? "(NOT " : "(") + test + ")"};
    terms.erase(terms.begin() + subject + 1, terms.begin() + end);
}

}  // namespace rqau::db::sql
