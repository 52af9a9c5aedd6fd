// The translator's view of a statement: a flat run of operands, keywords and symbols, in which
// whatever stood between parentheses is one operand already. Here is what the operators mean.
#pragma once

#include <string>
#include <vector>

#include "platform/db/sql/slot.h"

namespace rqau::db::sql {

// Stands in a term's SQL for the next slot, until every slot's type is known.
inline constexpr char kSlotMark = '\1';

struct Term {
    std::string sql;
    // The keyword, in upper case, or the symbol; blank for an operand.
    std::string word;
    Type type = Type::other;
    // If it is just a column.
    const ColumnInfo* column = nullptr;
    bool is_name = false;  // a name from the catalog
    bool spanish = false;  // ordered as words
    // The slots whose value it can have: one for a literal, more for a list or a CASE.
    std::vector<std::size_t> slots;
    // The comma-separated items of a list.
    std::vector<Term> items;

    bool is_operand() const { return word.empty(); }
};
using Terms = std::vector<Term>;

// The terms' SQL, one after another.
std::string text_of(const Terms& terms);

class Operators {
public:
    Operators(const Phrases& phrases, std::vector<Slot>& slots)
        : phrases_(phrases), slots_(slots) {}

    // Makes one operand of each arithmetic or joined expression and each LIKE, and tells every
    // slot what it is compared with or assigned to.
    void apply(Terms& terms);
    // Tells the slots of `value` the type of `target`.
    void relate(const Term& target, const Term& value, Slot::Use use);
    // One operand that can have the value of any of the choices.
    Term choice(std::string sql, const Terms& choices);
    // The term as it must be written where order counts.
    std::string ordered(const Term& term) const;

private:
    Term calculate(Terms run);
    Term concatenate(const Terms& run);
    void compare(Term& left, Term& right, bool by_order);
    void like(Terms& terms, std::size_t subject, std::size_t keyword);

    const Phrases& phrases_;
    std::vector<Slot>& slots_;
};

}  // namespace rqau::db::sql
