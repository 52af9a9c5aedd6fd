/*
 * Finds the contribution period and the novelty codes for a date, then builds and stores the
 * novelties that report a change of employer. A caller first gets a NoveltySetup from
 * VERIFICAR_CAT_PSS; make_novelty copies its calendar and codes into a record beside the data of
 * one enrolment, and add_novelty writes that record unless its key is taken. Database errors reach
 * the caller, except in VERIFICAR_CAT_PSS, which runs its reads as attempts and reports a failure
 * through the setup's flags.
 */
#include "module/substitution/social_security.h"

#include <algorithm>

#include "module/shell/messages.h"
#include "module/shell/statement.h"
#include "platform/values/words.h"
#include "suite/context.h"
#include "suite/liquidation/sql_text.h"

namespace rqau::substitution {

Date contribution_day(Date date) {
    return date.day() == 31 ? date - 1 : date;
}

std::optional<dat::CAT> find_calendar(db::Connection& database, Date date, std::string_view type) {
    const Date day = contribution_day(date);
    db::Table<dat::CAT> cat(database);
    for (const auto& row : cat.select(" SELECT * FROM CAT")) {
        // Both ends of the period count. With F_FIN on 30 May, a date of 31 May is compared as 30
        // May and still falls inside.
        if ((type.empty() || row.TIPO == type) && row.F_INI <= day && day <= row.F_FIN) {
            return row.record();
        }
    }
    return std::nullopt;
}

NoveltySetup VERIFICAR_CAT_PSS(Context& ctx, db::Connection& calendars, Date date,
                               std::string_view no_calendar) {
    NoveltySetup setup;

    // Its own reads alone: a failure before the check leaves the setup as readable as it was.
    const bool calendar_read = shell::attempt(ctx, shell::forms::standard(" CAT "), [&] {
        const auto calendar = find_calendar(calendars, date, "I");
        setup.has_calendar = calendar.has_value();
        setup.calendar = calendar.value_or(dat::CAT{});
    });
    // A failed read also leaves has_calendar false, so this message follows the failure's own
    // report; `unreadable` tells the two cases apart.
    if (!setup.has_calendar) shell::message(ctx, no_calendar, "Revise CAT", ui::Icon::question);

    const auto code_after_text = [](const shell::Fault& fault) {
        return fault.error + "  " + std::to_string(fault.code);
    };
    const bool codes_read = shell::attempt(ctx, shell::forms::halt(code_after_text), [&] {
        db::Table<dat::PSS> pss(ctx.database());
        if (pss.select("SELECT * FROM PSS ").next()) setup.codes = pss.record();
    });
    // An empty PSS leaves the codes blank, so a missing row and a row that lacks either code end
    // the same way.
    setup.has_codes = !setup.codes.NOV_INGRESO.blank() && !setup.codes.NOV_RETIRO.blank();
    if (!setup.has_codes) shell::message(ctx, kFillTheParameters, "Revise PSS", ui::Icon::question);

    setup.unreadable = !calendar_read || !codes_read;
    return setup;
}

std::string person_of(db::Connection& database, std::string_view document) {
    // MIN picks one key for a person with several EMP rows: employees 0012 and 0345 with the same
    // document both give 0012.
    return database.scalar("SELECT MIN(EMPLEADO) FROM EMP WHERE DOCTO_IDENT = ?", {clip(document)})
        .text();
}

db::Table<dat::ESE>::Walk enrolments(db::Table<dat::ESE>& ese, std::string_view document) {
    return ese.select("SELECT * FROM ESE  WHERE  ESE.DOCTO_IDENT = " + FNSQLFMT(document) +
                      " ORDER BY ESE.EMP_SS,ESE.SUCURSAL,ESE.SERVICIO");
}

Date retirement_start(const NoveltySetup& setup, const dat::EMP& emp) {
    // For a period from 1 May, seniority since 10 May gives 10 May, and seniority of years ago
    // gives 1 May.
    return std::max(setup.calendar.F_INI, emp.F_ANTIGUEDAD);
}

dat::NVS make_novelty(const Context& ctx, const NoveltySetup& setup, Novelty kind,
                      const dat::EMP& emp, const dat::ESE& ese, Date start, int days) {
    dat::NVS nvs;
    // The copy comes first because the enrolment's values below must replace those that EMP has
    // under the same names.
    db::assign_same_named(nvs, emp);
    nvs.EMPLEADO.clear();  // a novelty is the person's

    nvs.DOCTO_IDENT = ese.DOCTO_IDENT;
    nvs.EMP_SS = ese.EMP_SS;
    nvs.SUCURSAL = ese.SUCURSAL;  // EMP's column of this name is a bank's branch
    nvs.SERVICIO = ese.SERVICIO;
    nvs.CODIGO_CT = ese.CODIGO_CT;
    nvs.SALARIO = nvs.VALOR = ese.SAL_REP;
    nvs.SAL_FIJO = ese.SAL_FIJO;

    nvs.ANO = setup.calendar.ANO;
    nvs.MES = setup.calendar.MES;
    nvs.TIPO_PLANILLA = setup.calendar.TIPO;
    nvs.CNSCAT = setup.calendar.CNSCAT;
    nvs.COD_NOVEDAD = kind == Novelty::ingress ? setup.codes.NOV_INGRESO : setup.codes.NOV_RETIRO;
    nvs.F_INI = start;
    nvs.DIAS = days;
    nvs.USUARIO = ctx.glo.USUARIO;
    return nvs;
}

bool add_novelty(db::Table<dat::NVS>& nvs, const dat::NVS& novelty) {
    nvs.clear();
    nvs = novelty;
    if (nvs.fetch(nvs.NVSLLAVE)) return false;
    // The fetch takes its key from the buffer, so the novelty is loaded before it, and again here
    // so that the added row does not depend on what the fetch left behind.
    nvs = novelty;
    nvs.add();
    return true;
}

std::string novelty_trace(std::string_view opening, std::string_view employee,
                          const dat::NVS& novelty, Date substitution_date) {
    return words(opening, clip(employee), " FECHA INICIO ", novelty.F_INI, " DIAS ", novelty.DIAS,
                 " EMP_SS ", novelty.EMP_SS, " SUCURSAL ", novelty.SUCURSAL, " SERVICIO ",
                 novelty.SERVICIO, " Loc:FechaSustitucion ", substitution_date);
}

std::string enrolment_failure(std::string_view action, std::string_view employee,
                              const shell::Fault& fault) {
    return words(" ERROR ", action, " ESE DEL EMPLEADO ", employee, " ", fault.error, " ESE ",
                 fault.driver);
}

}  // namespace rqau::substitution
