/*
 * Turns the criteria by which a user selects employees into a condition and an ordering in the
 * globals, and looks up and checks the codes given as range ends. One constant table ties a
 * classification's name to its employee column and to the place of its codes. Codes wraps that
 * place and works in the shared table buffer, so a lookup or a check overwrites what the buffer
 * held. For a level of the structure, VERIFICAR_ESTRUCTURA must run before a code is chosen or
 * checked, because it sets the IND_CIA that picks the table.
 */
#include "module/increases/criteria.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "module/shell/procedure_frame.h"
#include "platform/values/words.h"
#include "suite/liquidation/sql_text.h"
#include "suite/liquidation/structure.h"
#include "suite/lookups/lookups.h"
#include "suite/tables/tables.h"

namespace rqau::increases {
namespace {

using Lookup = bool (*)(Context&);

// The table that holds the codes of a classification.
struct CodeTable {
    // When this is null, the key and the lookup are unset too: Codes::of tests this field alone
    // before it uses the other two.
    db::TableBase& (*buffer)(Context&) = nullptr;
    db::Key key;
    Lookup lookup = nullptr;
};

struct Classification {
    std::string_view name;
    std::string_view column;  // blank: not offered as a criterion
    CodeTable codes;          // none: a level of the structure
};

constexpr CodeTable kFunds{buffer_of<dat::CCF>, dat::CCF::CCFLLAVE, COMUN::BRWCCF};

constexpr Classification kClassifications[] = {
    {"Empleado", "EMP.EMPLEADO", {buffer_of<dat::EMP>, dat::EMP::EMPLLAVE, CO2::SLCEMP}},
    {"Nomina",
     "EMP.TIPO_NOM,EMP.CLASE_NOM",
     {buffer_of<dat::NOM>, dat::NOM::NOMLLAVE, NOM::SLCNOM}},
    {"Relacion Laboral",
     "EMP.REL_LABORAL",
     {buffer_of<dat::REL>, dat::REL::RELLLAVE, COMUN::BRWREL}},
    {"Relacion Sindical",
     "EMP.REL_SINDICAL",
     {buffer_of<dat::RSI>, dat::RSI::RSILLAVE, COMUN::BRWRSI}},
    {"Caja de Compensacion", "EMP.CDG_CCF", kFunds},
    {"Oficio", "EMP.OFICIO", {buffer_of<dat::OFI>, dat::OFI::OFILLAVE, COMUN::BRWOFI}},
    {"Turno", "EMP.TURNO", {buffer_of<dat::TUR>, dat::TUR::TURLLAVE, CO3::BRWTUR}},
    {"Horario", "EMP.HORARIO", {buffer_of<dat::HOR>, dat::HOR::HORLLAVE, CO3::BRWHOR}},
    {"Area", "EMP.AREA"},
    {"Depto", "EMP.DPTO"},
    {"CCosto", "EMP.CCOSTO"},
    {"Ubicacion", "EMP.UBICACION"},
    {"Grupo", "EMP.GRUPO"},
    {"Subgrupo", "EMP.SUBGRUPO"},
    {"Proyecto", "EMP.PROYECTO"},
    {"Nivel"},
    {"ClaseEmpleado"},
    {"Division"},
    {"SubDivision"},
    {"Sucursal"},
    {"Seccion"},
    // As O_CREARQCL spells them.
    {"Caja", "", kFunds},
    {"Ccosto"},
};

// Null for a name that the table lacks. accept_code and is_whole_code then let the code pass, and
// choose_code chooses nothing.
const Classification* classification_of(const Criterion& row) {
    const auto* found =
        std::ranges::find(kClassifications, clip(row.CLASIFICA), &Classification::name);
    return found == std::end(kClassifications) ? nullptr : found;
}

// A classification's table, with the fields of its buffer that make up one code.
class Codes {
public:
    static std::optional<Codes> of(Context& ctx, const Criterion& row) {
        const Classification* classification = classification_of(row);
        if (!classification) return std::nullopt;
        if (!classification->codes.buffer) return of_level(ctx, row);

        Codes codes(classification->codes.buffer(ctx), classification->codes.key,
                    classification->codes.lookup);
        // The fields follow the order of the key's parts; prime() and held() both rely on it to
        // split and rejoin a code.
        for (const auto& part : codes.key_.parts()) {
            codes.fields_.push_back(codes.table_.field(part.column));
        }
        return codes;
    }

    // A payroll's code is two characters of its type, and two of its class.
    void prime(std::string_view code) {
        // Positions count from 1: with two fields, the code 0102 puts 01 in the first and 02 in
        // the second. A single field is given the whole code.
        for (int position = 1; const ValueRef& field : fields_) {
            field.set(fields_.size() == 1 ? code : sub(code, position, 2));
            position += 2;
        }
    }
    bool exists() { return table_.fetch(key_); }
    std::string held() const {
        std::string code;
        for (const ValueRef& field : fields_) code += field.get().text();
        return code;
    }
    bool choose(Context& ctx, TextBase& code) {
        // The lookup receives nothing but the context, so the request has to be set before the
        // call. The choice is then read back from the table buffer; when the lookup returns false,
        // `code` stays as it was.
        ctx.GLOBALREQUEST = Request::select;
        if (!lookup_(ctx)) return false;
        code = held();
        return true;
    }

private:
    Codes(db::TableBase& table, const db::Key& key, Lookup lookup)
        : table_(table), key_(key), lookup_(lookup) {}

    static Codes of_level(Context& ctx, const Criterion& row) {
        ctx.glo.INDICE = row.CLASIFICA;
        // The tables spell the level as DTR does, which may be in another case than the row's name.
        std::string level = VERDTR(ctx, row.CLASIFICA);
        if (level.empty()) level = row.CLASIFICA;

        Codes codes = row.IND_CIA ? Codes(ctx.table<dat::DTX>(), dat::DTX::DTXLLAVE, WOLB0::BRWDTX)
                                  : Codes(ctx.table<dat::DTS>(), dat::DTS::DTSLLAVE, WOLB0::BRWDTS);
        // Cleared first, so that nothing of an earlier row remains. The level, and the company
        // where values are held per company, are set once here and kept out of fields_, so prime()
        // and held() deal with CODIGO alone.
        codes.table_.clear();
        codes.table_.field("INDICE").set(level);
        if (row.IND_CIA) codes.table_.field("CDGCIA").set(ctx.glo.CIAUSR);
        codes.fields_ = {codes.table_.field("CODIGO")};
        return codes;
    }

    db::TableBase& table_;
    db::Key key_;
    Lookup lookup_;
    std::vector<ValueRef> fields_;
};

}  // namespace

void CARGAR_CLASIFICACIONES(CriteriaQueue& criteria, std::string_view except) {
    criteria.clear();
    for (const Classification& classification : kClassifications) {
        // `except` must be spelt exactly as in the table; a name that matches no row leaves
        // nothing out.
        if (classification.column.empty() || classification.name == except) continue;
        criteria.add({.CLASIFICA = classification.name, .CAMPO = classification.column});
    }
}

// The priority only decides whether a row counts: conditions and columns come in the order of the
// rows. With the joiner " AND ", a first condition A and one Oficio row, FILTRADO is set to `A AND
// EMP.OFICIO  >= low AND EMP.OFICIO <= high` and ORDEN to `EMP.OFICIO`. Without such rows ORDEN is
// empty. ODRIVERPEGAR comes last, once both globals are set.
void ARMAR_FILTRO_CLASIFICACION(Context& ctx, const CriteriaQueue& criteria,
                                std::string_view joiner, std::string_view first_condition) {
    std::vector<std::string> conditions;
    std::vector<std::string> columns;
    if (!first_condition.empty()) conditions.emplace_back(first_condition);
    for (const Criterion& row : criteria.rows) {
        if (row.CNS <= 0) continue;
        const std::string& column = columns.emplace_back(clip(row.CAMPO));
        conditions.push_back(words(column, "  >= ", FNSQLFMT(row.DESDE), " AND ", column,
                                   " <= ", FNSQLFMT(row.HASTA)));
    }
    ctx.glo.FILTRADO = join(conditions, joiner);
    ctx.glo.ORDEN = join(columns, ",");
    ODRIVERPEGAR(ctx);
}

ui::Node criteria_list(shell::Procedure& procedure, std::string_view name,
                       const CriteriaQueue& criteria, std::string_view button) {
    const auto cells = [](const Criterion& row) {
        return ui::Cells{row.CNS, row.CLASIFICA, row.DESDE, row.HASTA, row.CAMPO};
    };
    // The list keeps this action after the call returns, so the button's name is copied; the
    // procedure is held by reference and must outlive the list.
    const auto press = [&procedure, button = std::string(button)] {
        procedure.control(button).press();
    };
    return ui::List{name,
                    criteria.rows,
                    cells,
                    {{"Prioridad", "@n3"},
                     {.title = "Clasificacion", .picture = "@s60", .width = 20},
                     {.title = "Desde", .picture = "@s20", .width = 12},
                     {.title = "Hasta", .picture = "@s20", .width = 12},
                     {.title = "", .picture = "@s40", .width = 30}}}
        .lines(7)
        .on_accept(press);
}

void edit_criterion(shell::Procedure& procedure, std::string_view list, CriteriaQueue& criteria,
                    const std::function<void(Context&)>& form) {
    const int selected = procedure.control(list).selected();
    if (selected < 0 || !criteria.get(selected)) return;
    form(procedure.ctx);
    // The index taken above may be out of date once the form has saved a new priority, so the
    // queue's own position is used.
    procedure.control(list).select(static_cast<int>(criteria.position));
}

void keep_ends_in_order(Criterion& row) {
    // With 20 as the lower end and a blank upper end, the upper end becomes 20 and the range
    // selects that one code.
    if (row.HASTA < row.DESDE) row.HASTA = row.DESDE;
}

bool VERIFICAR_ESTRUCTURA(Context& ctx, Criterion& row) {
    const Classification* classification = classification_of(row);
    // Only a level can be undefined: an unknown name, or a classification with a table of its own,
    // passes at once and its IND_CIA is left alone.
    if (!classification || classification->codes.buffer) return true;
    if (VERDTR(ctx, row.CLASIFICA).empty()) return false;
    // Read after VERDTR, on whose result for this level the DTR buffer depends.
    row.IND_CIA = ctx.table<dat::DTR>().IND_CIA;
    return true;
}

bool choose_code(Context& ctx, const Criterion& row, TextBase& code) {
    std::optional<Codes> codes = Codes::of(ctx, row);
    if (!codes) return false;
    codes->prime(code);
    return codes->choose(ctx, code);
}

// A code that is found stays as typed. For a missing one the user's choice in the lookup replaces
// `code`, so the caller's field may have changed when this returns true.
bool accept_code(Context& ctx, const Criterion& row, TextBase& code) {
    std::optional<Codes> codes = Codes::of(ctx, row);
    if (!codes || code.blank()) return true;
    codes->prime(code);
    bool found = false;
    const shell::Status read = shell::attempt(ctx, {}, [&] { found = codes->exists(); });
    if (found) return true;
    // A refused read says nothing of the code: it is not taken, and no lookup offers another.
    return read && choose_code(ctx, row, code);
}

bool is_whole_code(Context& ctx, const Criterion& row, const TextBase& code) {
    std::optional<Codes> codes = Codes::of(ctx, row);
    if (!codes || code.blank()) return true;
    codes->prime(code);
    // For a payroll, 01025 is split into 01 and 02 and held() gives 0102, which differs, so the
    // code fails without a read. The comparison comes before the fetch, while the buffer still
    // holds only what prime() put there.
    return code == codes->held() && codes->exists();
}

}  // namespace rqau::increases
