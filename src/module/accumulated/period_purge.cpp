/*
 * Deletes the rows of the chosen periods from one table at a time. A grouped query first lists the
 * periods that the table really holds, and each of them is then deleted by itself. Where a history
 * is kept, the rows pass one by one through the table's buffer, in batches that write their
 * history entries before the deletions are committed; otherwise one DELETE statement takes the
 * whole period. Bounds, payroll, history name and progress bar are shared through the globals.
 */
#include "module/accumulated/period_purge.h"

#include <algorithm>
#include <optional>

#include "module/shell/progress.h"
#include "module/shell/statement.h"
#include "platform/values/words.h"
#include "suite/context.h"
#include "suite/framework/history.h"
#include "suite/liquidation/sql_text.h"
#include "suite/tables/tables.h"

namespace rqau::accumulated {
namespace {

using enum Purge::Reach;
using enum Purge::Payrolls;

// The rows of one unit of work, whose history entries wait in memory for its end.
constexpr int kRowsAtOnce = 1000;
// What the bar of a purge of the first bound alone measures against.
constexpr int kNominalRows = 1000;

constexpr std::array<std::string_view, 3> kByPeriod{"ANO", "MES", "PERIODO"};
// The third name stays empty, which is how TablePurge knows that the table has no period column.
constexpr std::array<std::string_view, 3> kByMonth{"ANO", "MES"};

// The rows of one period of a table.
struct StoredPeriod {
    std::array<Value, 3> codes;
    int rows = 0;

    // The first parts as one text, which is how periods compare with the last bound.
    std::string joined(std::size_t parts) const {
        // The parts are joined without a separator, so year "2024" and month "03" give "202403".
        std::string text;
        for (std::size_t i = 0; i < parts; ++i) text += codes[i].text();
        return text;
    }
};

// One table's purge. It goes period by period, so that a failure leaves whole periods behind.
class TablePurge {
public:
    // A table without a period column has two parts, so the level `period` compares min(2, 3) = 2
    // of them there, year and month.
    TablePurge(Context& context, const Purge& purge, PurgeLevel level, TextBase& status)
        : ctx(context),
          glo(context.glo),
          purge_(purge),
          status_(status),
          parts_(purge.columns.back().empty() ? 2 : 3),
          compared_(std::min(parts_, static_cast<std::size_t>(level))) {}

    bool run();

private:
    std::string where(const StoredPeriod& period, std::size_t parts) const;
    std::vector<StoredPeriod> stored_periods(const std::string& condition) const;
    std::vector<StoredPeriod> periods_in_range() const;
    void delete_with_history(const StoredPeriod& period);
    void delete_next_rows(db::Result& rows, const StoredPeriod& period);
    void show(const StoredPeriod& period, int more_rows);

    Context& ctx;
    Glo& glo;
    const Purge& purge_;
    TextBase& status_;
    // Members are initialised in the order of their declaration: `purge_` must stay above
    // `parts_`, and `parts_` above `compared_`. The two bounds below need `glo` above them in the
    // same way.
    const std::size_t parts_;     // that the table's periods have
    const std::size_t compared_;  // of those, at the level chosen
    const StoredPeriod first_{{glo.ANO, glo.MES, glo.PRD}};
    const StoredPeriod last_{{glo.ANO_H, glo.MES_H, glo.PRD_H}};
    int divisor_ = kNominalRows;
    int done_ = 0;
    // Set before the failure is thrown on, since the result of the run must outlive the exception.
    bool history_failed_ = false;
    std::optional<shell::Fault> refused_row_;  // the first
};

bool TablePurge::run() {
    const auto form = shell::forms::without_statement(words(" ", purge_.table, "  "));
    shell::attempt(ctx, form, [this] {
        glo.TREG = 0;
        const bool ranged = purge_.reach == whole_range;
        // The bar measures against the whole table, not just the range. An empty table gives a
        // divisor of 0, but it also yields no period, so the bar is not computed from it.
        if (ranged) divisor_ = db::AnyTable(ctx.database(), purge_.table).count();
        // A purge of the first bound selects by the parts compared, yet still gets its rows
        // grouped by full period. At the level `year` it therefore goes through each stored period
        // of that year in turn.
        for (const StoredPeriod& period :
             ranged ? periods_in_range() : stored_periods(where(first_, compared_))) {
            if (purge_.buffer && !glo.HISTORICO.blank()) {
                delete_with_history(period);
            } else {
                show(period, period.rows);
                // The clause uses every part of the period, not just those compared, so the
                // statement deletes the group that was counted and no neighbouring one.
                shell::send(ctx, words(" DELETE FROM ", purge_.table, where(period, parts_)));
            }
        }
    });
    // Refused rows do not stop the run, so the first of them is reported once, after the rest has
    // been treated.
    if (refused_row_) shell::report(ctx, *refused_row_, form);
    return !history_failed_;
}

// The clause for the first `parts` of a period, within the payroll if the purge has one.
std::string TablePurge::where(const StoredPeriod& period, std::size_t parts) const {
    std::vector<std::string> tests;
    const auto equal = [&](std::string_view column, const Value& code) {
        // Grouping gives the rows without a code a group of their own, and in SQL "= NULL" would
        // match none of them.
        tests.push_back(words(" ", purge_.table, ".", column,
                              code.is_null() ? " IS NULL" : " = " + FNSQLFMT(code.text())));
    };
    if (purge_.payrolls == chosen) {
        equal("TIPO_NOM ", glo.TIPO_NOM);
        equal("CLASE_NOM", glo.CLASE_NOM);
    }
    for (std::size_t i = 0; i < parts; ++i) equal(purge_.columns[i], period.codes[i]);
    // With no payroll and no parts the clause is empty and the query covers the whole table, as
    // periods_in_range needs for a purge of all payrolls.
    return tests.empty() ? "" : "  WHERE " + join(tests, " AND ");
}

// The count follows the period's columns in the SELECT, hence its index `parts_`. The ORDER BY is
// what lets periods_in_range stop early.
std::vector<StoredPeriod> TablePurge::stored_periods(const std::string& condition) const {
    const std::string columns = join(
        std::vector<std::string>(purge_.columns.begin(), purge_.columns.begin() + parts_), ", ");
    std::vector<StoredPeriod> periods;
    for (const db::Row& row :
         shell::query(ctx, words("SELECT ", columns, ", COUNT(*) FROM ", purge_.table, condition,
                                 " GROUP BY ", columns, " ORDER BY ", columns))) {
        StoredPeriod& period = periods.emplace_back();
        std::copy_n(row.values().begin(), parts_, period.codes.begin());
        period.rows = static_cast<int>(row[parts_].integer());
    }
    return periods;
}

// In order, from the first bound up to the first period that passes the last.
std::vector<StoredPeriod> TablePurge::periods_in_range() const {
    // The first part that differs decides. Against a first bound of 2024/03, 2023/12 is before it
    // by its year and 2024/05 is not, by its month; an equal period belongs to the range.
    const auto before_first = [this](const StoredPeriod& period) {
        for (std::size_t i = 0; i < compared_; ++i) {
            const int order = compare_text(period.codes[i].text(), first_.codes[i].text());
            if (order != 0) return order < 0;
        }
        return false;
    };
    std::vector<StoredPeriod> periods;
    for (const StoredPeriod& period : stored_periods(where({}, 0))) {
        if (before_first(period)) continue;
        // The periods come sorted, so the first one past the bound ends the search. At the level
        // `year` just the years are compared, and a last bound in 2024 takes in each period of
        // 2024.
        if (compare_text(period.joined(compared_), last_.joined(compared_)) > 0) break;
        periods.push_back(period);
    }
    return periods;
}

void TablePurge::delete_with_history(const StoredPeriod& period) {
    db::Result rows = purge_.buffer(ctx).live().select(
        words("SELECT * FROM ", purge_.table, where(period, parts_)));
    // `read` only counts the batches; the position is kept by `rows`, which each call moves
    // forward. 2500 rows make three calls, of 1000, 1000 and 500 rows.
    for (std::size_t read = 0; read < rows.size(); read += kRowsAtOnce) {
        delete_next_rows(rows, period);
    }
}

// The entries are on disk before the deletions count. A row that the database refuses to delete
// gets no entry, and does not hold up the others.
void TablePurge::delete_next_rows(db::Result& rows, const StoredPeriod& period) {
    db::TableBase& table = purge_.buffer(ctx);
    HistoryBatch history(ctx, glo.HISTORICO);
    db::UnitOfWork deletions(ctx.database());
    // The count is tested before `next`, or the last test of a full batch would consume a row that
    // no batch then deletes.
    for (int read = 0; read < kRowsAtOnce && rows.next(); ++read) {
        show(period, 1);
        // Both the deletion and the history entry work from the buffer, so the row must be loaded
        // before either.
        table.load(rows.row());
        try {
            if (!table.remove()) continue;
        } catch (const db::Error& error) {
            if (!refused_row_) refused_row_ = shell::Fault::of(error);
            continue;
        }
        log_purged_row(ctx, history, lower(purge_.table), table);
    }
    // A failed write leaves through the exception and skips the commit below. The flag tells the
    // caller to purge no further table.
    try {
        history.write();
    } catch (const Failure&) {
        history_failed_ = true;
        throw;
    }
    deletions.commit();
}

// `done_` counts the rows treated, refused ones included. With the nominal divisor of 1000, 250
// rows show as 25 percent.
void TablePurge::show(const StoredPeriod& period, int more_rows) {
    done_ += more_rows;
    status_ = purge_.status_counts_rows ? words(purge_.status, period.joined(2), " NRO ", done_)
                                        : words(purge_.status, period.joined(parts_));
    glo.TREG = shell::percentage(done_, divisor_);
    shell::redraw(ctx);
}

}  // namespace

// clang-format off
const std::array<Purge, 9> kPurges{{
    {"ACU", "Acumulados (ACU) ?", "Depurando Acumulados ",
     first_bound, all, kByPeriod},
    {"HCC", "Historico por CCosto Periodo (HCC) ?", "Depurando Historico por CCosto Periodo ",
     whole_range, all, kByPeriod, buffer_of<dat::HCC>},
    {"HCM", "Historico de CCosto Mensual (HCM) ?", "Depurando Historico por CCosto Mensual ",
     whole_range, all, kByMonth, buffer_of<dat::HCM>},
    {"MLQ", "Movimiento Liquidado (MLQ) ?", "Depurando Movimiento Liquidado ",
     whole_range, chosen, kByPeriod},
    {"NVN", "Novedades de Nomina (NVN) ?", "Depurando Novedades de Nomina ",
     first_bound, chosen, kByPeriod},
    {"NVS", "Novedades de Autolquidacion (NVS) ?", "Depurando Novedades de Autoliquidación ",
     whole_range, all, kByMonth, buffer_of<dat::NVS>},
    {"AMA", "Autoliquidacion (AMA) ?", "Depurando Autoliquidación ",
     whole_range, all, kByMonth, buffer_of<dat::AMA>},
    {"PCD", "Historico de Pagos de Prestamos (PCD) ?", "Depurando Auxiliar de Prestamos ",
     whole_range, chosen, {"ANO_PRO", "MES_PRO", "PERIODO"}},
    {"MCN", "Contabilizacion (MCN) ?", "Depurando Contabilizacion ",
     first_bound, all, {"ANO_N", "MES_N", "PERIODO_N"}, nullptr, true},
}};
// clang-format on

bool DEPURAR(Context& ctx, const Purge& purge, PurgeLevel level, TextBase& status) {
    return TablePurge(ctx, purge, level, status).run();
}

}  // namespace rqau::accumulated
