// The run of both reports of a bank transfer: its log, and one step for each payment. When the
// payments cannot all be read, nothing is printed or exported.
#pragma once

#include "module/shell/report_frame.h"
#include "module/special/bank_transfer.h"
#include "suite/tables/tables.h"

namespace rqau::special {

class TransferReport : public shell::ReportProcedure {
protected:
    using ReportProcedure::ReportProcedure;

    // The payment and its employee are in the two buffers.
    virtual void take_payment() = 0;
    virtual void after_payments() {}

    bool traced() const { return trace_.covers(emp.EMPLEADO); }

    db::Table<dat::CHQT>& chqt = use<dat::CHQT>();
    db::Table<dat::EMP>& emp = use<dat::EMP>();

private:
    void TakeRecord() final {
        trace_ = TransferTrace::read(ctx);
        log.begin(
            " Para la Reporte soporte Transferencia Agrario - El proceso Rqau:AgrarioGentiext" +
            log.today());
        if (RECORRER_TRANSFERENCIA(ctx, glo.N_TRANS, trace_, [this] { take_payment(); })) {
            after_payments();
        } else {
            abandon();
        }
        log.show();
    }

    TransferTrace trace_;
};

}  // namespace rqau::special
