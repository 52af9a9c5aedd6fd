#include "jobs.h"

#include <fmt/core.h>

#include <algorithm>

#include "floors.h"
#include "platform/os/file.h"
#include "suite/liquidation/user_variables.h"
#include "suite/run_log_file.h"
#include "suite/tables/tables.h"

namespace rqau::bench {
namespace {

using test::ScriptedDesktop;
using Jobs = std::vector<Job>;

const std::string kInPlant = " TIPO_NOM = '01' AND CLASE_NOM = '01'";

Job::Count rows(std::string from) {
    return [from = std::move(from)](Office& office) { return office.count(from); };
}

Job::Step with_variable(std::string_view name, std::string_view value) {
    return [=](Office& office) { set_user_variable(office.ctx, name, value); };
}

// For a report that has a line for each of those rows: all of them until it has as many lines.
Job::Count unprinted(std::string from) {
    return [from = std::move(from)](Office& office) {
        int printed = 0;
        for (const print::Document& report : office.desktop.print_output().previewed) {
            for (const print::Page& page : report.pages) {
                printed += std::ssize(test::printed_lines(page));
            }
        }
        return std::max(0, office.count(from) - printed);
    };
}

Job::Count either(const Job::Count& one, const Job::Count& other) {
    return [=](Office& office) { return std::max(one(office), other(office)); };
}

// The plant's payroll and a range of this year's periods, as an earlier window would leave them.
void choose_periods(Glo& glo, std::string_view first, std::string_view last) {
    glo.TIPO_NOM = glo.CLASE_NOM = "01";
    glo.ANO = glo.ANO_H = "2026";
    glo.MES = first.substr(0, 2);
    glo.PRD = first.substr(3);
    glo.MES_H = last.substr(0, 2);
    glo.PRD_H = last.substr(3);
}

// ---- The database layer alone

Jobs platform() {
    const auto walk = [](Office& office) {
        db::UnitOfWork work(office.ctx.database());
        for (auto& row : office.ctx.table<dat::ACU>().select("SELECT * FROM ACU")) {
            row.CANTIDAD += 1;
            row.put();
        }
        work.commit_durably();
    };
    return {{.name = "walk that updates every total",
             .run = walk,
             .pending = rows("ACU WHERE CANTIDAD <> 1"),
             .most_megabytes = 64}};
}

// ---- Increases

const std::string kNotRaised = "EMP WHERE F_ULT_SALAR < '20270101'";
const std::string kActiveNotRaised = kNotRaised + " AND ESTADO = ''";

void increase(Office& office, std::string reversed) {
    office.run_unattended("Pau0301", {{"AUMENTO", "10"},
                                      {"TP_AUMENTO", "P"},
                                      {"F_D", "2027-01-01"},
                                      {"COD_MOTIVO", "02"},
                                      {"ANTIGUEDAD", "Normal"},
                                      {"REVERSARAUM", std::move(reversed)},
                                      {"GLO:FILTRADO", "EMP.EMPLEADO <> ''"},
                                      {"GLO:ORDEN", "EMP.EMPLEADO"}});
}

void raise_everybody(Office& office) {
    increase(office, "0");
}

Job::Step increase_in_window(bool without_cycles) {
    return [=](Office& office) {
        office.clock.set(Date::from(2027, 1, 1));
        ScriptedDesktop& user = office.open("Pau0301").tick("?LOC:SINCICLOS", without_cycles);
        user.type("?LOC:COD_MOTIVO", "02").type("?GLO:AUMENTO", "10");
        user.answer(ui::Answer::ok).press("?Button4").press("?Ok");
    };
}

Job import_job(std::string_view name, std::string_view type, std::string line) {
    return {.name = name,
            .prepare =
                [=](Office& office) {
                    office.write_for_everybody("AUMENTOS.TXT", [&](const std::string& code) {
                        return fmt::format(fmt::runtime(line), code);
                    });
                },
            .run =
                [=](Office& office) {
                    ScriptedDesktop& user = office.open("Pau0302").choose("?GLO:TIP_AUMENTO", type);
                    user.type("?GLO:PTH_AUM", "AUMENTOS.TXT").type("?TMT:COD_MOTIVO", "02");
                    user.press("?Button4");
                },
            .pending = rows(kActiveNotRaised)};
}

// One of the three increases by a scale, for every oficio and union relation.
Job scale_job(std::string_view name, std::string_view procedure,
              const Office::Settings& more_fields) {
    const auto run = [=](Office& office) {
        office.glo.TIPO_NOM = office.glo.CLASE_NOM = "01";
        office.glo.TIPO_NOM_H = office.glo.CLASE_NOM_H = "02";
        ScriptedDesktop& user = office.open(procedure);
        user.type("?GLO:F_D", "01.01.2027").type("?TMT:COD_MOTIVO", "02");
        user.type("?GLO:REL_SND_D", "NS").type("?GLO:REL_SND_H", "SI");
        user.type("?GLO:OFI_D", "AD01").type("?GLO:OFI_H", "VE01");
        for (const auto& [field, text] : more_fields) user.type(field, text);
        user.press("?Button4").press("?Ok");
    };
    return {.name = name,
            .run = run,
            .pending = either(rows(kActiveNotRaised), unprinted("EMP WHERE ESTADO = ''"))};
}

Jobs increases() {
    const Job::Count raised_and_printed =
        either(rows(kActiveNotRaised), unprinted("EMP WHERE ESTADO = ''"));
    return {{.name = "increase by parameters",
             .run = raise_everybody,
             .pending = rows(kNotRaised),
             .floor = increase_by_hand},
            {.name = "increase by parameters, on the server",
             .run = raise_everybody,
             .pending = rows(kNotRaised),
             .most_megabytes = 64,
             .on_server = true},
            {.name = "increase by parameters, with report",
             .run = increase_in_window(false),
             .pending = raised_and_printed},
            {.name = "increase without cycles, with report",
             .run = increase_in_window(true),
             .pending = raised_and_printed},
            {.name = "increase reversed",
             .prepare = raise_everybody,
             .run = [](Office& office) { increase(office, "1"); },
             .pending = rows("HSL WHERE F_AUMENTO = '20270101'")},
            import_job("increase from a file", "Normal", "{:12}20270101000300000000000000000000"),
            import_job("increase from a file of subjects", "Asignaturas",
                       pad("{:20}01/02/202730/06/2027H2027001 0000045000S", 105)),
            scale_job("increase by oficio", "Pau030a", {}),
            scale_job("increase by union relation", "Pau030d", {{"?GLO:AUMENTO", "5"}}),
            scale_job("increase by category", "Tnau:WinAuCAT",
                      {{"?GLO:DESDE", "A"}, {"?GLO:HASTA", "D"}})};
}

// ---- Reassignment

Jobs reassignment() {
    const auto pair_codes = [](Office& office) {
        set_user_variable(office.ctx, "Tnau:ChgCodigo", "Q");
        office.write_for_everybody("CODIGOS.TXT", [](const std::string& code) {
            return fmt::format("{0:20}E{0:19}", code);
        });
    };
    const auto change_from_file = [](Office& office) {
        office.open("Pau0605").tick("?GLO:CHEMPTAB").type("?GLO:ARCH", "CODIGOS.TXT");
        office.desktop.press("?Button4");
    };
    const auto change_payroll = [](Office& office) {
        ScriptedDesktop& user = office.open("Pau090").choose("?GLO:INDIVI", "Global");
        user.press("?CallLookup:3").pick("?Browse:1", "Planta quincenal");
        user.press("?CallLookup").pick("?Browse:1", "Planta mensual").press("?Button4");
    };
    const auto change_periodicity = [](Office& office) {
        office.open("Pau091").press("?CallLookup").pick("?Browse:1", "Planta quincenal");
        office.desktop.type("?LOC:DIAS_P", "30").press("?OkButton");
    };
    const auto copy_grouping = [](Office& office) {
        ScriptedDesktop& user = office.open("Pau110");
        user.press("?CallLookup:7").select("?Browse:1", "RUTA").pick("?Browse:2", "SUR");
        user.press("?CallLookup").select("?Browse:1", "DOTACION").pick("?Browse:2", "SUR");
        user.press("?Button4");
    };
    return {{.name = "code change",
             .run = [](Office& office) { office.open("Pau0605").press("?Button4"); },
             .pending = rows("ACU WHERE LEN(EMPLEADO) < 10"),
             .floor = change_codes_by_hand},
            {.name = "code change from a file, by SQL",
             .prepare = pair_codes,
             .run = change_from_file,
             .pending = rows("ACU WHERE EMPLEADO < 'E'")},
            {.name = "payroll change",
             .run = change_payroll,
             .pending = rows("ACU WHERE" + kInPlant +
                             " AND EMPLEADO IN (SELECT EMPLEADO FROM EMP WHERE CLASE_NOM = '01')")},
            {.name = "periodicity change",
             .run = change_periodicity,
             .pending = rows("MSP WHERE PER_I = 15")},
            {.name = "first liquidation moderated",
             .run = [](Office& office) { office.open("Pau0802").press("?Button4"); },
             .pending = rows("EMP WHERE IND_P_LIQ <> '1'")},
            {.name = "grouping copied",
             .run = copy_grouping,
             .pending = rows("OGR WHERE DATO = 'SUR' AND OFICIO NOT IN"
                             " (SELECT OFICIO FROM OGR WHERE AGRUPACION = 'DOTACION')")}};
}

// ---- Substitution

ScriptedDesktop& open_for_everybody(Office& office, std::string_view procedure,
                                    std::string_view company) {
    const std::string last = office.ctx.database().scalar("SELECT MAX(EMPLEADO) FROM EMP").text();
    ScriptedDesktop& user = office.open(procedure).type("?LOC:CIAHASTA", company);
    return user.type("?GLO:E_D", "100001").type("?GLO:E_H", last);
}

Jobs substitution() {
    const auto substitute = [](std::string_view option) {
        return [=](Office& office) {
            ScriptedDesktop& user = open_for_everybody(office, "Rqau:WinSustPtr", "02");
            user.tick("?LOC:RETIRADOS").tick(option).press("?Button4");
        };
    };
    const auto totals_not_copied = [](Office& office) {
        return office.count("ACU") - office.count_in_second("ACU WHERE EMPLEADO < '9'");
    };
    const auto purge = [](Office& office) {
        ScriptedDesktop& user = office.open("Rqau:WinSustPtr").type("?LOC:CIAHASTA", "02");
        user.tick("?GLO:INDDEPURA").type("?GLO:FRETIRO", "31.12.2026").press("?Button4");
    };
    const auto change_company = [](bool with_payroll) {
        return [=](Office& office) {
            ScriptedDesktop& user = open_for_everybody(office, "Rqau:WinSustPtrTRC", "03");
            user.type("?LOC:FECHASUSTITUCION", "01.01.2027").tick("?LOC:GENNVS");
            if (with_payroll) {
                user.tick("?LOC:CHGNOMINA").press("?CallLookup:4");
                user.pick("?Browse:1", "Planta mensual");
            }
            user.press("?Button4");
        };
    };
    return {{.name = "substitution",
             .run = substitute("?LOC:RETIRADOS"),
             .pending = either(totals_not_copied, rows("EMP WHERE ESTADO <> 'R'")),
             .floor = substitute_by_hand},
            {.name = "totals copied to another company",
             .run = substitute("?GLO:SOLACU"),
             .pending = totals_not_copied},
            {.name = "retired moved to another company",
             .run = purge,
             .pending = rows("EMP WHERE ESTADO = 'R'")},
            {.name = "company change",
             .run = change_company(false),
             .pending = rows("EMP WHERE DIVISION = '01'")},
            {.name = "company and payroll change",
             .run = change_company(true),
             .pending = rows("EMP WHERE DIVISION = '01'")}};
}

// ---- Withholding

Jobs withholding() {
    const auto average = [](Office& office) {
        choose_periods(office.glo, "07-01", "12-01");
        ScriptedDesktop& user = office.open("Pau010").choose("?GLO:INDIVI", "Colectivo");
        user.type("?GLO:AGRUPA", "PROM").type("?GLO:AGRUPA_HR", "HORA");
        user.choose("?GLO:GRBVTR", "Si").type("?GLO:NROVTR", "3").press("?Button4");
    };
    const auto sum_income = [](Office& office) {
        choose_periods(office.glo, "07-01", "12-01");
        ScriptedDesktop& user = office.open("Rqau:WinIngGrav").type("?GLO:CONCEPTO", "510");
        user.type("?GLO:N_VAR_TRAB", "3").press("?Button4").press("?Ok");
    };
    const std::string active = "EMP WHERE ESTADO = '' AND" + kInPlant;
    const Job::Count not_stored = rows(active + " AND VAR_TRA_03 = 0");
    return {{.name = "average salaries", .run = average, .pending = not_stored},
            {.name = "taxable income",
             .run = sum_income,
             .pending = either(not_stored, unprinted(active))}};
}

// ---- Accumulated totals

Jobs accumulated() {
    const auto replace_salary = [](Office& office) {
        db::Connection& database = office.ctx.database();
        database.execute("DELETE FROM CEQ");
        database.execute("INSERT INTO CEQ VALUES ('001', '030')");
    };
    const auto replace_concepts = [](Office& office) {
        office.open("Pau220").answer(ui::Answer::ok).press("?Button2");
    };
    const auto recode_periods = [](Office& office) {
        office.open("Pau104").type("?GLO:ANO", "2026").type("?GLO:ANO_H", "2026").press("?Button4");
    };
    const auto move_plant = [](Office& office) {
        office.ctx.database().execute("UPDATE EMP SET TIPO_NOM = '02' WHERE" + kInPlant);
    };
    const auto correct_payrolls = [](Office& office) {
        office.open("Tnau:WinAcuNom").tick("?LOC:VALIDA_CPT").press("?Button4");
    };
    const auto change_accounts = [](Office& office) {
        office.ctx.database().execute("UPDATE EMP SET CTA_BCO = DOCTO_IDENT");
    };
    const auto correct_banks = [](Office& office) {
        choose_periods(office.glo, "12-02", "12-02");
        office.open("Tnau:CrrMlqBCO").press("?Button4");
    };
    const auto purge_year = [](Office& office) {
        choose_periods(office.glo, "01-01", "12-02");
        ScriptedDesktop& user = office.open("Tnau:DepAcu").choose("?LOC:PRD_DEPR", "Año");
        for (const char* table : {"ACU", "HCC", "HCM", "MLQ", "NVN", "NVS", "AMA", "PCD", "MCN"}) {
            user.tick(fmt::format("?LOC:{}", table));
        }
        user.press("?Button4");
    };
    return {
        {.name = "concept replaced",
         .prepare = replace_salary,
         .run = replace_concepts,
         .pending = rows("ACU WHERE CONCEPTO = '001'")},
        {.name = "period codes corrected",
         .run = recode_periods,
         .pending = rows("ACU WHERE PERIODO LIKE '0%'")},
        {.name = "payrolls of totals corrected",
         .prepare = move_plant,
         .run = correct_payrolls,
         .pending = rows("ACU, EMP WHERE ACU.EMPLEADO = EMP.EMPLEADO"
                         " AND ACU.TIPO_NOM <> EMP.TIPO_NOM")},
        {.name = "banks of movements corrected",
         .prepare = change_accounts,
         .run = correct_banks,
         .pending = rows("MLQ WHERE LEN(CTA_BCO) > 10 AND" + kInPlant)},
        {.name = "general purges", .run = purge_year, .pending = either(rows("ACU"), rows("AMA"))}};
}

// ---- Special processes

Job::Step bank_transfer(std::string_view button, bool prints) {
    return [=](Office& office) {
        ScriptedDesktop& user = office.open("Rqau:ReconstGentiext").choose("?LOC:NROGENT", "1111");
        user.type("?GLO:CIUDAD", "05001").type("?GLO:BCO", "040");
        user.type("?LOC:FECHA_GIRO", "15.12.2026").press(button);
        if (prints) user.press("?Ok");
    };
}

Jobs special() {
    const auto retire = [](Office& office) {
        ScriptedDesktop& user = office.open("Rqau:WinRetMas").type("?LOC:F_RETIRO", "31.12.2026");
        user.pick("?List1", "Subgrupo").type("?QCL:CNS", "1").type("?QCL:DESDE", "01");
        user.press("?Button2").answer(ui::Answer::ok).press("?Button4");
    };
    const auto distribute = [](Office& office) {
        choose_periods(office.glo, "12-02", "12-02");
        office.open("Rqau:WinGenDNOM").press("?Button3");
    };
    const auto undistributed = [](const std::string& employees) {
        return rows("EMP WHERE" + kInPlant + " AND EMPLEADO IN (" + employees +
                    ") AND EMPLEADO NOT IN (SELECT CODIGO FROM DNOM)");
    };
    const auto not_in_file = [](Office& office) {
        const std::string path = office.file("PAGOS.DAT");
        const int lines = os::file_exists(path) ? std::ssize(os::read_lines(path)) : 0;
        return std::max(0, office.count("CHQT") - lines);
    };
    const auto no_letter = [](Office& office) {
        return office.desktop.print_output().previewed.empty() ? office.count("CHQT") : 0;
    };
    const auto rebuild_contracts = [](Office& office) {
        office.run_unattended("Rqau:WinRContratos", {{"CHGALL", "1"}});
    };
    const auto verify_numbers = [](Office& office) {
        office.open("Rqau:VerificaIdentity").tick("?LOC:DEBUG").press("?Button3");
    };
    const auto not_verified = [](Office& office) {
        const int totals = office.count("ACU");
        const std::string log = office.ctx.RRU().name();
        const std::string line = fmt::format("CNSACU: {} filas", totals);
        return os::file_exists(log) && contains(os::read_file(log), line) ? 0 : totals;
    };
    return {{.name = "mass retirement", .run = retire, .pending = rows("EMP WHERE ESTADO <> 'R'")},
            {.name = "cost distribution from novelties",
             .run = distribute,
             .pending = undistributed("SELECT EMPLEADO FROM NVN")},
            {.name = "cost distribution from history",
             .prepare = with_variable("Rqau:TipGenDNOM", "D"),
             .run = distribute,
             .pending = undistributed("SELECT CODIGOENTIDAD FROM DTRV")},
            {.name = "bank transfer file",
             .run = bank_transfer("?Button1", false),
             .pending = not_in_file},
            {.name = "bank transfer letter",
             .run = bank_transfer("?Button5", true),
             .pending = no_letter},
            {.name = "bank transfer list",
             .run = bank_transfer("?Button8", true),
             .pending = unprinted("CHQT")},
            {.name = "contract numbers rebuilt",
             .run = rebuild_contracts,
             .pending = rows("ACU WHERE NROCONTRATO = ''"
                             " AND EMPLEADO IN (SELECT EMPLEADO FROM EMP WHERE ESTADO = '')")},
            {.name = "identity columns verified", .run = verify_numbers, .pending = not_verified}};
}

}  // namespace

Jobs jobs() {
    Jobs all;
    for (const Jobs& some : {platform(), increases(), reassignment(), substitution(), withholding(),
                             accumulated(), special()}) {
        all.insert(all.end(), some.begin(), some.end());
    }
    return all;
}

}  // namespace rqau::bench
