/*
 * Supplies the controls and checks that the withholding windows assemble into their own forms. The
 * entries write to the globals, and their callbacks show or hide other fields according to the
 * concept's policy and the choice in TIPOCLA. Both ends of the range go through range_source,
 * which picks the table for the current classification and loads its key, so that accept_range_end
 * can fetch the code and choose_range_end can open the matching list. The has_ methods tell a
 * derived window whether enough is filled in to calculate.
 */
#include "module/withholding/withholding_window.h"

#include <utility>

#include "module/shell/period_bound.h"
#include "suite/liquidation/structure.h"
#include "suite/lookups/lookups.h"

namespace rqau::withholding {
namespace {

// Controls reached from more than one place, spelt as their rights are stored.
constexpr const char* kStructure = "?GLO:CLASIFICA";
constexpr const char* kFrom = "?glo:desde";

}  // namespace

WithholdingWindow::WithholdingWindow(Context& context, std::string key)
    : Procedure(context, std::move(key)) {
    uses<dat::PRF, dat::NOM, dat::CPR, dat::ACU, dat::CAD>();
}

// ---- Pieces of the definition

ui::Node WithholdingWindow::debug_hint() {
    return ui::Label{"Visualizar con Variable de Concepto ===> RetDebug ó RetDebugEmp"};
}

ui::Node WithholdingWindow::concept_field() {
    return coded_entry(*this, "Concepto de Retencion :", {"?glo:concepto", glo.CONCEPTO, "@s4"},
                       "?CallLookup:4", {cpt, cpt.CPTLLAVE, CO2::SLCCPT})
        .tip("Concepto de Retencion")
        .then([this] { MOSTRAR_OCULTAR_CAMPOS(); })
        .configurable();
}

ui::Node WithholdingWindow::payroll_field() {
    return payroll_entry(*this, "Nómina :", "?CallLookup").configurable();
}

shell::CodedEntry WithholdingWindow::first_period_field() {
    return period_entry(*this, "Períodos a Sumarizar :", "?CallLookup:2", NOM::SLCCPR1)
        .fills_blank_last_period()
        .configurable();
}

shell::CodedEntry WithholdingWindow::last_period_field() {
    return period_entry(*this, "al :", "?CallLookup:3", NOM::SLCCPR1, shell::Bound::last)
        .configurable();
}

ui::Node WithholdingWindow::classification_field() {
    return ui::Field{"Clasificado por :",
                     ui::Drop{"?LOC:TIPOCLA", TIPOCLA, "Empleado|Estructura|Todos"}
                         .tip("Clasificado por")
                         .on_accept([this] { MOSTRAR_OCULTAR_CAMPOS(); })};
}

ui::Node WithholdingWindow::structure_field() {
    return coded_entry(*this, "Estructura :", {kStructure, glo.CLASIFICA, "@s40"}, "?CallLookup:5",
                       {trc, trc.TRCLLAVE, WOLB0::BRWTRC})
        .before([this] { trc.CDGCIA = glo.CIAUSR; })
        .then([this] { MOSTRAR_DATOS_ESTRUCTURA(); })
        .configurable();
}

ui::Node WithholdingWindow::range_field() {
    using namespace ui;
    const auto entry = [this](std::string_view name, TextBase& code) -> Node {
        return Entry{name, code, "@s16"}
            .on_accept([this, &code] { return accept_range_end(code); })
            .configurable();
    };
    // The first button fills both ends, which makes a single code a complete range; the second
    // button then moves only the upper end.
    const auto choose_both = [this] {
        choose_range_end(glo.DESDE);
        glo.HASTA = glo.DESDE;
    };
    return Field{"Dato :",
                 Label{"Desde"},
                 entry(kFrom, glo.DESDE),
                 Lookup{"?Button8", choose_both}.configurable(),
                 Label{"Hasta"},
                 entry("?glo:hasta", glo.HASTA),
                 Lookup{"?Button9", [this] { return choose_range_end(glo.HASTA); }}.configurable()};
}

ui::Node WithholdingWindow::buttons(ui::Action calculate) {
    return ui::Buttons{
        ui::Button{"?Button4", "Realizar Calculo", std::move(calculate)}.configurable(),
        ui::Cancel{"?Close", "Salir"}.configurable()};
}

// ---- What is shown

void WithholdingWindow::MOSTRAR_OCULTAR_CAMPOS() {
    window().field(kStructure).show(classified_by() == ClassifiedBy::structure);
    window().field(kFrom).show(classified_by() != ClassifiedBy::nothing);
    for (const std::string_view name :
         {shell::kPayrollType, shell::kPeriodYear, shell::kLastPeriodYear}) {
        window().field(name).show(by_periods());
    }
}

bool WithholdingWindow::by_periods() const {
    // A blank policy, as in a CPT buffer that holds no concept yet, counts as by periods.
    return !same_text(cpt.POL_FNOM, "SRFHD");
}

void WithholdingWindow::MOSTRAR_DATOS_ESTRUCTURA() {
    glo.INDICE = trc.INDICE;
    // A structure for which VERDTR answers blank offers no range to type.
    window().field(kFrom).show(!is_blank(VERDTR(ctx, trc.INDICE)));
}

// ---- The range of codes

shell::CodeSource WithholdingWindow::range_source(std::string_view code) {
    if (classified_by() == ClassifiedBy::employee) {
        emp.clear();
        emp.EMPLEADO = clip(code);
        return {emp, emp.EMPLLAVE, by_periods() ? CO2::SLCEMPN : CO2::SLCEMP, "EMPLEADO"};
    }

    // The structure on the screen may be that of the last opening, and so never have been read.
    const std::string level = VERDTR(ctx, glo.CLASIFICA);
    glo.INDICE = level.empty() ? glo.CLASIFICA.str() : level;
    // The flag comes from the DTR buffer as it stands, so the call of VERDTR must stay ahead of
    // this test. When it is set, the codes are in DTX and the key includes the company; otherwise
    // they are in DTS, by structure and code alone.
    if (ctx.table<dat::DTR>().IND_CIA) {
        auto& dtx = ctx.table<dat::DTX>();
        dtx = {.INDICE = glo.INDICE, .CODIGO = code, .CDGCIA = glo.CIAUSR};
        return {dtx, dtx.DTXLLAVE, WOLB0::BRWDTX, "CODIGO"};
    }
    auto& dts = ctx.table<dat::DTS>();
    dts = {.INDICE = glo.INDICE, .CODIGO = code};
    return {dts, dts.DTSLLAVE, WOLB0::BRWDTS, "CODIGO"};
}

// A structure's value is checked even when it is blank.
bool WithholdingWindow::accept_range_end(TextBase& code) {
    // A blank employee code may be left for later; has_classification still refuses it when the
    // window is checked.
    if (classified_by() == ClassifiedBy::employee && code.blank()) return true;
    const shell::CodeSource source = range_source(code);
    // A code that exists is accepted without a list. Otherwise the list opens at that code, and
    // the entry is refused only if nothing is chosen there.
    return source.table.fetch(source.key) || choose_range_end(code);
}

bool WithholdingWindow::choose_range_end(TextBase& code) {
    const shell::CodeSource source = range_source(code);
    // The list learns from this global that it is opened to choose a row, so it must be set before
    // the call. The code is replaced only after a completed choice; leaving the list keeps what
    // was typed.
    ctx.GLOBALREQUEST = Request::select;
    source.selector(ctx);
    if (ctx.GLOBALRESPONSE != Response::completed) return false;
    code = source.table.field(source.column).get().view();
    return true;
}

// ---- What is filled in

bool WithholdingWindow::has_payroll_and_periods() {
    const auto is_period = [this](const TextBase& year, const TextBase& month,
                                  const TextBase& period) {
        // Blank parts are ruled out first, so the bound is judged only when year, month and period
        // are all there.
        return !any_blank({year, month, period}) && shell::is_sound_bound(ctx, year, month, period);
    };
    return !glo.TIPO_NOM.blank() && !glo.CLASE_NOM.blank() &&
           is_period(glo.ANO, glo.MES, glo.PRD) && is_period(glo.ANO_H, glo.MES_H, glo.PRD_H);
}

bool WithholdingWindow::has_classification() const {
    if (classified_by() == ClassifiedBy::nothing) return true;
    // A range without its structure would say nothing about which column it limits.
    if (classified_by() == ClassifiedBy::structure && glo.CLASIFICA.blank()) return false;
    return !glo.DESDE.blank() && !glo.HASTA.blank();
}

ClassifiedBy WithholdingWindow::classified_by() const {
    if (same_text(TIPOCLA, "Empleado")) return ClassifiedBy::employee;
    return same_text(TIPOCLA, "Estructura") ? ClassifiedBy::structure : ClassifiedBy::nothing;
}

}  // namespace rqau::withholding
