// Tnau:WinAuCAT: gathers the parameters of an increase by category, and runs it.
#include "module/increases/engine_window.h"
#include "module/increases/engines.h"
#include "suite/liquidation/parameters.h"
#include "suite/liquidation/user_variables.h"
#include "suite/lookups/lookups.h"
#include "suite/unattended_usage.h"

namespace rqau {
namespace increases {
namespace {

// The 178 characters of an unattended run.
PackedRecord parameter_record(Glo& glo, Text<2>& motive) {
    using namespace packed;
    // The string is read by position, so the order and widths of these fields are what a caller
    // must follow; changing either shifts the rest. The motive has its own argument because it is
    // handed to take_motive afterwards. Union relations and adjustment options are not in the
    // record and are taken from glo.
    return {digits("IN:F_D", glo.F_D, 8),        text("IN:COD_MOTIVO", motive),
            text("IN:DESDE", glo.DESDE),         text("IN:HASTA", glo.HASTA),
            text("IN:OFI_D", glo.OFI_D),         text("IN:OFI_H", glo.OFI_H),
            text("IN:TBGENCAT", glo.TBGENCAT),   text("IN:TBGENNIV", glo.TBGENNIV),
            text("IN:GENVARMAX", glo.GENVARMAX), text("IN:GENVARMIN", glo.GENVARMIN),
            text("IN:GENVARPRC", glo.GENVARPRC), text("IN:GENVARTPPRC", glo.GENVARTPPRC)};
}

// The window holds longer codes than the keys of the generic tables.
using TableKey = decltype(dat::PLT::TABLA);

// A variable of a generic table. The lookup of a table's first variable chooses the table too.
struct TableVariable {
    // Both members refer to fields of glo, so a lookup that assigns to them changes the run's
    // parameters directly, and copies of this struct still point to the same fields.
    TextBase& table;
    TextBase& variable;
    bool chooses_table = false;
};

// Serves two ways in. The window fills glo through its entries and lookups, while an unattended
// run unpacks parameter_ into the same fields. Both end in VALIDAR_PARAMETROS, which alone decides
// whether OAUM_CAT is called.
class CategoryWindow : public EngineWindow {
public:
    CategoryWindow(Context& context, std::string_view parameter)
        : EngineWindow(context, "Tnau:WinAuCat"), parameter_(parameter) {}

private:
    ui::Window definition() override;
    ui::Node variable_entry(std::string_view prompt, const std::string& name, TableVariable field,
                            std::string_view button);
    ui::Node category_entry(std::string_view prompt, std::string_view name, TextBase& category,
                            std::string_view button);
    void prepare() override;

    bool exists(const TableVariable& field);
    bool choose_variable(const TableVariable& field, const std::string& entry);
    bool choose_category(TextBase& category);

    void run_unattended() override { LEER_PARAMETROS_WEB(); }
    void LEER_PARAMETROS_WEB();
    void VALIDAR_PARAMETROS();
    std::string_view objection();

    // An owned copy, so the text is still there when run() gets to unpacking it, whatever becomes
    // of the argument.
    std::string parameter_;
    // The maximum and minimum share one table field, as do the amount and its type. Choosing a
    // table through the first of a pair therefore changes it for the second as well.
    const TableVariable maximum_{glo.TBGENCAT, glo.GENVARMAX, true};
    const TableVariable minimum_{glo.TBGENCAT, glo.GENVARMIN};
    const TableVariable amount_{glo.TBGENNIV, glo.GENVARPRC, true};
    const TableVariable type_{glo.TBGENNIV, glo.GENVARTPPRC};
    db::Table<dat::PLT>& plt = use<dat::PLT>();
    db::Table<dat::PLX>& plx = use<dat::PLX>();
    db::Table<dat::WAD>& wad = use<dat::WAD>();
};

// ---- The window

ui::Window CategoryWindow::definition() {
    using namespace ui;
    return {"Aumento Salarial por Categorias",
            date_entry(*this, "Fecha Aumento :", "?glo:f_d", glo.F_D, "?Button8").configurable(),
            motive_entry(),
            Row{Group{"Variables de Categorias",
                      Field{"Tabla :", Entry{"?glo:tbgencat", glo.TBGENCAT, "@s12"}.configurable()},
                      variable_entry("Maximo :", "?glo:genvarmax", maximum_, "?Button9"),
                      variable_entry("Minimo :", "?glo:genvarmin", minimum_, "?Button10")},
                Group{"Variables de % De Aumento",
                      Field{"Tabla :", Entry{"?glo:tbgenNiv", glo.TBGENNIV, "@s12"}.configurable()},
                      variable_entry("Variable % :", "?glo:genvarprc", amount_, "?Button13"),
                      variable_entry("Tipo :", "?glo:genvartpprc", type_, "?Button14")}},
            conditions({Row{category_entry("Categoria :", "?glo:desde", glo.DESDE, "?Button11"),
                            category_entry("", "?glo:hasta", glo.HASTA, "?Button12")},
                        oficio_range({"?CallLookup:4"}, {"?CallLookup:5"}),
                        union_range({"?CallLookup"}, {"?CallLookup:3"})}),
            adjustment_options(),
            Check{"?GLO:ACT_OFICIOS", glo.ACT_OFICIOS, "Actualizar Oficios"},
            run_controls([this] {
                VALIDAR_PARAMETROS();
                FINALIZAR_PROCESO();  // after a refusal too
            })};
}

ui::Node CategoryWindow::variable_entry(std::string_view prompt, const std::string& name,
                                        TableVariable field, std::string_view button) {
    using namespace ui;
    // The field is captured by value because the check is called after this method has returned.
    // Its references lead to glo, which outlives the call.
    const auto known = [this, field] {
        return exists(field) &&
               (!field.chooses_table || plt.exists(plt.PLTLLAVE, TableKey(field.table)));
    };
    return Field{prompt, Entry{name, field.variable, "@s20"}.configurable(),
                 Lookup{button, [this, field, name] { return choose_variable(field, name); }}
                     .checks(known)
                     .configurable()};
}

ui::Node CategoryWindow::category_entry(std::string_view prompt, std::string_view name,
                                        TextBase& category, std::string_view button) {
    using namespace ui;
    // It takes the stored spelling. A server that ignores case finds "b", and the engine would
    // then take every category in capitals to lie below it.
    const auto known = [this, &category] {
        // A successful fetch leaves the row in wad, and the stored spelling is taken from there.
        // When nothing is found, the typed category stays as it was.
        if (!wad.fetch(wad.WADLLAVE, TableKey(glo.TBGENCAT), category)) return false;
        category = wad.VALOR;
        return true;
    };
    return Field{prompt, Entry{name, category, "@s16"}.configurable(),
                 Lookup{button, [this, &category] { return choose_category(category); }}
                     .checks(known)
                     .configurable()};
}

void CategoryWindow::prepare() {
    const auto setting = [this](std::string_view name, std::string_view description,
                                std::string_view otherwise) {
        return LEERVSV(ctx, name, 0, description, "Alfanumerica", otherwise);
    };
    reset_adjustment();
    // The name of each table is looked up with VERTGE first, and the user variable is consulted
    // only when that gives a blank. The names of the four variables come straight from the user
    // variables.
    glo.TBGENCAT = VERTGE(ctx, "Tge:OfiTabla1");
    if (glo.TBGENCAT.blank()) {
        glo.TBGENCAT =
            setting("tnau:AuCatCategorias", "Categorias para aumentos Salariales", "Tgcat");
    }
    glo.TBGENNIV = VERTGE(ctx, "Tge:OfiTabla2");
    if (glo.TBGENNIV.blank()) {
        glo.TBGENNIV = setting("tnau:AuCatAumentos", "Niveles para aumentos Salariales", "Tgcat");
    }
    glo.GENVARMIN =
        setting("tnau:AuCatMinimo", "Variable para Minimos para aumentos Salariales", "Minimo");
    glo.GENVARMAX =
        setting("tnau:AuCatMaximo", "Variable para Maximo para aumentos Salariales", "Maximo");
    glo.GENVARPRC =
        setting("tnau:AuCatporcentaje", "Variable para porcentaje de Aumentos", "Prc_Aumento");
    glo.GENVARTPPRC = setting("tnau:AuCattipo", "Variable para Tipo de Aumento", "Tipo_Aumento");
}

// ---- The generic tables

bool CategoryWindow::exists(const TableVariable& field) {
    // The table code is cut to the width of the key before the search, so a longer code typed in
    // the window is found by its leading characters.
    return plx.exists(plx.PLXLLAVE1, TableKey(field.table), field.variable);
}

bool CategoryWindow::choose_variable(const TableVariable& field, const std::string& entry) {
    glo.TIPOPLT = "Tabla Generica";
    // The records are loaded with the current choice before the browse opens, and the chosen row
    // is read back from the same records.
    plt.TABLA = plx.TABLA = field.table;
    plx.VARIABLE_ = field.variable;
    // Leaving the browse without a choice returns before any parameter is changed.
    if (!TPOL::BRWPLT(ctx)) return false;

    field.variable = plx.VARIABLE_;
    if (field.chooses_table) field.table = plt.TABLA;
    // A second variable must belong to the table already chosen. If the table is "A" and the row
    // picked is from "B", the table stays "A", the focus goes back to the entry and the lookup
    // counts as failed. Both codes are compared at key width, so a longer one in the window still
    // matches.
    if (field.chooses_table || plx.TABLA == TableKey(field.table)) return true;
    control(entry).focus();
    return false;
}

bool CategoryWindow::choose_category(TextBase& category) {
    // The browse starts from the table of categories in use, and only the value is taken back, so
    // this lookup cannot change the table.
    plt.TABLA = wad.TABLA = glo.TBGENCAT;
    wad.VALOR = category;
    if (!COMUN::SLCWAD(ctx)) return false;
    category = wad.VALOR;
    return true;
}

// ---- The run

void CategoryWindow::LEER_PARAMETROS_WEB() {
    Text<2> motive;
    // Unpacking writes through the references in the record, straight into glo and motive. It must
    // come before take_motive and the validation, which use those values.
    parameter_record(glo, motive).unpack(parameter_);
    take_motive(motive);
    VALIDAR_PARAMETROS();
}

void CategoryWindow::VALIDAR_PARAMETROS() {
    // A refusal returns here, so the engine is not started and TREG keeps its value.
    if (const std::string_view text = objection(); !text.empty()) return refuse(text);
    OAUM_CAT(ctx);
    glo.TREG = 0;
}

// Of several, the first below is the one told.
std::string_view CategoryWindow::objection() {
    constexpr std::string_view kCheckIncreases = "Revise Variables de Aumentos";
    // The lookups of the window make similar checks, but an unattended run does not pass through
    // them, so everything is checked again here.
    if (!exists(amount_) || !exists(type_)) return kCheckIncreases;
    if (!exists(maximum_) || !exists(minimum_)) return "Revise Variables de categorias";
    // Amount and type are read from the same row of the levels table. With one variable for both,
    // a single cell would have to serve as the number and as its kind.
    if (glo.GENVARPRC == glo.GENVARTPPRC) return kCheckIncreases;
    // One text answers for two cases: the same table for categories and levels, or the same
    // variable for maximum and minimum.
    if (glo.TBGENCAT == glo.TBGENNIV || glo.GENVARMAX == glo.GENVARMIN) {
        return "Tablas de categorias y Aumentos no pueden ser Iguales";
    }
    // The union relations are left out on purpose of the required fields: with both blank, the
    // engine's range selects the employees who have none.
    const bool complete =
        filled({glo.DESDE, glo.HASTA, glo.OFI_D, glo.OFI_H, glo.TBGENCAT, glo.TBGENNIV,
                glo.GENVARMAX, glo.GENVARMIN, glo.GENVARPRC, glo.GENVARTPPRC});
    return complete ? "" : shell::kFillTheFields;
}

}  // namespace
}  // namespace increases

namespace Tnau {

void WinAuCAT(Context& ctx, std::string_view parameter) {
    increases::CategoryWindow(ctx, parameter).run();
}

UnattendedUsage WinAuCAT_usage() {
    // Holds a Glo of its own, so the record can be described without the Context of a run.
    struct Parameters {
        Glo glo;
        Text<2> motive;
        // The description is built from the same function that unpacks a real run, so the two
        // layouts cannot drift apart.
        PackedRecord record() { return increases::parameter_record(glo, motive); }
    };
    // The first list explains values taken from glo, outside the string. The names in the second
    // must match those given in parameter_record, so a field added there needs its text here.
    return UnattendedUsage::of<Parameters>(
        "Aumento salarial por categorías",
        {{"GLO:REL_SND_D", "primera relación sindical"},
         {"GLO:REL_SND_H", "última; con ambas en blanco, solo los empleados que no tienen"},
         {"GLO:TIPO_AJUSTE", "Mi sube al mínimo, Ma limita al máximo"},
         {"GLO:VRF_TOP", "D: el tope se aplica después del aumento; si no, antes"},
         {"GLO:ACT_OFICIOS", "1: actualiza la escala salarial de los oficios"}},
        {{"IN:F_D", "fecha del aumento"},
         {"IN:COD_MOTIVO", "motivo del aumento"},
         {"IN:DESDE", "primera categoría"},
         {"IN:HASTA", "última categoría"},
         {"IN:OFI_D", "primer oficio"},
         {"IN:OFI_H", "último oficio"},
         {"IN:TBGENCAT", "tabla genérica de las categorías"},
         {"IN:TBGENNIV", "tabla genérica de los niveles"},
         {"IN:GENVARMAX", "variable del salario máximo de la categoría"},
         {"IN:GENVARMIN", "variable de su salario mínimo"},
         {"IN:GENVARPRC", "variable del aumento del nivel"},
         {"IN:GENVARTPPRC", "variable de su tipo de aumento"}});
}

}  // namespace Tnau
}  // namespace rqau
