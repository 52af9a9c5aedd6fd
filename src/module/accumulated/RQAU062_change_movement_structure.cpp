// Rqau:WinChgMLQ gives new structure values (cost centre, area, oficio...) to all the movements of
// one employee in one period, with a single UPDATE that the user reads first.
#include <fmt/core.h>

#include <map>
#include <utility>

#include "module/accumulated/called_windows.h"
#include "module/increases/criteria.h"
#include "module/shell/procedure_frame.h"
#include "module/shell/remembered.h"
#include "suite/liquidation/sql_text.h"
#include "suite/liquidation/structure.h"
#include "suite/liquidation/visibility.h"
#include "suite/lookups/lookups.h"
#include "suite/tables/tables.h"

namespace rqau {
namespace accumulated {
namespace {

// Controls reached from more than one place, spelt as their rights are stored.
constexpr std::string_view kStructures = "?List1";
// CARGAR_MOVIMIENTOS() hides and shows these two buttons, which is how the window keeps a value
// from being assigned or confirmed without movements listed.
constexpr std::string_view kAssignButton = "?Button5";
constexpr std::string_view kConfirmButton = "?Button4";

// A row of LQMV: a movement as the window lists it.
struct Movement {
    std::string CONCEPTO;
    std::string DESCRIPCION;
    double HORAS = 0;
    double VDB = 0;  // the value of an earning...
    double VCR = 0;  // ...or of anything else
};

// TPMV chooses the table, and table() carries that choice into the criteria, the list, the UPDATE
// and the messages. CREAR_ESTRUCTURA() starts afresh, CARGAR_MOVIMIENTOS() lists the movements
// once the key is complete, assign_value() edits a row of GLO:QCL, and ACTUALIZAR_MOVIMIENTOS()
// writes the values. The list and the UPDATE both take their WHERE from movement_condition(), and
// must go on doing so for the user to see the rows that will change.
class ChangeMovementStructure : public shell::Procedure {
public:
    explicit ChangeMovementStructure(Context& context) : Procedure(context, "Rqau:WinChgMLQ") {
        // All three are declared because the one to use is known only when the user picks the
        // type. They are reached through SQL text, so they have no member here.
        uses<dat::ACU, dat::MLQ, dat::NVN>();
    }

private:
    ui::Window definition() override;
    ui::Node payroll_field();
    ui::Node period_field();
    ui::Node movement_list();
    void prepare() override { CREAR_ESTRUCTURA(); }

    void CREAR_ESTRUCTURA();
    void take_employee();
    void CARGAR_MOVIMIENTOS();
    void assign_value();
    void ACTUALIZAR_MOVIMIENTOS();
    int ARMAR_SET();
    bool EJECUTAR_UPDATE();

    // L gives MLQ, A gives ACU, and any other value gives NVN.
    std::string table() const { return TPMV == "L" ? "MLQ" : TPMV == "A" ? "ACU" : "NVN"; }
    shell::FailureForm failure_form() const { return shell::forms::standard(' ' + table() + ' '); }
    std::string movement_condition();

    db::Table<dat::EMP>& emp = use<dat::EMP>();
    db::Table<dat::NOM>& nom = use<dat::NOM>();
    db::Table<dat::CPR>& cpr = use<dat::CPR>();
    db::Table<dat::CPT>& cpt = use<dat::CPT>();

    Text<1> TPMV = "L";
    std::vector<Movement> LQMV;
    // Completed edits since the last reset, counting a row edited twice as two. It only decides
    // whether the confirm button shows; ARMAR_SET() decides what is written.
    int assignments_ = 0;
};

ui::Window ChangeMovementStructure::definition() {
    using namespace ui;
    const Tab structure{
        "?Tab1", "Estructura Administrativa",
        increases::criteria_list(*this, kStructures, glo.QCL, kAssignButton),
        Buttons{
            Button{kAssignButton, "Indicar Estructura", [this] { assign_value(); }}.configurable(1),
            Stretch{}}};
    return {"Cambios de Estructura Administrativa en Movimientos",
            Field{"Tipo de Movimiento",
                  Drop{"?LOC:TPMV", TPMV, "Liquidado|#L|Acumulado|#A|Novedades|#N"}.on_accept(
                      [this] { CREAR_ESTRUCTURA(); })},
            employee_entry(*this, "Empleado :", {"?GLO:E_D", glo.E_D, "@s20"}, "?CallLookup")
                .tip("Empleado Inicial")
                .then([this] { take_employee(); })
                .if_cancelled([this] { CARGAR_MOVIMIENTOS(); })
                .configurable(),
            payroll_field(),
            period_field(),
            Tabs{"?Sheet1", structure},
            Tabs{"?Sheet2", Tab{"?Tab2", "Movimiento ", movement_list()}},
            Display{"?GLO:NMBEMP", glo.NMBEMP, "@s30"},
            Progress{"?GLO:TREG", glo.TREG},
            Buttons{Button{kConfirmButton, "Confirma", [this] { ACTUALIZAR_MOVIMIENTOS(); }}
                        .configurable(1),
                    Cancel{"?Close", "Salir"}.configurable(1)}};
}

// Here the last entry of the payroll, and of the period, is the one checked.
ui::Node ChangeMovementStructure::payroll_field() {
    return coded_entry(*this, "Nomina :", {"?GLO:CLASE_NOM", glo.CLASE_NOM, "@s2"}, "?CallLookup:2",
                       {nom, nom.NOMLLAVE, NOM::SLCNOM})
        .preceded_by(ui::Entry{"?GLO:TIPO_NOM", glo.TIPO_NOM, "@s2"}.configurable())
        .before([this] { nom.TIPO_NOM = glo.TIPO_NOM; })
        .then([this] {
            // The selector may return a class from another type, so the type is taken from the row
            // found. A blank class leaves the typed type alone.
            if (!glo.CLASE_NOM.blank()) glo.TIPO_NOM = nom.TIPO_NOM;
        })
        .configurable();
}

ui::Node ChangeMovementStructure::period_field() {
    const auto prime = [this] {
        nom.TIPO_NOM = cpr.TIPO_NOM = glo.TIPO_NOM;  // the selector lists the periods of NOM's row
        nom.CLASE_NOM = cpr.CLASE_NOM = glo.CLASE_NOM;
        // The entry holds only the period code, so the year and month typed before it complete the
        // key in the buffer.
        cpr.ANO = glo.ANO;
        cpr.MES = glo.MES;
    };
    const auto take_period = [this] {
        // A period chosen from another month brings its own year and month. The list is reloaded
        // even when the period is blank, since that is what hides the buttons.
        if (!glo.PRD.blank()) {
            glo.ANO = cpr.ANO;
            glo.MES = cpr.MES;
        }
        CARGAR_MOVIMIENTOS();
    };
    return coded_entry(*this, "Periodo :", {"?GLO:PRD", glo.PRD, "@s2"}, "?CallLookup:3",
                       {cpr, cpr.CPRLLAVE, NOM::SLCCPRN})
        .preceded_by(ui::Entry{"?GLO:ANO", glo.ANO, "@s4"}.configurable(1).tip("Año"))
        .preceded_by(ui::Entry{"?GLO:MES", glo.MES, "@s2"}.configurable(1))
        .before(prime)
        .then(take_period)
        .if_cancelled([this] { CARGAR_MOVIMIENTOS(); })
        .configurable({1, 0});  // its button first
}

ui::Node ChangeMovementStructure::movement_list() {
    const auto cells = [](const Movement& row) {
        return ui::Cells{row.CONCEPTO, row.DESCRIPCION, row.HORAS, row.VDB, row.VCR};
    };
    return ui::List{"?List3",
                    LQMV,
                    cells,
                    {{"Concepto", "@s4"},
                     {"Descripcion", "@s30"},
                     {"Horas", "@n10.2"},
                     {"Devengados", "@n-18.2"},
                     {"Deducciones", "@n-18.2"}}}
        .lines(6);
}

void ChangeMovementStructure::CREAR_ESTRUCTURA() {
    // The criteria are built for one table, so a change of type drops them together with the key,
    // the list and the count of edits.
    LQMV.clear();
    glo.QCL.clear();
    glo.E_D = glo.TIPO_NOM = glo.CLASE_NOM = glo.ANO = glo.MES = glo.PRD = "";
    assignments_ = 0;

    // The flag is shared, so it is zero only while O_CREARQCL() runs and then gets its former
    // value back.
    const int saved = std::exchange(glo.ACTIVAEMPRESTRUC, 0);
    O_CREARQCL(ctx, table());
    glo.ACTIVAEMPRESTRUC = saved;
    // The key has just been blanked, so this call only hides the two buttons.
    CARGAR_MOVIMIENTOS();
}

void ChangeMovementStructure::take_employee() {
    // Proposes the employee's present payroll. Its entries stay open, so movements under another
    // payroll can still be asked for.
    glo.TIPO_NOM = emp.TIPO_NOM;
    glo.CLASE_NOM = emp.CLASE_NOM;
    CARGAR_MOVIMIENTOS();
}

void ChangeMovementStructure::CARGAR_MOVIMIENTOS() {
    // Hidden before anything else, so that leaving early on an incomplete key leaves neither
    // button on the window.
    control(kAssignButton).hide();
    control(kConfirmButton).hide();
    if (any_blank({glo.E_D, glo.TIPO_NOM, glo.CLASE_NOM, glo.ANO, glo.MES, glo.PRD})) {
        return;
    }

    LQMV.clear();
    const std::string sql = " SELECT * FROM " + table() + "  WHERE " + movement_condition();
    std::map<std::string, dat::CPT> concepts;
    for (const db::Row& row : shell::query(ctx, sql, failure_form())) {
        const std::string code = row["CONCEPTO"].text();
        // Each code is looked up in CPT once per load. A code that is not there gives an empty
        // record: no description, and a type other than 1.
        const dat::CPT& known = shell::remembered(concepts, code, [&] {
            return cpt.fetch(cpt.CPTLLAVE, code) ? cpt.record() : dat::CPT{};
        });
        // A value of 500 goes to VDB if the concept's type is 1, with 0 in VCR. With any other
        // type, or an unknown concept, VDB is 0 and VCR is 500.
        const bool earning = known.TIPO == "1";
        const double value = row["VALOR"].number();
        LQMV.push_back({code, known.DESCRIPCION.str(), row["HORAS"].number(), earning ? value : 0,
                        earning ? 0 : value});
    }
    control(kAssignButton).show(!LQMV.empty());
    // Needs rows to change and at least one completed edit. Assigning needs only the rows.
    control(kConfirmButton).show(!LQMV.empty() && assignments_ > 0);
}

// The rows that the window's fields name, as far as the user may see their employee.
std::string ChangeMovementStructure::movement_condition() {
    const std::pair<const char*, std::string_view> key[] = {
        {"EMPLEADO", glo.E_D}, {"TIPO_NOM", glo.TIPO_NOM}, {"CLASE_NOM", glo.CLASE_NOM},
        {"ANO", glo.ANO},      {"MES", glo.MES},           {"PERIODO", glo.PRD}};
    std::vector<std::string> tests;
    for (const auto& [column, value] : key) {
        // The column carries the table's name, as in MLQ.PERIODO, so the text follows the chosen
        // type.
        tests.push_back(fmt::format(" {}.{} = {}", table(), column, FNSQLFMT(value)));
    }
    // An empty text adds no test. Pushing it would leave an AND with nothing after it.
    if (std::string visible = visible_employees(ctx, table()); !visible.empty()) {
        tests.push_back(std::move(visible));
    }
    return join(tests, " AND ");
}

void ChangeMovementStructure::assign_value() {
    increases::edit_criterion(*this, kStructures, glo.QCL, Rqau::FrmQCL_M);
    // The form reports only through GLOBALRESPONSE, so it is read right after the edit, before
    // another window can change it.
    if (ctx.GLOBALRESPONSE == Response::completed) {
        ++assignments_;
    } else {
        shell::message(ctx, "Proceso Cancelado en Registro", "Registro No realizado");
    }
    // Needed after a cancelled edit too, but above all after a completed one: this is what brings
    // up the confirm button.
    CARGAR_MOVIMIENTOS();
}

void ChangeMovementStructure::ACTUALIZAR_MOVIMIENTOS() {
    // Must come first: it fills GLO:FILTRADO, which the question shows and the UPDATE sends. With
    // no columns the SET would be empty, so the process stops here.
    if (ARMAR_SET() == 0) return shell::refuse(ctx, "No ha Indicado Estrucutura", "Revise ");

    log.begin("Para El Proceso Cambios en Movimientos - Rqau:WinChgMLQ " + log.today());
    const ui::Answer answer = shell::ask(
        ctx, " Se Va a actualizar | Con el siguiente scrip | " + glo.FILTRADO + "| Continua : ? ",
        "La Tabla de Movimiento " + table(), ui::Icon::question,
        {ui::Answer::yes, ui::Answer::cancel});
    // The UPDATE is sent only after a yes. A cancel, a failure and an UPDATE that matched no row
    // all end in the same message.
    if (answer != ui::Answer::yes || !EJECUTAR_UPDATE()) {
        return shell::message(ctx, " Porceso NO Realizado ", "No continuo el proceso",
                              ui::Icon::stop);
    }
    log.show();
    FINALIZAR_PROCESO();
}

// Leaves the SET list in GLO:FILTRADO, and tells how many columns it has.
int ChangeMovementStructure::ARMAR_SET() {
    std::vector<std::string> columns;
    for (const Criterion& row : glo.QCL.rows) {
        // A blank value means that the column keeps what it has, so this window cannot blank a
        // column.
        if (row.DESDE.blank()) continue;
        // With fields A and B set to x and y, the list is "A = x,B  = y" and the count is 2. The
        // extra space has no effect on the SQL.
        columns.push_back(fmt::format("{}{}= {}", clip(row.CAMPO), columns.empty() ? " " : "  ",
                                      FNSQLFMT(row.DESDE)));
    }
    glo.ORDEN.clear();
    glo.FILTRADO = join(columns, ",");
    return static_cast<int>(columns.size());
}

// False when it failed, or when no row matched: the fields may have been edited since the list
// was loaded.
bool ChangeMovementStructure::EJECUTAR_UPDATE() {
    // From the window's first statement: the movements and the values are read there.
    const shell::FailureWatch failures;
    const std::string sql =
        " UPDATE " + table() + "  SET " + glo.FILTRADO + " WHERE " + movement_condition();
    // A statement that failed and one that changed no rows both become 0 here.
    if (shell::send(ctx, sql, failure_form()).value_or(0) == 0) return false;
    // If the watch saw a failure, the success message is left out, though the result is still true
    // because rows were changed.
    if (!failures.any()) {
        shell::message(ctx, " Se actualizo | Con el siguiente scrip | " + sql,
                       " Proceso REALIZADO ");
    }
    return true;
}

}  // namespace
}  // namespace accumulated

namespace Rqau {
void WinChgMLQ(Context& ctx) {
    accumulated::ChangeMovementStructure(ctx).run();
}
}  // namespace Rqau
}  // namespace rqau
