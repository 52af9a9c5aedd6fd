/*
 * Shares each employee's time out as percentages and stores them as one DNOM header with its DNOX
 * lines. BORRADO_DNOM clears what the same source wrote for the period, and has to come before the
 * first distribute(). For each employee, distribute() loads the EMP row, works out the
 * percentages, and lets CREADNOM and then CREADNOX write from that row. The rows in hand of EMP
 * and DNOM are shared state: a line takes its key from the header just added and its structure
 * from the employee just fetched.
 */
#include "module/special/distribution_writer.h"

#include <algorithm>
#include <numeric>

#include "module/shell/progress.h"
#include "module/shell/statement.h"
#include "platform/values/number.h"
#include "suite/context.h"
#include "suite/liquidation/sql_text.h"

namespace rqau::special {
namespace {

// What a line takes from its employee.
constexpr std::string_view kStructure[] = {
    "REL_LABORAL", "REL_SINDICAL", "GRUPO",     "SUBGRUPO", "AREA",    "OFICIO",  "DPTO",
    "CCOSTO",      "CDG_CCF",      "UBICACION", "NIVEL",    "SECCION", "SUC_CIA", "CLASE_EMP",
    "DIVISION",    "SUBDIVISION",  "PROYECTO",  "PRODUCTO", "TP_CONTR"};

// Added up as Decimal and turned into a double once, so that no binary rounding builds up over the
// quantities.
double total_of(std::span<const Decimal> quantities) {
    return std::accumulate(quantities.begin(), quantities.end(), Decimal()).to_double();
}

// A total not above 0 gives 100 and avoids the division. A sole quantity of 0 is such a case: its
// percentage is 100, and CREADNOX then logs the same share.
double share_of(Decimal quantity, double total) {
    return total > 0 ? quantity.to_double() / total * 100 : 100;
}

// The LIKE pattern of the texts that begin with `prefix`, whatever characters it holds.
std::string beginning_with(std::string_view prefix) {
    // A wildcard between brackets stands for itself: "A_1" becomes "A[_]1%", which does not match
    // "AB1".
    std::string pattern;
    for (const char c : prefix) {
        pattern += c == '%' || c == '_' || c == '[' ? std::string{'[', c, ']'} : std::string{c};
    }
    return pattern + '%';
}

std::string zero_filled(int number, int digits) {
    return pad_left(plain(number), digits, '0');
}

}  // namespace

// Three equal quantities round to 33.33 each and leave 0.01, so the last becomes 33.34. Rounded
// shares of six times 16.67 and then 0.01 leave -0.03: the 0.01 drops to 0, still short by 0.02,
// and the line before it ends at 16.65.
std::vector<double> percentages_of(std::span<const Decimal> quantities) {
    if (quantities.size() == 1) return {100};
    std::vector<double> percentages(quantities.size());
    const double total = total_of(quantities);
    if (total <= 0) return percentages;

    Decimal left = 100;
    for (std::size_t i = 0; i < quantities.size(); ++i) {
        // A negative quantity counts in the total but gets 0: 10 and -2 give 125 and 0, and the
        // loop below brings the 125 back to 100.
        percentages[i] = std::max(round_decimals(share_of(quantities[i], total), 2), 0.0);
        left -= percentages[i];
    }
    for (auto last = percentages.rbegin(); last != percentages.rend(); ++last) {
        // A share of 0 is passed over, so that the remainder does not create a line for a place
        // without time.
        if (*last == 0) continue;
        // The line's own share goes back into what is left, so `left` is now what this line may
        // take for the sum to be 100.
        left += *last;
        *last = std::max(left.to_double(), 0.0);
        if (left > 0) break;
    }
    return percentages;
}

// The prefix is fixed here, while the year, month and period are read from the globals again at
// each use, so the globals must not change during the writer's life. Its initializer calls
// from_history(), which reads source_: source_ has to stay declared ahead of prefix_.
DistributionWriter::DistributionWriter(Context& context, shell::RunLog& run_log,
                                       DistributionSource source)
    : ctx(context),
      glo(context.glo),
      log(run_log),
      source_(source),
      prefix_(words(from_history() ? "DTRV-" : "", clip(glo.TIPO_NOM), clip(glo.CLASE_NOM), glo.ANO,
                    glo.MES, glo.PRD)),
      emp(ctx.table<dat::EMP>()),
      dnom(ctx.table<dat::DNOM>()),
      dnox(ctx.table<dat::DNOX>()) {}

void DistributionWriter::BORRADO_DNOM() {
    // The prefix alone would not do: that of period "1" also begins those of period "10".
    const std::string sql =
        words(" SELECT * FROM DNOM  WHERE  DNOM.DESCRIPCION LIKE (",
              FNSQLFMT(beginning_with(clip(prefix_))), ") AND DNOM.ANO = ", FNSQLFMT(glo.ANO),
              " AND DNOM.MES = ", FNSQLFMT(glo.MES), " AND DNOM.PERIODO = ", FNSQLFMT(glo.PRD));
    log.trace(" BORRADO_DNOM ", sql);
    for (auto& header : shell::select(ctx, dnom, sql, shell::forms::standard(" BORRAR DNOM "))) {
        shell::attempt(ctx, shell::forms::standard(" BORRAR DNOM "), [&] { header.remove(); });
        // The lines are found by the key of the header just removed, which is still read from the
        // row in hand.
        shell::send(ctx, " DELETE FROM DNOX  WHERE  DNOX.CNSDNOM = " + FNSQLFMT(header.CNSDNOM),
                    shell::forms::standard(" BORRAR DNOX "));
    }
}

void DistributionWriter::distribute(std::string_view employee,
                                    std::span<const CandidateLine> lines) {
    shell::CEDER_EVENTOS(ctx);
    // Leaves the employee's row in `emp`, where CREADNOM and CREADNOX read it.
    if (!emp.fetch(emp.EMPLLAVE, employee)) return;

    std::vector<Decimal> quantities;
    for (const CandidateLine& line : lines) quantities.push_back(line.quantity);
    const std::vector<double> percentages = percentages_of(quantities);
    // Checked before the header is written, so that no DNOM row stands without lines. An empty
    // list of lines ends here too.
    if (std::ranges::none_of(percentages, [](double percentage) { return percentage > 0; })) {
        return log.line(words(" EMPLEADO ", clip(employee), " SIN TIEMPO PARA DISTRIBUIR"));
    }

    Tally tally{.candidates = static_cast<int>(lines.size()), .total = total_of(quantities)};
    CREADNOM(tally);
    // Lines with a percentage of 0 are passed on as well, since CREADNOX counts them in its
    // numbering.
    for (std::size_t i = 0; i < lines.size(); ++i) CREADNOX(lines[i], percentages[i], tally);
}

void DistributionWriter::CREADNOM(const Tally& tally) {
    const std::string_view employee = clip(emp.EMPLEADO);
    dnom.clear();
    // BORRADO_DNOM finds the header again by the start of this text, so the prefix has to stay in
    // front.
    dnom.DESCRIPCION = words(prefix_, employee);
    dnom.TIPO = "MultipleEstEmp";
    dnom.CODIGO = employee;
    dnom.CLASE = "Distribuir";
    dnom.CDGCIA = glo.CIAUSR;
    dnom.F_INI = glo.F_INICIAL;
    dnom.F_FIN = glo.F_FINAL;
    dnom.ANO = glo.ANO;
    dnom.MES = glo.MES;
    dnom.PERIODO = glo.PRD;
    add_header();

    const std::string header = words("DNOM EMPLEADO ", employee, " DNOM:INDICETRC ", dnom.INDICETRC,
                                     " DNOM:CNSDNOM ", dnom.CNSDNOM);
    if (!from_history()) return log.trace("     ", header);
    log.trace("     CREADNOM_DTRV ADD POR DTRV ", header, " DNOM:DESCRIPCION ", dnom.DESCRIPCION,
              " LOC:NRO ", " TOTAL_QDISTRIB$ ", tally.total);
}

// The key is the clock and the date. Keys are counted upwards rather than waited for, so they may
// run ahead of the clock.
void DistributionWriter::add_header() {
    const DateTime now = ctx.clock().now();
    const std::string today = now.date.digits();
    do {
        // One more than the last tick keeps keys apart while the clock stands still: with both at
        // 4000000 the next key begins with 04000001. On a further turn the clock is not read
        // again, and the tick goes up by one.
        last_tick_ = std::max(now.time, last_tick_ + 1);
        dnom.CNSDNOM = zero_filled(last_tick_, 8) + today;
        // A refusal is put down to the key only if that key is found in DNOM; otherwise the loop
        // ends.
        if (dnom.try_add()) return;
    } while (dnom.exists(dnom.DNOMLLAVE0, dnom.CNSDNOM));
    dnom.add();  // another unique index refuses the header, and would with any key: this reports it
}

void DistributionWriter::CREADNOX(const CandidateLine& line, double percentage, Tally& tally) {
    // Counted before the test for 0, so CODIGODIST follows the place among the candidates and may
    // have gaps: if the second of three gets nothing, the lines are 000001 and 000003.
    ++tally.number;
    const std::string_view employee = clip(emp.EMPLEADO);
    const double quantity = line.quantity.to_double();
    // The share before rounding and before the remainder is settled. It goes to the log, while the
    // line stores `percentage`.
    const double share = share_of(line.quantity, tally.total);
    if (from_history()) {
        log.trace("     CREADNOX_DTRV EMPLEADO ", employee, " LOC:NRO ", tally.candidates,
                  " TOTAL_QDISTRIB$ ", tally.total, " QDISTRIB# ", tally.number, " QDNOMF:DIAS ",
                  quantity);
    }
    if (percentage <= 0) return;

    tally.written += percentage;
    const double sum = tally.written.to_double();
    if (from_history()) {
        log.trace("     DNOX:PORCENTAJE ", round_decimals(share, 2), " QDNOMF:DIAS ", quantity,
                  " TOTAL_QDISTRIB$ ", tally.total, " QDISTRIB# ", tally.number, " LOC:NRO ",
                  tally.candidates);
        log.trace("     DNOX:PORCENTAJE ", percentage, " DNOXPORCENTAJE$ ", sum);
    }

    dnox.clear();
    dnox.CNSDNOM = dnom.CNSDNOM;
    dnox.CODIGODIST = zero_filled(tally.number, 6);
    dnox.PORCENTAJE = percentage;
    dnox.SIGNO = "+";
    dnox.TIPO_NOM = glo.TIPO_NOM;
    dnox.CLASE_NOM = glo.CLASE_NOM;
    // The employee's values go in first and the line's own after them; the other way round, the
    // overrides would be lost. Each name in kStructure must be a column of both EMP and DNOX.
    for (const std::string_view column : kStructure) {
        dnox.field(column).set(clip(emp.field(column).get().view()));
    }
    for (const auto& [column, value] : line.overrides) dnox.field(column).set(value);
    dnox.add();
    log.trace("     DNOX Empleado ", employee, " DNOX:CODIGODIST ", dnox.CODIGODIST,
              " DNOX:PORCENTAJE ", percentage, " DNOXPORCENTAJE$ ", sum, " DISTRIB$ ", share,
              from_history() ? " QDNOMF:DIAS " : " QDISTR:HORAS ", quantity, " TOTAL_QDISTRIB$ ",
              tally.total);
}

}  // namespace rqau::special
