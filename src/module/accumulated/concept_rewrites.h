// Puts one concept code in place of another in every table that holds concepts, CPT aside.
#pragma once

#include <map>
#include <string>
#include <unordered_set>

#include "module/accumulated/equivalences.h"
#include "platform/db/any_table.h"

namespace rqau::shell {
class Progress;
}

namespace rqau::accumulated {

// Throws a db::Error that names the first of those tables, or of their columns, that is missing.
void require_concept_tables(db::Connection& database);

// Serves one run, inside the caller's unit of work. Every failure is thrown.
class ConceptRewriter {
public:
    // In replace mode a moved row prevails over the one that it meets under the new code.
    // `status` is the window's status line, to which the rows treated add their detail.
    ConceptRewriter(Context& context, bool replace_mode, TextBase& status)
        : ctx(context), replace_mode_(replace_mode), status_(status) {}

    // `more_will_join`: a later pair of the run has the same equivalent, in any case.
    void CAMBIAR_EN_TABLAS(const Equivalence& pair, bool more_will_join);

    struct Rewrite;

private:
    void CAMBIAR(const Rewrite& rewrite);
    db::Result rows_to_treat(const Rewrite& rewrite, const db::AnyTable& table) const;
    void treat(const Rewrite& rewrite, const db::AnyTable& table, db::Row& row);
    void move(const Rewrite& rewrite, const db::AnyTable& table, db::Row& row);
    void merge_amounts(const Rewrite& rewrite, const db::AnyTable& table, const db::Row& moved,
                       db::Row& target);
    void note_arrival(const Rewrite& rewrite, const db::Row& row);
    void MOSTRAR_AVANCE(const Rewrite& rewrite, const db::Row& row, shell::Progress& progress);

    Context& ctx;
    bool replace_mode_;
    TextBase& status_;
    VarText<20> detail_;
    Equivalence pair_;
    bool more_will_join_ = false;
    // By new code, the rows that hold amounts moved in this run, which a later pair must add to and
    // not replace. They are kept only while such a pair is still to come. The code is in capitals,
    // since a server that ignores case brings the rows of "x" and "X" together.
    std::map<std::string, std::unordered_set<std::string>> arrivals_;
};

}  // namespace rqau::accumulated
