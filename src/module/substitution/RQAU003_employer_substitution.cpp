// Rqau:WinSustPtr: gathers the companies, employees and dates of a substitution between two
// databases, or of a purge into another one, and runs its first stage.
#include "module/shell/procedure_frame.h"
#include "module/substitution/company_database.h"
#include "module/substitution/origin_pass.h"
#include "suite/framework/calendar.h"
#include "suite/lookups/lookups.h"
#include "suite/tables/tables.h"

namespace rqau {
namespace substitution {
namespace {

// Controls reached from more than one place, spelt as their rights are stored.
constexpr std::string_view kRetirementDate = "?GLO:FRETIRO";
constexpr std::string_view kFirstEmployee = "?GLO:E_D";
constexpr std::string_view kEmployees = "?Empleados";
constexpr std::string_view kParameters = "?Parametros";

struct CompanyFields {
    VarText<2> code;
    Text<60> owner;  // masked
    VarText<100> database;
};

class SubstitutionWindow : public shell::Procedure {
public:
    explicit SubstitutionWindow(Context& context) : Procedure(context, "Rqau:WinSustPtr") {}

private:
    ui::Window definition() override;
    shell::CodedEntry company_fields(std::string_view prompt, std::string_view entry,
                                     std::string_view button, const std::string& side,
                                     CompanyFields& company);
    ui::Node employee_fields();
    ui::Node substitution_fields();
    void prepare() override;
    void MOSTRAR_OCULTAR_DEPURACION();
    void PROPONER_FECHA_RETIRO() { retirement_ = date_.blank() ? Date() : date_ - 1; }
    void load_table_list();
    bool APUNTAR_ORIGEN();
    void MOSTRAR_CIA(CompanyFields& company);
    void take_employee(VarText<20>& code);
    bool filled_in() const;
    void run_substitution();

    CompanyFields from_, to_;
    Date date_, retirement_;
    int with_retired_ = 0;
    int with_novelties_ = 0;
    int progress_ = 0;
    Text<60> status_;
    VarText<20> last_employee_;
    DateLiteral date_literal_;
    TableList QTB;
    db::Table<dat::CIA>& cia = use<dat::CIA>();
    db::Table<dat::EMP>& emp = use<dat::EMP>();
};

ui::Window SubstitutionWindow::definition() {
    using namespace ui;
    return {
        "Sustitucion Patronal",
        Row{Check{"?GLO:INDDEPURA", glo.INDDEPURA, "Es una Depuracion?"}
                .tip("Es una Depuracion?")
                .on_accept([this] { MOSTRAR_OCULTAR_DEPURACION(); }),
            date_entry(
                *this, "Empleados Retirados Hasta :",
                Entry{kRetirementDate, glo.FRETIRO, "@d6."}.tip("Empleados Retirados Hasta :"),
                "?Button8")
                .configurable()},
        Check{"?GLO:SOLACU", glo.SOLACU, "Solo Acumulados?"}.on_accept(
            [this] { load_table_list(); }),
        Group{
            "Compañías",
            company_fields("Desde :", "?Loc:ciadesde", "?CallLookup:2", "D", from_).configurable(),
            Field{"", Display{"?LOC:OWNERD", from_.owner, "@s60"}},
            company_fields("Hasta ;", "?Loc:ciaHasta", "?CallLookup:3", "H", to_).configurable(),
            Field{"", Display{"?LOC:OWNERH", to_.owner, "@s60"}}},
        employee_fields(),
        substitution_fields(),
        Progress{"?LOC:TREG", progress_},
        Display{"?LOC:NMBEMP", status_, "@s60"},
        Buttons{
            Button{"?Button4", "Realizar Proceso", [this] { run_substitution(); }}.configurable(),
            Cancel{"?Close", "Salir"}.configurable()}};
}

shell::CodedEntry SubstitutionWindow::company_fields(std::string_view prompt,
                                                     std::string_view entry,
                                                     std::string_view button,
                                                     const std::string& side,
                                                     CompanyFields& company) {
    return coded_entry(*this, prompt, {entry, company.code, "@s2"}, button,
                       {cia, cia.CIALLAVE, KEV55::SLCCIA})
        .beside(ui::Display{"?LOC:BASEDATOS" + side, company.database, "@s60"})
        .then([this, &company] {
            APUNTAR_ORIGEN();
            MOSTRAR_CIA(company);
        });
}

ui::Node SubstitutionWindow::employee_fields() {
    const auto select_in_origin = [this](Context&) {
        APUNTAR_ORIGEN();
        CO2::SLCEMP(ctx);
    };
    return ui::Group{
        "Empleados",
        ui::Row{employee_entry(*this, "Desde :", {kFirstEmployee, glo.E_D, "@s20"}, "?CallLookup:6",
                               select_in_origin)
                    .then([this] {
                        take_employee(glo.E_D);
                        glo.E_H = glo.E_D;
                    })
                    .configurable(),
                employee_entry(*this, "Hasta :", {"?GLO:E_H", glo.E_H, "@s20"}, "?CallLookup")
                    .tip("Empleado Final")
                    .then([this] { take_employee(glo.E_H); })
                    .configurable()}}
        .named(kEmployees);
}

ui::Node SubstitutionWindow::substitution_fields() {
    using namespace ui;
    return Group{"Parametro de Sustituccion",
                 Field{"Fecha de Sustitucion :",
                       Entry{"?Loc:FechaSustitucion", date_, "@d6."}.configurable(),
                       Calendar{"?Button7",
                                [this] {
                                    date_ = O_CALENDAR(ctx, date_);
                                    PROPONER_FECHA_RETIRO();
                                }}
                           .configurable()},
                 date_entry(*this, "Fecha de Retiro :",
                            Entry{"?loc:fecharetiro", retirement_, "@d6."}.tip("Fecha de Retiro"),
                            "?Button6")
                     .configurable(),
                 Check{"?LOC:RETIRADOS", with_retired_, " Incluir Empleados Retirados ?"},
                 Check{"?LOC:GENNVS", with_novelties_, "Genera novedades seg. social ?"}.tip(
                     "GENERACION DENOVEDADES DE SEGURIDAD SOCIAL")}
        .named(kParameters);
}

void SubstitutionWindow::prepare() {
    log.debug = read_debug_switch(ctx);
    date_literal_ = DateLiteral(ctx);
    load_table_list();
    glo.E_D.clear();
    glo.E_H.clear();
    glo.CLASIFICAEMP.clear();  // the selector's filter, which another window may have left
    from_.code = glo.CIAUSR;
    date_ = ctx.clock().today();
    PROPONER_FECHA_RETIRO();
    MOSTRAR_OCULTAR_DEPURACION();
}

void SubstitutionWindow::MOSTRAR_OCULTAR_DEPURACION() {
    const bool purge = glo.INDDEPURA == 1;
    window().field(kRetirementDate).show(purge);
    control(kEmployees).enable(!purge);
    control(kParameters).enable(!purge);
}

void SubstitutionWindow::load_table_list() {
    QTB = glo.SOLACU == 1 ? CARGAR_QTB_ACUMULADOS() : CARGAR_QTB_TABLAS();
    keep(ctx.process(), QTB);
}

// Employees are checked and chosen in the origin company.
bool SubstitutionWindow::APUNTAR_ORIGEN() {
    CompanyDatabase origin = company_database(ctx, from_.code);
    if (!origin.connect(ctx)) {
        refuse_company(ctx, "DESDE", origin);
        return false;
    }
    emp.set_owner(origin.owner);
    return true;
}

void SubstitutionWindow::MOSTRAR_CIA(CompanyFields& company) {
    const CompanyDatabase found = company_database(ctx, company.code);
    company.database = found.name;
    company.owner = found.masked_owner();
}

// A field that was emptied goes back to the employee last found or chosen.
void SubstitutionWindow::take_employee(VarText<20>& code) {
    if (!code.blank()) last_employee_ = emp.EMPLEADO;
    code = last_employee_;
}

bool SubstitutionWindow::filled_in() const {
    if (from_.code.blank() || to_.code.blank()) return false;
    if (glo.INDDEPURA == 1) return glo.FRETIRO.number() > 0;
    return !glo.E_D.blank() && !glo.E_H.blank() && date_.number() > 9 && retirement_.number() > 0;
}

void SubstitutionWindow::run_substitution() {
    if (!filled_in()) {
        shell::refuse(ctx, shell::kFillTheFields, "Revise", ui::Icon::question);
        control(kFirstEmployee).focus();
        return;
    }
    if (!APUNTAR_ORIGEN()) return;
    EJECUTAR_SUSTITUCION(ctx, {.VEC = {.E_D = glo.E_D,
                                       .E_H = glo.E_H,
                                       .INDDEPURA = glo.INDDEPURA,
                                       .GENNVS = with_novelties_,
                                       .SOLACU = glo.SOLACU,
                                       .FECHA = date_,
                                       .F_RETIRO = retirement_,
                                       .RETIRADOS = with_retired_,
                                       .CD = from_.code,
                                       .CH = to_.code},
                               .FRETIRO = glo.FRETIRO,
                               .date_literal = date_literal_,
                               .QTB = QTB,
                               .debug = log.debug,
                               .show_status = [this](std::string_view text) {
                                   status_ = text;
                                   shell::redraw(ctx);
                               }});
    close();
}

}  // namespace
}  // namespace substitution

namespace Rqau {

void WinSustPtr(Context& ctx) {
    substitution::SubstitutionWindow(ctx).run();
}

}  // namespace Rqau
}  // namespace rqau
