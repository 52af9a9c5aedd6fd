// The cost distribution that follows the hours of a batch of novelties.
#include <optional>

#include "module/shell/messages.h"
#include "module/shell/progress.h"
#include "module/shell/statement.h"
#include "module/special/distribution_loads.h"
#include "module/special/distribution_writer.h"
#include "suite/context.h"
#include "suite/liquidation/sql_text.h"
#include "suite/liquidation/time_away.h"

namespace rqau::special {
namespace {

// What a novelty can say of where its hours were worked.
constexpr std::string_view kNoveltyColumns[] = {"PROYECTO", "CCOSTO", "DPTO",
                                                "AREA",     "GRUPO",  "DIVISION"};

// Why the day of a novelty was not worked.
struct TimeAway {
    double absence_hours = 0;
    double sick_days = 0;
    int vacation_days = 0;
    int after_contract = 0;
    int before_hiring = 0;

    double days() const { return sick_days + vacation_days + after_contract + before_hiring; }
    bool any() const { return absence_hours > 0 || days() > 0; }
};

struct EmployeeHours {
    Decimal HORAS;
    std::map<Text<20>, CandidateLine> QDISTR;  // by distribution code
};

class NoveltyLoad {
public:
    NoveltyLoad(Context& context, shell::RunLog& run_log) : ctx(context), log(run_log) {}

    void VALIDAR_ENVIO();

private:
    std::string batch_condition() const;
    void CARGA_NVN(int novelties);
    void take_employee();
    TimeAway HORAS_NO_LABORADAS();
    int vacation_days(Date day);
    int after_contract(Date day) const;
    int before_hiring(Date day) const;
    std::string measures(const TimeAway& away) const;
    void ACUMULA_QDISTR();
    void ACUMULA_QEMPL(EmployeeHours& employee, bool is_new);
    void DISTRIBUCION(DistributionWriter& writer);

    Context& ctx;
    Glo& glo = ctx.glo;
    shell::RunLog& log;
    db::Table<dat::EMP>& emp = ctx.table<dat::EMP>();
    db::Table<dat::NVN>& nvn = ctx.table<dat::NVN>();
    bool by_project_ = false;
    double hours_a_day_ = 0;
    // As EMP spells it: to a server that ignores case, two spellings are one employee.
    Text<20> employee_;
    std::vector<Vacation> GLOQVAC;
    std::map<Text<20>, EmployeeHours> QEMPL;
};

std::string NoveltyLoad::batch_condition() const {
    return words(
        "NVN.TIPO_NOM = ", FNSQLFMT(glo.TIPO_NOM), " AND NVN.CLASE_NOM = ", FNSQLFMT(glo.CLASE_NOM),
        " AND NVN.ANO = ", FNSQLFMT(glo.ANO), " AND NVN.MES = ", FNSQLFMT(glo.MES),
        " AND NVN.PERIODO = ", FNSQLFMT(glo.PRD), " AND NVN.ENVIO = ", FNSQLFMT(glo.ENVIO));
}

void NoveltyLoad::VALIDAR_ENVIO() {
    const std::optional<int> novelties = shell::count(
        ctx, "SELECT COUNT(*) FROM NVN  WHERE " + batch_condition(), shell::forms::plain());
    if (!novelties) return;
    if (*novelties <= 0) {
        return shell::refuse(ctx, words("Envio ", glo.ENVIO, " no existe - Revise"), "ATENCION");
    }
    if (!ctx.table<dat::ENV>().fetch(dat::ENV::ENVLLAVE, glo.ENVIO)) {
        return shell::refuse(ctx, "Envio no definido", "Atencion", ui::Icon::none);
    }
    CARGA_NVN(*novelties);
}

void NoveltyLoad::CARGA_NVN(int novelties) {
    const Text<20> index = kDistributionIndex.read(ctx);
    if (index == "N") {
        return shell::refuse(ctx, "No se indico Indice para cargar distribución", "Verifique",
                             ui::Icon::exclamation);
    }
    by_project_ = same_text(index, "Proyecto");
    auto& tnm = ctx.table<dat::TNM>();
    hours_a_day_ = tnm.fetch(tnm.TNMLLAVE, glo.TIPO_NOM) ? tnm.HORS_POR_DIA : 0;

    // Whoever has a distribution that is tied to no period keeps it. One NULL in the list of a
    // NOT IN would leave everybody out.
    const std::string sql = "SELECT * FROM NVN WHERE " + batch_condition() +
                            " AND EMPLEADO NOT IN (SELECT CODIGO FROM DNOM WHERE TIPO = "
                            "'MultipleEstEmp' AND CODIGO IS NOT NULL AND (ANO + MES + PERIODO = '' "
                            "OR ANO + MES + PERIODO IS NULL)) ORDER BY NVN.EMPLEADO,NVN.F_P_LIQ ";
    shell::Progress progress(ctx, novelties);
    std::optional<Text<20>> previous;
    for (const auto& novelty : shell::select(ctx, nvn, sql, shell::forms::plain())) {
        progress.step();
        if (!previous || *previous != novelty.EMPLEADO) take_employee();
        previous = novelty.EMPLEADO;
        if (!HORAS_NO_LABORADAS().any()) ACUMULA_QDISTR();
    }
    if (QEMPL.empty()) return;

    shell::unit(ctx, {}, [&] {
        DistributionWriter writer(ctx, log, DistributionSource::novelties);
        writer.BORRADO_DNOM();
        show_elapsed_time(ctx);
        DISTRIBUCION(writer);
        show_elapsed_time(ctx);
    });
}

void NoveltyLoad::take_employee() {
    // One who is missing is measured with a blank record, and is given no header in the end.
    employee_ = emp.fetch(emp.EMPLLAVE, nvn.EMPLEADO) ? emp.EMPLEADO.view() : nvn.EMPLEADO.view();
    log.trace(" ANTES O_VACACI EMPLEADO ", emp.EMPLEADO, " Glo:TipNmn ", glo.TIPNMN,
              " EMP:Ind_P_Liq ", emp.IND_P_LIQ);
    O_VACACI(ctx, GLOQVAC);
    log.trace(" DESPUES DE O_VACACI EMPLEADO ", clip(emp.EMPLEADO), " EMP:Ind_P_Liq ",
              emp.IND_P_LIQ, " glo:w_Vac ", glo.W_VAC, " glo:F_Sal_R ", glo.F_SAL_R,
              " glo:F_Reg_R ", glo.F_REG_R, " Records(GLOQVAC) ", GLOQVAC.size());
}

TimeAway NoveltyLoad::HORAS_NO_LABORADAS() {
    const Date day = nvn.F_P_LIQ;
    TimeAway away;
    away.absence_hours = O_RSTAUS(ctx, emp.EMPLEADO, day, day);
    log.trace(" Ausencias_ wHrsAus$ ", away.absence_hours, " Nvn:F_P_Liq ", day);
    away.sick_days = O_RSTINC(ctx, emp.EMPLEADO, day, day);
    log.trace(" Incapacidades_ wDiaInc$ ", away.sick_days, " Nvn:F_P_Liq ", day);
    log.trace(" GLO:W_VAC ", glo.W_VAC, " del ", day);
    away.vacation_days = vacation_days(day);
    log.trace(" wDiaVac$ ", away.vacation_days, " del ", day);
    away.after_contract = after_contract(day);
    away.before_hiring = before_hiring(day);

    if (log.debug) {
        log.trace(measures(away), " Nvn:Horas ", nvn.HORAS, " Nvn:F_P_Liq ", day);
        log.trace(" EMPLEADO ", clip(nvn.EMPLEADO), " Nvn:F_P_Liq ", day, measures(away));
    }
    return away;
}

int NoveltyLoad::vacation_days(Date day) {
    if (glo.W_VAC != kSeveralVacations) return O_RSTVAC(ctx, day, day);
    int days = 0;
    for (const Vacation& vacation : GLOQVAC) {
        glo.F_SAL_R = vacation.F_SAL_R;
        glo.F_REG_R = vacation.F_REG_R;
        glo.W_VAC = vacation.W_VAC;
        days += O_RSTVAC(ctx, day, day);
    }
    glo.W_VAC = kSeveralVacations;
    return days;
}

// The day on which the contract ends counts as not worked.
int NoveltyLoad::after_contract(Date day) const {
    const Date end = emp.F_VCMT_CONTR;
    log.trace(" VENCIMIENTO_ EMP:F_VCMT_CONTR ", end, " GLO:F_INICIAL ", glo.F_INICIAL,
              " GLO:F_FINAL ", glo.F_FINAL, " NVN:F_P_LIQ ", day, " wDiaRet$ ", 0);
    if (!end.valid() || end > glo.F_FINAL) return 0;
    const int days = end < glo.F_INICIAL || day >= end ? 1 : 0;
    log.trace(" FINALIZAR VENCIMIENTO_ EMP:F_VCMT_CONTR ", end, " NVN:F_P_LIQ ", day, " wDiaRet$ ",
              days);
    return days;
}

int NoveltyLoad::before_hiring(Date day) const {
    const Date hired = emp.F_ANTIGUEDAD;
    log.trace(" INGRESO_ EMP:F_ANTIGUEDAD ", hired, " GLO:F_INICIAL ", glo.F_INICIAL,
              " GLO:F_FINAL ", glo.F_FINAL, " NVN:F_P_LIQ ", day, " wDiaIng$ ", 0);
    if (hired < glo.F_INICIAL) return 0;
    const int days = day < hired ? 1 : 0;
    log.trace(" FINALIZAR INGRESO_ EMP:F_ANTIGUEDAD ", hired, " NVN:F_P_LIQ ", day, " wDiaIng$ ",
              days);
    return days;
}

std::string NoveltyLoad::measures(const TimeAway& away) const {
    return words(" wHrsAusT$ ", away.absence_hours + away.days() * hours_a_day_, " wHrsAus$ ",
                 away.absence_hours, " wDiaInc$ ", away.sick_days, " wDiaVac$ ", away.vacation_days,
                 " wDiaRet$ ", away.after_contract, " wDiaIng$ ", away.before_hiring);
}

// A code's line is placed where the first of its novelties is.
void NoveltyLoad::ACUMULA_QDISTR() {
    const auto [employee, is_new_employee] = QEMPL.try_emplace(employee_);
    const std::string_view code = by_project_ ? clip(nvn.PROYECTO) : "";
    const auto [entry, is_new] = employee->second.QDISTR.try_emplace(code);
    CandidateLine& line = entry->second;
    if (is_new) {
        line.overrides["SUC_CIA"] = code;
        for (const std::string_view column : kNoveltyColumns) {
            const Value value = nvn.field(column).get();
            if (!value.blank()) line.overrides[column] = clip(value.view());
        }
    }
    line.quantity += nvn.HORAS;
    log.trace(is_new ? " ADD" : " PUT", " QDISTR EMPLEADO ", clip(nvn.EMPLEADO), " QDISTR:CODIGO ",
              code, " QDISTR:HORAS ", line.quantity.to_double(), " NVN:HORAS ", nvn.HORAS);
    ACUMULA_QEMPL(employee->second, is_new_employee);
}

void NoveltyLoad::ACUMULA_QEMPL(EmployeeHours& employee, bool is_new) {
    employee.HORAS += nvn.HORAS;
    log.trace(is_new ? " ADD" : " PUT", " QEMPL Empleado ", clip(nvn.EMPLEADO), " QEMPL:HORAS ",
              employee.HORAS.to_double(), " NVN:HORAS ", nvn.HORAS);
}

void NoveltyLoad::DISTRIBUCION(DistributionWriter& writer) {
    std::size_t codes = 0;
    for (const auto& [employee, hours] : QEMPL) codes += hours.QDISTR.size();
    log.trace(" DISTRIBUCION RECORDS(QDISTR) ", codes, " RECORDS(QEMPL) ", QEMPL.size());

    for (const auto& [employee, hours] : QEMPL) {
        std::vector<CandidateLine> lines;
        for (const auto& [code, line] : hours.QDISTR) lines.push_back(line);
        writer.distribute(employee, lines);
    }
}

}  // namespace

void distribute_from_novelties(Context& ctx, shell::RunLog& log) {
    shell::attempt(ctx, {}, [&] { NoveltyLoad(ctx, log).VALIDAR_ENVIO(); });
}

}  // namespace rqau::special
