// Tnau:BrwAcuEmp, the manual correction of accumulated totals: the employees, and under them the
// totals of the one highlighted.
#include "module/accumulated/called_windows.h"
#include "module/shell/form_frame.h"
#include "suite/browse/browse.h"
#include "suite/liquidation/sql_text.h"
#include "suite/liquidation/visibility.h"
#include "suite/lookups/lookups.h"
#include "suite/tables/tables.h"

namespace rqau {
namespace accumulated {
namespace {

// Lists the employees and, beneath them, the accumulated totals of the highlighted one, which are
// edited through FrmACUEMP and can be narrowed to a year, a month or a period. BUSCAR_PERIODO
// drives the search: it empties the three search texts, asks for the level, lets
// SELECCIONAR_PERIODO fill the texts from a chosen calendar period and has FILTRAR_ACUMULADOS turn
// them into an SQL condition. The employee, payroll and calendar buffers are shared by these
// steps, so the payroll has to be in nom before the period window opens.
constexpr db::Key kByPeriod{.columns = "EMPLEADO, ANO, MES, PERIODO, CONCEPTO"};

// In the order of the search menu.
enum class SearchLevel { year, month, period };

// This setup names no update buttons or form, so employees are only browsed here. Each of the
// three orders has its own tab and locator.
browse::Setup employee_list() {
    return {.list = "?Browse:1",
            .columns = {{"EMPLEADO", "Empleado", "@s12"},
                        {browse::employee_name(), "Nombre", "@s30"},
                        {"F_ANTIGUEDAD", "Antigüedad", "@d6.", "Fechas"},
                        {"F_INGRESO", "Ingreso", "@d6.", "Fechas"},
                        {"ESTADO", "Estado", "@s1"},
                        {"DOCTO_IDENT", "Documento de Identidad", "@s12"},
                        {"TIPO_NOM", "Tipo", "@s2", "Nomina"},
                        {"CLASE_NOM", "Clase de Nómina", "@s2", "Nomina"},
                        {"DIVISION", "Division", "@s20", "", 10},
                        {"CCOSTO", "Centro de Costo", "@s20", "", 10}},
            .tabs = "?CurrentTab",
            .orders = {{dat::EMP::EMPLLAVE,
                        "?Tab:1",
                        "Por Empleado",
                        {"?EMP:EMPLEADO", "Empleado :", "@s12"}},
                       {dat::EMP::EMPLLAVE5,
                        "?Tab:2",
                        "Por Apellido",
                        {"?EMP:APELLIDO", "Apellido :", "@s25"}},
                       {dat::EMP::EMPLLAVE7,
                        "?Tab3",
                        "Por Documento",
                        {"?EMP:DOCTO_IDENT", "Documento de Identidad :", "@s12"}}},
            .rights = {{.locators = 2}}};
}

// The form comes in as a callback because opening it needs the employee list, which this function
// does not know. The order by period has an empty locator; the search entries in the window do
// that work instead.
browse::Setup total_list(std::function<bool(Request)> form) {
    return {.list = "?List",
            .columns = {{"ANO", "Ano", "@s4", "Periodo"},
                        {"MES", "Mes", "@s2", "Periodo"},
                        {"PERIODO", "Periodo", "@s2", "Periodo"},
                        {"CONCEPTO", "Concepto", "@s4", "Concepto"},
                        {browse::Joined{"CPT", "DESCRIPCION", "CONCEPTO"}, "Descripcion", "@s30",
                         "Concepto"},
                        {"HORAS", "Horas", "@n-9.2"},
                        {"VALOR", "Valor", "@n-16.2"},
                        {"VALORMND", "Otra Moneda", "@n-16.2"},
                        {"TIPO_NOM", "Tipo", "@s2", "Nomina"},
                        {"CLASE_NOM", "Clase", "@s2", "Nomina"},
                        {"F_P", "Fecha Liquidación", "@d6."},
                        {"DIVISION", "Division", "@s20", "", 10},
                        {"CCOSTO", "Centro de Costo", "@s20", "", 10},
                        {"EMPLEADO", "Empleado", "@s20", "", 12},
                        {"CNSACU", "CNSACU", "@n-14"}},
            .tabs = "?Sheet2",
            .orders = {{kByPeriod, "?Tab4", "Acumulados por Periodo", {}, "CONCEPTO"},
                       {dat::ACU::ACULLAVE,
                        "?Tab5",
                        "Acumulados Por Concepto",
                        {"?ACU:CONCEPTO", "Concepto:", "@s4"}}},
            .updates = {"?Insert", "?Change", "?Delete", std::move(form)},
            .rights = {{.locators = 1, .buttons = 3}}};
}

class AccumulatedByEmployee : public shell::Procedure {
public:
    explicit AccumulatedByEmployee(Context& context) : Procedure(context, "Tnau:brwAcuEmp") {
        // CPT is named here because the totals take the concept's description from it by a join,
        // while no member refers to it.
        uses<dat::CPT>();
    }

private:
    ui::Window definition() override {
        using namespace ui;
        // The three entries are read-only: they show what the last search chose and change only
        // through the button.
        const Field search{
            "Buscar Periodo :", Entry{"?LOC:ANO", year_, "@s4"}.read_only().configurable(1),
            Entry{"?LOC:MES", month_, "@s2"}.read_only().configurable(1),
            Entry{"?LOC:PRD", period_, "@s2"}.read_only().configurable(1),
            Lookup{"?Button6", [this] { BUSCAR_PERIODO(); }}.configurable(1)};
        return {"Acumulados por Empleado",
                employees_.tabs(),
                employees_.list().lines(6),
                totals_.tabs({search}),
                totals_.list().lines(8),
                totals_.buttons()
                    .add(Cancel{"?Close", "Salir"}.configurable())
                    .add(shell::help_button(ctx, key()).configurable())};
    }

    void prepare() override {
        employees_.filter(employee_restriction(ctx, "EMP"));
        // Ties the lists together by EMPLEADO, so moving the highlight above changes the totals
        // below. Only the totals receive the caller's request.
        totals_.follow(employees_, {"EMPLEADO"});
        employees_.attach(window());
        totals_.attach(window(), request());
    }

    // The employee is read afresh: the form gives the row his present payroll.
    bool edit_total(Request request) {
        // If the employee cannot be read, the form is not opened and the list gets false back.
        return employees_.fetch() && call(Tnau::FrmACUEMP, request);
    }

    void BUSCAR_PERIODO() {
        // Emptied first because SELECCIONAR_PERIODO fills only the parts its level needs;
        // otherwise a search by year would still show the month of an earlier search.
        year_ = month_ = period_ = "";
        const auto item = ctx.desktop().popup({"1-.Año", "2-.Año Mes", "3-.Periodo"});
        if (!item) return;
        // The cast needs the menu items and the enumerators in the same order, so a new level has
        // to be added at the same place in both.
        const auto level = static_cast<SearchLevel>(*item);
        SELECCIONAR_PERIODO(level);
        FILTRAR_ACUMULADOS(level);
    }

    // Not through call(): a user who may only look may search too.
    void SELECCIONAR_PERIODO(SearchLevel level) {
        // Either way nom ends up with the employee's payroll codes, even when the payroll itself
        // is not on file.
        if (!nom.fetch(nom.NOMLLAVE, emp.TIPO_NOM, emp.CLASE_NOM)) {
            nom.TIPO_NOM = emp.TIPO_NOM;
            nom.CLASE_NOM = emp.CLASE_NOM;
        }
        // Has to be set by hand before the window opens, since call() is not there to pass the
        // request.
        ctx.GLOBALREQUEST = Request::select;
        if (!NOM::SLCCPRN(ctx)) return;
        year_ = cpr.ANO;
        // The comparison depends on the enumerators running from coarse to fine. If period 02 of
        // month 03 in 2024 is picked at month level, the year becomes 2024, the month 03 and the
        // period stays blank.
        if (level >= SearchLevel::month) month_ = cpr.MES;
        if (level == SearchLevel::period) period_ = cpr.PERIODO;
    }

    // The filter names no employee, so it holds for whoever is highlighted next.
    void FILTRAR_ACUMULADOS(SearchLevel level) {
        // Built by the same level tests as the texts, so a part left blank on purpose never
        // becomes a condition. Values enter the SQL text only through FNSQLFMT.
        std::string condition = " ANO = " + FNSQLFMT(year_);
        if (level >= SearchLevel::month) condition += " AND  MES = " + FNSQLFMT(month_);
        if (level == SearchLevel::period) condition += " AND  PERIODO = " + FNSQLFMT(period_);
        // A blank year means that no period was chosen; the totals then get no condition on the
        // period.
        totals_.filter(year_.blank() ? "" : condition);
    }

    db::Table<dat::EMP>& emp = use<dat::EMP>();
    db::Table<dat::NOM>& nom = use<dat::NOM>();
    db::Table<dat::CPR>& cpr = use<dat::CPR>();
    // Has to stay below emp: members are initialised in the order of their declaration, and this
    // one uses that reference.
    browse::Browse employees_{ctx, emp, employee_list()};
    browse::Browse totals_{ctx, use<dat::ACU>(),
                           total_list([this](Request request) { return edit_total(request); })};
    Text<4> year_;
    Text<2> month_;
    Text<2> period_;
};

}  // namespace
}  // namespace accumulated

namespace Tnau {
void BrwAcuEmp(Context& ctx) {
    accumulated::AccumulatedByEmployee(ctx).run();
}
}  // namespace Tnau
}  // namespace rqau
