// The cost distribution that follows the transfer history: each change that takes effect within the
// period splits it into the days with the old value and the days with the new one.
#include <algorithm>

#include "module/shell/statement.h"
#include "module/special/distribution_loads.h"
#include "module/special/distribution_writer.h"
#include "suite/context.h"
#include "suite/liquidation/sql_text.h"

namespace rqau::special {
namespace {

// The items whose changes an interval carries. Each is named like its column.
constexpr std::string_view kItems[] = {"PROYECTO",  "CCOSTO",   "DPTO",        "AREA",     "GRUPO",
                                       "SUBGRUPO",  "DIVISION", "SUBDIVISION", "PRODUCTO", "OFICIO",
                                       "UBICACION", "NIVEL",    "SECCION",     "SUC_CIA"};

constexpr std::string_view kRule = "-----------------";

struct Change {
    Text<20> EMPLEADO;
    Text<20> INDICE;
    Date FCAMBIO;
    Date FVIGENCIA;  // the last day of the old value
    Text<20> DATOINDICEA;
    Text<20> DATOINDICE;
};

struct Interval {
    Date FECHAI;
    Date FECHAF;

    // Below 1 for a change that was recorded after it took effect.
    int days() const { return FECHAF - FECHAI + 1; }
    auto operator<=>(const Interval&) const = default;
};

enum class Side { before, after };

// An item of any other name sets nothing.
void ASIGNAR_INDICE(Placement& placement, std::string_view item, std::string_view value) {
    const std::string name = same_text(item, "DEPTO") ? "DPTO" : upper(item);
    const auto* column = std::ranges::find(kItems, name);
    if (column == std::end(kItems)) return;
    if (value.empty()) {
        placement.erase(*column);
    } else {
        placement[*column] = value;
    }
}

std::string describe(const Placement& placement) {
    std::string text;
    for (const std::string_view item : kItems) {
        text += words(" ", item, " ", placement.contains(item) ? placement.at(item) : "");
    }
    return text;
}

class HistoryLoad {
public:
    HistoryLoad(Context& context, shell::RunLog& run_log) : ctx(context), log(run_log) {}

    void run();

private:
    void CARGA_QDTRV();
    Text<20> stored_code(std::string_view employee);
    void CARGA_QDNOMF();
    Interval days_before(const Change& change) const;
    void store(const Change& change, Side side, Interval interval);
    void ARMAR_QTOT() const;
    void DISTRIBUCION_DTRV();
    void section(std::string_view heading) const;

    Context& ctx;
    const Glo& glo = ctx.glo;
    shell::RunLog& log;
    const dat::EMP& emp = ctx.table<dat::EMP>();  // only traced
    db::Table<dat::EMP> codes_{ctx.database()};
    DistributionWriter writer_{ctx, log, DistributionSource::history};
    std::vector<Change> QDTRV;
    std::map<Text<20>, std::map<Interval, Placement>> QDNOMF;  // by employee
    int intervals_ = 0;
};

void HistoryLoad::run() {
    writer_.BORRADO_DNOM();
    CARGA_QDTRV();
    if (QDTRV.empty()) return;
    std::ranges::stable_sort(QDTRV, [](const Change& a, const Change& b) {
        return a.EMPLEADO == b.EMPLEADO ? a.FCAMBIO < b.FCAMBIO : a.EMPLEADO < b.EMPLEADO;
    });
    CARGA_QDNOMF();
    ARMAR_QTOT();
    DISTRIBUCION_DTRV();
}

void HistoryLoad::section(std::string_view heading) const {
    log.trace("        ");
    log.trace(" -------------INICIA ", heading, kRule);
}

// A change that takes effect on the period's first day splits nothing.
void HistoryLoad::CARGA_QDTRV() {
    section("CARGA_QDTRV");
    const DateLiteral date_literal(ctx);
    const std::string next_period = date_literal(glo.F_FINAL + 1);
    const std::string sql = words(
        " SELECT * FROM DTRV  WHERE  DTRV.ENTIDAD = 'EMP' AND DTRV.FVIGENCIA >= ",
        date_literal(glo.F_INICIAL + 1), " AND DTRV.FVIGENCIA < ", next_period,
        " AND (DTRV.FCAMBIO IS NULL OR DTRV.FCAMBIO < ", next_period, ") ORDER BY DTRV.FCAMBIO");
    log.trace(" FILTRADO DTRV ", clip(glo.FILTRADO));

    for (const auto& row : shell::select(ctx, ctx.table<dat::DTRV>(), sql, shell::forms::plain())) {
        if (row.FVIGENCIA == row.FCAMBIO) continue;
        log.trace(" ANTES EMPLEADO ", clip(row.CODIGOENTIDAD), " GLO:F_INICIAL ", glo.F_INICIAL,
                  " GLO:F_FINAL ", glo.F_FINAL, " DTRV:FVIGENCIA ", row.FVIGENCIA, " DTRV:FCAMBIO ",
                  row.FCAMBIO, " EMP:F_ANTIGUEDAD ", emp.F_ANTIGUEDAD, " EMP:F_RETIRO ",
                  emp.F_RETIRO, " DTRV:DATOINDICEA ", row.DATOINDICEA);
        QDTRV.push_back({stored_code(row.CODIGOENTIDAD), row.INDICE, row.FCAMBIO, row.FVIGENCIA - 1,
                         row.DATOINDICEA, row.DATOINDICE});
        const Change& change = QDTRV.back();
        log.trace(" ADD EMPLEADO ", change.EMPLEADO, " QDTRV:FCAMBIO  ", change.FCAMBIO,
                  " QDTRV:DATOINDICEA  ", change.DATOINDICEA, " QDTRV:FVIGENCIA  ",
                  change.FVIGENCIA, " DTRV:DATOINDICE ", change.DATOINDICE);
    }
    log.trace(" RECORDS(QDTRV) ", QDTRV.size());
}

// As EMP spells it: to a server that ignores case, two spellings are one employee.
Text<20> HistoryLoad::stored_code(std::string_view employee) {
    return codes_.fetch(codes_.EMPLLAVE, employee) ? codes_.EMPLEADO.view() : employee;
}

void HistoryLoad::CARGA_QDNOMF() {
    section(words("CARGA_QDNOMF RECORDS(QDTRV) ", QDTRV.size()));
    for (const Change& change : QDTRV) {
        const Interval before = days_before(change);
        store(change, Side::before, before);
        store(change, Side::after, {before.FECHAF + 1, glo.F_FINAL});
    }
}

// The old value counts from the day on which the change was recorded, if that is in the period.
Interval HistoryLoad::days_before(const Change& change) const {
    Interval days{glo.F_INICIAL, change.FVIGENCIA};
    log.trace("");
    log.trace(" ----------INICIA EMPLEADO ", change.EMPLEADO, " QDTRV:FCAMBIO ", change.FCAMBIO,
              " QDTRV:FVIGENCIA ", change.FVIGENCIA, " LOC:F_INICIAL ", glo.F_INICIAL,
              " LOC:F_FINAL ", glo.F_FINAL);
    log.trace(" LOC:F_INICIALX ", glo.F_INICIAL, " LOC:F_FINALX ", glo.F_FINAL);
    if (change.FCAMBIO >= glo.F_INICIAL) {
        days.FECHAI = change.FCAMBIO;
        log.trace(" CAMBIO EMP:Ind_P_Liq EMPLEADO POR DTRV ", emp.EMPLEADO, " EMP:F_ANTIGUEDAD ",
                  emp.F_ANTIGUEDAD, " EMP:F_VCMT_CONTR ", emp.F_VCMT_CONTR, " QDTRV:FCAMBIO ",
                  change.FCAMBIO);
    }
    log.trace(" QDTRV:FVIGENCIA ", change.FVIGENCIA, " LOC:F_INICIAL ", glo.F_INICIAL,
              " LOC:F_FINAL ", glo.F_FINAL);
    log.trace(" LOC:F_INICIALX ", days.FECHAI, " LOC:F_FINALX ", days.FECHAF, " QDTRV:FVIGENCIA ",
              change.FVIGENCIA);
    return days;
}

// Intervals of the same dates merge, and then carry the values of several items.
void HistoryLoad::store(const Change& change, Side side, Interval interval) {
    const bool before = side == Side::before;
    const Text<20>& value = before ? change.DATOINDICEA : change.DATOINDICE;
    const auto [entry, is_new] = QDNOMF[change.EMPLEADO].try_emplace(interval);
    ASIGNAR_INDICE(entry->second, change.INDICE, value);
    if (is_new) ++intervals_;

    if (!log.debug) return;
    log.trace(" EMPLEADO ", clip(emp.EMPLEADO), " LOC:FECHAI ", interval.FECHAI, " LOC:DIAS ",
              interval.days(), " LOC:FECHAF ", interval.FECHAF, " LOC:FECHAF ", interval.FECHAF,
              " LOC:INDICE ", change.INDICE, " LOC:DATOINDICE ", value,
              before ? " QDTRV:DATOINDICEA " : " QDTRV:DATOINDICE ", value);
    log.trace(" --MODIFICACION ", is_new ? "ADD" : "PUT", before ? " INDICEANT" : " INDICEACT",
              " EMPLEADO ", change.EMPLEADO, " FECHAI ", interval.FECHAI, " FECHAF ",
              interval.FECHAF, " DIAS ", interval.days(), describe(entry->second));
}

// Only for the trace: the writer adds up each employee's days itself.
void HistoryLoad::ARMAR_QTOT() const {
    section(words("ARMAR_QTOT RECORDS(QDNOMF) ", intervals_));
    for (const auto& [employee, intervals] : QDNOMF) {
        int days = 0;
        int count = 0;
        for (const auto& [interval, placement] : intervals) {
            days += interval.days();
            ++count;
            log.trace(count == 1 ? " --ADD" : " --PUT", " QTOT EMPLEADO ", employee, " QTOT:DIAST ",
                      days, " QDNOMF:DIAS ", interval.days(), " QTOT:NRO ", count);
        }
    }
}

void HistoryLoad::DISTRIBUCION_DTRV() {
    section(
        words("DISTRIBUCION_DTRV RECORDS(QDNOMF) ", intervals_, " RECORDS(QTOT) ", QDNOMF.size()));
    for (const auto& [employee, intervals] : QDNOMF) {
        std::vector<CandidateLine> lines;
        for (const auto& [interval, placement] : intervals) {
            lines.push_back({interval.days(), placement});
            // A change of subgroup splits the period, but every line keeps the employee's own.
            lines.back().overrides.erase("SUBGRUPO");
        }
        writer_.distribute(employee, lines);
    }
}

}  // namespace

void distribute_from_history(Context& ctx, shell::RunLog& log) {
    shell::unit(ctx, {}, [&] { HistoryLoad(ctx, log).run(); });
}

}  // namespace rqau::special
