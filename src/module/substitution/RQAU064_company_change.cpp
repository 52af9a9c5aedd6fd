// Rqau:WinSustPtrTRC: the employer substitution between companies that share one database.
#include "module/shell/catalog_sql.h"
#include "module/shell/procedure_frame.h"
#include "module/substitution/company_change.h"
#include "platform/values/number.h"
#include "platform/values/words.h"
#include "suite/liquidation/sql_text.h"
#include "suite/liquidation/user_variables.h"
#include "suite/lookups/lookups.h"

namespace rqau {
namespace substitution {
namespace {

// Controls reached from more than one place, spelt as their rights are stored.
constexpr std::string_view kPayroll = "?Nomina";
constexpr std::string_view kFirstEmployee = "?GLO:E_D";

// `definition` binds the controls to the fields below, `prepare` gives them their first values,
// and REALIZAR_PROCESO checks them and hands them over as one CompanyChange.
class CompanyChangeWindow : public shell::Procedure {
public:
    explicit CompanyChangeWindow(Context& context) : Procedure(context, "Rqau:WinSustPtrTRC") {
        uses<dat::ACU, dat::CAT, dat::DTRV, dat::EMR, dat::EMSP, dat::HSL, dat::MLQ, dat::NVN,
             dat::OGR, dat::PSS>();
    }

private:
    ui::Window definition() override;
    shell::CodedEntry company_entry(std::string_view prompt, const ui::Entry& entry,
                                    std::string_view button, std::string_view description_name,
                                    Text<60>& description);
    ui::Node employee_range();
    ui::Node options();
    void prepare() override;
    // The payroll group is open only while the change of payroll is ticked, the same condition
    // under which filled_in demands its two values.
    void enable_payroll() { control(kPayroll).enable(changes_payroll_ == 1); }
    void CARGAR_TABLAS_DIVISION();
    bool filled_in();
    bool VERIFICAR_SEGURIDAD_SOCIAL();
    void REALIZAR_PROCESO();
    void show(std::string_view status, int percent);

    VarText<2> from_, to_;
    Text<60> from_name_, to_name_;
    // One memory for both ends of the range: the employee last found or chosen in either entry.
    VarText<20> employee_found_;
    Date date_;
    int with_novelties_ = 0;
    int changes_payroll_ = 0;
    int debug_ = 0;
    int progress_ = 0;
    Text<60> status_;
    std::optional<std::vector<std::string>> QTB;  // nothing when the catalog could not be read
    // Stays empty when no novelties are asked for, and goes on in that form to
    // PROCESAR_EMPLEADOS_TRC.
    std::optional<NoveltySetup> novelties_;
    db::Table<dat::EPR>& epr = use<dat::EPR>();
    db::Table<dat::EMP>& emp = use<dat::EMP>();
};

ui::Window CompanyChangeWindow::definition() {
    using namespace ui;
    const Group companies{"Compañías",
                          company_entry("De Esta :", {"?Loc:ciadesde", from_, "@s2"},
                                        "?CallLookup:2", "?LOC:DESCIAD", from_name_)
                              .configurable(),
                          company_entry("A esta :", {"?Loc:ciaHasta", to_, "@s2"}, "?CallLookup:3",
                                        "?LOC:DESCIAH", to_name_)
                              .configurable()};
    const Node payroll =
        Group{"Pasan a la Nomina :",
              payroll_entry(*this, "", "?CallLookup:4", shell::Bound::last).configurable()}
            .named(kPayroll);
    return {
        "Sustitucion Patronal por Multiples Compañias",
        Tabs{"?Sheet", Tab{"?Tab", "Parametros", companies, employee_range(), options(), payroll}},
        Progress{"?LOC:TREG", progress_}, Display{"?LOC:NMBEMP", status_, "@s60"},
        Buttons{
            Button{"?Button4", "Realizar Proceso", [this] { REALIZAR_PROCESO(); }}.configurable(),
            Cancel{"?Close", "Salir"}.configurable()}};
}

shell::CodedEntry CompanyChangeWindow::company_entry(std::string_view prompt,
                                                     const ui::Entry& entry,
                                                     std::string_view button,
                                                     std::string_view description_name,
                                                     Text<60>& description) {
    // Both company entries look up through the one `epr` buffer, so the description is copied out
    // at once, before the other entry overwrites it. The reference is kept by the callback and
    // must therefore be to a member.
    return coded_entry(*this, prompt, entry, button, {epr, epr.EPRLLAVE, WOLB0::BRWEPR})
        .beside(ui::Display{description_name, description, "@s60"}.width(48))
        .then([this, &description] { description = epr.DESCRIPCION; });
}

ui::Node CompanyChangeWindow::employee_range() {
    // The filter lasts only for this choice: left behind, it would narrow other windows' selectors.
    const auto select_in_origin = [this](Context&) {
        // SLCEMP gets its filter through these globals. The company being left serves for both
        // ends of the range, as the employees still belong to it.
        glo.CLASIFICAEMP = "Division";
        glo.DESDEEMP = clip(from_);
        CO2::SLCEMP(ctx);
        glo.CLASIFICAEMP.clear();
        glo.DESDEEMP.clear();
    };
    // An emptied first employee goes back to the one last found or chosen.
    const auto take_first = [this] {
        if (!glo.E_D.blank()) employee_found_ = emp.EMPLEADO;
        // The last employee follows the first: choosing 105 gives the range 105 to 105 until the
        // other end is entered. Changing the first one later resets the last one too.
        glo.E_H = glo.E_D = employee_found_;
    };
    // Only remembers the choice. After a range of 105 to 120, emptying the first employee
    // therefore gives 120 to 120. An emptied last employee stays empty, and filled_in refuses it.
    const auto take_last = [this] {
        if (!glo.E_H.blank()) employee_found_ = emp.EMPLEADO;
    };
    return ui::Group{"Empleados",
                     ui::Row{employee_entry(*this, "Desde :", {kFirstEmployee, glo.E_D, "@s20"},
                                            "?CallLookup:6", select_in_origin)
                                 .then(take_first)
                                 .if_cancelled([this] { glo.E_H = glo.E_D; })
                                 .configurable(),
                             employee_entry(*this, "Hasta :", {"?GLO:E_H", glo.E_H, "@s20"},
                                            "?CallLookup", select_in_origin)
                                 .tip("Empleado Final")
                                 .then(take_last)
                                 .configurable()}};
}

// Two of the ticks act at once: the one for accumulated values rebuilds the table list, the one
// for payroll opens or closes its group. The others are read when the process starts.
ui::Node CompanyChangeWindow::options() {
    using namespace ui;
    return Group{
        "Parametro de Sustituccion",
        date_entry(*this, "Fecha de Sustitucion :", "?Loc:FechaSustitucion", date_, "?Button7")
            .configurable(),
        Check{"?LOC:GENNVS", with_novelties_, "Genera novedades seg. social ?"}.tip(
            "GENERACION DENOVEDADES DE SEGURIDAD SOCIAL"),
        Check{"?GLO:SOLACU", glo.SOLACU, "Solo Acumulados?"}.on_accept(
            [this] { CARGAR_TABLAS_DIVISION(); }),
        Check{"?LOC:CHGNOMINA", changes_payroll_, "Con Cambio de Nomina?"}.on_accept(
            [this] { enable_payroll(); }),
        Field{"", Check{"?LOC:DEBUG", debug_, "Visualizar ?"},
              Label{"===>  Rqau:WinSustPtrDebug"}}};
}

void CompanyChangeWindow::prepare() {
    // The stored text counts as on for every number but zero: "1" ticks the box, "0" leaves it
    // clear.
    debug_ = to_long(LEERVSV(ctx, "Rqau:WinSustPtrDebug", 0,
                             "Debug Destino Sustitucion Patronal por Multiples Compañias",
                             "Numerica", "0")) != 0;
    // SOLACU is global and may already be set when the window opens, so the list is built from its
    // present value, while the employee range starts empty.
    CARGAR_TABLAS_DIVISION();
    glo.E_D.clear();
    glo.E_H.clear();
    from_ = glo.CIAUSR;
    date_ = ctx.clock().today();
    enable_payroll();
}

// Decides which tables the change will go through: ACU alone for accumulated values, otherwise
// those with a DIVISION column, with EMP left out of the list.
void CompanyChangeWindow::CARGAR_TABLAS_DIVISION() {
    // Starting from a new list keeps a second call from doubling the names.
    QTB.emplace();
    if (glo.SOLACU) return QTB->push_back("ACU");

    const std::string sql = shell::tables_with_column_sql("DIVISION");
    auto tables = shell::query(ctx, sql, shell::forms::standard(" WDUM "));
    // A failed read leaves no list at all, which REALIZAR_PROCESO can tell from a list that is
    // merely empty.
    if (tables.failed) return QTB.reset();
    for (const db::Row& table : tables) {
        const std::string name = table[0].text();
        if (!same_text(name, "EMP")) QTB->emplace_back(clip(name));
    }
}

// A destination that its entry refused is still in the field.
bool CompanyChangeWindow::filled_in() {
    // Both payroll values are needed once the change is ticked; without the tick they are not
    // looked at.
    if (changes_payroll_ == 1 && (glo.TIPO_NOM_H.blank() || glo.CLASE_NOM_H.blank())) return false;
    return !glo.E_D.blank() && !glo.E_H.blank() && date_.number() > 9 && !from_.blank() &&
           !to_.blank() && epr.exists(epr.EPRLLAVE, to_);
}

// Without novelties it passes at once. An origin row of entity 10 and service 2 is not reported if
// the destination has entity 10 with service 1, because the entity alone is enough to drop it from
// the result.
bool CompanyChangeWindow::VERIFICAR_SEGURIDAD_SOCIAL() {
    novelties_.reset();
    if (!with_novelties_) return true;
    novelties_ = VERIFICAR_CAT_PSS(ctx, ctx.database(), date_);

    // Lenient: it finds only a row of which the destination lacks both entity and service.
    const std::string sql = words(
        " SELECT DISTINCT A.EMP_SS,A.SERVICIO FROM ESV AS A  WHERE  A.SUCURSAL = ", FNSQLFMT(from_),
        " AND ", " A.EMP_SS  NOT IN(SELECT B.EMP_SS FROM ESV AS B  ", " WHERE ",
        " B.SUCURSAL = ", FNSQLFMT(to_), ") AND  ",
        " A.SERVICIO  NOT IN(SELECT C.SERVICIO FROM ESV AS C ", " WHERE ",
        " C.SUCURSAL = ", FNSQLFMT(to_), ")");
    const auto lacking = shell::query(ctx, sql, shell::forms::standard(" WDUM "));
    if (!lacking.empty()) {
        shell::message(ctx, kFillTheParameters, "Revise TABLA ESV", ui::Icon::question);
    }
    // A failed query can also come back without rows, so an empty result counts only together with
    // a query that did not fail.
    return novelties_->complete() && !lacking.failed && lacking.empty();
}

void CompanyChangeWindow::REALIZAR_PROCESO() {
    // Begins before the checks, so that a failure in a later step, the final sync included, holds
    // back the closing text.
    const shell::FailureWatch failures;
    // Kept in a variable so that the social security check runs, and shows its own message, even
    // when fields are missing.
    const bool filled = filled_in();
    if (!VERIFICAR_SEGURIDAD_SOCIAL() || !filled) {
        shell::refuse(ctx, shell::kFillTheFields, "Revise", ui::Icon::question);
        control(kFirstEmployee).focus();
        return;
    }
    // Without the list, an employee would change company and leave his rows behind.
    if (!QTB) CARGAR_TABLAS_DIVISION();
    if (!QTB) return;

    show("", 0);
    log.begin(words("Para El Proceso de Sustitucion Patronal - Rqau:WinSustPtrTRC ", log.today(),
                    " Depuracion? ", glo.INDDEPURA));
    log.header(words("        Parametros LOC:CHGNOMINA ", changes_payroll_, " LOC:GENNVS ",
                     with_novelties_, " GLO:SOLACU ", glo.SOLACU));
    // The list can be dereferenced because of the check above. The progress callback holds a bare
    // `this`, which is enough since the process is called directly from this method.
    const CompanyChange change{.from = from_,
                               .to = to_,
                               .first = glo.E_D,
                               .last = glo.E_H,
                               .date = date_,
                               .QTB = *QTB,
                               .novelties = novelties_,
                               .changes_payroll = changes_payroll_ == 1,
                               .only_accumulated = glo.SOLACU != 0,
                               .debug = debug_ != 0,
                               .show = std::bind_front(&CompanyChangeWindow::show, this)};
    // A false result leaves by cancel(), without the sync or the closing text.
    if (!PROCESAR_EMPLEADOS_TRC(ctx, change)) return cancel();
    log.show();
    // The word of success waits until what it tells of is on disk.
    shell::attempt(ctx, {}, [this] { ctx.session().sync(); });
    // FINALIZAR_PROCESO runs in either case; only the word of success depends on there being no
    // failure.
    if (!failures.any()) show(" fin proceso ", 0);
    FINALIZAR_PROCESO();
}

void CompanyChangeWindow::show(std::string_view status, int percent) {
    status_ = status;
    progress_ = percent;
    // The process runs inside the button's own call, so the new status is drawn here and not left
    // until that call returns.
    shell::redraw(ctx);
}

}  // namespace
}  // namespace substitution

namespace Rqau {

void WinSustPtrTRC(Context& ctx) {
    substitution::CompanyChangeWindow(ctx).run();
}

}  // namespace Rqau
}  // namespace rqau
