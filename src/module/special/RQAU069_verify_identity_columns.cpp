// Rqau:VerificaIdentity: lists the int columns that the database numbers, and has them verified.
#include "module/special/employee_range_window.h"
#include "platform/values/words.h"
#include "suite/liquidation/identity.h"
#include "suite/unattended_usage.h"

namespace rqau {
namespace special {
namespace {

// 56 is the catalog's number for int.
constexpr std::string_view kIdentityColumns =
    "SELECT SO.NAME,SC.NAME FROM sys.identity_columns SC,sys.SYSOBJECTS SO WHERE  SO.ID = "
    "SC.OBJECT_ID AND  SC.user_type_id = 56 ORDER BY SO.NAME";
constexpr std::string_view kProcess = "Verificacion de Identity  - Rqau:VerificaIdentity ";

struct IdentityColumn {
    Text<1> MARCA;
    Text<32> TABLA;
    Text<32> CAMPO;

    bool marked() const { return MARCA == "1"; }
};

enum class Columns { marked, all };

class VerifyIdentityColumns : public EmployeeRangeWindow {
public:
    VerifyIdentityColumns(Context& context, std::string_view parameter)
        : EmployeeRangeWindow(context, "Rqau:VerificaIdentity", parameter) {}

private:
    ui::Window definition() override;
    void before_window() override {
        read_debug_switch("Visualizacion de Verificacion de Identity");
    }
    void prepare() override;
    void run_unattended() override;

    void load_columns();
    void unmark();
    void invert_marks();
    void verify(Columns wanted);
    void hand_over(Columns wanted);

    std::vector<IdentityColumn> LQTABLAS;
};

ui::Window VerifyIdentityColumns::definition() {
    using namespace ui;
    const auto cells = [](const IdentityColumn& c) { return Cells{c.MARCA, c.TABLA, c.CAMPO}; };
    return {
        "Verificacion de Identity",
        Tabs{"?Sheet",
             Tab{"?Parametros", "Parametros",
                 Row{debug_check(), Label{"===> Rqau:VerificaIdentity"}},
                 List{"?List",
                      LQTABLAS,
                      cells,
                      {{"Procesar", "@s1"}, {"Tabla", "@s32"}, {"Campo", "@s32"}}},
                 Buttons{Button{"?Button4", "Desmarcar", [this] { unmark(); }}.configurable(),
                         Button{"?Button5", "Invertir Marcas", [this] { invert_marks(); }}
                             .configurable(),
                         Stretch{}}}},
        status_lines(),
        Buttons{
            Button{"?OkButton", "Verifica Marcados", [this] { verify(Columns::marked); }}
                .configurable(),
            Button{"?Button3", "Verifica Todos", [this] { verify(Columns::all); }}.configurable(),
            Cancel{"?Close", "Salir"}.configurable()}};
}

void VerifyIdentityColumns::prepare() {
    load_columns();
    clear_range();
}

void VerifyIdentityColumns::run_unattended() {
    take_record();
    load_columns();
    verify(Columns::all);
}

void VerifyIdentityColumns::load_columns() {
    const auto errors = shell::forms::ERROR_SQL_PROCESO(shell::kIdentityErrors);
    for (const db::Row& row : shell::query(ctx, kIdentityColumns, errors)) {
        const IdentityColumn column{.TABLA = row[0].text(), .CAMPO = row[1].text()};
        if (length(column.TABLA) <= kLongestTableName) LQTABLAS.push_back(column);
    }
}

void VerifyIdentityColumns::unmark() {
    for (IdentityColumn& column : LQTABLAS) column.MARCA = "0";
}

void VerifyIdentityColumns::invert_marks() {
    for (IdentityColumn& column : LQTABLAS) column.MARCA = column.marked() ? "0" : "1";
}

void VerifyIdentityColumns::verify(Columns wanted) {
    if (LQTABLAS.empty()) {
        shell::refuse(ctx, "REVISE PARAMETROS  ", " records(LQTABLAS) 0", ui::Icon::stop,
                      " REVISE PARAMETROS records(LQTABLAS) 0");
        if (!ctx.unattended()) control(kDebugCheck).focus();
        return;
    }
    log.begin(words("Para El Proceso ", kProcess, log.today()));
    run_logged([&] { hand_over(wanted); });
}

void VerifyIdentityColumns::hand_over(Columns wanted) {
    bool any = false;
    for (const IdentityColumn& column : LQTABLAS) {
        if (wanted == Columns::marked && !column.marked()) continue;
        any = true;
        O_VERIF_IDENT(ctx, column.TABLA, column.CAMPO, log.debug);
    }
    if (!any) log.line(words("No se proceso ninguno para la ", kProcess));
}

}  // namespace
}  // namespace special

namespace Rqau {

void VerificaIdentity(Context& ctx, std::string_view parameter) {
    special::VerifyIdentityColumns(ctx, parameter).run();
}

UnattendedUsage VerificaIdentity_usage() {
    constexpr const char* kUnused = "no influye: siempre se verifican todas las columnas";
    return UnattendedUsage::of<special::EmployeeRangeRecord>(
        "Verificación de las columnas que numera la base de datos", {},
        {{"IN:CHGALL", kUnused}, {"IN:E_D", kUnused}, {"IN:E_H", kUnused}});
}

}  // namespace Rqau
}  // namespace rqau
