#include "module/special/bank_transfer.h"

#include <algorithm>

#include "module/shell/progress.h"
#include "module/shell/run_log.h"
#include "module/shell/statement.h"
#include "platform/values/number.h"
#include "platform/values/words.h"
#include "suite/context.h"
#include "suite/liquidation/sql_text.h"
#include "suite/liquidation/user_variables.h"
#include "suite/tables/employee_name.h"
#include "suite/tables/tables.h"

namespace rqau::special {
namespace {

std::string destination_office(Context& ctx, const PaymentTerms& terms) {
    const auto& chqt = ctx.table<dat::CHQT>();
    if (same_text(terms.TIPOTRANS, "Banco")) {
        auto& bco = ctx.table<dat::BCO>();
        if (bco.fetch(bco.BCOLLAVE, chqt.BANCO)) return bco.OFICINA.str();
    } else if (same_text(terms.TIPOTRANS, "Sucursal")) {
        auto& bcu = ctx.table<dat::BCU>();
        if (bcu.fetch(bcu.BCULLAVE, chqt.BANCO_SUC, chqt.SUCURSAL)) return bcu.OFICINA.str();
    } else if (same_text(terms.TIPOTRANS, "Fija")) {
        return terms.OFIDES.str();
    }
    return {};
}

// Blanks are ignored. An account such as "12E9" holds a letter, not an exponent.
Decimal number_in(std::string_view value) {
    const std::string text = replace_all(column_text(value), " ", "");
    return text.find_first_of("eE") == std::string::npos ? Decimal::from_text(text) : Decimal();
}

}  // namespace

TransferTrace TransferTrace::read(Context& ctx) {
    return {to_long(LEERVSV(ctx, "Rqbc:AgraGentDebug", 0,
                            "Visualizar transferencia Agrario Gentiext", "Numerica", "0")),
            LEERVSV(ctx, "Rqbc:AgraGentDebugEmp", 0,
                    "Visualizar Trans Agrario Gentiext para empleado", "Alfanumerica", "")};
}

bool TransferTrace::covers(std::string_view employee) const {
    return DEBUGEMP.blank() ? DEBUG != 0 : DEBUGEMP == employee;
}

std::string transfer_rows(const Context& ctx, std::string_view number) {
    return " FROM CHQT WHERE  CHQT.BANCO_G  = " + FNSQLFMT(ctx.glo.BCO) + " AND " +
           " CHQT.N_TRANS  = " + FNSQLFMT(number);
}

bool RECORRER_TRANSFERENCIA(Context& ctx, std::string_view number, const TransferTrace& trace,
                            const std::function<void()>& pay,
                            const std::function<void()>& left_out) {
    auto& chqt = ctx.table<dat::CHQT>();
    auto& emp = ctx.table<dat::EMP>();
    shell::RunLog log(ctx);
    return shell::attempt(ctx, shell::forms::update(), [&] {
        shell::Progress progress(ctx, chqt.count());
        for (const auto& row : shell::select(ctx, chqt, " SELECT *" + transfer_rows(ctx, number))) {
            progress.step();
            const bool payable = row.VALOR > 0;
            if (!emp.fetch(emp.EMPLLAVE, row.EMPLEADO)) {
                if (payable && left_out) left_out();
                continue;
            }
            if (trace.covers(emp.EMPLEADO)) {
                log.line(words(" EMPLEADO ", emp.EMPLEADO, " NOMBRE ", full_name(emp),
                               " loc:VlrNet ", row.VALOR));
            }
            if (payable) pay();
        }
    });
}

std::string column_text(std::string_view value) {
    std::string text = blank_controls(value);
    std::ranges::replace(text, '|', ' ');
    return std::string(clip(text));
}

Payment payment_in_hand(Context& ctx, const PaymentTerms& terms) {
    const auto& chqt = ctx.table<dat::CHQT>();
    return {.OFIDESTIN = destination_office(ctx, terms),
            .DOCUM_BEN = ctx.table<dat::EMP>().DOCTO_IDENT,
            .CTA_BEN = terms.in_cash() ? "" : chqt.CTA_BCO.view(),
            .VAL_GIRO = Decimal(chqt.VALOR).round_to(0.01)};
}

void ControlSums::add(const Payment& payment) {
    ++CONT_FEC;
    CONT_DES += number_in(payment.OFIDESTIN);
    CONT_DOC += number_in(payment.DOCUM_BEN);
    CONT_CTA += number_in(payment.CTA_BEN);
    CONT_GIR += payment.VAL_GIRO;
}

}  // namespace rqau::special
