/*
 * Retires in one run the employees that match the chosen classification. INICIAR_RETIRO turns the
 * criteria into GLO:FILTRADO and GLO:ORDEN, has the user confirm them, and RETIRAR_EMPLEADOS walks
 * the result. Each employee is marked in EMP, his enrolments in ESE are marked by his identity
 * document, and his social security novelties of the retirement period are deleted from NVS. The
 * steps pass the employee and the enrolment along as the rows in hand of `emp` and `ese`, and the
 * period in period_, which is found before the first change.
 */
#include "module/special/mass_retirement.h"

#include <utility>

#include "module/increases/criteria.h"
#include "module/substitution/social_security.h"
#include "platform/values/number.h"
#include "platform/values/words.h"
#include "suite/liquidation/sql_text.h"
#include "suite/liquidation/user_variables.h"
#include "suite/tables/employee_name.h"

namespace rqau::special {
namespace {

// Controls reached from more than one place, spelt as their rights are stored.
constexpr std::string_view kCriteria = "?List1";
// The criteria list and the button in the window both refer to this name, so they must keep
// sharing it.
constexpr std::string_view kCriteriaButton = "?Button5";

}  // namespace

MassRetirement::MassRetirement(Context& context, std::string key, std::string_view first_control,
                               std::string_view calendar_type)
    : Procedure(context, std::move(key)),
      first_control_(first_control),
      calendar_type_(calendar_type) {
    uses<dat::NVS, dat::CAT, dat::DTR, dat::DTS, dat::DTX, dat::TRC, dat::VSV>();
}

ui::Window MassRetirement::definition() {
    using namespace ui;
    const auto edit = [this] {
        increases::edit_criterion(*this, kCriteria, glo.QCL, Rqau::FrmQCLA);
    };
    return {"Retiros Masivos",
            Label{"Realice un Backup de Su Base de Datos Antes de Este Proceso"}.strong(),
            Field{"Debug del aumento salarial por parametrosRqau:RetMaxDebug",
                  Display{"?LOC:DEBUG", debug_, "@n3"}},
            fields(),
            Tabs{"?Sheet",
                 Tab{"?Tab", "Clasificación",
                     increases::criteria_list(*this, kCriteria, glo.QCL, kCriteriaButton).lines(14),
                     Buttons{Button{kCriteriaButton, "Indicar Clasificacion", edit}.configurable(),
                             Stretch{}}}},
            Progress{"?GLO:TREG", glo.TREG},
            Buttons{Display{"?GLO:NMBEMP", glo.NMBEMP, "@s30"}, Stretch{},
                    Button{"?Button4", "Confirma ", [this] { INICIAR_RETIRO(); }}.configurable(),
                    Cancel{"?Close", "Salir"}.configurable()}};
}

void MassRetirement::prepare() {
    // The user variable is numeric text, "0" when it has no value yet; any number but 0 turns the
    // trace on.
    debug_ =
        to_long(LEERVSV(ctx, "Rqau:RetMaxDebug", 0, "Debug de retiros maxivos", "Numerica", "0"));
    log.debug = debug_ != 0;
    // With no employee at all the window closes before its criteria are loaded.
    if (emp.count() == 0) {
        shell::refuse(ctx, "No hay registros disponibles", "Revise enmpleados");
        return cancel();
    }
    increases::CARGAR_CLASIFICACIONES(glo.QCL, "Proyecto");
}

// All the checks come before the first change, and the user confirms the very filter that the
// query will use. The log is begun early, but shown only after a run that was confirmed.
void MassRetirement::INICIAR_RETIRO() {
    if (!fields_accepted()) return;
    log.begin("Para la Proceso Rqau:WinRetMAx - Retiro Maxivo " + log.today());
    // Has to run before the test below, which takes an empty GLO:ORDEN to mean that no criterion
    // was given. The query needs both texts: without them its WHERE and ORDER BY would have
    // nothing after them.
    increases::ARMAR_FILTRO_CLASIFICACION(ctx, glo.QCL, " AND ");
    if (glo.ORDEN.empty()) {
        return shell::refuse(ctx, "No Indico Clasificacion", "Para este Proceso",
                             ui::Icon::exclamation);
    }
    if (!date_.valid()) return shell::refuse(ctx, shell::kFillTheFields, "Revise");
    if (!shell::confirm(ctx, glo.FILTRADO, "Criterios de seleccion - Ok continua ")) {
        shell::refuse(ctx, "Proceso No ejecutado", " Este Proceso");
        control(first_control_).focus();
        return;
    }
    RETIRAR_EMPLEADOS();
    FINALIZAR_PROCESO();
    log.show();
}

void MassRetirement::RETIRAR_EMPLEADOS() {
    const std::string sql =
        words(" SELECT * FROM EMP  WHERE ", clip(glo.FILTRADO), " ORDER BY ", clip(glo.ORDEN));
    log.trace(" FILTRADO EMP " + sql);
    auto employees = shell::select(ctx, emp, sql, shell::forms::standard(" EMP "));
    // One search of the period serves everybody, because all are retired on the same date. It is
    // skipped when nobody matches.
    if (employees.empty() || !find_period()) return;

    // Each turn puts the next employee in `emp`, which retire() then changes.
    while (employees.next()) {
        shell::CEDER_EVENTOS(ctx);
        // The halt does not say whose retirement failed, and the others still follow.
        if (shell::unit(ctx, shell::forms::standard(), [&] { retire(); }).fault) {
            log.line(words("Empleado ", clip(emp.EMPLEADO), " No Actualizado"));
        }
    }
}

// False when the calendar could not be read: whoever was retired then would keep his novelties.
bool MassRetirement::find_period() {
    // A calendar that was read but has no period for the date still gives true: the employees are
    // retired, the log tells of it, and their novelties stay.
    return shell::attempt(ctx, shell::forms::standard(" CAT "), [&] {
        period_ = substitution::find_calendar(ctx.database(), date_, calendar_type_);
        if (!period_) log.line(words(" PERIODO DE AUTOLIQUIDACION NO ENCONTRADO ", date_));
    });
}

// Runs inside the unit of RETIRAR_EMPLEADOS, so that the employee, his enrolments and his
// novelties change together or not at all.
void MassRetirement::retire() {
    emp.ESTADO = "R";
    emp.F_RETIRO = date_;
    emp.DIVISION = division_;
    emp.put();
    log.trace(" ACTIALIZANDO EL EMPLEADO ", clip(emp.EMPLEADO), " ", full_name(emp), " ESTADO ",
              emp.ESTADO, " FECHA RETIRO ", emp.F_RETIRO, " DIVISION ", emp.DIVISION);
    ACTUALIZAR_MATRICULAS();
}

void MassRetirement::ACTUALIZAR_MATRICULAS() {
    // Serves the trace alone: without a period, the blank row shows as year 0000 and month 00.
    const dat::CAT month = period_.value_or(dat::CAT{});
    log.trace(" PERIODO DE AUTOLIQUIDACION ENCONTRADO ", pad_left(trim(month.ANO), 4, '0'),
              pad_left(trim(month.MES), 2, '0'), " FECHA RETIRO ",
              substitution::contribution_day(date_));
    // A blank document would match the rows of everybody who has none.
    if (emp.DOCTO_IDENT.blank()) return;

    const std::string sql =
        " SELECT * FROM ESE WHERE  ESE.DOCTO_IDENT = " + FNSQLFMT(emp.DOCTO_IDENT);
    log.trace(" FILTRADO ESE " + sql);
    auto enrolments = shell::select(ctx, ese, sql, shell::forms::standard(" ESE "));
    while (enrolments.next()) {
        ese.ESTADO = "R";
        ese.put();
        log.trace(" ACTUALIZANDO ESTADO DE LA MATRICULA ", clip(ese.EMP_SS), " SUCURSAL ",
                  clip(ese.SUCURSAL), " SERVICIO ", clip(ese.SERVICIO), " DOCUMENTO ",
                  clip(ese.DOCTO_IDENT), " ESTADO ", ese.ESTADO);
    }
    // Once for the employee, after all his enrolments, and not at all if he had none. Both
    // conditions matter to the call: it reads period_ without a test, and the document from the
    // last row of ESE.
    if (period_ && !enrolments.empty()) BORRAR_NOVEDADES_SS();
}

void MassRetirement::BORRAR_NOVEDADES_SS() {
    // Deletes every novelty of the document in that year and month, whatever its service or
    // branch.
    const std::string sql = words(
        " DELETE FROM NVS  WHERE  NVS.DOCTO_IDENT = ", FNSQLFMT(ese.DOCTO_IDENT),
        " AND  NVS.ANO = ", FNSQLFMT(period_->ANO), " AND  NVS.MES = ", FNSQLFMT(period_->MES));
    log.trace(" BORRANDO NOVEDADES DE SEGURIDAD SOCIAL " + sql);
    shell::send(ctx, sql, shell::forms::standard(" NVS "));
}

}  // namespace rqau::special
