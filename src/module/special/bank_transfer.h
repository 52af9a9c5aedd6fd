// What the Gentiex file, its letter and its list share, so that the three always agree: the walk
// over the payments of one transfer (CHQT), the values that the bank adds up, and their sums.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/values/decimal.h"
#include "platform/values/text.h"

namespace rqau {

class Context;

// The two reports of the transfer GLO:BCO, GLO:N_TRANS. They run on their caller's thread.
namespace Rqau {
void RptGentiex(Context& ctx);
void RptEstratGentiex(Context& ctx);
}  // namespace Rqau

namespace special {

// Whose payments are traced in the run log: one employee's when he is named, else all or none.
struct TransferTrace {
    int DEBUG = 0;
    VarText<20> DEBUGEMP;

    static TransferTrace read(Context& ctx);
    bool covers(std::string_view employee) const;
};

// " FROM CHQT WHERE ...": the rows of one transfer of the bank GLO:BCO.
std::string transfer_rows(const Context& ctx, std::string_view number);

// Calls `pay` for each row with an amount above 0, with the row and its employee in the CHQT and
// EMP buffers; for one whose employee does not exist it calls `left_out` instead, if given. False
// when a read failed: that was reported, and what was gathered is incomplete.
[[nodiscard]] bool RECORRER_TRANSFERENCIA(Context& ctx, std::string_view number,
                                          const TransferTrace& trace,
                                          const std::function<void()>& pay,
                                          const std::function<void()>& left_out = {});

// A value as the file holds it: blanks in place of what would shift the bank's columns, and none at
// its end.
std::string column_text(std::string_view value);

// The values of one payment that the control record adds up, cut and rounded as the file has them.
struct Payment {
    Text<4> OFIDESTIN;
    Text<11> DOCUM_BEN;
    Text<12> CTA_BEN;  // blank for a payment in cash
    Decimal VAL_GIRO;
};

// How a transfer is paid.
struct PaymentTerms {
    Text<20> TIPOTRANS;  // where the office comes from: "Banco", "Sucursal" or "Fija", in any case
    Text<4> OFIDES;      // the office of "Fija"
    Text<1> FORMA_PAGO;

    bool in_cash() const { return FORMA_PAGO == "1"; }
};

// Of the row in the CHQT and EMP buffers. A bank or branch that does not exist gives no office.
Payment payment_in_hand(Context& ctx, const PaymentTerms& terms);

// Exact, however long they grow. A value that is not a number adds nothing.
struct ControlSums {
    int CONT_FEC = 0;  // payments
    Decimal CONT_DES;  // offices
    Decimal CONT_DOC;  // documents
    Decimal CONT_CTA;  // accounts
    Decimal CONT_GIR;  // amounts

    void add(const Payment& payment);
};

}  // namespace special
}  // namespace rqau
