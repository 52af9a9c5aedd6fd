// Rqaum:TreeApp, the menu: a tree of the module's procedures, each started on a thread of its own.
#include <algorithm>
#include <cstdlib>

#include "module/shell/procedure_frame.h"
#include "platform/os/error.h"
#include "platform/os/settings.h"
#include "suite/lookups/lookups.h"
#include "suite/procedure_entry.h"
#include "suite/process.h"
#include "suite/siblings.h"

namespace rqau {
namespace {

// Names the procedure to the frame, to the lookup of rights for the help branch and to the help
// module, so the three must agree.
constexpr std::string_view kMenu = "Rqaum:TreeApp";
// Used twice: as the branch that EJECUTAR_ITEM() tests, and as the id of the top row, which has no
// "?" for is_group() to go by. The first row of kModuleItems must keep the same name.
constexpr std::string_view kModuleBranch = "Auxiliares";
constexpr std::string_view kHelpBranch = "Ayuda";

// Where RQAU.INI keeps the size that the user gave the menu.
constexpr std::string_view kSizeSection = "Menu";

// The host's request to show the menu, heeded while GLO:QVARIA is not 0.
constexpr int kRaiseMenuEvent = 0x400;

// Levels nest by order: a row's children are the rows after it with a greater level, up to the
// next one that is not deeper.
struct Item {
    int level;
    std::string_view text;
    std::string_view name;  // the procedure to launch, or a group's id
};

// The sign of a level carries no meaning here, since CONTRAER_ARBOL() works it out again before
// the menu is shown. A name that opens with "?" marks a group and launches nothing, and the others
// must be known to procedure_named().
constexpr Item kModuleItems[] = {
    {-1, "Procesos Auxiliares", "Auxiliares"},
    {2, "Extraccion de Novedades por Envio", "Tlgen:ExtraENV"},
    {2, "Retención en la Fuente", "?AuxiliaresRetencinenlaFuente"},
    {3, "Parámetros de Cálculo Períodico", "Tnau:FrmPRF"},
    {3, "Parámetros de Cálculo Semestral", "Tnau:FrmPRFs"},
    {3, "Cálculo Semestral de Retención", "Pau020"},
    {3, "Cálculo Ingresos Gravable", "Rqau:WinIngGrav"},
    {2, "Aumentos  Salariales", "?AuxiliaresAumentoSalarial"},
    {3, "Por Parámetros", "Pau0301"},
    {3, "De Archivos Texto", "Pau0302"},
    {3, "Por Oficios", "Pau030a"},
    {3, "Por Relación Sindical", "Pau030d"},
    {3, "Por Categorias", "Tnau:WinAuCAT"},
    {2, "Cálculo de Salarios Promedios", "Pau010"},
    {2, "Duplicar Agrupaciones de Empleados", "Pau110"},
    {2, "Duplicar Dias no Habiles", "Rqau:WinDupDNH"},
    {2, "Cambios de Código de Empleados", "?AuxiliaresCambiosdeCdigosdeEmpleados"},
    {3, "Individual Código a Código", "Pau0603"},
    {3, "Global (Cédula por Código)", "Pau0605"},
    {2, "Cambios de Nómina de Empleados", "Pau090"},
    {2, "Cambio de Periodicidad a una Nómina", "Pau091"},
    {2, "Moderación Primera Liquidación de Empleados", "?AuxiliaresModeracinPrimera"},
    {3, "Individual", "Pau0801"},
    {3, "Global", "Pau0802"},
    {2, "Sustitucion Patronal", "Rqau:WinSustPtr"},
    {2, "Sustitucion Patronal por Multiples Compañias", "Rqau:WinSustPtrTRC"},
    {2, "Cambios en Movimientos", "Rqau:WinChgMLQ"},
    {2, "Reconstruccion de Nros de Contrato", "Rqau:WinRContratos"},
    {2, "Cambios de Conceptos", "?AuxiliaresCambiosdeConceptos"},
    {3, "Generación Global de Equivalencias", "Tnau:CPTGlo"},
    {3, "Conceptos  Equivalentes", "Co2:BrwCEQ"},
    {3, "Proceso de Cambio", "Pau220"},
    {2, "Acumulados e Históricos", "?AuxiliaresAcumuladoseHistricos"},
    {3, "Corrección de Períodos en Acumulados", "Pau104"},
    {3, "Correción Manual de Acumulados", "Tnau:BrwAcuEmp"},
    {3, "Correción de Nóminas en Acumulados", "Tnau:WinAcuNom"},
    {2, "Liquidaciones", "?AuxiliaresLiquidaciones"},
    {3, "Corregir Bancos en Liquidación", "Tnau:CrrMlqBCO"},
    {2, "Cambiar Estado de Períodos", "Tnau:SlcCPR"},
    {2, "Cierre Períodos Por Convenio", "Rqau:WinCierreCPV"},
    {2, "Consecutivos de Nómina", "Tnau:BrwCNS"},
    {2, "Depuraciones", "?Depuraciones"},
    {3, "de Empleados", "Tnau:WinDepEmp"},
    {3, "De Históricos/Movimientos/Acumulados", "Tnau:DepAcu"},
    {2, "Procesos Especiales", "?ProcesosEspeciales"},
    {3, "Retiro Masivo", "Rqau:WinRetMas"},
    {3, "Reconstrucción del Gentiex", "Rqau:ReconstGentiext"},
    {3, "Cargar Distribución Nomina", "Rqau:WinGenDNOM"},
    {3, "Procesos por WEB", "Rqau:BrwRQWEB"},
    {3, "Verificacion de iDENTITYS", "Rqau:VerificaIdentity"},
    {3, "Probar Fecha Comercia", "Rqau:ProbO_Fcomercila"},
};

// The first row has level 2, so the help hangs under the top row of the module's branch.
// LANZAR_AYUDA() compares the other three names one by one, so a new row here needs a case there;
// the first matches none and does nothing.
constexpr Item kHelpItems[] = {
    {2, "Ayuda", "AyudasdelSistema"},
    {3, "Registro", "Hvx:BrwTHY"},
    {3, "Buscar Ayuda sobre...", "Hvx:TreeAyuda"},
    {3, "Generar Ayuda sobre...", "Hvx:GenAyuda"},
};

bool is_group(std::string_view name) {
    return name.starts_with('?') || same_text(name, kModuleBranch);
}

// The help module takes colours with red in the low byte; a list, with red in the high one.
void COLORES_ITEM(MenuRow& row) {
    row.NORMALFG = 0x000000;
    row.NORMALBG = -1;
    row.SELECTEDFG = 0xFFFFFF;
    row.SELECTEDBG = 0x2FAAFB;
}

int list_colour(int colour) {
    // A negative value such as -1 is no colour, and moving its bytes would turn it into one.
    if (colour < 0) return colour;
    // Swaps the outer bytes and keeps the middle one: 0x2FAAFB gives 0xFB0000, 0x00AA00 and
    // 0x00002F, joined as 0xFBAA2F.
    return (colour & 0xFF) << 16 | (colour & 0xFF00) | colour >> 16;
}

// The rows keep their colours in the help module's order, because GenAyuda receives them as they
// are; the change is made only on the way to the list.
ui::ListRow tree_row(const MenuRow& row) {
    return {{row.TEXTO},
            {list_colour(row.NORMALFG), list_colour(row.NORMALBG), list_colour(row.SELECTEDFG),
             list_colour(row.SELECTEDBG)}};
}

using Launch = std::function<void(Context&)>;

// Empty when this installation has no procedure of that name.
Launch procedure_named(Process& process, std::string_view name) {
    // This name and the next are served by functions of the suite, so they are settled before the
    // process's own table is searched.
    if (same_text(name, "Tlgen:ExtraENV")) {
        return [](Context& ctx) { ctx.process().siblings().EXTRAENV(ctx); };
    }
    if (same_text(name, "Co2:BrwCEQ")) return CO2::BRWCEQ;
    const ProcedureEntry* entry = process.find_procedure(name);
    if (entry == nullptr || entry->call == nullptr) return {};
    // Copies the function pointer, so the launch does not hold on to the table's entry. Procedures
    // started from here get an empty text as their argument.
    return [call = entry->call](Context& ctx) { call(ctx, ""); };
}

// Controls reached from more than one place, spelt as their rights are stored.
constexpr std::string_view kTree = "?LIST1";
constexpr std::string_view kIndex = "?LIST2";

// The tree and the index show the same QPRC, so a position in one is the same row in the other;
// searching, choosing and returning to the last procedure rely on it. prepare() fills the rows
// before anything is selected.
class Menu : public shell::Procedure {
public:
    explicit Menu(Context& context) : Procedure(context, std::string(kMenu)) {}

private:
    ui::Window definition() override;
    void prepare() override;
    void opened() override { ctx.notify_host(kMenuReady); }
    void closed() override;

    void ARMAR_ARBOL();
    void RAMA_AUXILIARES();
    void RAMA_AYUDA();
    void add_row(const Item& item, std::string_view branch, std::string_view process);
    void CONTRAER_ARBOL();
    void expand_tree();
    void return_to_last_procedure();

    void show_selected_text();
    void BUSCAR_EN_ARBOL();
    bool select_next_match();
    void choose_from_flat_list();

    void EJECUTAR_ITEM();
    void LANZAR_PROCESO(const MenuRow& row);
    void LANZAR_AYUDA(const MenuRow& row);
    void hide();
    void take_event(int code);

    ui::Control tree() { return control(kTree); }

    // The sign of LEVEL says whether a branch is closed: negative hides the deeper rows after it,
    // positive shows them. The size of the number is the depth and must survive each change of
    // sign.
    std::vector<MenuRow> QPRC;
    Text<255> find_;
    bool exact_ = false;
    bool hides_on_launch_ = false;
    // What hide() reports to the host. It goes back to 0 when a process row is chosen, so a group
    // or a refused launch reports no thread.
    int last_thread_ = 0;
    std::pair<int, int> size_;                              // as the settings had it
    const std::string last_procedure_ = kev.PROCESO.str();  // before the frame replaces it
};

// The tree opens collapsed, on its top branch, and keeps room for the first rows of a branch that
// the user opens; the index takes the rest of the screen, up to all of its rows. From then on the
// index keeps that height, and the tree takes every change of the menu's height down to its eight
// rows: below that, the index gives up the room, and takes it back first.
constexpr int kTreeLines = 8;
// Counted from both tables, so the index makes room for rows added to either.
constexpr int kIndexLines = std::ssize(kModuleItems) + std::ssize(kHelpItems);

ui::Window Menu::definition() {
    using namespace ui;
    // The tree works on LEVEL itself, the field that CONTRAER_ARBOL() and expand_tree() rewrite.
    const Node branches = Tree{kTree, QPRC, &MenuRow::LEVEL, tree_row, "Nombre del Procedimiento"}
                              .lines(kTreeLines)
                              .on_select([this] { show_selected_text(); })
                              .on_accept([this] { EJECUTAR_ITEM(); });
    const Node search = Entry{"?loc:find", find_, "@s255"}
                            .width(45)
                            .on_accept([this] { BUSCAR_EN_ARBOL(); })
                            .configurable();
    const auto text_of = [](const MenuRow& row) { return Cells{row.TEXTO}; };
    const Node index = List{kIndex, QPRC, text_of, {{.title = "Índice", .width = 50}}}
                           .lines(kIndexLines)
                           .keeps_height()
                           .on_accept([this] { choose_from_flat_list(); });
    return {"Procesos Auxiliares", branches,
            Tabs{"?SHEET1",
                 Tab{"?TAB1", "Búsqueda",
                     Field{"&Buscar :", search,
                           Check{"?LOC:EXACT", exact_, "Exactamente"}.tip("Buscar Exactamente")},
                     index}},
            Buttons{Button{"?Button7", "&Expandir Todo", [this] { expand_tree(); }}
                        .icon("list-add")
                        .configurable(),
                    Button{"?Button8", "Contraer Todo", [this] { CONTRAER_ARBOL(); }}
                        .icon("list-remove")
                        .configurable(),
                    Stretch{}, Button{"?Button4", "&Definidos Por Usuario"}.configurable(1),
                    Button{"?Button3", "", [this] { hide(); }}
                        .icon("pan-up")
                        .tip("Ocultar el menú")
                        .configurable()}};
}

void Menu::prepare() {
    try {
        const os::Settings& settings = ctx.process().INIMgr();
        size_ = {settings.get_int(kSizeSection, "Ancho"), settings.get_int(kSizeSection, "Alto")};
    } catch (const os::Error&) {
        size_ = {};  // the menu opens as its contents ask, which is no reason to keep it closed
    }
    window().size(size_.first, size_.second);
    // Both branches must be in place before the tree is collapsed, because a row is closed or not
    // according to the row after it.
    ARMAR_ARBOL();
    CONTRAER_ARBOL();
    hides_on_launch_ = kev.OCULTAARBOL == "1";
    window().status(glo.EMPRESA + " - " + kev.USUARIO);
    window().on_event([this](int code, int) { take_event(code); });
    tree().focus();
    // Comes after the collapse, since it opens the tree again when the last procedure is one of
    // the rows.
    return_to_last_procedure();
}

void Menu::closed() {
    const std::pair given(window().width(), window().height());
    // Writes nothing when the size is as it was read, or when the window gives no usable one.
    // After a failed read size_ is 0 by 0, so a real size is then written.
    if (given == size_ || given.first <= 0 || given.second <= 0) return;
    ctx.process().INIMgr().set(kSizeSection, "Ancho", std::to_string(given.first));
    ctx.process().INIMgr().set(kSizeSection, "Alto", std::to_string(given.second));
}

void Menu::ARMAR_ARBOL() {
    RAMA_AUXILIARES();
    RAMA_AYUDA();
}

// Never filtered: each procedure checks its own user.
void Menu::RAMA_AUXILIARES() {
    for (const Item& item : kModuleItems) add_row(item, kModuleBranch, "SE");
}

void Menu::RAMA_AYUDA() {
    // The help is filtered only when the setting starts with "1". Each row then needs its own
    // right, stored under its name in upper case, and that includes the row that heads the group.
    const bool filtered = LEERSPR(ctx, kev.APLICACION, kMenu).starts_with('1');
    for (const Item& item : kHelpItems) {
        if (!filtered || O_VERIFI(ctx, kev.USUARIO, kev.APLICACION, upper(item.name))) {
            add_row(item, kHelpBranch, "");
        }
    }
}

// Rows are numbered in the order they are added, from 1, so the first gets "001". The name is
// stored in upper case, which is what LANZAR_AYUDA() and return_to_last_procedure() compare with.
void Menu::add_row(const Item& item, std::string_view branch, std::string_view process) {
    QPRC.push_back({.TEXTO = std::string(item.text),
                    .LEVEL = item.level,
                    .ORDEN = format(QPRC.size() + 1, "@n03"),
                    .PROCEDIMIENTO = upper(item.name),
                    .PROCESO = std::string(process),
                    .MODULO = std::string(branch)});
    COLORES_ITEM(QPRC.back());
}

void Menu::CONTRAER_ARBOL() {
    // A row is closed when the next one is deeper. The table opens with levels 1, 2, 2, 3: the
    // first row becomes -1, the second stays 2 because its neighbour is no deeper, and the third
    // becomes -2. The last row has 0 after it and stays positive.
    for (std::size_t i = 0; i < QPRC.size(); ++i) {
        const int level = std::abs(QPRC[i].LEVEL);
        const int next = i + 1 < QPRC.size() ? std::abs(QPRC[i + 1].LEVEL) : 0;
        QPRC[i].LEVEL = next > level ? -level : level;
    }
}

void Menu::expand_tree() {
    for (MenuRow& row : QPRC) row.LEVEL = std::abs(row.LEVEL);
}

void Menu::return_to_last_procedure() {
    // A name that is not in the menu leaves the tree collapsed and the selection alone.
    const auto row = std::ranges::find(QPRC, upper(last_procedure_), &MenuRow::PROCEDIMIENTO);
    if (row == QPRC.end()) return;
    // The row may lie inside a closed branch, so the tree is opened before it is selected.
    expand_tree();
    tree().select(static_cast<int>(row - QPRC.begin()));
}

void Menu::show_selected_text() {
    find_ = QPRC.at(tree().selected()).TEXTO;
}

void Menu::BUSCAR_EN_ARBOL() {
    // Ends at a match, or when the user gives any answer but yes. The entry then shows the whole
    // text of the row found in place of what was typed.
    while (!select_next_match()) {
        const ui::Answer answer =
            shell::ask(ctx, "'" + find_ + "' not found.||Continue search from beginning?",
                       "Search results", ui::Icon::exclamation, {ui::Answer::yes, ui::Answer::no});
        if (answer != ui::Answer::yes) return;
        tree().select(0);
    }
    show_selected_text();
}

bool Menu::select_next_match() {
    const std::string sought = upper(find_);
    // Starts after the selected row, so accepting the entry again moves on to a later match
    // instead of stopping at the same one.
    for (int i = tree().selected() + 1; i < std::ssize(QPRC); ++i) {
        const std::string text = upper(QPRC[i].TEXTO);
        // Both sides are in upper case, so case does not count. Without the exact option a part of
        // the text is enough: "oficios" finds "Por Oficios".
        if (exact_ ? text == sought : contains(text, sought)) {
            tree().select(i).focus();
            return true;
        }
    }
    return false;
}

void Menu::choose_from_flat_list() {
    expand_tree();
    // The index's position is used as the tree's, which holds because both list QPRC in full and
    // in the same order.
    tree().select(control(kIndex).selected());
    show_selected_text();
    // With the exact option on, accepting a row of the index also launches it; otherwise it is
    // only selected in the tree.
    if (exact_) EJECUTAR_ITEM();
}

void Menu::EJECUTAR_ITEM() {
    const MenuRow& row = QPRC.at(tree().selected());
    row.MODULO == kModuleBranch ? LANZAR_PROCESO(row) : LANZAR_AYUDA(row);
}

void Menu::LANZAR_PROCESO(const MenuRow& row) {
    constexpr std::string_view kCounter = "TNAU";
    // Set before the test for groups, so choosing a group publishes it too.
    glo.MODULO = kCounter;
    last_thread_ = 0;
    if (is_group(row.PROCEDIMIENTO)) return;
    // Looked up on the menu's own thread, so that a missing procedure is refused here and no
    // thread is started for it.
    const Launch launch = procedure_named(ctx.process(), row.PROCEDIMIENTO);
    if (!launch) {
        return shell::refuse(ctx, "El procedimiento " + row.PROCEDIMIENTO + " no está instalado",
                             row.TEXTO);
    }
    // The launch is captured by value because the thread can outlast this call.
    last_thread_ = ctx.start([launch, kCounter](Context& started) {
        started.glo.MODULO = kCounter;  // whatever another thread has published since
        launch(started);
    });
    // Must follow the start, since hide() passes the new thread's number to the host.
    if (hides_on_launch_) hide();
}

// The first two open on threads of their own. GenAyuda runs on the menu's thread, works from the
// menu's rows, and leaves last_thread_ as it was.
void Menu::LANZAR_AYUDA(const MenuRow& row) {
    Siblings& HVX = ctx.process().siblings();
    if (row.PROCEDIMIENTO == "HVX:BRWTHY") {
        last_thread_ = ctx.start([&HVX](Context& started) { HVX.BrwTHY(started, kMenu); });
    } else if (row.PROCEDIMIENTO == "HVX:TREEAYUDA") {
        last_thread_ = ctx.start([&HVX](Context& started) { HVX.TreeAyuda(started, kMenu); });
    } else if (row.PROCEDIMIENTO == "HVX:GENAYUDA") {
        HVX.GenAyuda(ctx, kMenu, "Módulo de Procesos Auxiliares", QPRC);
    }
}

void Menu::hide() {
    window().hide();
    ctx.notify_host(kMenuHidden, last_thread_);
}

void Menu::take_event(int code) {
    // The host sets GLO:QVARIA while the menu is open, so it is read as last published.
    if (code == kShowMenuEvent ||
        (code == kRaiseMenuEvent && Context::Published(ctx.process()).glo().QVARIA != 0)) {
        window().show();
    }
}

}  // namespace

namespace Rqaum {

void TreeApp(Context& ctx) {
    Menu(ctx).run();
}

}  // namespace Rqaum
}  // namespace rqau
