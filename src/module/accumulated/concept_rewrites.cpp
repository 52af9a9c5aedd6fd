#include "module/accumulated/concept_rewrites.h"

#include <array>

#include "module/shell/progress.h"
#include "platform/values/decimal.h"
#include "platform/values/words.h"
#include "suite/context.h"
#include "suite/tables/tables.h"

namespace rqau::accumulated {
namespace {

enum class Kind {
    // The concept is part of a key, so a moved row may meet a target: a row that already has its
    // new key. A blank equivalent deletes the row.
    amounts_summed,   // the target adds the row's amounts; in replace mode it takes them
    record_replaced,  // the target stays; in replace mode the moved row does
    target_kept,
    // The concept is a mere reference, changed in place.
    blank_written,
    blank_kept,  // a blank equivalent leaves the old code
    first_row,   // a table of parameters, of which only the first row counts
};

}  // namespace

struct ConceptRewriter::Rewrite {
    std::string_view table;
    Kind kind;
    // Of a keyed kind, the first is the one in the key.
    std::vector<std::string_view> columns;
    db::Key key = {};
    // What the status line says of a row: this text and that column.
    std::string_view detail = {};
    std::string_view detail_column = {};

    bool keyed() const { return !key.columns.empty(); }
};

namespace {

using Rewrite = ConceptRewriter::Rewrite;

const std::vector<Rewrite>& rewrites() {
    using enum Kind;
    using namespace dat;
    // clang-format off
    static const std::vector<Rewrite> all{
        {"ACU",  amounts_summed,  {"CONCEPTO"}, ACU::ACULLAVE},
        {"AJE",  amounts_summed,  {"CONCEPTO", "CPTO_PD"}, AJE::AJELLAVE},
        {"ASCP", target_kept,     {"CONCEPTO"}, ASCP::ASCPLLAVE},
        {"ASE",  target_kept,     {"CONCEPTO"}, ASE::ASELLAVE},
        {"CAD",  record_replaced, {"CONCEPTO"}, CAD::CADLLAVE, " En agrupaciones ", "AGRUPACION"},
        {"CCC",  target_kept,     {"CONCEPTO"}, CCC::CCCLLAVE},
        {"CCU",  target_kept,     {"CONCEPTO"}, CCU::CCULLAVE},
        {"CPS",  target_kept,     {"CONCEPTO"}, CPS::CPSLLAVE},
        {"DEN",  target_kept,     {"CONCEPTO"}, DEN::DENLLAVE},
        {"EBE",  target_kept,     {"CONCEPTO"}, EBE::EBELLAVE},
        {"HCP",  target_kept,     {"CONCEPTO"}, HCP::HCPLLAVE},
        {"NVP",  target_kept,     {"CONCEPTO"}, NVP::NVPLLAVE},
        {"HCC",  target_kept,     {"CONCEPTO"}, HCC::HCCLLAVE},
        {"HCM",  target_kept,     {"CONCEPTO"}, HCM::HCMLLAVE},
        {"APT",  blank_written,   {"CONCEPTO"}},
        {"AXT",  blank_written,   {"CONCEPTO"}},
        {"CHE",  blank_written,   {"CONCEPTO", "CONCEPTO2", "CONCEPTO3"}},
        {"AHE",  target_kept,     {"CPTO", "CPTO_ASOC"}, AHE::AHELLAVE2},
        {"EXV",  blank_kept,      {"CONCEPTO"}},
        {"INC",  blank_kept,      {"CONCEPTO", "CONCEPTO2", "CONCEPTO3", "CONCEPTO4", "CONCEPTO5"}},
        {"CMP",  blank_kept,      {"CONCEPTO", "CPTO_INTERES", "CPTO_DESEMBOLSO"}},
        {"LIB",  blank_kept,      {"CONCEPTO", "CPTO_ASOC"}},
        {"LQD",  blank_kept,      {"CONCEPTO"}},
        {"MLQ",  blank_kept,      {"CONCEPTO", "CPTO_ASOC"}},
        {"NVN",  blank_kept,      {"CONCEPTO", "CPTO_ASOC"}},
        {"PLR",  blank_kept,      {"CONCEPTO"}},
        {"PUE",  blank_kept,      {"CONCEPTO"}},
        {"PPR",  blank_kept,      {"CONCEPTO"}},
        {"CVR",  record_replaced, {"CONCEPTO"}, CVR::CVRLLAVE, " En Variable ", "VARIABLE_"},
        {"VSY",  first_row,       {"CONCEPTO", "CONCEPTO2"}},
        {"PCE",  first_row,       {"CONCEPTO", "CONCEPTO2", "CONCEPTO3", "CONCEPTO4"}},
    };
    // clang-format on
    return all;
}

// Those that a table has travel together in a merge.
constexpr std::array kAmounts{"HORAS", "VALOR", "CANTIDAD", "CANTIDADMND", "HORASMND", "VALORMND"};

db::Values key_values(const Rewrite& rewrite, const db::Row& row) {
    db::Values values;
    for (const db::Key::Part& part : rewrite.key.parts()) values.push_back(row[part.column]);
    return values;
}

// Tells a row from every other of any table.
std::string identity(const Rewrite& rewrite, const db::Row& row) {
    std::string text(rewrite.table);
    for (const Value& value : key_values(rewrite, row))
        text.append("\t").append(clip(value.text()));
    return text;
}

Value sum(const Value& a, const Value& b) {
    if (a.is_null() || b.is_null()) return a.is_null() ? b : a;
    return (Decimal(a.number()) + b.number()).to_double();
}

}  // namespace

void require_concept_tables(db::Connection& database) {
    for (const Rewrite& rewrite : rewrites()) {
        database.catalog().require(*dat::find_schema(rewrite.table));
    }
}

void ConceptRewriter::CAMBIAR_EN_TABLAS(const Equivalence& pair, bool more_will_join) {
    pair_ = pair;
    more_will_join_ = more_will_join;
    detail_.clear();
    if (!pair.keeps_its_code()) {
        for (const Rewrite& rewrite : rewrites()) CAMBIAR(rewrite);
    }
    if (!more_will_join) arrivals_.erase(upper(pair.equivalent));
}

void ConceptRewriter::CAMBIAR(const Rewrite& rewrite) {
    if (rewrite.kind == Kind::blank_kept && pair_.equivalent.empty()) return;
    const db::AnyTable table(ctx.database(), rewrite.table);
    db::Result rows = rows_to_treat(rewrite, table);
    if (rewrite.kind == Kind::first_row) {
        if (rows.next()) treat(rewrite, table, rows.row());
        return;
    }
    shell::Progress progress(ctx, rows.size());
    for (db::Row& row : rows) {
        MOSTRAR_AVANCE(rewrite, row, progress);
        treat(rewrite, table, row);
    }
}

// A server that ignores case gives more rows than hold the code; treat() leaves those alone.
db::Result ConceptRewriter::rows_to_treat(const Rewrite& rewrite, const db::AnyTable& table) const {
    const std::string all = words("SELECT * FROM ", rewrite.table);
    if (rewrite.kind == Kind::first_row) return table.select(all);
    std::vector<std::string> tests;
    for (const std::string_view column : rewrite.columns) tests.push_back(words(column, " = ?"));
    return table.select(all + " WHERE " + join(tests, " OR "),
                        db::Values(tests.size(), pair_.current));
}

void ConceptRewriter::treat(const Rewrite& rewrite, const db::AnyTable& table, db::Row& row) {
    bool in_key = false;
    bool elsewhere = false;
    for (const std::string_view column : rewrite.columns) {
        if (clip(row[column].view()) != pair_.current) continue;
        row.set(column, pair_.equivalent);
        (rewrite.keyed() && column == rewrite.columns.front() ? in_key : elsewhere) = true;
    }
    if (elsewhere) {
        // Even when its key changes too: such a row is never merged, and fails if it meets another.
        table.put(row);
        if (in_key) note_arrival(rewrite, row);
    } else if (in_key && pair_.equivalent.empty()) {
        table.remove(row);
    } else if (in_key) {
        move(rewrite, table, row);
    }
}

// `row` has its new code, which is not yet written.
void ConceptRewriter::move(const Rewrite& rewrite, const db::AnyTable& table, db::Row& row) {
    db::Result found = table.read({.order = rewrite.key, .prefix = key_values(rewrite, row)});
    db::Row target;
    // Where only the case of the code changes, a server that ignores it finds the row itself.
    const bool meets =
        found.next(target) && clip(target[rewrite.columns.front()].view()) != pair_.current;
    if (!meets || (rewrite.kind == Kind::record_replaced && replace_mode_)) {
        if (meets) table.remove(target);
        table.put(row);
        return note_arrival(rewrite, row);
    }
    // Only a row that this run took away may be counted.
    if (table.remove(row) && rewrite.kind == Kind::amounts_summed) {
        merge_amounts(rewrite, table, row, target);
    }
}

void ConceptRewriter::merge_amounts(const Rewrite& rewrite, const db::AnyTable& table,
                                    const db::Row& moved, db::Row& target) {
    const bool adds =
        !replace_mode_ || arrivals_[upper(pair_.equivalent)].contains(identity(rewrite, target));
    for (const std::string_view amount : kAmounts) {
        if (!table.has(amount)) continue;
        target.set(amount, adds ? sum(target[amount], moved[amount]) : moved[amount]);
    }
    table.put(target);
    note_arrival(rewrite, target);
}

void ConceptRewriter::note_arrival(const Rewrite& rewrite, const db::Row& row) {
    if (replace_mode_ && more_will_join_ && rewrite.kind == Kind::amounts_summed) {
        arrivals_[upper(pair_.equivalent)].insert(identity(rewrite, row));
    }
}

void ConceptRewriter::MOSTRAR_AVANCE(const Rewrite& rewrite, const db::Row& row,
                                     shell::Progress& progress) {
    if (!rewrite.detail.empty()) detail_ = words(rewrite.detail, row[rewrite.detail_column]);
    status_ = words(clip(status_), " ", clip(detail_));
    progress.step();
}

}  // namespace rqau::accumulated
