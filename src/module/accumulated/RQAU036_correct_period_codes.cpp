// Pau104: brings the months and periods of accumulated totals to one coding, "01" or " 1".
#include "module/accumulated/totals_correction.h"
#include "module/shell/procedure_frame.h"
#include "platform/values/words.h"

namespace rqau {
namespace accumulated {
namespace {

// A code that is no number, or has a single character, stays as it is.
void recode(VarText<2>& code, bool numeric) {
    const std::string old = code.padded();
    if (code.blank()) {
        if (numeric) code = "00";
    } else if (old[0] == (numeric ? ' ' : '0') && is_digits(old.substr(1))) {
        code = (numeric ? "0" : " ") + old.substr(1);
    }
}

// The SQL condition of the codes that recode() may change.
std::string in_other_coding(std::string_view column, bool numeric) {
    if (!numeric) return words(column, " LIKE '0%'");
    return words(column, " LIKE ' %' OR ", column, " = '' OR ", column, " IS NULL");
}

class CorrectPeriodCodes : public shell::Procedure {
public:
    explicit CorrectPeriodCodes(Context& context) : Procedure(context, "pau104") {}

private:
    ui::Window definition() override;
    void accept();
    void CORREGIR_PERIODOS();

    bool numeric_ = false;
    db::Table<dat::ACU>& acu = use<dat::ACU>();
};

ui::Window CorrectPeriodCodes::definition() {
    using namespace ui;
    return {
        "Arreglar periodos en Acumulados Por Año",
        Field{"Año :", Field{"Desde", Entry{"?GLO:ANO", glo.ANO, "@s4"}.configurable().tip("Año")},
              Field{"Hasta", Entry{"?glo:ano_h", glo.ANO_H, "@s4"}.configurable().tip("Periodo")}},
        Check{"?LOC:PRD", numeric_, "Meses y Periodos Numericos ?"}.tip(
            "Meses y Periodos Numericos ?  True= Si, False = Alfanumericos"),
        Progress{"?GLO:TREG", glo.TREG},
        Buttons{Button{"?Button4", "Aceptar", [this] { accept(); }}.configurable(),
                Cancel{"?Close", "Salir"}.configurable()}};
}

void CorrectPeriodCodes::accept() {
    if (!require_totals(ctx)) return;
    if (glo.ANO.blank() || glo.ANO_H.blank()) return shell::refuse(ctx, shell::kFillTheFields);
    CORREGIR_PERIODOS();
    FINALIZAR_PROCESO();
}

void CorrectPeriodCodes::CORREGIR_PERIODOS() {
    auto rows = acu.select(
        words("SELECT * FROM ACU WHERE ANO >= ? AND ANO <= ? AND (",
              in_other_coding("MES", numeric_), " OR ", in_other_coding("PERIODO", numeric_), ")"),
        {glo.ANO, glo.ANO_H});
    shell::Progress progress(ctx, rows.size());
    for (auto& row : rows) {
        progress.advance();
        const shell::FailureForm naming_the_row = shell::forms::plain(describe_total(row));
        recode(row.PERIODO, numeric_);
        recode(row.MES, numeric_);
        // A row that meets one already in the new coding fails here: neither is merged or lost.
        if (row.changed()) shell::attempt(ctx, naming_the_row, [&] { row.put(); });
        if (shell::VERIFICAR_CANCELACION(ctx)) return;
    }
}

}  // namespace
}  // namespace accumulated

void Pau104(Context& ctx) {
    accumulated::CorrectPeriodCodes(ctx).run();
}

}  // namespace rqau
