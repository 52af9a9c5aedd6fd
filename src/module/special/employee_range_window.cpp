/*
 * Gives a window its employee range, its trace switch and a framed run of its work. The range goes
 * to the globals, either unpacked from the parameter record or blanked, while run_logged() drives
 * the status that status_lines() shows.
 */
#include "module/special/employee_range_window.h"

#include <utility>

#include "platform/values/number.h"
#include "suite/liquidation/user_variables.h"

namespace rqau::special {

PackedRecord EmployeeRangeRecord::record() {
    using namespace packed;
    // The order here is the layout of the record, and must stay that of the caller's parameter.
    return {text("IN:CHGALL", CHGALL), text("IN:E_D", E_D), text("IN:E_H", E_H)};
}

EmployeeRangeWindow::EmployeeRangeWindow(Context& context, std::string key,
                                         std::string_view parameter)
    : Procedure(context, std::move(key)), parameter_(parameter) {}

int EmployeeRangeWindow::take_record() {
    EmployeeRangeRecord in;
    in.record().unpack(parameter_);
    glo.E_D = in.E_D;
    glo.E_H = in.E_H;
    return is_digits(in.CHGALL) ? to_long(in.CHGALL.view()) : 0;
}

void EmployeeRangeWindow::clear_range() {
    glo.CLASIFICAEMP.clear();
    glo.DESDEEMP.clear();
    glo.E_D.clear();
    glo.E_H.clear();
}

void EmployeeRangeWindow::read_debug_switch(std::string_view description) {
    log.debug = to_long(LEERVSV(ctx, key(), 0, description, "Numerica", "0")) != 0;
}

ui::Node EmployeeRangeWindow::debug_check() {
    return ui::Check{kDebugCheck, log.debug, "Visualizar ?"};
}

ui::Node EmployeeRangeWindow::status_lines() {
    return ui::Form{ui::Progress{"?LOC:TREG", status.TREG},
                    ui::Display{"?LOC:NMBEMP", status.NMBEMP, "@s60"}};
}

void EmployeeRangeWindow::run_logged(const ui::Action& work) {
    // Made before the work, so that it also sees a failure of the sync below.
    const shell::FailureWatch failures;
    status = {};
    shell::redraw(ctx);
    work();
    log.show();
    // The word of success waits until what it tells of is on disk.
    shell::attempt(ctx, {}, [this] { ctx.session().sync(); });
    // The new status also takes the bar back to 0, whether the run failed or not.
    status = {.NMBEMP = failures.any() ? "" : " fin proceso "};
    shell::redraw(ctx);
}

}  // namespace rqau::special
